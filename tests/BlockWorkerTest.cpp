#include "patch/BlockWorker.h"

#include <new>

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

} // namespace
