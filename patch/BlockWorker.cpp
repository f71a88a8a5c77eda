#include "patch/BlockWorker.h"

#include "files/FailureReason.h"

#ifndef _WIN32
#include <signal.h>
#endif

// Each side sleeps only when it has nothing to do. The worker is woken as soon as a block is
// there, so that it never idles while there is work; the reader, once it had to wait for room,
// only when half the ring is free, so that a run whose worker is the slower side switches
// between threads once per half ring rather than once per block.

TBlockWorker::TBlockWorker(std::size_t blockSize, std::size_t blocks, bool threaded,
                           std::function<bool(TPatchBlock&)> take, std::function<bool()> finish)
    : memory_((TBlockWriter::Room + blockSize) * (threaded ? blocks : 1)),
      ring_(threaded ? blocks : 1), take_(std::move(take)), finish_(std::move(finish))
{
    for (std::size_t i = 0; i < ring_.size(); ++i)
        ring_[i].data = memory_.data() + i * (TBlockWriter::Room + blockSize) + TBlockWriter::Room;
    if (!threaded)
        return;
#ifndef _WIN32
    // The thread starts with every signal blocked, so that a signal never interrupts it instead
    // of a read waiting on the reading thread.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
#endif
    thread_ = std::thread([this] { Run(); });
#ifndef _WIN32
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
}

TBlockWorker::~TBlockWorker()
{
    if (!thread_.joinable())
        return;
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
    if (failed_) {
        RecordFailure(reason_);
        return nullptr;
    }
    TPatchBlock& block = ring_[filled_ % ring_.size()];
    block.length = 0;
    return &block;
}

void TBlockWorker::Submit()
{
    std::unique_lock lock(mutex_);
    ++filled_;
    if (!thread_.joinable()) {
        lock.unlock();
        Step();
    } else if (workerWaits_) {
        lock.unlock();
        blocksReady_.notify_one();
    }
}

bool TBlockWorker::Finish()
{
    std::unique_lock lock(mutex_);
    finishing_ = true;
    if (!thread_.joinable()) {
        lock.unlock();
        return failed_ || done_ ? !failed_ : Step();
    }
    blocksReady_.notify_one();
    readerWaits_ = true;
    roomMade_.wait(lock, [this] { return failed_ || done_; });
    readerWaits_ = false;
    if (failed_)
        RecordFailure(reason_);
    return !failed_;
}

bool TBlockWorker::Step()
{
    std::unique_lock lock(mutex_);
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
    if (!ok) {
        failed_ = true;
        reason_ = FailureReason();
    }
    return ok;
}

void TBlockWorker::Run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (taken_ == filled_ && !finishing_) {
            workerWaits_ = true;
            blocksReady_.wait(lock, [this] { return stopping_ || finishing_ || taken_ < filled_; });
            workerWaits_ = false;
            continue;
        }
        lock.unlock();
        Step();
        lock.lock();
        if (readerWaits_ && (failed_ || done_ || filled_ - taken_ <= ring_.size() / 2))
            roomMade_.notify_one();
        if (failed_ || done_) // nothing more to do: wait to be stopped
            blocksReady_.wait(lock, [this] { return stopping_; });
    }
}
