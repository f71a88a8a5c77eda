#pragma once

// A request to stop the program: SIGINT, SIGTERM or SIGHUP on POSIX; Ctrl+C, Ctrl+Break or the
// closing of the console on Windows. The handlers only note which one came. A run looks at the
// note between blocks and when a read or write that was waiting is cut short, and then ends the
// way a failed run ends.
//
// Installs the handlers, once however often it is called. A signal that the program was started
// with ignored (a background job of a shell) stays ignored. SIGPIPE is ignored from now on, so that
// a pipe whose reader has gone is a write error rather than the end of the program, and so is
// SIGXFSZ, so that a write past a file-size limit is a write error ("File too large").
void InstallInterruptHandlers();

// The number of the signal that asked the program to stop (SIGINT is 2), or 0. On Windows:
// 2 for Ctrl+C, 21 (SIGBREAK) for Ctrl+Break, 1 for the closing of the console and 15 for the
// end of the session. A program that ends because of it exits with 128 + the number.
int InterruptSignal();

#ifdef _WIN32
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
#else
// Becomes readable once the program has been asked to stop, and stays so: a wait for input
// (poll) that includes it cannot miss a request that came just before the wait began. -1 before
// InstallInterruptHandlers.
int InterruptWaitDescriptor();
#endif
