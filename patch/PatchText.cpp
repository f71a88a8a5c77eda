/*
 * Picks the message for a failed step and puts the path into it.
 */
#include "patch/PatchText.h"

const char* PatchText::For(TFileStep step)
{
    switch (step) {
    case TFileStep::Find:
        return NotFound;
    case TFileStep::Open:
        return CannotOpen;
    case TFileStep::Create:
        return CannotCreate;
    case TFileStep::Read:
        return CannotRead;
    case TFileStep::Write:
        break;
    }
    return CannotWrite;
}

std::string PatchText::WithPath(const char* text, const std::string& path)
{
    std::string result(text);
    // `text` must contain "%s": without it, replace throws std::out_of_range.
    result.replace(result.find("%s"), 2, path);
    return result;
}
