// velmoria-cli.exe's text on a Windows console and in a file, in a console of the test's own.

#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "files/WideText.h"
#include "tests/TempDir.h"

namespace {

// Runs velmoria-cli.exe with `arguments` in `folder` and waits; its standard output goes to
// `output` when given, else everything goes to this process's console.
DWORD RunCli(const std::wstring& arguments, const std::string& folder, HANDLE output = nullptr)
{
    std::wstring line = L"\"" + WideText(VELMORIA_CLI) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                          WideText(folder).c_str(), &startup, &process))
        return static_cast<DWORD>(-1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

// Everything the console's screen shows, row after row.
std::wstring ScreenText(HANDLE screen)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(screen, &info))
        return {};
    std::wstring text(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()), {0, 0},
                                  &read);
    text.resize(read);
    return text;
}

TEST(ConsoleTextTest, JapaneseShowsOnAnyCodePageWhichStaysAsItWas)
{
    TTempDir dir;
    WriteFile(dir.Path("本.pdf"), "<</ViewerPreferences<<>>>>");
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
    ASSERT_TRUE(::SetConsoleOutputCP(437)); // a code page without any Japanese
    const HANDLE screen =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);

    EXPECT_EQ(RunCli(L"--count 本.pdf", dir.Path("")), 0u);
    EXPECT_EQ(::GetConsoleOutputCP(), 437u);
    EXPECT_NE(ScreenText(screen).find(L"本.pdf: 1"), std::wstring::npos) << ScreenText(screen);
    ::CloseHandle(screen);
    ::FreeConsole();

    // Redirected to a file: UTF-8, as it is.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE file = ::CreateFileW(WideText(dir.Path("count.txt")).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RunCli(L"--count 本.pdf", dir.Path(""), file), 0u);
    ::CloseHandle(file);
    EXPECT_EQ(ReadFile(dir.Path("count.txt")), "本.pdf: 1\n");
}

} // namespace
