#include "cli/ProgressBar.h"

#include <cstdio>
#include <string>

#include "cli/ConsoleText.h"

namespace {

constexpr auto Delay = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(100);
constexpr int Width = 30;

double Mebibytes(std::int64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

} // namespace

TProgressBar::TProgressBar(std::string name, bool enabled)
    : name_(std::move(name)), enabled_(enabled)
{
}

TProgressBar::~TProgressBar()
{
    if (drawn_)
        PrintError("\r\033[K");
}

void TProgressBar::Update(const TPatchProgress& progress)
{
    const auto now = Clock::now();
    if (!enabled_ || now - start_ < Delay || now - lastDrawn_ < Interval)
        return;
    lastDrawn_ = now;
    drawn_ = true;
    // Without a positive total there is no share to compute, so only the amount done is shown.
    if (progress.total && *progress.total > 0) {
        const double part =
            static_cast<double>(progress.done) / static_cast<double>(*progress.total);
        // Rounded down: 3 of 4 MiB give 22 of the 30 places and 75%.
        const int filled = static_cast<int>(part * Width);
        PrintError("\r\033[K[%s%s] %3d%% %8.1f MiB  %s", std::string(filled, '#').c_str(),
                   std::string(Width - filled, '.').c_str(), static_cast<int>(part * 100),
                   Mebibytes(progress.done), name_.c_str());
    } else {
        PrintError("\r\033[K%8.1f MiB  %s", Mebibytes(progress.done), name_.c_str());
    }
    std::fflush(stderr);
}
