// window-titles.exe: prints the title of every top-level window that has one, a line each in
// UTF-8, for a test under Wine to see what another program shows on a display it cannot look at
// (Wine's null graphics driver).

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace {

BOOL CALLBACK PrintTitle(HWND window, LPARAM)
{
    wchar_t title[512];
    const int length = GetWindowTextW(window, title, static_cast<int>(std::size(title)));
    if (length <= 0)
        return TRUE;
    std::string text(static_cast<std::size_t>(length) * 4, '\0');
    text.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_UTF8, 0, title, length, text.data(), static_cast<int>(text.size()), nullptr, nullptr)));
    std::printf("%s\n", text.c_str());
    return TRUE;
}

} // namespace

int main() { return EnumWindows(PrintTitle, 0) ? 0 : 1; }
