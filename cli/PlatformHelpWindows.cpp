#include "cli/PlatformHelp.h"

#include "cli/Messages.h"

const char* HeldFilesHelp()
{
    return Translate(R"(
While a file is copied, it and its output are held exclusively: another
velmoria-cli or Velmoria cannot open them, and an output that names its
input (directly or through a link) is refused. The files are opened with a
share mode of 0, which keeps every other program out. A file that fails, or
a run stopped by Ctrl+C, Ctrl+Break or the closing of the console, leaves no
output behind. "-" as INPUT reads standard input and "-" as OUTPUT writes
standard output; a stream that is the same file as the other side is
refused. Streams cannot be held exclusively, and output already written to
them stays written when a later read fails.

A FILE holding * or ? stands for the files that match it in its folder,
sorted by name (folders, hidden and system files left out); a pattern that
matches nothing is a wrong command line. Text on a console shows in any code
page; text written to a file or a pipe is UTF-8.
)");
}

const char* StoppedStatusHelp()
{
    return Translate(
        "  130, 149, 129  stopped by Ctrl+C, Ctrl+Break, the closing of the console\n");
}
