#include "patch/ProcessorShare.h"

#include <chrono>

#include <gtest/gtest.h>

#include "patch/BlockWorker.h"

namespace {

using std::chrono::milliseconds;

TEST(ProcessorShare, FewerThanOnePointOneProcessorsIsOne)
{
    const struct {
        int processor, wall; // milliseconds used and passed in a span
        bool one;
    } cases[] = {
        {0, 10, true},   // waiting
        {10, 10, true},  // one thread busy, or two sharing one processor
        {21, 20, true},  //
        {22, 20, false}, // two threads, each on a processor of its own part of the time
        {17, 10, false}, //
        {5, 0, false},   // no time passed: nothing to tell
    };
    for (const auto& c : cases) {
        const TProcessorShare::TSample from{milliseconds(100), milliseconds(1000)};
        const TProcessorShare::TSample to{milliseconds(100 + c.processor),
                                          milliseconds(1000 + c.wall)};
        EXPECT_EQ(TProcessorShare::OneProcessor(from, to), c.one)
            << c.processor << " ms in " << c.wall << " ms";
    }
}

// This test's thread is busy and the worker's idle: one processor. After the spans that tell it,
// and not before, the worker's thread ends; it starts again a while later.
TEST(ProcessorShare, OneBusyThreadEndsTheWorkersThreadForAWhile)
{
    TBlockWorker worker(16, 2, true, [](TPatchBlock&) {}, {});
    if (!worker.Threaded() || !TProcessorShare::Now(worker))
        GTEST_SKIP() << "no thread, or a thread's processor time is not measured finely here";
    TProcessorShare share;
    constexpr std::size_t Told =
        TProcessorShare::StartBlocks + TProcessorShare::LowSpans * TProcessorShare::SpanBlocks;
    for (std::size_t block = 1; block <= Told; ++block) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
        while (std::chrono::steady_clock::now() < until) {
        }
        share.BlockDone(worker);
        EXPECT_EQ(worker.Threaded(), block < Told) << "block " << block;
    }
    for (std::size_t block = 1; block <= TProcessorShare::RetryBlocks; ++block) {
        share.BlockDone(worker);
        EXPECT_EQ(worker.Threaded(), block == TProcessorShare::RetryBlocks) << "block " << block;
    }
}

} // namespace
