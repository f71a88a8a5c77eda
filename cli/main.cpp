// velmoria-cli: the direction patch for scripts and batches. Thin by design: parse the
// arguments, run the library for each file, print failures and map them to an exit status.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Arguments.h"
#include "cli/Options.h"
#include "cli/PatchOne.h"
#include "cli/ProgressBar.h"
#include "cli/QuotedName.h"
#include "cli/StandardStreams.h"
#include "files/Interruption.h"
#include "files/PathText.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"

namespace {

enum TExitStatus { Success = 0, Failure = 1, Usage = 2 };

constexpr std::string_view HelpText =
    R"(Usage: velmoria-cli [-q] INPUT OUTPUT
       velmoria-cli [-q] -o FOLDER FILE...
       velmoria-cli --count FILE...

Marks PDF files for right-to-left page progression, the reading order of
Japanese books and comics: "/PageDirection/R2L" is inserted right after every
inline viewer-preferences dictionary opening ("/ViewerPreferences<<" in any
letter case). Every other byte is copied unchanged, and nothing else of the
PDF is parsed. An existing output is overwritten without a question: it is
emptied as the run starts.

While a file is copied, it and its output are held exclusively: another
velmoria-cli or Velmoria cannot open them, and an output that names its
input (directly or through a link) is refused. On Linux the hold is advisory
(flock and record locks): programs that take no lock can still read. A file
that fails, or a run stopped by Ctrl-C, SIGTERM or SIGHUP, leaves no output
behind. "-" as INPUT reads standard input and "-" as OUTPUT writes standard
output; a stream that is the same file as the other side is refused. Streams
and FIFOs cannot be held exclusively, and output already written to them
stays written when a later read fails.

Options:
  -o, --output-dir FOLDER  patch each FILE into FOLDER under its own name;
                           go on past a file that fails
  -c, --count              print "FILE: N", the number of insertions that
                           each FILE would get, and write nothing
  -q, --quiet              print no line per file (failures are still told)
  -h, --help               show this help and exit
      --version            show the version and exit
  --                       treat every later argument as a file name

After each file, a line on standard error gives both paths and the number of
insertions, or warns that the file holds no inline viewer-preferences
dictionary, so that the output is an unchanged copy. A progress bar is shown
for a file that takes more than a second when standard error is a terminal.

Exit status:
  0  every file was patched (or counted)
  1  a file could not be found, opened, created, read or written, standard
     output included; the message gives the system's reason
  2  the command line was wrong
  128+N  stopped by signal N (130 for Ctrl-C)
)";

void PrintLine(const std::string& text)
{
    std::fprintf(stderr, "velmoria-cli: %s\n", text.c_str());
}

// The window's text, with the name quoted when it holds control characters, and then the
// system's reason where there is one.
void PrintFailure(const std::exception& error)
{
    const auto* failure = dynamic_cast<const EPatchError*>(&error);
    if (failure == nullptr || failure->Text() == nullptr) {
        PrintLine(ErrorDisplayText(error.what()));
        return;
    }
    std::string text =
        ErrorDisplayText(PatchText::WithPath(failure->Text(), QuotedName(failure->Path())));
    if (!failure->Reason().empty())
        text += " (" + failure->Reason() + ")";
    PrintLine(text);
}

int UsageError(const std::string& problem)
{
    std::fprintf(stderr, "velmoria-cli: %s\nTry 'velmoria-cli --help' for more information.\n",
                 problem.c_str());
    return Usage;
}

// How a path is named in a line: "-" is a standard stream.
std::string Named(const std::string& path, const char* stream)
{
    return path == StandardStream ? stream : QuotedName(path);
}

void Report(const std::string& input, const std::string& output, std::int64_t insertions)
{
    const std::string in = Named(input, StandardInputName);
    const std::string out = Named(output, StandardOutputName);
    if (insertions == 0)
        std::fprintf(stderr,
                     "velmoria-cli: warning: %s holds no inline viewer-preferences dictionary; "
                     "%s is an unchanged copy\n",
                     in.c_str(), out.c_str());
    else
        std::fprintf(stderr, "velmoria-cli: %s -> %s: %lld insertion%s\n", in.c_str(), out.c_str(),
                     static_cast<long long>(insertions), insertions == 1 ? "" : "s");
}

// Patches or counts one file at a time; false when it failed.
class TRunner {
public:
    explicit TRunner(const TCliOptions& options) : options_(options) {}

    bool Patch(const std::string& input, const std::string& output)
    {
        const std::string lost = output == StandardStream
                                     ? "standard output is incomplete"
                                     : "the incomplete " + QuotedName(output) + " was removed";
        const std::optional<std::int64_t> insertions =
            Attempt(input, lost, [&](const TPatchServices& services) {
                return PatchOne(input, output, services);
            });
        if (insertions && !options_.quiet)
            Report(input, output, *insertions);
        return insertions.has_value();
    }

    bool Count(const std::string& input)
    {
        const std::optional<std::int64_t> insertions = Attempt(
            input, {}, [&](const TPatchServices& services) { return CountOne(input, services); });
        if (insertions)
            std::printf("%s: %lld\n", Named(input, StandardInputName).c_str(),
                        static_cast<long long>(*insertions));
        return insertions.has_value();
    }

private:
    // Runs one file's work under a progress bar, which is gone before anything else is printed.
    // `lost` says what became of the output if the program is asked to stop meanwhile.
    template <typename Work>
    std::optional<std::int64_t> Attempt(const std::string& input, const std::string& lost,
                                        Work work)
    {
        try {
            TProgressBar bar(Named(input, StandardInputName),
                             !options_.quiet && StandardErrorIsTerminal());
            return work(TPatchServices{
                .ProcessMessages = [] {},
                .ShowMessage = [](const std::string&) {},
                .Progress = [&bar](const TPatchProgress& progress) { bar.Update(progress); },
            });
        } catch (const EPatchInterrupted&) {
            PrintLine(lost.empty() ? "interrupted" : "interrupted; " + lost);
            return std::nullopt;
        } catch (const std::exception& error) {
            std::fflush(stdout);
            PrintFailure(error);
            return std::nullopt;
        }
    }

    const TCliOptions& options_;
};

// Another of the batch's files that `output` names, if any: writing it would destroy that file,
// before or after its own turn.
const std::string* OtherInputAt(const std::vector<std::string>& files, const std::string& file,
                                const std::string& output)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(PathOf(output), error))
        return nullptr;
    for (const std::string& other : files) {
        if (other != file && fs::equivalent(PathOf(other), PathOf(output), error))
            return &other;
    }
    return nullptr;
}

int RunBatch(const TCliOptions& options, TRunner& runner)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(PathOf(options.outputFolder), error)) {
        PrintLine("no folder " + QuotedName(options.outputFolder));
        return Failure;
    }
    bool allPatched = true;
    std::set<std::string> written; // outputs written from an earlier file
    for (const std::string& file : options.files) {
        if (InterruptSignal() != 0)
            break;
        const std::string output = TextOf(PathOf(options.outputFolder) / PathOf(file).filename());
        const std::string skipped = QuotedName(file) + ": skipped, since " + QuotedName(output);
        if (written.contains(output)) {
            PrintLine(skipped + " was written from an earlier file");
            allPatched = false;
        } else if (OtherInputAt(options.files, file, output) != nullptr) {
            PrintLine(skipped + " is one of the files to patch");
            allPatched = false;
        } else if (runner.Patch(file, output)) {
            written.insert(output);
        } else {
            allPatched = false;
        }
    }
    return allPatched ? Success : Failure;
}

int Run(const TCliOptions& options)
{
    TRunner runner(options);
    switch (options.mode) {
    case TCliOptions::TMode::Help:
        std::fwrite(HelpText.data(), 1, HelpText.size(), stdout);
        return Success;
    case TCliOptions::TMode::Version:
        std::printf("velmoria-cli %s\n", VELMORIA_VERSION);
        return Success;
    case TCliOptions::TMode::Pair:
        return runner.Patch(options.files[0], options.files[1]) ? Success : Failure;
    case TCliOptions::TMode::Batch:
        return RunBatch(options, runner);
    case TCliOptions::TMode::Count: {
        bool allCounted = true;
        for (const std::string& file : options.files) {
            if (InterruptSignal() != 0)
                break;
            allCounted = runner.Count(file) && allCounted;
        }
        return allCounted ? Success : Failure;
    }
    }
    return Failure;
}

} // namespace

int main(int argc, char** argv)
{
    GuardStandardStreams();
    InstallInterruptHandlers();
    const TParsedOptions parsed = ParseOptions(CommandLineArguments(argc, argv));
    if (!parsed.options)
        return UsageError(parsed.problem);

    int status = Run(*parsed.options);
    try {
        FlushStandardOutput();
    } catch (const EPatchError& error) {
        PrintFailure(error);
        status = Failure;
    }
    // A program asked to stop says so in its status, whatever it had done by then.
    if (const int signal = InterruptSignal())
        return 128 + signal;
    return status;
}
