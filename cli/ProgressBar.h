#pragma once

#include <chrono>
#include <string>

#include "run/PatchServices.h"

// A progress bar on standard error for one file, drawn only when standard error is a terminal
// and the file has taken more than about a second. Nothing of it reaches a redirected stream.
class TProgressBar {
public:
    TProgressBar(std::string name, bool enabled);
    ~TProgressBar(); // clears the bar

    void Update(const TPatchProgress& progress);

private:
    using Clock = std::chrono::steady_clock;

    std::string name_;
    bool enabled_;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDrawn_;
};
