#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

#include "run/PatchServices.h"

// One progress bar on standard error for a batch whose files are done several at once: the files
// done and the part of each file going on, drawn only when standard error is a terminal and the
// batch has taken more than about a second. Safe to use from every worker's thread.
class TBatchProgress {
public:
    TBatchProgress(std::size_t files, unsigned workers, bool enabled);
    ~TBatchProgress(); // clears the bar

    // How far the file of `worker` has got; then that it is done.
    void Update(unsigned worker, const TPatchProgress& progress);
    void FileDone(unsigned worker);

    // The bar cleared and not drawn until Resume, while lines are printed.
    void Pause();
    void Resume();

private:
    using Clock = std::chrono::steady_clock;
    void Draw(Clock::time_point now); // with mutex_ held

    std::mutex mutex_;
    std::size_t files_;
    std::size_t done_ = 0;
    std::vector<double> parts_; // of each worker's file, 0 to 1
    bool enabled_;
    bool paused_ = false;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDrawn_;
};
