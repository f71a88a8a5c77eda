#include "cli/FailureLine.h"

#include "cli/ConsoleText.h"
#include "cli/QuotedName.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"

void PrintLine(const std::string& text) { PrintError("velmoria-cli: %s\n", text.c_str()); }

std::string FailureLine(const std::exception& error)
{
    const auto* patchError = dynamic_cast<const EPatchError*>(&error);
    const TFileFailure* failure = patchError != nullptr ? patchError->Failure() : nullptr;
    if (failure == nullptr)
        return ErrorDisplayText(error.what());
    std::string text = ErrorDisplayText(PatchText::Of(*failure, QuotedName(failure->path)));
    if (!failure->reason.empty() && failure->step != TFileStep::Refuse)
        text += " (" + failure->reason + ")";
    return text;
}

void PrintFailure(const std::exception& error) { PrintLine(FailureLine(error)); }
