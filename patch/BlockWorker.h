#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "patch/BlockWriter.h"
#include "patch/PageMemory.h"

// A thread of its own that takes blocks off the reading thread, so that reading goes on while
// the blocks are written. The blocks pass through a small ring, so memory stays the same whatever
// the file's size, and the reader waits when the worker is a whole ring behind.
//
// What `take` and `finish` touch belongs to the worker until Finish returns or the object is
// gone. Whatever they raise (EPatchError for a failed write, std::bad_alloc, anything) stops the
// work and is raised again on the reader's thread by the next Next or Finish, which ends the run
// as any failure does. The worker takes no signals: a request to stop reaches the reading
// thread, which ends the run.
//
// Without a thread (`threaded` false, when no thread can be started, or after Unthread), Submit
// takes the block at once on the calling thread.
class TBlockWorker {
public:
    // `take` handles one block, `finish` runs after the last one. Each block has `blockSize`
    // bytes of room, with TBlockWriter::Room before it.
    TBlockWorker(std::size_t blockSize, std::size_t blocks, bool threaded,
                 std::function<void(TPatchBlock&)> take, std::function<void()> finish);
    // Stops the worker and waits for it; blocks not yet taken are dropped.
    ~TBlockWorker();
    TBlockWorker(const TBlockWorker&) = delete;
    TBlockWorker& operator=(const TBlockWorker&) = delete;

    // True when the blocks are taken on a thread of their own.
    bool Threaded() const { return thread_.joinable(); }
    // The thread, while Threaded(): for a look at the processor time it used.
    std::thread::native_handle_type Handle() { return thread_.native_handle(); }

    // The block to fill next, once the worker is done with it. Raises the worker's failure.
    TPatchBlock& Next();
    // Hands the block from Next to the worker.
    void Submit();
    // Waits until every block handed over is taken and `finish` has run. Raises the worker's
    // failure.
    void Finish();
    // Waits until every block handed over is taken, then ends the thread: from now on the blocks
    // are taken on the calling thread, one block at a time, as without a thread. Raises the
    // worker's failure.
    void Unthread();
    // Starts a thread again after Unthread (or after a thread could not be started), for a
    // worker made with one; without a thread to be had, the blocks stay on the calling thread.
    void Rethread();

private:
    void Run();
    // Starts the thread, with every signal blocked; without a thread to be had, there is none.
    void Start();
    // Ends the thread, if there is one, and waits for it.
    void Stop();
    // Takes the next block, or finishes when there is none; false on a failure.
    bool Step();
    // Raises the worker's failure on the reader's thread.
    void RaiseFailure();

    TPages memory_; // each block's data starts on a page
    std::vector<TPatchBlock> ring_;
    std::size_t inUse_; // blocks filled in turn: the whole ring, or one without a thread
    std::function<void(TPatchBlock&)> take_;
    std::function<void()> finish_;

    std::mutex mutex_;
    std::condition_variable roomMade_;    // for the reader: blocks taken, or the end
    std::condition_variable blocksReady_; // for the worker: blocks filled, finishing, stopping
    std::size_t filled_ = 0;              // blocks handed over, ever
    std::size_t taken_ = 0;               // blocks taken, ever
    bool finishing_ = false;              // no more blocks will come
    bool stopping_ = false;
    std::exception_ptr failure_; // what `take` or `finish` raised
    bool done_ = false;          // every block is taken, and `finish` has run
    bool readerWaits_ = false;
    bool workerWaits_ = false;
    std::thread thread_;
};
