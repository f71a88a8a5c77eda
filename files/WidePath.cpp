#include "files/WidePath.h"

#ifdef _WIN32

#include <windows.h>

std::wstring WidePath(const std::string& path)
{
    // MultiByteToWideChar treats a length of 0 as an error.
    if (path.empty())
        return {};
    const int length = static_cast<int>(path.size());
    // Measures only; with an explicit length, no terminator is counted.
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, path.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, path.data(), length, result.data(), wide);
    return result;
}

#endif
