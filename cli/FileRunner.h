#pragma once

#include <string>

#include "cli/CliMode.h"

// Runs a mode's work on one file at a time: under a progress bar, which is gone before anything
// else is printed; then its report, or its failure (FailureLine). A request to stop the program
// says what became of the output instead.
class TFileRunner {
public:
    TFileRunner(TCliMode& mode, bool quiet) : mode_(mode), quiet_(quiet) {}

    // False when the file failed.
    bool Patch(const std::string& input, const std::string& output);
    bool Count(const std::string& input);

private:
    template <typename TWork>
    bool Attempt(const std::string& input, const std::string& output, TWork work);

    TCliMode& mode_;
    bool quiet_;
};
