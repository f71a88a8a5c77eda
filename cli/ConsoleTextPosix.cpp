/*
 * Hands the bytes to stdio unchanged; descriptor 2 is standard error.
 */
#include "cli/ConsoleText.h"

#include <unistd.h>

bool WriteText(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool StderrIsTerminal() { return ::isatty(2) != 0; }
