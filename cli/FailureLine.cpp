#include "cli/FailureLine.h"

#include "cli/ConsoleText.h"
#include "cli/Messages.h"
#include "cli/QuotedName.h"
#include "cli/TranslatedReason.h"
#include "files/ExclusiveFile.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"

namespace {

// A reason in the user's language: the file layer's own are in the catalogs; the system's come in
// the user's language already, where the system has it.
std::string ReasonInUserLanguage(const std::string& reason)
{
    for (const char* own :
         {HeldElsewhere, SameAsInput, ChangedDuringRun, NoReader, AlreadyExists}) {
        if (reason == own)
            return Translate(own);
    }
    return reason;
}

// The failing file's name, or a standard stream's in the user's language.
std::string ShownPath(const std::string& path)
{
    for (const char* stream : {TExclusiveFile::StdinName, TExclusiveFile::StdoutName}) {
        if (path == stream)
            return Translate(stream);
    }
    return QuotedName(path);
}

} // namespace

void PrintLine(const std::string& text) { PrintError("velmoria-cli: %s\n", text.c_str()); }

std::string FailureLine(const std::exception& error)
{
    const auto* patchError = dynamic_cast<const EPatchError*>(&error);
    const TFileFailure* failure = patchError != nullptr ? patchError->Failure() : nullptr;
    if (failure == nullptr)
        return ErrorDisplayText(error.what());
    TFileFailure shown = *failure;
    if (shown.step == TFileStep::Refuse)
        shown.reason = TranslatedReason(shown.reason);
    std::string text = ErrorDisplayText(PatchText::Of(shown, ShownPath(shown.path)));
    if (!failure->reason.empty() && failure->step != TFileStep::Refuse)
        text += " (" + ReasonInUserLanguage(failure->reason) + ")";
    return text;
}

void PrintFailure(const std::exception& error) { PrintLine(FailureLine(error)); }
