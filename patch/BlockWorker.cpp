#include "patch/BlockWorker.h"

#include <system_error>

#include "files/BlockedSignals.h"

// Each side sleeps only when it has nothing to do. The worker is woken as soon as a block is
// there, so that it never idles while there is work; the reader, once it had to wait for room,
// only when half the ring is free, so that a run whose worker is the slower side switches
// between threads once per half ring rather than once per block.

TBlockWorker::TBlockWorker(std::size_t blockSize, std::size_t blocks, bool threaded,
                           std::function<void(TPatchBlock&)> take, std::function<void()> finish)
    : memory_(NewPages((TBlockWriter::Room + blockSize) * (threaded ? blocks : 1))),
      ring_(threaded ? blocks : 1), inUse_(ring_.size()), take_(std::move(take)),
      finish_(std::move(finish))
{
    // Room is a whole page, and so is a block of the sizes the copy uses.
    for (std::size_t i = 0; i < ring_.size(); ++i)
        ring_[i].data = memory_.get() + i * (TBlockWriter::Room + blockSize) + TBlockWriter::Room;
    if (threaded)
        Start();
}

void TBlockWorker::Start()
{
    // The thread starts with every signal blocked, so that a signal never interrupts it instead
    // of a read waiting on the reading thread.
    TBlockedSignals blocked;
    stopping_ = false;
    inUse_ = ring_.size();
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had (a process limit): the blocks are taken on the calling thread.
        inUse_ = 1;
    }
}

TBlockWorker::~TBlockWorker() { Stop(); }

void TBlockWorker::Stop()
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

void TBlockWorker::RaiseFailure()
{
    std::exception_ptr failure = failure_;
    std::rethrow_exception(failure);
}

TPatchBlock& TBlockWorker::Next()
{
    std::unique_lock lock(mutex_);
    if (filled_ - taken_ == ring_.size()) {
        readerWaits_ = true;
        roomMade_.wait(lock, [this] { return failure_ || filled_ - taken_ <= ring_.size() / 2; });
        readerWaits_ = false;
    }
    if (failure_)
        RaiseFailure();
    TPatchBlock& block = ring_[filled_ % inUse_];
    block.length = 0;
    return block;
}

void TBlockWorker::Submit()
{
    std::unique_lock lock(mutex_);
    ++filled_;
    if (!thread_.joinable()) {
        lock.unlock();
        if (!Step())
            RaiseFailure();
    } else if (workerWaits_) {
        lock.unlock();
        blocksReady_.notify_one();
    }
}

void TBlockWorker::Finish()
{
    std::unique_lock lock(mutex_);
    finishing_ = true;
    if (!thread_.joinable()) {
        lock.unlock();
        if (failure_ || (!done_ && !Step()))
            RaiseFailure();
        return;
    }
    blocksReady_.notify_one();
    readerWaits_ = true;
    roomMade_.wait(lock, [this] { return failure_ || done_; });
    readerWaits_ = false;
    if (failure_)
        RaiseFailure();
}

void TBlockWorker::Unthread()
{
    if (!thread_.joinable())
        return;
    {
        std::unique_lock lock(mutex_);
        readerWaits_ = true;
        roomMade_.wait(lock, [this] { return failure_ || taken_ == filled_; });
        readerWaits_ = false;
    }
    Stop();
    // One block serves from now on, and stays in the processor's cache.
    inUse_ = 1;
    if (failure_)
        RaiseFailure();
}

void TBlockWorker::Rethread()
{
    if (!thread_.joinable() && ring_.size() > 1)
        Start();
}

bool TBlockWorker::Step()
{
    std::unique_lock lock(mutex_);
    try {
        if (taken_ < filled_) {
            TPatchBlock& block = ring_[taken_ % inUse_];
            lock.unlock();
            take_(block);
            lock.lock();
            ++taken_;
        } else { // finishing, and every block is taken
            lock.unlock();
            if (finish_)
                finish_();
            lock.lock();
            done_ = true;
        }
        return true;
    } catch (...) {
        if (!lock.owns_lock())
            lock.lock();
        failure_ = std::current_exception();
        return false;
    }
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
        if (readerWaits_ && (failure_ || done_ || filled_ - taken_ <= ring_.size() / 2))
            roomMade_.notify_one();
        if (failure_ || done_) // nothing more to do: wait to be stopped
            blocksReady_.wait(lock, [this] { return stopping_; });
    }
}
