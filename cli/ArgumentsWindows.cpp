/*
 * Ignores the narrow argv and splits the process's wide command line anew, skipping the program's
 * name and turning each argument into UTF-8.
 */
#include "cli/Arguments.h"

#include <windows.h>

#include <shellapi.h>

#include "files/WideText.h"

std::vector<std::string> ArgumentsAsUtf8(int, char**)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8Text(wide[i]));
    ::LocalFree(wide);
    return arguments;
}
