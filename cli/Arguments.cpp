/*
 * Returns the arguments as UTF-8 without the program name; on Windows main's own are ignored and
 * the process's wide command line is split again.
 */
#include "cli/Arguments.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

namespace {

std::string Utf8(const wchar_t* text)
{
    // With -1 the size counts the terminating null: "abc" gives 4, and the string holds 3.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

} // namespace

std::vector<std::string> ArgumentsAsUtf8(int, char**)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

#else

std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

#endif
