#include "cli/StdioStreams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/ConsoleText.h"
#include "files/ExclusiveFile.h"
#include "run/PatchError.h"

void GuardStdioDescriptors()
{
#ifdef _WIN32
    // Text to a file or a pipe is written as it is, UTF-8 with "\n" line ends, as on other
    // systems; a console gets its text through WriteText.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
#else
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
