/*
 * Keeps a run's messages as tagged parts in the order they are added; nothing is printed until
 * Tell goes through them, and it can be repeated since it leaves them in place.
 */
#include "cli/FileTelling.h"

#include "cli/FailureLine.h"
#include "cli/StdioStreams.h"

void TFileTelling::Out(std::string text) { parts_.push_back({TKind::Out, std::move(text)}); }

void TFileTelling::WriteOut() { parts_.push_back({TKind::WriteOut, {}}); }

void TFileTelling::Line(std::string text) { parts_.push_back({TKind::Line, std::move(text)}); }

// The line is made at once, so the exception need not outlive the call.
void TFileTelling::Failure(const std::exception& error) { Line(FailureLine(error)); }

void TFileTelling::Tell() const
{
    for (const TPart& part : parts_) {
        switch (part.kind) {
        case TKind::Out:
            PrintOut(part.text);
            break;
        case TKind::WriteOut:
            WriteOutPrinted();
            break;
        case TKind::Line:
            PrintLine(part.text);
            break;
        }
    }
}
