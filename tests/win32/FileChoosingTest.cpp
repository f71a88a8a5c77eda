// The real common file dialogs of the Win32 window: what Windows is handed and what it shows.
// What choosing a file does is among the shared behaviour tests.

#include <string>
#include <vector>

#include <windows.h>

#include <commdlg.h>

#include <gtest/gtest.h>

#include "app/win32/Application.h"
#include "tests/win32/WindowsUser.h"
#include "window/win32/Unit1.h"

using namespace std::string_literals;

namespace {

class Win32FileChoosingTest : public testing::Test {
protected:
    TApplication application{::GetModuleHandleW(nullptr)};
    TForm1 form{application};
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

} // namespace
