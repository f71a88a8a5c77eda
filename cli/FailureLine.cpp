#include "cli/FailureLine.h"

#include "cli/ConsoleText.h"
#include "cli/Messages.h"
#include "cli/QuotedName.h"
#include "files/ExclusiveFile.h"
#include "run/PatchError.h"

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

// The catalog's text of a failure's step, with %s for the file.
const char* StepText(TFileStep step)
{
    switch (step) {
    case TFileStep::Find:
        return Translate("cannot find %s");
    case TFileStep::Open:
        return Translate("cannot open %s");
    case TFileStep::Create:
        return Translate("cannot create %s");
    case TFileStep::Read:
        return Translate("cannot read %s");
    case TFileStep::Write:
    case TFileStep::Refuse:
        break;
    }
    return Translate("cannot write %s");
}

// A refusal's reason in the user's language, with %s for the file: each clause's text from the
// catalogs, the words in it as they are. Japanese, say, ends a sentence where English goes on
// after "; ", but not within words, which no catalog has.
std::string RefusalText(const TRefusalReason& reason)
{
    std::string text;
    for (const TReasonPart& part : reason.parts) {
        if (!text.empty())
            text += part.text != nullptr ? Translate("; ") : "; ";
        if (part.text != nullptr)
            text += Translate(part.text);
        if (part.text != nullptr && !part.words.empty())
            text += ": ";
        text += part.words;
    }
    return reason.list.empty() ? text : text + ":" + reason.list;
}

} // namespace

void PrintLine(const std::string& text) { PrintError("velmoria-cli: %s\n", text.c_str()); }

std::string FailureLine(const std::exception& error)
{
    const auto* patchError = dynamic_cast<const EPatchError*>(&error);
    const TFileFailure* failure = patchError != nullptr ? patchError->Failure() : nullptr;
    if (failure == nullptr)
        return ErrorDisplayText(error.what());
    const std::string name = ShownPath(failure->path);
    if (const TRefusalReason* refusal = patchError->Refusal())
        return ErrorDisplayText(ReasonWithName(RefusalText(*refusal), name));
    if (failure->step == TFileStep::Refuse)
        return ErrorDisplayText(ReasonWithName(failure->reason, name));
    std::string text = ErrorDisplayText(Fill(StepText(failure->step), {name}));
    if (!failure->reason.empty())
        text += " (" + ReasonInUserLanguage(failure->reason) + ")";
    return text;
}

void PrintFailure(const std::exception& error) { PrintLine(FailureLine(error)); }
