#include "cli/StdioStreams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/ConsoleText.h"
#include "files/ExclusiveFile.h"
#include "run/PatchError.h"

namespace {

// The errno of the first write to standard output that failed; a later flush no longer knows it.
int firstFailure = 0;

void NoteFailure(int code)
{
    if (firstFailure == 0)
        firstFailure = code;
}

} // namespace

void PrintOut(std::string_view text)
{
    errno = 0;
    if (!WriteText(stdout, text))
        NoteFailure(errno);
}

bool WriteOutPrinted()
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed)
        NoteFailure(errno);
    return flushed;
}

void FlushStdout()
{
    const bool flushed = WriteOutPrinted();
    const int code = firstFailure;
    if (!flushed || std::ferror(stdout))
        throw EPatchError(TFileStep::Write, TExclusiveFile::StdoutName,
                          code != 0 ? SystemReason(code) : "");
}
