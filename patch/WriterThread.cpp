#include "patch/WriterThread.h"

// Each side sleeps only when it has nothing to do, and is woken only once the other side has
// made half a ring of progress, so that a run switches between threads a few times per ring
// rather than twice per block.

TWriterThread::TWriterThread(TExclusiveFile& file, std::size_t blockSize, std::size_t blocks)
    : memory_((TBlockWriter::Room + blockSize) * blocks), ring_(blocks), writer_(file, blockSize),
      thread_([this] { Run(); })
{
    for (std::size_t i = 0; i < blocks; ++i)
        ring_[i].data = memory_.data() + i * (TBlockWriter::Room + blockSize) + TBlockWriter::Room;
}

TWriterThread::~TWriterThread()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    blocksReady_.notify_one();
    thread_.join();
}

TWriterThread::TBlock* TWriterThread::Next()
{
    std::unique_lock lock(mutex_);
    if (filled_ - written_ == ring_.size()) {
        readerWaits_ = true;
        roomMade_.wait(lock, [this] { return failed_ || filled_ - written_ <= ring_.size() / 2; });
        readerWaits_ = false;
    }
    if (failed_)
        return nullptr;
    TBlock& block = ring_[filled_ % ring_.size()];
    block.length = 0;
    return &block;
}

void TWriterThread::Submit()
{
    std::unique_lock lock(mutex_);
    ++filled_;
    if (writerWaits_ && filled_ - written_ >= ring_.size() / 2) {
        lock.unlock();
        blocksReady_.notify_one();
    }
}

bool TWriterThread::Finish()
{
    std::unique_lock lock(mutex_);
    finishing_ = true;
    blocksReady_.notify_one();
    readerWaits_ = true;
    roomMade_.wait(lock, [this] { return failed_ || done_; });
    readerWaits_ = false;
    return !failed_;
}

void TWriterThread::Run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (written_ == filled_ && !finishing_) {
            writerWaits_ = true;
            blocksReady_.wait(lock, [this] {
                return stopping_ || finishing_ || filled_ - written_ >= ring_.size() / 2;
            });
            writerWaits_ = false;
            continue;
        }
        bool ok = true;
        if (written_ < filled_) {
            const TBlock& block = ring_[written_ % ring_.size()];
            lock.unlock();
            ok = writer_.Write(block);
            lock.lock();
            if (ok)
                ++written_;
        } else { // finishing, and everything is written
            lock.unlock();
            ok = writer_.Flush();
            lock.lock();
            done_ = ok;
        }
        failed_ = !ok;
        if (readerWaits_ && (failed_ || done_ || filled_ - written_ <= ring_.size() / 2))
            roomMade_.notify_one();
        if (failed_ || done_) // nothing more to write: wait to be stopped
            blocksReady_.wait(lock, [this] { return stopping_; });
    }
}
