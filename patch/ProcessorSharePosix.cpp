/*
 * Samples processor time by adding the CPU clocks of the calling thread and the worker's, beside a
 * steady clock.
 */
#include "patch/ProcessorShare.h"

#include <ctime>

#include <pthread.h>

#include "patch/BlockWorker.h"

namespace {

std::optional<std::chrono::nanoseconds> Used(clockid_t clock)
{
    timespec used;
    if (::clock_gettime(clock, &used) != 0)
        return std::nullopt;
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

} // namespace

std::optional<TProcessorShare::TSample> TProcessorShare::Now(TBlockWorker& worker)
{
    clockid_t workerClock;
    // Without a thread there is no clock to ask for, so Threaded is tested first.
    if (!worker.Threaded() || ::pthread_getcpuclockid(worker.Handle(), &workerClock) != 0)
        return std::nullopt;
    const std::optional<std::chrono::nanoseconds> mine = Used(CLOCK_THREAD_CPUTIME_ID);
    const std::optional<std::chrono::nanoseconds> its = Used(workerClock);
    if (!mine || !its)
        return std::nullopt;
    // Two threads both busy for 10 ms add 20 ms here against 10 ms of wall time.
    return TSample{*mine + *its, std::chrono::steady_clock::now().time_since_epoch()};
}
