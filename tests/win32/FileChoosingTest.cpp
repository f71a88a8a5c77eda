// The real common file dialogs of the Win32 window, driven as a user would: a name typed into
// the dialog's name box, then OK or Cancel.

#include <filesystem>
#include <string>

#include <windows.h>

#include <commdlg.h>

#include <gtest/gtest.h>

#include "app/win32/Application.h"
#include "app/win32/WideText.h"
#include "tests/TempDir.h"
#include "tests/win32/WindowsUser.h"
#include "window/win32/Unit1.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::wstring TextOf(HWND window)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(window, text, 1024);
    return text;
}

class Win32FileChoosingTest : public testing::Test {
protected:
    TApplication application{::GetModuleHandleW(nullptr)};
    TForm1 form{application};
    TTempDir dir;
    const fs::path previousFolder = fs::current_path();

    void TearDown() override { fs::current_path(previousFolder); }
    std::wstring Path(const std::string& name) const { return WideText(dir.Path(name)); }
    static void Click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }
};

TEST_F(Win32FileChoosingTest, DialogsOfferOnlyPdfFilesWithTheirOptions)
{
    EXPECT_EQ(form.OpenDialog1.Filter(), L"PDFファイル\0*.pdf\0"s);
    EXPECT_EQ(form.SaveDialog1.Filter(), L"PDFファイル\0*.PDF\0"s);
    for (const TFileDialog* dialog : {&form.OpenDialog1, &form.SaveDialog1})
        EXPECT_EQ(dialog->Flags(),
                  static_cast<DWORD>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING))
            << "no must-exist, overwrite prompt or kept current folder";

    TWindowsUser canceller;
    Click(form.Button1);
    Click(form.Button2);
    ASSERT_EQ(canceller.dialogs.size(), 2u);
    for (const TWindowsUser::TFileDialog& seen : canceller.dialogs) {
        EXPECT_EQ(seen.types, std::vector<std::wstring>{L"PDFファイル"});
        EXPECT_FALSE(seen.readOnlyBox);
        EXPECT_TRUE(seen.sizable);
    }
}

TEST_F(Win32FileChoosingTest, OpenDialogPutsTheChosenFullPathIntoTheInputBox)
{
    WriteFile(dir.Path("巻1.pdf"), "%PDF");
    TWindowsUser user(Path("巻1.pdf"));
    Click(form.Button1);
    ASSERT_EQ(user.dialogs.size(), 1u);
    EXPECT_EQ(TextOf(form.Edit1), Path("巻1.pdf"));
    EXPECT_EQ(fs::current_path(), fs::path(Path("")).parent_path()) << "the folder it ended in";
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(Win32FileChoosingTest, OpenDialogAcceptsANameOfAFileThatDoesNotExist)
{
    TWindowsUser user(Path("missing.pdf"));
    Click(form.Button1);
    EXPECT_EQ(TextOf(form.Edit1), Path("missing.pdf"));
    EXPECT_TRUE(user.boxes.empty()) << "no question about a missing file";
}

TEST_F(Win32FileChoosingTest, SaveDialogForcesThePdfExtensionButRemembersTheNameAsChosen)
{
    WriteFile(dir.Path("Vol.1"), "exists"); // no question about an existing file
    {
        TWindowsUser user(Path("Vol.1"));
        Click(form.Button2);
        ASSERT_EQ(user.dialogs.size(), 1u);
        EXPECT_TRUE(user.boxes.empty());
    }
    EXPECT_EQ(TextOf(form.Edit2), Path("Vol.pdf"));
    EXPECT_EQ(form.SaveDialog1.FileName(), Path("Vol.1"));

    ::SetWindowTextW(form.Edit2, L"typed\\by\\hand.txt"); // a typed path gets no ".pdf"
    TWindowsUser canceller;
    Click(form.Button2);
    ASSERT_EQ(canceller.dialogs.size(), 1u);
    EXPECT_EQ(canceller.dialogs[0].name, L"Vol.1") << "reopening preselects the name confirmed";
    EXPECT_EQ(TextOf(form.Edit2), L"typed\\by\\hand.txt") << "cancel changes nothing";
}

TEST_F(Win32FileChoosingTest, SaveDialogTakesADotInAFolderNameForNoExtension)
{
    fs::create_directory(fs::path(Path("My.Books")));
    TWindowsUser user(Path("My.Books\\Vol1"));
    Click(form.Button2);
    EXPECT_EQ(TextOf(form.Edit2), Path("My.Books\\Vol1.pdf"));
}

TEST_F(Win32FileChoosingTest, CancelLeavesTheBoxAndTheCurrentFolderAsTheyWere)
{
    ::SetWindowTextW(form.Edit1, L"a.pdf");
    TWindowsUser canceller;
    Click(form.Button1);
    ASSERT_EQ(canceller.dialogs.size(), 1u);
    EXPECT_EQ(TextOf(form.Edit1), L"a.pdf");
    EXPECT_EQ(form.OpenDialog1.FileName(), L"");
    EXPECT_EQ(fs::current_path(), previousFolder);
}

TEST_F(Win32FileChoosingTest, RelativePathTypedAfterAConfirmIsReadFromTheDialogsFolder)
{
    WriteFile(dir.Path("in.pdf"), "<</ViewerPreferences<<>>>>");
    {
        TWindowsUser user(Path("in.pdf"));
        Click(form.Button1);
    }
    ::SetWindowTextW(form.Edit1, L"in.pdf");
    ::SetWindowTextW(form.Edit2, L"out.pdf");
    TWindowsUser notice;
    Click(form.Button3);
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "<</ViewerPreferences<</PageDirection/R2L>>>>");
}

} // namespace
