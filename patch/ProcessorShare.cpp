#include "patch/ProcessorShare.h"

#include <algorithm>

#include "patch/BlockWorker.h"

void TProcessorShare::BlockDone(TBlockWorker& worker)
{
    ++blocks_;
    if (!worker.Threaded()) {
        if (blocks_ >= retryBlocks_) {
            blocks_ = 0;
            retrying_ = true;
            worker.Rethread();
        }
        return;
    }
    if (blocks_ < StartBlocks || (blocks_ - StartBlocks) % SpanBlocks != 0)
        return;
    const std::optional<TSample> now = Now(worker);
    if (!now)
        return;
    const bool judged = from_.has_value(); // a span has ended, not only begun
    const bool one = judged && OneProcessor(*from_, *now);
    from_ = now;
    // Two spans in a row: another program's short burst is no reason to give up a thread. A
    // try after a while on one thread ends on the first: it only asks whether that has changed.
    lowSpans_ = one ? lowSpans_ + 1 : 0;
    if (judged && !one && retrying_) {
        retrying_ = false;
        retryBlocks_ = RetryBlocks;
    }
    if (lowSpans_ == (retrying_ ? 1 : LowSpans)) {
        if (retrying_)
            retryBlocks_ = std::min(retryBlocks_ * 2, LongestRetry);
        lowSpans_ = 0;
        blocks_ = 0;
        from_.reset();
        worker.Unthread();
    }
}

bool TProcessorShare::OneProcessor(const TSample& from, const TSample& to)
{
    // Two threads each on a processor of their own use well over 1.1 processors, two sharing one
    // about 1. In between, with the other processor busy part of the time, two threads were still
    // the faster (bench/README.md).
    const auto processor = to.processor - from.processor;
    const auto wall = to.wall - from.wall;
    return wall.count() > 0 && processor * 10 < wall * 11;
}
