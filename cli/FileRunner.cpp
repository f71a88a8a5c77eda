/*
 * Runs the mode's work on one file and turns its end, good or bad, into lines gathered in a
 * TFileTelling and a bool for success. The forms of Patch and Count that take a TFileTelling go
 * through Attempt and leave the telling to their caller, as a batch needs. The short forms wrap
 * them in UnderOwnBar, which adds a bar and a stop hold and tells the lines at the end.
 */
#include "cli/FileRunner.h"

#include <optional>

#include "cli/ConsoleText.h"
#include "cli/FailureLine.h"
#include "cli/Messages.h"
#include "cli/OpenFiles.h"
#include "cli/ProgressBar.h"
#include "cli/QuickStop.h"
#include "cli/StdioStreams.h"
#include "run/PatchError.h"

namespace {

// What a failed run says about its output, when it had touched it.
std::string FateLine(const TOutputEnd& end, const std::string& output)
{
    const std::string shown = ShownOutput(output);
    switch (end.fate) {
    case TOutputFate::Removed:
        return Fill(Translate("the incomplete %s was removed"), {shown});
    case TOutputFate::Emptied:
        // An empty reason means that the name is a link left in place; otherwise the reason says
        // why the name could not be removed.
        if (end.reason.empty())
            return Fill(Translate("%s was emptied; the link by that name stays"), {shown});
        return Fill(Translate("%s was emptied, but its name could not be removed (%s)"),
                    {shown, end.reason});
    case TOutputFate::Incomplete:
        return Fill(Translate("%s keeps what was written to it"), {shown});
    case TOutputFate::NotEmptied:
        return Fill(Translate("%s could not be emptied and keeps what was written (%s)"),
                    {shown, end.reason});
    case TOutputFate::Untouched:
        break;
    }
    // Empty text stands for an untouched output, and Attempt then adds no line.
    return {};
}

// What an interrupted run says about its output (none for a count).
std::string InterruptedLine(const EPatchInterrupted& interrupted, const std::string& output)
{
    switch (interrupted.OutputFate()) {
    case TOutputFate::Removed:
        return Fill(Translate("interrupted; the incomplete %s was removed"), {ShownOutput(output)});
    case TOutputFate::Incomplete:
        return Fill(Translate("interrupted; %s is incomplete"), {ShownOutput(output)});
    case TOutputFate::Emptied:
    case TOutputFate::NotEmptied:
        // FateLine's whole sentence goes in after "interrupted; ", so these two fates are worded
        // in one place.
        return Fill(Translate("interrupted; %s"), {FateLine(interrupted.OutputEnd(), output)});
    case TOutputFate::Untouched:
        break;
    }
    return Translate("interrupted");
}

} // namespace

// Turns exceptions into lines, so that one file's failure does not end a batch. The first handler
// that matches wins: std::exception has to stay last, or it would take an EPatchError and the
// output's fate would go untold.
template <typename TWork>
bool TFileRunner::Attempt(const std::string& output, const TProgress& progress, TFileTelling& told,
                          TWork work)
{
    // Each handler below returns, so past the try block the report is set and can be dereferenced.
    std::optional<TFileReport> report;
    try {
        // The first two services do nothing: what the mode has to tell comes back in its report.
        report = work(TPatchServices{
            .ProcessMessages = [] {},
            .ShowMessage = [](const std::string&) {},
            .Progress = progress,
            .WhileAbandonable = SetAbandonable,
        });
    } catch (const EPatchInterrupted& interrupted) {
        told.Line(InterruptedLine(interrupted, output));
        return false;
    } catch (const EPatchError& error) {
        told.WriteOut();
        told.Failure(error);
        if (const std::string fate = FateLine(error.OutputEnd(), output); !fate.empty())
            told.Line(fate);
        return false;
    } catch (const std::exception& error) {
        told.WriteOut();
        told.Failure(error);
        return false;
    }
    told.Out(report->out);
    for (std::string& line : report->lines)
        told.Line(std::move(line));
    return true;
}

bool TFileRunner::Patch(const std::string& input, const std::string& output,
                        const TProgress& progress, TFileTelling& told)
{
    return Attempt(output, progress, told, [&](const TPatchServices& services) {
        return mode_.Patch(input, output, services);
    });
}

bool TFileRunner::Count(const std::string& input, const TProgress& progress, TFileTelling& told)
{
    // A count writes no output, so there is no name to give for one.
    return Attempt({}, progress, told,
                   [&](const TPatchServices& services) { return mode_.Count(input, services); });
}

namespace {

// One file under a bar of its own, told once the bar is gone.
template <typename TRun> bool UnderOwnBar(const std::string& input, bool quiet, TRun run)
{
    TFileTelling told;
    bool done = false;
    {
        // Locals end in reverse order: the bar goes first, then the hold. `told` is declared
        // outside the block so that its lines outlive both and are printed on a clear line.
        const TStopHold held; // a stop at once waits while the run is not abandonable
        TProgressBar bar(ShownInput(input), !quiet && StderrIsTerminal());
        done = run([&bar](const TPatchProgress& progress) { bar.Update(progress); }, told);
    }
    told.Tell();
    return done;
}

} // namespace

bool TFileRunner::Patch(const std::string& input, const std::string& output)
{
    // The inner call has four arguments and so picks the other overload, not this one again.
    return UnderOwnBar(input, quiet_, [&](const TProgress& progress, TFileTelling& told) {
        return Patch(input, output, progress, told);
    });
}

bool TFileRunner::Count(const std::string& input)
{
    return UnderOwnBar(input, quiet_, [&](const TProgress& progress, TFileTelling& told) {
        return Count(input, progress, told);
    });
}
