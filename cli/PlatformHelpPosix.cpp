/*
 * Gives the help paragraphs for POSIX systems, each looked up as one whole text.
 */
#include "cli/PlatformHelp.h"

#include "cli/Messages.h"

const char* HeldFilesHelp()
{
    // The whole text, line breaks included, is the key for the catalogs: after a change here that
    // they do not have too, it is shown in English.
    return Translate(R"(
While a file is copied, it and its output are held exclusively: another
velmoria-cli or Velmoria cannot open them, and an output that names its
input (directly or through a link) is refused. The hold is advisory (flock
and record locks): programs that take no lock can still read. A file that
fails, or a run stopped by Ctrl-C, SIGTERM or SIGHUP, leaves no output
behind. "-" as INPUT reads standard input and "-" as OUTPUT writes standard
output; a stream that is the same file as the other side is refused. Streams
and FIFOs cannot be held exclusively, and output already written to them
stays written when a later read fails.
)");
}

const char* StoppedStatusHelp()
{
    // Ctrl-C sends SIGINT, signal 2, hence 128 + 2 = 130.
    return Translate("  128+N  stopped by signal N (130 for Ctrl-C)\n");
}
