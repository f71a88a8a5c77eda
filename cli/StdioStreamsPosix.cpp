#include "cli/StdioStreams.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

void GuardStdioDescriptors()
{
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
}
