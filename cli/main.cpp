// velmoria-cli: the direction patch for scripts. Thin by design: parse the arguments, run the
// library, print a failure once and map it to an exit status.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileExists.h"
#include "patch/PatchError.h"
#include "patch/PatchFile.h"

namespace {

enum ExitStatus { Success = 0, Failure = 1, Usage = 2 };

constexpr const char* NotFound = "ファイル %s が見つかりません";

constexpr std::string_view HelpText =
    R"(Usage: velmoria-cli INPUT OUTPUT

Copies the PDF file INPUT to OUTPUT and marks it for right-to-left page
progression: "/PageDirection/R2L" is inserted right after every inline
viewer-preferences dictionary opening ("/ViewerPreferences<<" in any letter
case). Every other byte is copied unchanged; an existing OUTPUT is overwritten.
Both files are held exclusively while the copy runs.

Options:
  -h, --help     show this help and exit
  --version      show the version and exit
  --             treat every later argument as a file name

Exit status: 0 when the output is complete, 1 when a file could not be
found, opened, created, read or written (no incomplete output is left),
2 for wrong usage.
)";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "velmoria-cli: %s\n", ErrorDisplayText(message).c_str());
    return Failure;
}

int UsageError(const std::string& problem)
{
    std::fprintf(stderr, "velmoria-cli: %s\nTry 'velmoria-cli --help' for more information.\n",
                 problem.c_str());
    return Usage;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            files.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            std::fwrite(HelpText.data(), 1, HelpText.size(), stdout);
            return Success;
        } else if (arg == "--version") {
            std::printf("velmoria-cli %s\n", VELMORIA_VERSION);
            return Success;
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (files.size() != 2)
        return UsageError("expected an input and an output file");

    const std::string& input = files[0];
    const std::string& output = files[1];
    // The window ends silently here; a script is better told.
    if (!FileExists(input))
        return Fail(PatchText::WithPath(NotFound, input));
    try {
        PatchFile(input, output, {[] {}, [](const std::string&) {}});
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    return Success;
}
