#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "app/qt/Application.h"
#include "app/qt/FileDialog.h"
#include "tests/TempDir.h"
#include "tests/qt/BoxCloser.h"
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

    void TearDown() override { QDir::setCurrent(previousFolder); }
};

TEST_F(FileChoosingTest, OpenDialogPutsTheChosenFullPathIntoTheInputBox)
{
    WriteFile(dir.Path("Vol1.pdf"), "%PDF");
    TDialogUser user(Q(dir.Path("Vol1.pdf")));
    form.Button1->click();
    ASSERT_TRUE(user.seen.shown);
    EXPECT_EQ(form.Edit1->text(), Q(dir.Path("Vol1.pdf")));
    EXPECT_EQ(user.seen.title, "Open") << "the platform's default title";
    EXPECT_EQ(QDir::currentPath(), Q(dir.Path("")).chopped(1)) << "the folder the dialog ended in";
}

TEST_F(FileChoosingTest, OpenDialogAcceptsANameOfAFileThatDoesNotExist)
{
    TDialogUser user(Q(dir.Path("missing.pdf")));
    form.Button1->click();
    EXPECT_EQ(form.Edit1->text(), Q(dir.Path("missing.pdf")));
}

TEST_F(FileChoosingTest, SaveDialogForcesThePdfExtensionButRemembersTheNameAsChosen)
{
    WriteFile(dir.Path("Vol.1"), "exists"); // no question about an existing file
    {
        TDialogUser user(Q(dir.Path("Vol.1")));
        form.Button2->click();
        ASSERT_TRUE(user.seen.shown);
    }
    EXPECT_EQ(form.Edit2->text(), Q(dir.Path("Vol.pdf")));
    EXPECT_EQ(form.SaveDialog1->FileName(), Q(dir.Path("Vol.1")));

    form.Edit2->setText("typed/by/hand.txt"); // a typed path gets no ".pdf"
    TDialogUser canceller;
    form.Button2->click();
    EXPECT_EQ(canceller.seen.selected, QStringList{Q(dir.Path("Vol.1"))})
        << "reopening preselects the name last confirmed";
    EXPECT_EQ(form.Edit2->text(), "typed/by/hand.txt") << "cancel changes nothing";
}

TEST_F(FileChoosingTest, CancelLeavesTheBoxesAsTheyWere)
{
    form.Edit1->setText("a.pdf");
    {
        TDialogUser canceller;
        form.Button1->click();
        ASSERT_TRUE(canceller.seen.shown);
    }
    EXPECT_EQ(form.Edit1->text(), "a.pdf");
    EXPECT_EQ(form.OpenDialog1->FileName(), "");
    EXPECT_EQ(QDir::currentPath(), previousFolder);
}

TEST_F(FileChoosingTest, RelativePathTypedAfterAConfirmIsReadFromTheDialogsFolder)
{
    WriteFile(dir.Path("in.pdf"), "<</ViewerPreferences<<>>>>");
    TDialogUser user(Q(dir.Path("in.pdf")));
    form.Button1->click();
    form.Edit1->setText("in.pdf");
    form.Edit2->setText("out.pdf");

    TBoxCloser notice;
    form.Button3->click();
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "<</ViewerPreferences<</PageDirection/R2L>>>>");
}

TEST_F(FileChoosingTest, DialogSettings)
{
    for (TFileDialog* dialog : {form.OpenDialog1.get(), form.SaveDialog1.get()}) {
        QFileDialog* qt = dialog->Dialog();
        SCOPED_TRACE(qt->objectName().toStdString());
        EXPECT_EQ(qt->fileMode(), QFileDialog::AnyFile);
        EXPECT_TRUE(qt->isSizeGripEnabled());
        EXPECT_TRUE(qt->testOption(QFileDialog::HideNameFilterDetails));
        EXPECT_EQ(qt->defaultSuffix(), "");
        EXPECT_EQ(qt->nameFilters().size(), 1);
    }
    EXPECT_EQ(form.OpenDialog1->Dialog()->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(form.SaveDialog1->Dialog()->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(form.SaveDialog1->Dialog()->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(CaseInsensitivePattern("*.pdf"), "*.[pP][dD][fF]");
}

TEST_F(FileChoosingTest, FilterListsPdfFilesInAnyLetterCase)
{
    for (const char* name : {"a.pdf", "B.PDF", "c.Pdf", "d.txt", "e.pdf.txt"})
        WriteFile(dir.Path(name), "");
    QDir::setCurrent(Q(dir.Path("")));
    QFileDialog* qt = form.SaveDialog1->Dialog();
    auto* model = qt->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);

    QStringList listed;
    QTimer::singleShot(0, [&] {
        const QString folder = QDir::currentPath();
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
            if (model->flags(file) & Qt::ItemIsEnabled)
                listed << file.data().toString();
        }
        qt->reject();
    });
    form.Button2->click();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"B.PDF", "a.pdf", "c.Pdf"}));
}

} // namespace
