#pragma once

// Windows only: what the console's handler (files/InterruptionWindows.cpp) cancels when a request
// to stop comes.

// Held around a read or write that may wait (a pipe, a console), on whichever thread makes it: a
// request to stop that comes while any is held cancels each held call again and again until it
// returns, so that no thread of a run is left waiting. A call that began in the instant after the
// last look at InterruptSignal, and so after the handler's first cancel, cannot wait on.
class TWaitingCall {
public:
    TWaitingCall();
    ~TWaitingCall();
    TWaitingCall(const TWaitingCall&) = delete;
    TWaitingCall& operator=(const TWaitingCall&) = delete;

    // Cancels the call of every thread that holds one; false when none is held.
    static bool CancelAll();

private:
    unsigned long thread_; // the holding thread's ID
    TWaitingCall* next_;   // the calls held, newest first
};
