// The window at 120 and 144 pixels per inch. The resolution is read once, when a process starts,
// so each is tried in a child process started after the user's LogPixels setting has been
// changed (and then put back).

#include <algorithm>
#include <cstdlib>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "app/win32/Application.h"
#include "app/win32/ApplicationTitle.h"
#include "window/win32/Unit1.h"

namespace {

const wchar_t Desktop[] = L"Control Panel\\Desktop";

DWORD ReadLogPixels()
{
    DWORD value = 96, size = sizeof value;
    ::RegGetValueW(HKEY_CURRENT_USER, Desktop, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value,
                   &size);
    return value;
}

void WriteLogPixels(DWORD value)
{
    ::RegSetKeyValueW(HKEY_CURRENT_USER, Desktop, L"LogPixels", REG_DWORD, &value, sizeof value);
}

// Runs this suite's child test in a new process; its exit status.
DWORD RunChild(int pixelsPerInch)
{
    ::SetEnvironmentVariableW(L"VELMORIA_EXPECTED_DPI", std::to_wstring(pixelsPerInch).c_str());
    std::wstring command = L"\"" + ExecutablePath() +
                           L"\" --gtest_also_run_disabled_tests "
                           L"--gtest_filter=Win32ScalingChild.DISABLED_LayoutFollowsTheScreen";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return 255;
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 255;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

TEST(Win32Scaling, FontAndLayoutFollowTheScreenAt120And144PixelsPerInch)
{
    const DWORD previous = ReadLogPixels();
    for (int pixelsPerInch : {120, 144}) {
        WriteLogPixels(static_cast<DWORD>(pixelsPerInch));
        EXPECT_EQ(RunChild(pixelsPerInch), 0u) << pixelsPerInch << " pixels per inch";
    }
    WriteLogPixels(previous);
}

// Run by the test above only: checks the window against the resolution it was started with.
TEST(Win32ScalingChild, DISABLED_LayoutFollowsTheScreen)
{
    const char* expected = std::getenv("VELMORIA_EXPECTED_DPI");
    ASSERT_NE(expected, nullptr);
    const int pixelsPerInch = std::atoi(expected);
    HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), pixelsPerInch);
    ::ReleaseDC(nullptr, screen);

    TApplication application(::GetModuleHandleW(nullptr));
    TForm1 form(application);
    const TFormScaling& scale = form.Scaling();
    LOGFONTW font{};
    ::GetObjectW(form.Font(), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -::MulDiv(12, pixelsPerInch, 96));
    EXPECT_GT(scale.textHeight, 12);

    // The window as large as the layout needs, unless that is larger than Windows lets a window
    // be (here, 144 pixels per inch on a 1024 x 768 screen).
    RECT needed{0, 0, ::MulDiv(640, scale.textHeight, 12), ::MulDiv(480, scale.textHeight, 12)};
    ::AdjustWindowRectEx(&needed, static_cast<DWORD>(::GetWindowLongW(form.Handle(), GWL_STYLE)),
                         FALSE, 0);
    RECT outer, button;
    ::GetWindowRect(form.Handle(), &outer);
    EXPECT_EQ(outer.right - outer.left,
              std::min<LONG>(needed.right - needed.left, ::GetSystemMetrics(SM_CXMAXTRACK)));
    EXPECT_EQ(outer.bottom - outer.top,
              std::min<LONG>(needed.bottom - needed.top, ::GetSystemMetrics(SM_CYMAXTRACK)));
    EXPECT_EQ(outer.left, 192) << "the corner is not scaled";
    ::GetWindowRect(form.Button3, &button);
    ::MapWindowPoints(HWND_DESKTOP, form.Handle(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.left, ::MulDiv(424, scale.textHeight, 12));
    EXPECT_EQ(button.bottom - button.top, ::MulDiv(25, scale.textHeight, 12));
}

} // namespace
