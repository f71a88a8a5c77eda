#include "patch/InsertionCount.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "files/BlockedSignals.h"
#include "files/ExclusiveFile.h"
#include "files/Interruption.h"
#include "patch/DirectionPatch.h"
#include "patch/PageMemory.h"
#include "patch/PatchCopy.h"
#include "patch/PreferencesLook.h"
#include "run/PatchError.h"

namespace {

// The block of the copy (PatchCopy): small enough to stay in the processor's cache while it is
// scanned.
constexpr std::size_t BlockSize = 256 * 1024;
// Below this a file is counted as one piece: the second thread would save less than it costs.
constexpr std::int64_t SmallestSplit = 4 * 1024 * 1024;

// One half of the file, [begin, end), read at its offsets and scanned by a rule of its own, and
// fed to a look of its own until its first insertion. Done and Insertions may be read on another
// thread while it is read.
class THalf {
public:
    THalf(TExclusiveFile& input, std::int64_t begin, std::int64_t end, TPreferencesSearch& look)
        : input_(input), begin_(begin), end_(end), look_(look), block_(NewPages(BlockSize))
    {
    }

    // Gives the rule the bytes just before the half, so that a trigger across its start is
    // found here, as it would be in one piece. They end no trigger of their own: they are
    // fewer than one.
    void Prime()
    {
        const std::size_t window = TDirectionPatch::TriggerText.size() - 1;
        if (ReadBlock(begin_ - static_cast<std::int64_t>(window), window) != window)
            FailChanged(input_.Name()); // the file shrank under the count
        rule_.Scan(block_.get(), window, after_);
    }

    // Reads and scans the half, block by block; `goOn` runs before each block and may end the
    // reading early by returning false. An end of the file before the half's is a change of it.
    void Read(const std::function<bool()>& goOn)
    {
        for (std::int64_t at = begin_ + done_; at < end_; at = begin_ + done_) {
            if (!goOn())
                return;
            const auto want = static_cast<std::size_t>(
                std::min<std::int64_t>(end_ - at, static_cast<std::int64_t>(BlockSize)));
            const std::size_t got = ReadBlock(at, want);
            rule_.Scan(block_.get(), got, after_);
            if (rule_.Insertions() == 0)
                look_.Feed(block_.get(), got);
            insertions_.store(rule_.Insertions(), std::memory_order_relaxed);
            done_.store(done_ + static_cast<std::int64_t>(got), std::memory_order_relaxed);
        }
    }

    std::int64_t Done() const { return done_.load(std::memory_order_relaxed); }
    std::int64_t Insertions() const { return insertions_.load(std::memory_order_relaxed); }

private:
    // Reads up to `want` bytes at `at` into the block: as many as the system gives, at least one.
    std::size_t ReadBlock(std::int64_t at, std::size_t want)
    {
        TFileResult<std::size_t> got = input_.ReadAt(at, block_.get(), want);
        if (!got)
            Fail(got.Failure());
        if (*got == 0)
            FailChanged(input_.Name()); // the file shrank under the count
        return *got;
    }

    TExclusiveFile& input_;
    const std::int64_t begin_;
    const std::int64_t end_;
    TPreferencesSearch& look_;
    TPages block_;
    TDirectionPatch rule_{[](const std::uint8_t*, std::size_t) {}};
    std::vector<std::size_t> after_;
    std::atomic<std::int64_t> done_ = 0;
    std::atomic<std::int64_t> insertions_ = 0;
};

} // namespace

std::int64_t SecondHalfStart(std::int64_t size)
{
    if (size < SmallestSplit)
        return 0;
    return size / 2 / static_cast<std::int64_t>(BlockSize) * static_cast<std::int64_t>(BlockSize);
}

std::int64_t CountInsertions(TExclusiveFile& input, const TPatchServices& services,
                             TPreferencesSearch* look)
{
    if (input.IsStream())
        return PatchCopy(input, nullptr, services, look);
    const TFileResult<std::int64_t> size = input.Size();
    if (!size)
        Fail(size.Failure());
    const std::int64_t middle = SecondHalfStart(*size);
    if (middle == 0)
        return PatchCopy(input, nullptr, services, look);

    TPreferencesSearch firstLook, secondLook;
    THalf first(input, 0, middle, look != nullptr ? *look : firstLook);
    THalf second(input, middle, *size, secondLook);
    second.Prime();

    TPatchProgress progress{.done = 0, .total = *size, .insertions = 0};
    const auto report = [&] {
        progress.done = first.Done() + second.Done();
        progress.insertions = first.Insertions() + second.Insertions();
        if (services.ProcessMessages)
            services.ProcessMessages();
        if (services.Progress)
            services.Progress(progress);
    };
    // The second half on a thread of its own, which takes no signals (as the copy's worker) and
    // stops between blocks when this thread has failed or the program is asked to stop. This
    // thread stops as soon as the other has failed.
    std::atomic<bool> stop = false, secondFailed = false;
    std::exception_ptr secondFailure;
    // Before each block of this thread: the progress so far, and a request to stop.
    const auto goOn = [&] {
        if (first.Done() > 0)
            report();
        StopIfInterrupted();
        return !secondFailed;
    };
    std::thread worker;
    {
        TBlockedSignals blocked;
        try {
            worker = std::thread([&] {
                try {
                    second.Read([&] { return !stop && InterruptSignal() == 0; });
                } catch (...) {
                    secondFailure = std::current_exception();
                    secondFailed = true;
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had (a process limit): the halves are read one after the other.
        }
    }
    try {
        first.Read(goOn);
        if (worker.joinable())
            worker.join();
        else
            second.Read(goOn);
    } catch (...) {
        stop = true;
        if (worker.joinable())
            worker.join();
        throw;
    }
    if (secondFailure)
        std::rethrow_exception(secondFailure);
    StopIfInterrupted(); // the second half may have stopped early for it

    // A file that grew, or shrank once the half that it ends in was read, has changed too.
    const TFileResult<std::int64_t> sizeNow = input.Size();
    if (!sizeNow)
        Fail(sizeNow.Failure());
    if (*sizeNow != *size)
        FailChanged(input.Name());

    const std::int64_t insertions = first.Insertions() + second.Insertions();
    if (look != nullptr && insertions == 0) {
        // The first half's look sees the keys that start before the middle whole; past it, the
        // second half's look tells what comes first.
        std::vector<std::uint8_t> past(static_cast<std::size_t>(
            std::min<std::int64_t>(TPreferencesSearch::Reach, *size - middle)));
        const TFileResult<std::size_t> got = input.ReadAt(middle, past.data(), past.size());
        if (!got)
            Fail(got.Failure());
        look->Feed(past.data(), *got);
        if (!look->Found())
            *look = std::move(secondLook);
    }
    report();
    return insertions;
}
