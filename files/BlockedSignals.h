#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

// Blocks every signal on the calling thread while it lives, and puts the thread's mask back as it
// was when it goes, however the scope is left. A thread started meanwhile inherits the full mask
// and so never takes a signal meant to cut short a wait on the thread that started it. Nothing to
// do on Windows, whose console events come on a thread of their own.
class TBlockedSignals {
public:
#ifdef _WIN32
    TBlockedSignals() {} // user-provided, so that a guard that does nothing is no unused variable
    ~TBlockedSignals() {}
#else
    TBlockedSignals()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before_);
    }
    ~TBlockedSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
#endif
public:
    TBlockedSignals(const TBlockedSignals&) = delete;
    TBlockedSignals& operator=(const TBlockedSignals&) = delete;
};
