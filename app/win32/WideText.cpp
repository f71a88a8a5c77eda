/*
 * Converts text between UTF-16 and UTF-8, leaving the widening to WidePath and asking Windows for
 * the narrowing.
 */
#include "app/win32/WideText.h"

#include <windows.h>

#include "files/WidePath.h"

std::wstring WideText(std::string_view utf8) { return WidePath(std::string(utf8)); }

std::string Utf8Text(std::wstring_view wide)
{
    // WideCharToMultiByte fails on a length of zero, so empty text returns early.
    if (wide.empty())
        return {};
    const int length = static_cast<int>(wide.size());
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, result.data(), size, nullptr, nullptr);
    return result;
}
