#include "patch/BlockWorker.h"

#include <cstdint>
#include <new>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Whatever the worker raises (here: running out of memory while writing) reaches the reading
// thread, which ends the run as after any failure, instead of ending the process.
TEST(BlockWorker, AFailureOfTheWorkerIsRaisedOnTheReadingThread)
{
    for (const bool threaded : {true, false}) {
        int taken = 0;
        TBlockWorker worker(16, 4, threaded,
                            [&](TPatchBlock&) {
                                if (++taken == 3)
                                    throw std::bad_alloc();
                            },
                            {});
        EXPECT_THROW(
            {
                for (int i = 0; i < 100; ++i) {
                    worker.Next();
                    worker.Submit();
                }
                worker.Finish();
            },
            std::bad_alloc)
            << "threaded " << threaded;
        EXPECT_EQ(taken, 3) << "no block is taken after the failure";
    }
}

// Part-way, the thread ends and the calling thread takes the blocks, then a thread again: each
// block is taken once, in the order handed over, and `finish` runs once, after the last.
TEST(BlockWorker, GoingOnWithoutTheThreadAndWithItKeepsTheOrder)
{
    std::vector<int> taken;
    int finished = 0;
    TBlockWorker worker(
        16, 4, true, [&](TPatchBlock& block) { taken.push_back(block.data[0]); },
        [&] { finished = static_cast<int>(taken.size()); });
    for (int i = 0; i < 20; ++i) {
        if (i == 9) {
            worker.Unthread();
            EXPECT_FALSE(worker.Threaded());
        }
        if (i == 14)
            worker.Rethread();
        TPatchBlock& block = worker.Next();
        block.data[0] = static_cast<std::uint8_t>(i);
        worker.Submit();
    }
    EXPECT_TRUE(worker.Threaded());
    worker.Finish();
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(finished, 20);
}

// A failure of the thread before it ended is raised as the thread ends.
TEST(BlockWorker, AFailureIsRaisedWhenTheThreadEnds)
{
    TBlockWorker worker(16, 4, true, [](TPatchBlock&) { throw std::bad_alloc(); }, {});
    worker.Next();
    worker.Submit();
    EXPECT_THROW(worker.Unthread(), std::bad_alloc);
    EXPECT_FALSE(worker.Threaded());
}

} // namespace
