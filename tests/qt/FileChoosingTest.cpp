/*
 * Exercises the form's file dialogs by clicking its buttons. A click does not return until the
 * dialog closes, so the dialog is worked from inside its event loop, by a zero-delay timer queued
 * before the click or by a TDialogUser. The fixture's tests reach their files by making a
 * temporary directory the current folder. The language test builds its own application and form,
 * because the locale has to be in place while they are constructed.
 */
#include <filesystem>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "app/qt/Application.h"
#include "app/qt/FileDialog.h"
#include "tests/TempDir.h"
#include "tests/qt/DialogUser.h"
#include "window/qt/Unit1.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

class FileChoosingTest : public testing::Test {
protected:
    TApplication application{*qApp};
    TForm1 form{application};
    TTempDir dir;
    const QString previousFolder = QDir::currentPath();

    // The current folder belongs to the whole process and would carry over to later tests.
    // TearDown runs before the members are destroyed, so the process has left dir by then.
    void TearDown() override { QDir::setCurrent(previousFolder); }
};

TEST_F(FileChoosingTest, NameCompleterLeavesWithTheDialogSoTheNextClickReachesTheWindow)
{
    for (const char* name : {"Vol1.pdf", "Vol2.pdf"})
        WriteFile(dir.Path(name), "%PDF");
    QDir::setCurrent(Q(dir.Path("")));
    form.show();
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = form.OpenDialog1->Dialog();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* files = dialog->findChild<QFileSystemModel*>();
        const QModelIndex folder = files->index(QDir::currentPath());
        // The model reads folders in the background; the completer can offer both names only once
        // they have arrived.
        EXPECT_TRUE(QTest::qWaitFor([&] { return files->rowCount(folder) == 2; }));
        QTest::keyClicks(name, QStringLiteral("Vol"));
        const bool listed = QTest::qWaitFor([&] { return QApplication::activePopupWidget(); });
        EXPECT_TRUE(listed) << "the completer offers Vol1.pdf and Vol2.pdf";
        // With a popup open, a user's key press goes to the popup and not to the name box.
        QTest::keyClick(listed ? QApplication::activePopupWidget() : name, Qt::Key_Return);
        if (dialog->isVisible()) // the completer took the Return: confirm as the user would
            QTest::keyClick(name, Qt::Key_Return);
    });
    form.Button1->click();
    // Return with no entry highlighted keeps what was typed, so the result is Vol, a name with no
    // file behind it, and not Vol1.pdf.
    EXPECT_EQ(form.Edit1->text(), Q(dir.Path("Vol")));
    // Lets events still queued from the dialog's closing run before looking for leftovers.
    QApplication::processEvents();

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (QCompleter* completer : form.OpenDialog1->Dialog()->findChildren<QCompleter*>())
        EXPECT_FALSE(completer->popup()->isVisible());
    // A click through the window system, which a popup left open would take for itself.
    QSignalSpy clicked(form.Button3, &QPushButton::clicked);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.Button3->geometry().center());
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(FileChoosingTest, DialogSettings)
{
    for (TFileDialog* dialog : {form.OpenDialog1.get(), form.SaveDialog1.get()}) {
        QFileDialog* qt = dialog->Dialog();
        SCOPED_TRACE(qt->objectName().toStdString());
        EXPECT_EQ(qt->fileMode(), QFileDialog::AnyFile);
        EXPECT_TRUE(qt->isSizeGripEnabled());
        EXPECT_TRUE(qt->testOption(QFileDialog::HideNameFilterDetails));
        // With no default suffix, a name typed without an extension is returned as it stands.
        EXPECT_EQ(qt->defaultSuffix(), "");
        EXPECT_EQ(qt->nameFilters().size(), 1);
    }
    EXPECT_EQ(form.OpenDialog1->Dialog()->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(form.SaveDialog1->Dialog()->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(form.SaveDialog1->Dialog()->testOption(QFileDialog::DontConfirmOverwrite));
    // Brackets with both cases match a.pdf and B.PDF alike, even where the matching itself is
    // case-sensitive.
    EXPECT_EQ(CaseInsensitivePattern("*.pdf"), "*.[pP][dD][fF]");

    // Its path is empty, so it rejects the dialog the first time it sees it, after noting the
    // title.
    TDialogUser canceller;
    form.Button1->click();
    ASSERT_EQ(canceller.seen.size(), 1u);
    EXPECT_EQ(canceller.seen[0].title, "Open") << "the platform's default title";
}

TEST_F(FileChoosingTest, FilterListsPdfFilesInAnyLetterCase)
{
    for (const char* name : {"a.pdf", "B.PDF", "c.Pdf", "d.txt", "e.pdf.txt"})
        WriteFile(dir.Path(name), "");
    QDir::setCurrent(Q(dir.Path("")));
    QFileDialog* qt = form.SaveDialog1->Dialog();
    auto* model = qt->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // Set up before the dialog opens, so that a load finished before the timer's lambda runs is
    // still counted.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);

    QStringList listed;
    QTimer::singleShot(0, [&] {
        const QString folder = QDir::currentPath();
        // The signal comes once per folder and other folders may be loaded as well, so its
        // argument is compared with the folder wanted.
        auto loadedFolder = [&] {
            for (const QList<QVariant>& signal : loaded)
                if (signal.value(0).toString() == folder)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(loadedFolder(), 5000);
        const QModelIndex index = model->index(folder);
        for (int row = 0; row < model->rowCount(index); ++row) {
            const QModelIndex file = model->index(row, 0, index);
            // The model can keep names that fail the filter as disabled rows; only the enabled
            // ones can be chosen.
            if (model->flags(file) & Qt::ItemIsEnabled)
                listed << file.data().toString();
        }
        qt->reject();
    });
    form.Button2->click();
    // Makes the result independent of the model's own order. Capitals sort before small letters,
    // hence B.PDF ahead of a.pdf.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"B.PDF", "a.pdf", "c.Pdf"}));
}

TEST(JapaneseDesktop, QtsOwnTextsComeInJapanese)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); // as LANG=ja_JP.UTF-8 gives
    TApplication application(*qApp);
    TForm1 form(application);
    // Put back before the dialog is opened: the Japanese texts below must come from what was set
    // up during construction, and later tests keep the locale they expect.
    QLocale::setDefault(before);

    QStringList texts;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = form.OpenDialog1->Dialog();
        texts << dialog->windowTitle()
              << dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
        for (QAbstractButton* button : dialog->findChildren<QPushButton*>())
            texts << button->text();
        dialog->reject();
    });
    form.Button1->click();
    // createStandardContextMenu hands ownership to the caller.
    const std::unique_ptr<QMenu> menu(form.Edit1->createStandardContextMenu());
    texts << menu->actions().value(0)->text();

    for (const char* expected : {"開く", "ファイル名(&N):", "キャンセル", "元に戻す(&U)\tCtrl+Z"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace
