/*
 * Formats in two passes, the first only measuring, so that a message of any length reaches
 * WriteText in one piece.
 */
#include "cli/ConsoleText.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void PrintError(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up `arguments`, so the second needs a copy.
    std::va_list again;
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (size > 0) {
        std::string text(static_cast<std::size_t>(size), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, again);
        WriteText(stderr, text);
    }
    va_end(again);
}
