/*
 * Turns a failure into the window's text, chosen by its step, with the name in place of %s.
 */
#include "run/PatchText.h"

std::string PatchText::Of(const TFileFailure& failure, const std::string& name)
{
    switch (failure.step) {
    case TFileStep::Find:
        return WithPath(NotFound, name);
    case TFileStep::Open:
        return WithPath(CannotOpen, name);
    case TFileStep::Create:
        return WithPath(CannotCreate, name);
    case TFileStep::Read:
        return WithPath(CannotRead, name);
    case TFileStep::Refuse:
        return ReasonWithName(failure.reason, name);
    // Shares the return below, which also covers a value outside the cases.
    case TFileStep::Write:
        break;
    }
    return WithPath(CannotWrite, name);
}

std::string PatchText::WithPath(const char* text, const std::string& path)
{
    std::string result(text);
    // The text must contain %s, or replace throws std::out_of_range.
    result.replace(result.find("%s"), 2, path);
    return result;
}
