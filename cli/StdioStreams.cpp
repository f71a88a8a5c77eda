#include "cli/StdioStreams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "files/ExclusiveFile.h"
#include "patch/PatchError.h"

void GuardStdioDescriptors()
{
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // Opened the wrong way round: reads of the input fail, and writes of the outputs.
            const int placeholder = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
            if (placeholder >= 0 && placeholder != fd) {
                ::dup2(placeholder, fd);
                ::close(placeholder);
            }
        }
    }
#endif
}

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
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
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
