/*
 * Swaps the calling thread's signal mask for a full one, keeping the old mask in the guard's own
 * bytes for the destructor to restore.
 */
#include "files/BlockedSignals.h"

#include <new>

#include <signal.h>

TBlockedSignals::TBlockedSignals()
{
    static_assert(sizeof(sigset_t) <= sizeof(before_) &&
                  alignof(sigset_t) <= alignof(std::max_align_t));
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, new (before_) sigset_t);
}

TBlockedSignals::~TBlockedSignals()
{
    pthread_sigmask(SIG_SETMASK, std::launder(reinterpret_cast<const sigset_t*>(before_)), nullptr);
}
