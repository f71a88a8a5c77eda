#pragma once

#include <cstddef>

// Blocks every signal on the calling thread while it lives, and puts the thread's mask back as it
// was when it goes, however the scope is left. A thread started meanwhile inherits the full mask
// and so never takes a signal meant to cut short a wait on the thread that started it. Nothing to
// do on Windows, whose console events come on a thread of their own.
class TBlockedSignals {
public:
    TBlockedSignals();
    ~TBlockedSignals();
    TBlockedSignals(const TBlockedSignals&) = delete;
    TBlockedSignals& operator=(const TBlockedSignals&) = delete;

private:
    // The thread's mask as it was: a sigset_t on POSIX (128 bytes with glibc and musl), kept in
    // the guard itself so that a thread's start costs no allocation; unused on Windows.
    alignas(std::max_align_t) std::byte before_[128];
};
