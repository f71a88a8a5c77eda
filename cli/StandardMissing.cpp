// --standard in a build made without libqpdf: the mode says that it is missing.

#include "cli/CliMode.h"
#include "cli/FailureLine.h"
#include "cli/Messages.h"
#include "cli/ShowFiles.h"

std::unique_ptr<TCliMode> MakeStandardMode(const TCliOptions&)
{
    return NewUnavailableMode(Translate("--standard is not available in this build: it needs "
                                        "libqpdf, which this build was made without"));
}

bool AlreadyMarked(TExclusiveFile&) { return false; }

int ShowFiles(const TCliOptions&)
{
    PrintLine(Translate("--show is not available in this build: it needs libqpdf"));
    return 2;
}

std::unique_ptr<TCliMode> MakeRestoreMode(const TCliOptions&)
{
    return NewUnavailableMode(
        Translate("--restore is not available in this build: it needs libqpdf"));
}
