#include "patch/BlockWorker.h"

// Each side sleeps only when it has nothing to do, and is woken only once the other side has
// made half a ring of progress, so that a run switches between threads a few times per ring
// rather than twice per block.

TBlockWorker::TBlockWorker(std::size_t blockSize, std::size_t blocks,
                           std::function<bool(TPatchBlock&)> take, std::function<bool()> finish)
    : memory_((TBlockWriter::Room + blockSize) * blocks), ring_(blocks), take_(std::move(take)),
      finish_(std::move(finish))
{
    for (std::size_t i = 0; i < blocks; ++i)
        ring_[i].data = memory_.data() + i * (TBlockWriter::Room + blockSize) + TBlockWriter::Room;
    thread_ = std::thread([this] { Run(); });
}

TBlockWorker::~TBlockWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    blocksReady_.notify_one();
    thread_.join();
}

TPatchBlock* TBlockWorker::Next()
{
    std::unique_lock lock(mutex_);
    if (filled_ - taken_ == ring_.size()) {
        readerWaits_ = true;
        roomMade_.wait(lock, [this] { return failed_ || filled_ - taken_ <= ring_.size() / 2; });
        readerWaits_ = false;
    }
    if (failed_)
        return nullptr;
    TPatchBlock& block = ring_[filled_ % ring_.size()];
    block.length = 0;
    return &block;
}

void TBlockWorker::Submit()
{
    std::unique_lock lock(mutex_);
    ++filled_;
    if (workerWaits_ && filled_ - taken_ >= ring_.size() / 2) {
        lock.unlock();
        blocksReady_.notify_one();
    }
}

bool TBlockWorker::Finish()
{
    std::unique_lock lock(mutex_);
    finishing_ = true;
    blocksReady_.notify_one();
    readerWaits_ = true;
    roomMade_.wait(lock, [this] { return failed_ || done_; });
    readerWaits_ = false;
    return !failed_;
}

void TBlockWorker::Run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (taken_ == filled_ && !finishing_) {
            workerWaits_ = true;
            blocksReady_.wait(lock, [this] {
                return stopping_ || finishing_ || filled_ - taken_ >= ring_.size() / 2;
            });
            workerWaits_ = false;
            continue;
        }
        bool ok = true;
        if (taken_ < filled_) {
            TPatchBlock& block = ring_[taken_ % ring_.size()];
            lock.unlock();
            ok = take_(block);
            lock.lock();
            if (ok)
                ++taken_;
        } else { // finishing, and every block is taken
            lock.unlock();
            ok = !finish_ || finish_();
            lock.lock();
            done_ = ok;
        }
        failed_ = !ok;
        if (readerWaits_ && (failed_ || done_ || filled_ - taken_ <= ring_.size() / 2))
            roomMade_.notify_one();
        if (failed_ || done_) // nothing more to do: wait to be stopped
            blocksReady_.wait(lock, [this] { return stopping_; });
    }
}
