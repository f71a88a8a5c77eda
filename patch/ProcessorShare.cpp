#include "patch/ProcessorShare.h"

#include <ctime>

bool TProcessorShare::BlockDone()
{
    ++blocks_;
    if (blocks_ < StartBlocks || (blocks_ - StartBlocks) % SpanBlocks != 0)
        return false;
    const std::optional<TSample> now = Now();
    if (!now)
        return false;
    const bool one = from_ && OneProcessor(*from_, *now);
    from_ = now;
    return one;
}

std::optional<TProcessorShare::TSample> TProcessorShare::Now()
{
#ifdef _WIN32
    return std::nullopt;
#else
    timespec used;
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0)
        return std::nullopt;
    return TSample{std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec),
                   std::chrono::steady_clock::now().time_since_epoch()};
#endif
}

bool TProcessorShare::OneProcessor(const TSample& from, const TSample& to)
{
    // Two threads each on a processor of their own used 1.4 to 1.7 when measured; sharing one,
    // 0.9 to 1.0. In between, with the other processor busy part of the time, two threads were
    // still the faster (bench/README.md).
    const auto processor = to.processor - from.processor;
    const auto wall = to.wall - from.wall;
    return wall.count() > 0 && processor * 10 < wall * 11;
}
