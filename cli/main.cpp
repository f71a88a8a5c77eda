// velmoria-cli: the direction patch for scripts and batches. Thin by design: parse the
// arguments, pick the mode, run it for each file (TFileRunner prints reports and failures) and
// map the outcome to an exit status.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CliMode.h"
#include "cli/ConsoleText.h"
#include "cli/FailureLine.h"
#include "cli/FileBatch.h"
#include "cli/FileRunner.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/PlatformHelp.h"
#include "cli/QuickStop.h"
#include "cli/QuotedName.h"
#include "cli/ShowFiles.h"
#include "cli/StdioStreams.h"
#include "files/Interruption.h"
#include "files/PathText.h"
#include "files/ProcessTuning.h"
#include "run/PatchError.h"

namespace {

// Unscoped, so that the values convert to the int that Run and main return. They are what the
// help's "Exit status" list promises to scripts, so a change here needs one there too. The status
// of a stopped run, 128 plus the signal, is made in main and has no name here.
enum TExitStatus { Success = 0, Failure = 1, Usage = 2 };

// The help, in parts that the catalogs translate one by one.
void PrintHelp()
{
    // Each literal goes to Translate whole, so its text is what the catalogs are matched against:
    // a changed word or space needs the same change in their entries. The text starts right behind
    // the opening parenthesis, as a line break there would be printed, and it must not contain a
    // closing parenthesis followed by a double quote, which would end the literal.
    PrintOut(Translate(R"(Usage: velmoria-cli [-q] INPUT OUTPUT
       velmoria-cli [-q] [-j N] -o FOLDER FILE...
       velmoria-cli [-j N] --count FILE...
       velmoria-cli --standard [--layout NAME] [--password-file FILE] [-q]
                    INPUT OUTPUT | -o FOLDER FILE... | --count FILE...
       velmoria-cli --show [--json] [--password-file FILE] FILE...
       velmoria-cli --restore [--password-file FILE] [-q]
                    INPUT OUTPUT | -o FOLDER FILE...

Marks PDF files for right-to-left page progression, the reading order of
Japanese books and comics: "/PageDirection/R2L" is inserted right after every
inline viewer-preferences dictionary opening ("/ViewerPreferences<<" in any
letter case). Every other byte is copied unchanged, and nothing else of the
PDF is parsed. An existing output is overwritten without a question: it is
emptied as the run starts.

With --standard, the output is instead the input's bytes, unchanged,
followed by one appended revision (an incremental update) whose catalog says
/ViewerPreferences <</Direction /R2L>>, the entry of the PDF standard; its
other entries are copied as the file writes them. It works for any PDF that
libqpdf reads without repairing what the update stands on, encrypted ones
included; libqpdf's warnings about other objects are left as they are, and
one line counts them. A file that already says /Direction /R2L gets an
identical copy. It warns when it replaces /Direction /L2R, when a file is
signed (the signed bytes stay as they were, but the signatures no longer
cover the whole file) and when a linearized file loses fast web view. It
refuses, writing nothing, a file whose cross-reference, trailer, catalog,
viewer preferences or encryption libqpdf had to repair or warned about
(listing what), one whose cross-reference places an object where the file
does not hold it (a reader would rebuild it, reading the update into it) or
whose last object has no end (libqpdf would read it on into the update),
one whose catalog or trailer cannot be copied as written or whose viewer
preferences are another object (a page, the catalog), a file that needs a
password it was not given, and a certified file that allows no change. The planned revision is read back with libqpdf before an existing
output is touched, and the written output is checked before it counts as
done. The input is read out of order, so it cannot be standard input.

Which to use: Adobe Acrobat and Reader, SumatraPDF, qpdfview, readest
(foliate-js) and Readium act on /Direction /R2L, in two-page views. No viewer
known to us reads /PageDirection, so use the insertion only where a workflow
expects it. pdf.js (Firefox), Chrome, Okular, Evince and mupdf ignore both and
have a setting.
)"));
    // This part opens with a line break, which makes the blank line between it and the part
    // before.
    PrintOut(Translate(R"(
--show prints one line per FILE; with --json, one JSON object per line with
the keys "file", "direction" ("R2L", "L2R" or null), "page_layout" (the name
or null), "page_direction_entries", "insertion_output" and "error" (null, or
a sentence); bytes of a name that are not UTF-8 become \udcXX. Its exit
status is that of --count. --show and --restore take --password-file.

An output of the insertion is told exactly: without the 18 bytes
"/PageDirection/R2L" after each "ViewerPreferences<<", libqpdf opens it with
no repair, where it had to repair the file as it is (a file that another
program wrote with that entry is left alone). --standard writes the
original of such a file followed by the revision, and says so; the insertion
warns when it marks one again.

--restore gives the original back: the bytes before the last revision when
--standard appended it (nothing but the new catalog or viewer-preferences
object and its cross-reference section), or an output of the insertion
without what it inserted. Anything else is refused, writing nothing and
leaving an existing output as it was; the output counts as done once libqpdf
opens it with no repair.
)"));
    PrintOut(HeldFilesHelp());
    PrintOut(Translate(R"(
Options:
  -o, --output-dir FOLDER  patch each FILE into FOLDER under its own name;
                           go on past a file that fails
  -c, --count              print "FILE: N", the number of insertions that
                           each FILE would get (with --standard: what would
                           be appended), and write nothing
  -j, --jobs N             with -o or --count, do up to N files at once (0: one
                           per processor; default 1); the lines still come in
                           the files' order. It pays with --standard: on two
                           processors -j 2 did 400 files of a few thousand
                           objects 1.7 times as fast as -j 1. The insertion
                           gained 1.6 times with the files in memory, less
                           where the disk is what it waits for
      --standard           set /Direction /R2L by an appended revision
      --layout NAME        with --standard, also set /PageLayout: SinglePage,
                           OneColumn, TwoColumnLeft, TwoColumnRight,
                           TwoPageLeft or TwoPageRight (a book with a cover
                           page reads best in TwoPageRight)
      --password-file FILE with --standard, the password of files that need
                           one to be opened: the content of FILE without a
                           final line break (never on the command line, where
                           other users could read it)
      --show               print what each FILE says and write nothing:
                           /Direction, /PageLayout, the inline /PageDirection
                           entries, whether it is an output of the insertion,
                           and what keeps it from being read
      --json               with --show, one JSON object per line
      --restore            write INPUT's original: the bytes before the
                           revision that --standard appended, or the file
                           without the insertion's /PageDirection/R2L
  -q, --quiet              print no line per file (failures and the warnings
                           of --standard are still told)
  -h, --help               show this help and exit
      --version            show the version and exit
  --                       treat every later argument as a file name

After each file, a line on standard error gives both paths and the number of
insertions, or warns that the output is an unchanged copy, saying what the
file holds instead of an inline viewer-preferences dictionary: one opened
after a space, an indirect reference, or neither in plain text (--count warns
the same way). With --standard it gives what the revision sets, or that the
output is an identical copy. A progress bar is shown for a file that takes
more than a second when standard error is a terminal.

Exit status:
  0  every file was patched (or counted)
  1  a file could not be found, opened, created, read or written, standard
     output included, or --standard refused it; the message gives the reason
  2  the command line was wrong, or asked for --standard in a build made
     without libqpdf
)"));
    // Has to stay last: the literal above ends inside the exit status list, right after status 2
    // and without a blank line, and this text goes on from there.
    PrintOut(StoppedStatusHelp());
}

// Returns the status instead of exiting, so that main stays the one place where the program ends.
int UsageError(const std::string& problem)
{
    // The problem may quote what the user typed, so it is passed as an argument and never as the
    // format: a "%" in a file name is printed as it is.
    PrintError("velmoria-cli: %s\n%s\n", problem.c_str(),
               Translate("Try 'velmoria-cli --help' for more information."));
    return Usage;
}

// Runs what the options ask for and returns the exit status. Help, version and --show are answered
// by the first switch, without a TCliMode; pair, batch and count go on to the second. What was
// printed may still be in standard output's buffer on return, so a Success from here holds only
// once main has flushed it.
int Run(const TCliOptions& options)
{
    switch (options.mode) {
    case TCliOptions::TMode::Help:
        PrintHelp();
        return Success;
    case TCliOptions::TMode::Version:
        // VELMORIA_VERSION must be a string literal, as it is joined to its neighbours at compile
        // time. The line does not go through Translate, so it reads the same in each language.
        PrintOut("velmoria-cli " VELMORIA_VERSION "\n");
        return Success;
    case TCliOptions::TMode::Show:
        return ShowFiles(options);
    default:
        break;
    }
    // The order decides: restore wins over standard if both are set, and insertion is what
    // remains. MakeStandardMode itself only looks for the module's file; dlopen comes with the
    // first call into the work. When the file is not found it still gives a mode, one made with
    // the reason.
    const std::unique_ptr<TCliMode> mode = options.restore    ? MakeRestoreMode(options)
                                           : options.standard ? MakeStandardMode(options)
                                                              : MakeInsertionMode(options);
    // Anything but 0 ends the run before a runner exists, so no file has been handed to one, and
    // the mode's own status is passed on unchanged.
    if (const int status = mode->Prepare(); status != Success)
        return status;
    // Declared after the mode it is given, so it is destroyed before it.
    TFileRunner runner(*mode, options.quiet);
    switch (options.mode) {
    case TCliOptions::TMode::Pair:
        // Needs two names, the input first and the output second; operator[] does not check that
        // they are there.
        return runner.Patch(options.files[0], options.files[1]) ? Success : Failure;
    case TCliOptions::TMode::Batch:
        return RunBatch(options, runner);
    // Only Count is left here, since help, version and show have returned above. A mode added to
    // TMode would be run as a count unless it gets a case of its own.
    default: // Count
        return RunCount(options, runner);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before anything that may open a file. Started with `2>&-`, the program would otherwise
    // give number 2 to the next file it opens, and error lines would be written into that file.
    GuardStdioDescriptors();
    const std::vector<std::string> arguments = ArgumentsAsUtf8(argc, argv);
    // Comes before the options are parsed, because a usage error is already worded through
    // Translate.
    SetUpMessages();
    InstallInterruptHandlers();
    InstallQuickStop();
    const TParsedOptions parsed = ParseOptions(arguments);
    // Leaves without the flush below: UsageError writes with PrintError, not PrintOut.
    if (!parsed.options)
        return UsageError(parsed.problem);
    TuneProcess(parsed.options->jobs); // before the run starts a thread

    int status = Run(*parsed.options);
    try {
        // PrintOut only notes a failed write, so lost output comes to light here. With --help sent
        // to a full disk, Run returns 0, the flush throws, the reason is printed and the status
        // becomes 1. A 2 from Run would become 1 as well.
        FlushStdout();
    } catch (const EPatchError& error) {
        PrintFailure(error);
        status = Failure;
    }
    // A program asked to stop says so in its status, whatever it had done by then.
    if (const int signal = InterruptSignal())
        return 128 + signal;
    // Reached only when no stop was asked for. After Ctrl+C on Linux (SIGINT, 2) the return above
    // gives 130, even if each file was done or the flush had just set Failure.
    return status;
}
