#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

class TBlockWorker;

// Whether a copy's two threads get a processor each, told from the processor time they used
// against the time that passed, over spans of blocks. With the other processor busy (on Linux:
// busy for another session, which the scheduler gives as much as this whole process), the threads
// share one: then handing each block from one to the other gains nothing and costs a switch
// between them, and the copy is faster on one thread.
class TProcessorShare {
public:
    struct TSample {
        std::chrono::nanoseconds processor; // used by the calling thread and the worker's so far
        std::chrono::nanoseconds wall;      // a steady clock
    };

    // Blocks at the start of two threads that are not looked at: starting the thread and the
    // first writes.
    static constexpr std::size_t StartBlocks = 8;
    // Blocks in a span: 16 MiB of 256 KiB blocks, a few milliseconds.
    static constexpr std::size_t SpanBlocks = 64;
    // Spans in a row that must each have the two threads run on fewer than 1.1 processors on
    // average before the worker's thread ends.
    static constexpr int LowSpans = 2;
    // Blocks on one thread before two are tried again: the other processor may have become free.
    // A try that finds it still busy takes one span, and doubles the wait before the next, up to
    // LongestRetry blocks (256 MiB): every try costs a span on two threads sharing a processor,
    // and every wait one thread where two might serve again.
    static constexpr std::size_t RetryBlocks = 256;
    static constexpr std::size_t LongestRetry = 1024;

    // Told on the reading thread after each block handed to `worker`, which was made with a
    // thread. After LowSpans spans of blocks on fewer than 1.1 processors, ends the worker's
    // thread (TBlockWorker::Unthread); RetryBlocks later, starts it again, and ends it after one
    // such span. Never ends it where the system cannot measure a span.
    void BlockDone(TBlockWorker& worker);

    // The sample now, for the calling thread and the worker's; none where the system does not
    // tell a thread's processor time to the microsecond (Windows counts in clock ticks of 15.6
    // ms). The process's time would not do either: Linux adds the time of a thread running on
    // another processor only at the next clock tick.
    static std::optional<TSample> Now(TBlockWorker& worker);
    // True when the threads ran on fewer than 1.1 processors on average from `from` to `to`.
    static bool OneProcessor(const TSample& from, const TSample& to);

private:
    std::size_t blocks_ = 0;      // since the thread started, or ended
    std::optional<TSample> from_; // the start of the span going on
    int lowSpans_ = 0;            // spans in a row on fewer than 1.1 processors
    bool retrying_ = false;       // the thread was started again, and no span has shown two yet
    std::size_t retryBlocks_ = RetryBlocks; // blocks on one thread before the next try
};
