#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "patch/BlockWriter.h"

class TExclusiveFile;

// Writes the output on a thread of its own while the caller reads and scans the next blocks. The
// blocks pass through a small ring, so memory stays the same whatever the file's size, and the
// caller waits when the writer is a whole ring behind.
//
// Only the writer touches the file until Finish returns or the object is gone. A failed write
// stops the writing; the caller learns of it from Next or Finish and ends the run.
class TWriterThread {
public:
    using TBlock = TPatchBlock;

    TWriterThread(TExclusiveFile& file, std::size_t blockSize, std::size_t blocks);
    // Stops the writer and waits for it; blocks not yet written are dropped.
    ~TWriterThread();
    TWriterThread(const TWriterThread&) = delete;
    TWriterThread& operator=(const TWriterThread&) = delete;

    // The block to fill next, once the writer has finished with it; null when a write failed.
    TBlock* Next();
    // Hands the block from Next to the writer.
    void Submit();
    // Waits until every block handed over is in the file; false when a write failed.
    bool Finish();

private:
    void Run();

    std::vector<std::uint8_t> memory_;
    std::vector<TBlock> ring_;
    TBlockWriter writer_;

    std::mutex mutex_;
    std::condition_variable roomMade_;    // for the reader: blocks written, or the end
    std::condition_variable blocksReady_; // for the writer: blocks filled, finishing, stopping
    std::size_t filled_ = 0;              // blocks handed over, ever
    std::size_t written_ = 0;             // blocks written, ever
    bool finishing_ = false;              // no more blocks will come
    bool stopping_ = false;
    bool failed_ = false;
    bool done_ = false; // the writer has written everything and flushed
    bool readerWaits_ = false;
    bool writerWaits_ = false;
    std::thread thread_; // last: starts once everything else is ready
};
