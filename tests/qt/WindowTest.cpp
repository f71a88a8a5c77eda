/*
 * Checks what is particular to the Qt window: its flags, icons and font, the widgets behind the
 * description, where message boxes appear, and which drops it refuses. Each test gets a fresh
 * application object, form and folder from the fixture, while the one QApplication is shared by
 * them all. Boxes are modal, so a test that brings one up needs a TBoxCloser alive before the
 * click, or the click would not return.
 */
#include "window/qt/Unit1.h"

#include <csignal>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/qt/Application.h"
#include "app/qt/MessageBox.h"
#include "run/PatchError.h"
#include "tests/TempDir.h"
#include "tests/qt/BoxCloser.h"
#include "tests/qt/DropOn.h"

namespace fs = std::filesystem;

namespace {

// The dictionary opens right after its key, with no space between, the same spelling that the
// insertion count is tested with.
const std::string Pdf = "%PDF-1.4\n<</Type/Catalog/ViewerPreferences<</FitWindow true>>>>\n";

class WindowTest : public testing::Test {
protected:
    // Declared before the form, which is constructed with it and must be destroyed first.
    TApplication application{*qApp};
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
    EXPECT_EQ(form.windowIcon().availableSizes(), (QList<QSize>{{16, 16}, {48, 48}}));
    // value(0) gives an invalid size when there is no icon at all, so the check then fails instead
    // of reading past the end of the list.
    EXPECT_EQ(qApp->windowIcon().availableSizes().value(0), QSize(48, 48));

    // This is only the family asked for; Qt reports it even when the system lacks that font and
    // uses another. The glyph check below is what shows that the font really in use can draw the
    // captions.
    EXPECT_EQ(form.font().family(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(form.font().pixelSize(), 12);
    EXPECT_TRUE(QFontMetrics(form.Button1->font()).inFontUcs4(U'入'))
        << "Japanese captions would show as boxes in "
        << QFontInfo(form.font()).family().toStdString();
}

// Where each lies, its caption and cursor: the shared behaviour tests.
TEST_F(WindowTest, ComponentsAreTheDescribedOnesInCreationOrder)
{
    // Qt appends a child to this list when it is created, and raising or lowering a widget moves
    // it within the list. The first described component must be at 0, the next at 1 and so on, so
    // no other child may come before or between them; further ones may follow.
    const QObjectList children = form.children();
    int at = 0;
    for (const TComponentDescription& c : Form1Description.components) {
        SCOPED_TRACE(c.name);
        auto* widget = form.findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(children.indexOf(widget), at++) << "creation order";
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(c.kind, TComponentKind::Button);
            EXPECT_FALSE(button->isDefault());
        } else if (auto* checkBox = qobject_cast<QCheckBox*>(widget)) {
            EXPECT_EQ(c.kind, TComponentKind::CheckBox);
            EXPECT_FALSE(checkBox->autoFillBackground()) << "the picture shows behind it";
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(c.kind, TComponentKind::Edit);
            EXPECT_FALSE(edit->isReadOnly());
        } else {
            // Whatever is no button, check box or edit must be the picture, and Image1 is the only
            // one allowed.
            EXPECT_EQ(c.kind, TComponentKind::Picture);
            EXPECT_EQ(widget, form.Image1);
        }
    }
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(640, 480));
    EXPECT_EQ(form.Image1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // Not stretched and held to the top left corner, the picture keeps its own size even when the
    // label is larger.
    EXPECT_FALSE(form.Image1->hasScaledContents());
}

TEST_F(WindowTest, NoticeAndErrorBoxAreCentredOnTheScreenAndWideEnoughForTheirCaption)
{
    WriteFile(dir.Path("in.pdf"), Pdf);
    TBoxCloser user;
    // The first round has an output path and brings up the notice; the second leaves it empty and
    // brings up the error box. Exactly one box is expected from each click.
    for (const std::string& output : {dir.Path("out.pdf"), std::string()}) {
        SetPaths(dir.Path("in.pdf"), output);
        form.Button3->click();
    }
    ASSERT_EQ(user.boxes.size(), 2u);
    for (const TBoxCloser::TBox& box : user.boxes) {
        SCOPED_TRACE(box.text.toStdString());
        // One pixel in all is allowed, since centres are whole numbers: off by (1, 0) has length 1
        // and passes, off by (1, 1) has length 2 and fails.
        EXPECT_LE((box.frame.center() - box.screen.center()).manhattanLength(), 1)
            << "centre " << box.frame.center().x() << "," << box.frame.center().y();
        EXPECT_GE(box.frame.width(), TMessageBox::WidthForCaption(box.caption));
    }
}

// A file manager's files are taken (the shared behaviour tests); anything else is refused, and
// the drag shows so.
TEST_F(WindowTest, DropsOfWhatIsNoLocalFileAreRefused)
{
    // A marker: it must still be there at the end, so a refused drop changes nothing in the edit.
    form.Edit1->setText("kept");
    QMimeData web, text, webFirst;
    web.setUrls({QUrl("https://example.org/a.pdf")});
    text.setText(QString::fromStdString(dir.Path("a.pdf")));
    // A local file in second place does not save the drag when the first address is a web one. The
    // plain text above is a path too, but not a list of addresses, and is refused as well.
    webFirst.setUrls({QUrl("https://example.org/a.pdf"),
                      QUrl::fromLocalFile(QString::fromStdString(dir.Path("a.pdf")))});
    for (const QMimeData* data : {&web, &text, &webFirst})
        for (TComponentId on : {TComponentId::Edit1, TComponentId::Image1})
            EXPECT_FALSE(DropOn(form, *data, on)) << data->formats().join(' ').toStdString();
    EXPECT_EQ(form.Edit1->text(), "kept");
}

} // namespace
