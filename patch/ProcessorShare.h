#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

// Whether a copy's two threads get a processor each, told from the processor time the process
// used against the time that passed, over spans of blocks. With the other processor busy (on
// Linux: busy for another session, which the scheduler gives as much as this whole process), the
// threads share one: then handing each block from one to the other gains nothing and costs a
// switch between them, and the copy is faster on one thread.
class TProcessorShare {
public:
    struct TSample {
        std::chrono::nanoseconds processor; // used by every thread of the process so far
        std::chrono::nanoseconds wall;      // a steady clock
    };

    // Blocks at the start that are not looked at: starting the thread and the first writes.
    static constexpr std::size_t StartBlocks = 8;
    // Blocks in a span: 8 MiB of 256 KiB blocks, a few milliseconds.
    static constexpr std::size_t SpanBlocks = 32;

    // Told after each block handed over; true when the span that it ends had the process run on
    // fewer than 1.1 processors on average. Never true where the system cannot measure a span.
    bool BlockDone();

    // The sample now; none where the system counts processor time too coarsely for a span of a
    // few milliseconds (Windows counts in clock ticks of 15.6 ms).
    static std::optional<TSample> Now();
    // True when the process ran on fewer than 1.1 processors on average from `from` to `to`.
    static bool OneProcessor(const TSample& from, const TSample& to);

private:
    std::size_t blocks_ = 0;
    std::optional<TSample> from_; // the start of the span going on
};
