/*
 * Fills the places from left to right; values left over are dropped, and places left over stay as
 * "%s".
 */
#include "cli/Messages.h"

std::string Fill(const char* text, std::initializer_list<std::string> values)
{
    std::string result(text);
    std::size_t at = 0;
    for (const std::string& value : values) {
        at = result.find("%s", at);
        if (at == std::string::npos)
            break;
        result.replace(at, 2, value);
        // Goes on after the inserted value, so that a "%s" within a file name is not filled.
        at += value.size();
    }
    return result;
}
