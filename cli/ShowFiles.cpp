// velmoria-cli --show: what a file says of its reading order (cli/ShowFiles.h).

#include "cli/ShowFiles.h"
#include "cli/PasswordOption.h"

#include <exception>
#include <optional>
#include <string>

#include "cli/CliMode.h"
#include "cli/FailureLine.h"
#include "cli/JsonText.h"
#include "cli/Messages.h"
#include "cli/OpenFiles.h"
#include "cli/Options.h"
#include "cli/StdioStreams.h"
#include "files/Interruption.h"
#include "patch/InsertionMarks.h"
#include "run/PatchError.h"
#include "standard/InsertionOriginal.h"
#include "standard/QpdfWork.h"
#include "standard/StandardOptions.h"

namespace {

// What one file says, and what kept it from being read, as a sentence ("" for nothing).
struct TShown {
    TFileSays says;
    std::int64_t pageDirectionEntries = 0;
    bool insertionOutput = false;
    bool opened = false; // the file was opened and read through
    std::string error;
};

// True when libqpdf read the catalog, repaired or not.
bool CatalogRead(const TFileSays& says)
{
    return says.problem == TReadProblem::None || says.problem == TReadProblem::Reconstructed;
}

// The sentence for what kept libqpdf from reading the file `name`; "" for nothing.
std::string ProblemText(const TFileSays& says, const std::string& name)
{
    switch (says.problem) {
    case TReadProblem::None:
        break;
    case TReadProblem::NeedsPassword:
        return Translate("it needs a password: give it with --password-file FILE");
    case TReadProblem::WrongPassword:
        return Translate("the password from --password-file does not open it");
    case TReadProblem::Reconstructed:
        return Translate("it is damaged: libqpdf had to reconstruct its cross-reference");
    case TReadProblem::Unreadable:
        return Fill(Translate("libqpdf cannot read it: %s"), {ReasonWithName(says.reason, name)});
    }
    return {};
}

TShown Look(const std::string& file, const std::optional<std::string>& password,
            const TQpdfWork& work)
{
    TShown shown;
    try {
        TExclusiveFile in = OpenInput(file);
        const TFileResult<std::int64_t> size = in.Size();
        if (!size)
            Fail(size.Failure());
        const TInsertionMarks marks = FindInsertionMarks(in, *size);
        shown.pageDirectionEntries = marks.pageDirectionNames;
        // A file that the insertion shifted is told before libqpdf reads it (which would
        // reconstruct it, slowly), and read without its marks; another that libqpdf
        // reconstructs is looked at again (see standard/InsertionOriginal.h).
        const bool shifted =
            !StartxrefLeadsToXref(in, *size) && !work.OpensWithoutReconstruction(in, *size, {});
        const auto unmarked = [&] {
            return marks.everyOpeningMarked &&
                   work.OpensWithoutReconstruction(in, *size, marks.places);
        };
        if (shifted) {
            shown.insertionOutput = unmarked();
            if (shown.insertionOutput)
                shown.says = work.Says(in, *size, marks.places, password);
            else // damaged: the reconstruction that reading it takes is spared
                shown.says.problem = TReadProblem::Reconstructed;
        } else {
            shown.says = work.Says(in, *size, {}, password);
            shown.insertionOutput = shown.says.reconstructed && unmarked();
            if (shown.insertionOutput)
                shown.says = work.Says(in, *size, marks.places, password);
        }
        shown.error = ProblemText(shown.says, ShownInput(file));
        shown.opened = true;
    } catch (const EPatchInterrupted&) {
        throw;
    } catch (const std::exception& failure) {
        shown.error = FailureLine(failure);
    }
    return shown;
}

std::string JsonName(const std::optional<std::string>& name)
{
    return name ? JsonString(*name) : "null";
}

std::string JsonLine(const std::string& file, const TShown& shown)
{
    return "{\"file\":" + JsonString(file) + ",\"direction\":" + JsonName(shown.says.direction) +
           ",\"page_layout\":" + JsonName(shown.says.layout) +
           ",\"page_direction_entries\":" + std::to_string(shown.pageDirectionEntries) +
           ",\"insertion_output\":" + (shown.insertionOutput ? "true" : "false") +
           ",\"error\":" + (shown.error.empty() ? "null" : JsonString(shown.error)) + "}\n";
}

std::string TextLine(const std::string& file, const TShown& shown)
{
    std::string line = ShownInput(file) + ": ";
    if (!shown.opened)
        return line + shown.error + "\n";
    if (CatalogRead(shown.says)) {
        line += shown.says.direction ? "/Direction /" + *shown.says.direction
                                     : std::string(Translate("no /Direction"));
        line += "; ";
        line += shown.says.layout ? "/PageLayout /" + *shown.says.layout
                                  : std::string(Translate("no /PageLayout"));
        line += "; ";
    }
    line += Fill(TranslatePlural("%s inline /PageDirection entry",
                                 "%s inline /PageDirection entries", shown.pageDirectionEntries),
                 {std::to_string(shown.pageDirectionEntries)});
    if (shown.insertionOutput)
        line += "; " + std::string(Translate("an output of the insertion (--restore gives its "
                                             "original back)"));
    if (!shown.error.empty())
        line += "; " + shown.error;
    return line + "\n";
}

} // namespace

int ShowFiles(const TCliOptions& options)
{
    const TQpdfWork* work = StandardWork();
    if (work == nullptr) {
        PrintLine(Translate("--show is not available in this build: it needs libqpdf"));
        return 2;
    }
    std::optional<std::string> password;
    if (!ReadPasswordOption(options.passwordFile, password))
        return 1;
    bool allRead = true;
    try {
        for (const std::string& file : options.files) {
            if (InterruptSignal() != 0)
                break;
            const TShown shown = Look(file, password, *work);
            PrintOut(options.json ? JsonLine(file, shown) : TextLine(file, shown));
            allRead = allRead && shown.error.empty();
        }
    } catch (const EPatchInterrupted&) {
        return 1; // the program ends with the signal's status
    }
    return allRead ? 0 : 1;
}
