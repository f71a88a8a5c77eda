#include "cli/StdioStreams.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

void GuardStdioDescriptors()
{
    // Text to a file or a pipe is written as it is, UTF-8 with "\n" line ends, as on other
    // systems; a console gets its text through WriteText.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}
