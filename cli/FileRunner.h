#pragma once

#include <functional>
#include <string>

#include "cli/CliMode.h"
#include "cli/FileTelling.h"

// Runs a mode's work on one file: under a progress bar, which is gone before anything else is
// printed; then its report, or its failure (FailureLine). A request to stop the program says what
// became of the output instead. Several files may be run at once, each on a thread of its own.
class TFileRunner {
public:
    using TProgress = std::function<void(const TPatchProgress&)>;

    TFileRunner(TCliMode& mode, bool quiet) : mode_(mode), quiet_(quiet) {}

    // Under a bar of the file's own, everything told at once. False when the file failed.
    bool Patch(const std::string& input, const std::string& output);
    bool Count(const std::string& input);

    // The same with the progress given to `progress` and what is to be said kept in `told`. The
    // caller holds a TStopHold (cli/QuickStop.h) across it.
    bool Patch(const std::string& input, const std::string& output, const TProgress& progress,
               TFileTelling& told);
    bool Count(const std::string& input, const TProgress& progress, TFileTelling& told);

    bool Quiet() const { return quiet_; }

private:
    template <typename TWork>
    bool Attempt(const std::string& output, const TProgress& progress, TFileTelling& told,
                 TWork work);

    TCliMode& mode_;
    bool quiet_;
};
