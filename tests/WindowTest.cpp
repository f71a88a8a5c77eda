/*
 * Drives the form through its own widgets: the tests fill the two path boxes, click Button3 and
 * then look at the output file and at the message boxes that TBoxCloser recorded. The fixture
 * builds a new application object, form and folder for each test, on top of a QApplication that
 * must already exist. Tests of what happens during a run queue zero-length timers before the
 * click, because those fire only once the run itself handles events.
 */
#include "window/Unit1.h"

#include <csignal>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "patch/PatchError.h"
#include "tests/BoxCloser.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string Pdf = "%PDF-1.4\n<</Type/Catalog/ViewerPreferences<</FitWindow true>>>>\n";
const std::string Patched =
    "%PDF-1.4\n<</Type/Catalog/ViewerPreferences<</PageDirection/R2L/FitWindow true>>>>\n";

class WindowTest : public testing::Test {
protected:
    TApplication application{*qApp};
    // Built from application, so it must be declared after it; it is then also destroyed first.
    TForm1 form{application};
    TTempDir dir;

    void SetPaths(const std::string& input, const std::string& output)
    {
        form.Edit1->setText(QString::fromStdString(input));
        form.Edit2->setText(QString::fromStdString(output));
    }
};

TEST_F(WindowTest, WindowSettings)
{
    form.show();
    EXPECT_EQ(form.windowTitle(), "Velmoria");
    EXPECT_EQ(form.size(), QSize(640, 480));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the window cannot be resized";
    EXPECT_EQ(form.pos(), QPoint(192, 114));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    EXPECT_EQ(form.windowIcon().availableSizes().value(0), QSize(16, 16));
    EXPECT_EQ(qApp->windowIcon().availableSizes().value(0), QSize(48, 48));

    EXPECT_EQ(form.font().family(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(form.font().pixelSize(), 12);
    // The character is the first one of Button1's caption, so this asks whether the font in use
    // can really draw it, whatever family name was requested.
    EXPECT_TRUE(QFontMetrics(form.Button1->font()).inFontUcs4(U'入'))
        << "Japanese captions would show as boxes in "
        << QFontInfo(form.font()).family().toStdString();
}

TEST_F(WindowTest, ComponentsInCreationOrderWithTheirPlacesAndCaptions)
{
    const struct {
        QWidget* widget;
        const char* name;
        QRect geometry;
        QString text;
    } components[] = {
        {form.Image1, "Image1", {0, 0, 640, 480}, {}},
        {form.Button1, "Button1", {8, 8, 75, 20}, "入力ファイル"},
        {form.Edit1, "Edit1", {88, 8, 449, 20}, ""},
        {form.Button2, "Button2", {8, 32, 75, 20}, "出力ファイル"},
        {form.Edit2, "Edit2", {88, 32, 449, 20}, ""},
        {form.Button3, "Button3", {424, 64, 75, 25}, "処理実行"},
    };
    const QObjectList children = form.children();
    int at = 0;
    for (const auto& c : components) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->objectName(), c.name);
        EXPECT_EQ(c.widget->geometry(), c.geometry);
        // Children are listed in the order they were made, so Image1 must be at 0 and Button3 at
        // 5; another child made before or between them shifts the count. Image1 covers the whole
        // 640x480 form and later siblings are stacked above it, so it has to come first to leave
        // the buttons visible.
        EXPECT_EQ(children.indexOf(c.widget), at++) << "creation order";
        if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            EXPECT_EQ(button->text(), c.text);
            EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_FALSE(button->isDefault() || button->autoDefault());
        } else if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) {
            EXPECT_EQ(edit->text(), c.text);
            EXPECT_FALSE(edit->isReadOnly());
        }
    }
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(640, 480));
    EXPECT_EQ(form.Image1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_FALSE(form.Image1->hasScaledContents());
}

TEST_F(WindowTest, TabVisitsButtonsAndBoxesInOrder)
{
    form.show();
    // focusWidget() is null while no window of the program is active, and the key clicks below are
    // sent to whatever it returns.
    QApplication::setActiveWindow(&form);
    form.Button1->setFocus();
    // Starts from Button1, so the fifth Tab must wrap round to it; Image1 takes no part in the
    // cycle.
    const std::vector<QWidget*> order = {form.Edit1, form.Button2, form.Edit2, form.Button3,
                                         form.Button1};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(WindowTest, RunButtonPatchesThePathsInTheBoxesAndShowsTheNotice)
{
    WriteFile(dir.Path("in.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    // Must exist before the click: the notice comes up and is dealt with before click() returns.
    TBoxCloser user;
    form.Button3->click();

    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), Patched);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].caption, application.Title());
    EXPECT_EQ(user.boxes[0].text, "完了しました。");
    EXPECT_EQ(user.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(user.boxes[0].buttons, QStringList{"OK"});
    EXPECT_EQ(form.Edit1->text().toStdString(), dir.Path("in.pdf"))
        << "the boxes stay as they were";
}

TEST_F(WindowTest, EnterInAPathBoxStartsNothing)
{
    WriteFile(dir.Path("in.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    form.show();
    // Key_Return is the main keyboard's key and Key_Enter the keypad's, so both are tried.
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QTest::keyClick(form.Edit2, Qt::Key_Enter);
    EXPECT_FALSE(fs::exists(dir.Path("out.pdf")));
}

TEST_F(WindowTest, AFailureGoesToTheErrorBoxAndTheWindowCarriesOn)
{
    WriteFile(dir.Path("in.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), "");
    TBoxCloser user;
    form.Button3->click();

    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].caption, application.Title());
    // The two spaces in a row are where the empty output path was put in.
    EXPECT_EQ(user.boxes[0].text, "ファイル  を作成できません.");
    EXPECT_EQ(user.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(user.boxes[0].buttons, QStringList{"OK"});

    form.Edit2->setText(QString::fromStdString(dir.Path("out.pdf")));
    form.Button3->click();
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), Patched);
    // One error box from the first run and one notice from the second: the failure left the form
    // able to run again.
    EXPECT_EQ(user.boxes.size(), 2u);
}

TEST_F(WindowTest, MissingInputDoesNothingVisible)
{
    SetPaths(dir.Path("missing.pdf"), dir.Path("out.pdf"));
    TBoxCloser user;
    form.Button3->click();
    // Lets the event loop run for 20 ms, so that a box shown late would still be recorded before
    // the check.
    QTest::qWait(20);
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_FALSE(fs::exists(dir.Path("out.pdf")));
}

// A file large enough that the run handles events several times.
std::string LargeInput() { return std::string(2 << 20, 'x') + Pdf; }

TEST_F(WindowTest, ClickOnRunDuringARunStartsANestedRun)
{
    WriteFile(dir.Path("in.pdf"), LargeInput());
    WriteFile(dir.Path("other.pdf"), Pdf);
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    TBoxCloser user;
    int nested = 0;
    // Queued before the outer click, this fires when that run first handles events, so its body
    // runs on top of the unfinished outer run.
    QTimer::singleShot(0, [&] {
        ++nested; // same input: refused while the first run holds it
        form.Button3->click();
        EXPECT_EQ(user.boxes.size(), 1u);
        // Changing the boxes here must not redirect the outer run, whose output is still expected
        // at out.pdf.
        SetPaths(dir.Path("other.pdf"), dir.Path("other-out.pdf")); // other files: completes
        form.Button3->click();
        EXPECT_EQ(user.boxes.size(), 2u);
    });
    form.Button3->click();

    // Would be 0 if the run had handled no events, and the checks inside the timer would then have
    // been passed over.
    ASSERT_EQ(nested, 1);
    // In order: the refusal of the nested run on the same input, the notice of the nested run on
    // the other files, and last the notice of the outer run.
    ASSERT_EQ(user.boxes.size(), 3u);
    EXPECT_EQ(user.boxes[0].text.toStdString(),
              "ファイル " + dir.Path("in.pdf") + " は開けません.");
    EXPECT_EQ(user.boxes[1].text, "完了しました。");
    EXPECT_EQ(user.boxes[2].text, "完了しました。");
    EXPECT_EQ(ReadFile(dir.Path("other-out.pdf")), Patched);
    // The patch inserts the 18 characters of /PageDirection/R2L: 2097152 filler bytes and 64 of
    // Pdf make 2097216, and the output 2097234.
    EXPECT_EQ(fs::file_size(dir.Path("out.pdf")), LargeInput().size() + 18);
}

TEST_F(WindowTest, ClosingTheWindowDuringARunFinishesTheOutputAndEndsTheProgram)
{
    WriteFile(dir.Path("in.pdf"), LargeInput());
    SetPaths(dir.Path("in.pdf"), dir.Path("out.pdf"));
    form.show();
    TBoxCloser user;
    // The outer timer waits for exec(), so that the run starts inside the event loop that closing
    // the window is to end.
    QTimer::singleShot(0, [&] {
        // Queued ahead of the click, because click() returns only after the run; the close is then
        // delivered while the run handles events.
        QTimer::singleShot(0, &form, &QWidget::close);
        form.Button3->click();
    });
    const int status = QApplication::exec();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(application.Terminated());
    EXPECT_TRUE(user.boxes.empty()) << "the notice closes by itself";
    EXPECT_EQ(fs::file_size(dir.Path("out.pdf")), LargeInput().size() + 18);
}

TEST_F(WindowTest, AnInterruptedRunEndsTheProgramWithoutABox)
{
    TBoxCloser user;
    // Thrown from a timer because asking a Qt event loop to exit has no effect before exec() has
    // started it.
    QTimer::singleShot(0, [&] { application.Handle([] { throw EPatchInterrupted(SIGTERM); }); });
    // 128 plus the signal number is how shells report a process ended by a signal; with SIGTERM as
    // 15 that is 143.
    EXPECT_EQ(QApplication::exec(), 128 + SIGTERM);
    EXPECT_TRUE(user.boxes.empty());
}

} // namespace
