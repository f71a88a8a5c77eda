#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "patch/BlockWriter.h"

// A thread of its own that takes blocks off the reading thread, so that reading goes on while
// the blocks are written (or, for a count, scanned). The blocks pass through a small ring, so
// memory stays the same whatever the file's size, and the reader waits when the worker is a
// whole ring behind.
//
// What `take` and `finish` touch belongs to the worker until Finish returns or the object is
// gone. A failure stops the work; the reader learns of it from Next or Finish, with its reason
// (FailureReason) recorded on the reader's thread, and ends the run. The worker takes no signals:
// a request to stop reaches the reading thread, which ends the run.
//
// Without a thread (`threaded` false), Submit takes the block at once on the calling thread.
class TBlockWorker {
public:
    // `take` handles one block, `finish` runs after the last one; each returns false on a
    // failure. Each block has `blockSize` bytes of room, with TBlockWriter::Room before it.
    TBlockWorker(std::size_t blockSize, std::size_t blocks, bool threaded,
                 std::function<bool(TPatchBlock&)> take, std::function<bool()> finish);
    // Stops the worker and waits for it; blocks not yet taken are dropped.
    ~TBlockWorker();
    TBlockWorker(const TBlockWorker&) = delete;
    TBlockWorker& operator=(const TBlockWorker&) = delete;

    // The block to fill next, once the worker is done with it; null after a failure.
    TPatchBlock* Next();
    // Hands the block from Next to the worker.
    void Submit();
    // Waits until every block handed over is taken and `finish` has run; false after a failure.
    bool Finish();

private:
    void Run();
    // Takes the next block, or finishes when there is none; false on a failure.
    bool Step();

    std::vector<std::uint8_t> memory_;
    std::vector<TPatchBlock> ring_;
    std::function<bool(TPatchBlock&)> take_;
    std::function<bool()> finish_;

    std::mutex mutex_;
    std::condition_variable roomMade_;    // for the reader: blocks taken, or the end
    std::condition_variable blocksReady_; // for the worker: blocks filled, finishing, stopping
    std::size_t filled_ = 0;              // blocks handed over, ever
    std::size_t taken_ = 0;               // blocks taken, ever
    bool finishing_ = false;              // no more blocks will come
    bool stopping_ = false;
    bool failed_ = false;
    std::string reason_; // FailureReason() of the failure, on the worker's thread
    bool done_ = false;  // every block is taken, and `finish` has run
    bool readerWaits_ = false;
    bool workerWaits_ = false;
    std::thread thread_;
};
