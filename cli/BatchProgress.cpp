/*
 * Adds the finished files and the parts of those going on into one bar, redrawn in place on
 * standard error. Update and FileDone change the counts under the mutex and then call Draw, which
 * expects it held; Pause wipes the bar and blocks drawing until Resume.
 */
#include "cli/BatchProgress.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/ConsoleText.h"
#include "cli/Messages.h"

namespace {

constexpr auto Delay = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(100);
constexpr int Width = 30;

} // namespace

TBatchProgress::TBatchProgress(std::size_t files, unsigned workers, bool enabled)
    : files_(files), parts_(workers, 0.0), enabled_(enabled)
{
}

TBatchProgress::~TBatchProgress() { Pause(); }

void TBatchProgress::Update(unsigned worker, const TPatchProgress& progress)
{
    const std::lock_guard lock(mutex_);
    // With no total, or a total of 0, the worker's part stays as it was, and nothing is divided by
    // 0.
    if (progress.total && *progress.total > 0)
        parts_[worker] = static_cast<double>(progress.done) / static_cast<double>(*progress.total);
    Draw(Clock::now());
}

void TBatchProgress::FileDone(unsigned worker)
{
    const std::lock_guard lock(mutex_);
    // The part is cleared under the same lock that raises done_, so that the file is not counted
    // twice.
    parts_[worker] = 0;
    ++done_;
    Draw(Clock::now());
}

void TBatchProgress::Pause()
{
    const std::lock_guard lock(mutex_);
    paused_ = true;
    if (drawn_)
        PrintError("\r\033[K");
    drawn_ = false;
}

void TBatchProgress::Resume()
{
    const std::lock_guard lock(mutex_);
    paused_ = false;
}

void TBatchProgress::Draw(Clock::time_point now)
{
    // A call within 100 ms of the last drawing is dropped, not put off: a later one shows the
    // newer counts.
    if (!enabled_ || paused_ || now - start_ < Delay || now - lastDrawn_ < Interval)
        return;
    lastDrawn_ = now;
    drawn_ = true;
    double part = static_cast<double>(done_);
    for (const double going : parts_)
        part += going;
    // With 4 files, one done and one half done, 1.5 / 4 gives 0.375: 11 of 30 cells and 37%.
    part = files_ > 0 ? std::min(part / static_cast<double>(files_), 1.0) : 1.0;
    const int filled = static_cast<int>(part * Width);
    const std::string counted =
        Fill(Translate("%s of %s files"), {std::to_string(done_), std::to_string(files_)});
    PrintError("\r\033[K[%s%s] %3d%%  %s", std::string(filled, '#').c_str(),
               std::string(Width - filled, '.').c_str(), static_cast<int>(part * 100),
               counted.c_str());
    std::fflush(stderr);
}
