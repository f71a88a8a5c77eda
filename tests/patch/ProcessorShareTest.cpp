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
// and not before, the worker's thread ends; it starts again a while later, ends after one such
// span, and the next try waits twice as long.
TEST(ProcessorShare, OneBusyThreadEndsTheWorkersThreadForAWhile)
{
    TBlockWorker worker(16, 2, true, [](TPatchBlock&) {}, {});
    if (!worker.Threaded() || !TProcessorShare::Now(worker))
        GTEST_SKIP() << "no thread, or a thread's processor time is not measured finely here";
    TProcessorShare share;
    const auto busyBlocks = [&](std::size_t blocks, const char* what) {
        for (std::size_t block = 1; block <= blocks; ++block) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
            while (std::chrono::steady_clock::now() < until) {
            }
            share.BlockDone(worker);
            EXPECT_EQ(worker.Threaded(), block < blocks) << what << ", block " << block;
        }
    };
    const auto oneThreadBlocks = [&](std::size_t blocks, const char* what) {
        for (std::size_t block = 1; block <= blocks; ++block) {
            share.BlockDone(worker);
            EXPECT_EQ(worker.Threaded(), block == blocks) << what << ", block " << block;
        }
    };
    constexpr std::size_t Start = TProcessorShare::StartBlocks;
    constexpr std::size_t Span = TProcessorShare::SpanBlocks;
    busyBlocks(Start + TProcessorShare::LowSpans * Span, "first look");
    oneThreadBlocks(TProcessorShare::RetryBlocks, "first wait");
    busyBlocks(Start + Span, "first try");
    oneThreadBlocks(2 * TProcessorShare::RetryBlocks, "second wait");
}

} // namespace
