// window-titles.exe: prints the title of every top-level window that has one, a line each in
// UTF-8, for a test under Wine to see what another program shows on a display it cannot look at
// (Wine's null graphics driver).

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "files/WideText.h"

namespace {

BOOL CALLBACK PrintTitle(HWND window, LPARAM)
{
    wchar_t title[512];
    const int length = GetWindowTextW(window, title, static_cast<int>(std::size(title)));
    if (length <= 0)
        return TRUE;
    std::printf("%s\n",
                Utf8Text(std::wstring_view(title, static_cast<std::size_t>(length))).c_str());
    return TRUE;
}

} // namespace

int main() { return EnumWindows(PrintTitle, 0) ? 0 : 1; }
