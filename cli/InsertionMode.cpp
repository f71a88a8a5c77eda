/*
 * Patches one file or counts its insertions, and turns the number into a report that is returned,
 * not printed. Both ways open the input and hand a TPreferencesSearch to the work along with it;
 * when the number is zero, what the search saw gives the reason for the warning. The quiet flag is
 * the mode's only state, so a run leaves nothing behind for the next one.
 */
#include "cli/CliMode.h"

#include "cli/Messages.h"
#include "cli/OpenFiles.h"
#include "patch/InsertionCount.h"
#include "patch/PatchCopy.h"
#include "patch/PreferencesLook.h"

namespace {

const char* StandardHint() { return Translate("--standard sets /Direction /R2L in any PDF"); }

// Why a file got no insertion, from the look at its bytes made while they passed: what it holds
// instead.
std::string NothingToInsert(const std::string& input, const TPreferencesLook& look)
{
    switch (look.seen) {
    case TPreferencesSeen::AfterSpace:
        return Fill(Translate("%s holds \"%s\", a dictionary opened after a space, which the "
                              "insertion does not match"),
                    {ShownInput(input), look.text});
    case TPreferencesSeen::Reference:
        return Fill(Translate("%s holds \"%s\", an indirect reference, which the insertion does "
                              "not follow"),
                    {ShownInput(input), look.text});
    // Leaves the switch for the general message below, the one that has no found text to quote.
    case TPreferencesSeen::Nothing:
        break;
    }
    return Fill(Translate("%s holds no inline viewer-preferences dictionary, nor "
                          "/ViewerPreferences in any other form in plain text"),
                {ShownInput(input)});
}

class TInsertionMode : public TCliMode {
public:
    explicit TInsertionMode(bool quiet) : quiet_(quiet) {}

    TFileReport Patch(const std::string& input, const std::string& output,
                      const TPatchServices& services) override
    {
        TExclusiveFile in = OpenInput(input);
        // The look is skipped when quiet, since its answer serves only the warning below.
        const bool marked = !quiet_ && AlreadyMarked(in);
        // The input is opened first: a missing one fails before any output is created, and the
        // open input is handed over so that an output that is the same file can be refused.
        TExclusiveFile out = CreateOutput(output, in);
        TPreferencesSearch look;
        const std::int64_t insertions = PatchAndClose(in, out, services, &look);
        // Quiet drops the report, not the work: the copy is finished by now, and a failure would
        // have left as an exception.
        if (quiet_)
            return {};
        // Both conditions are needed: a marked input that gained nothing belongs to the
        // unchanged-copy warning that follows.
        if (marked && insertions > 0)
            return {.out = {},
                    .lines = {Fill(
                        TranslatePlural("warning: %s was already marked, being an output of the "
                                        "insertion; the insertion was made again (%s insertion), "
                                        "so %s holds /PageDirection/R2L twice",
                                        "warning: %s was already marked, being an output of the "
                                        "insertion; the insertion was made again (%s insertions), "
                                        "so %s holds /PageDirection/R2L twice",
                                        insertions),
                        {ShownInput(input), std::to_string(insertions), ShownOutput(output)})}};
        if (insertions == 0)
            return {.out = {},
                    .lines = {Fill(Translate("warning: %s; %s is an unchanged copy (%s)"),
                                   {NothingToInsert(input, look.Finish()), ShownOutput(output),
                                    StandardHint()})}};
        return {
            .out = {},
            .lines = {Fill(
                TranslatePlural("%s -> %s: %s insertion", "%s -> %s: %s insertions", insertions),
                {ShownInput(input), ShownOutput(output), std::to_string(insertions)})}};
    }

    TFileReport Count(const std::string& input, const TPatchServices& services) override
    {
        TExclusiveFile in = OpenInput(input);
        TPreferencesSearch look;
        const std::int64_t insertions = CountInsertions(in, services, &look);
        TFileReport report{.out = ShownInput(input) + ": " + std::to_string(insertions) + "\n",
                           .lines = {}};
        // The count is reported even when quiet; only the reason for a zero is left out. Otherwise
        // a zero gives "NAME: 0" for standard output and the warning as a separate line.
        if (insertions == 0 && !quiet_)
            report.lines.push_back(Fill(Translate("warning: %s (%s)"),
                                        {NothingToInsert(input, look.Finish()), StandardHint()}));
        return report;
    }

private:
    bool quiet_;
};

} // namespace

std::unique_ptr<TCliMode> MakeInsertionMode(const TCliOptions& options)
{
    return std::make_unique<TInsertionMode>(options.quiet);
}
