#include "cli/QuickStop.h"

#include <atomic>
#include <cstdint>

#include "files/Interruption.h"

namespace {

// The runs that are abandonable now in the low half, what is held (TStopHold) in the high half:
// one word, so that a signal handler reads both at once, and a run turning abandonable changes
// both at once.
std::atomic<std::uint32_t> state = 0;
constexpr std::uint32_t Abandonable = 1, Held = 1u << 16;

} // namespace

bool MayEndAtOnce()
{
    const std::uint32_t now = state.load();
    return (now & (Held - 1)) != 0 && now / Held == 0;
}

// A run that says it is abandonable gives up the hold it was started under, and takes it again
// (the unsigned sums wrap to the differences).
void SetAbandonable(bool on)
{
    state.fetch_add(on ? Abandonable - Held : Held - Abandonable);
    if (const int signal = InterruptSignal(); on && signal != 0 && MayEndAtOnce())
        EndAtOnce(signal);
}

TStopHold::TStopHold() { state.fetch_add(Held); }

// The last hold let go while runs are abandonable ends the program when it was asked to stop.
TStopHold::~TStopHold()
{
    state.fetch_sub(Held);
    if (const int signal = InterruptSignal(); signal != 0 && MayEndAtOnce())
        EndAtOnce(signal);
}
