#include "files/Interruption.h"

#include <atomic>
#include <csignal>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// Written by a signal handler (or, on Windows, by the console's handler thread).
std::atomic<int> interruptSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

#ifdef _WIN32

HANDLE mainThread = nullptr;      // the thread whose waiting read or write is cut short
std::atomic<int> waitingCalls{0}; // TWaitingCall objects alive on it

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    int signal = 0;
    switch (event) {
    case CTRL_C_EVENT:
        signal = 2;
        break;
    case CTRL_BREAK_EVENT:
        signal = 21;
        break;
    case CTRL_CLOSE_EVENT:
        signal = 1;
        break;
    default: // the user logs off or the system shuts down
        signal = 15;
        break;
    }
    int expected = 0;
    interruptSignal.compare_exchange_strong(expected, signal);
    // A call that looked at the note just before it was made is cancelled as soon as it waits:
    // either it sees the note, or this sees it held. Two seconds bound a call that cannot be
    // cancelled.
    if (mainThread != nullptr) {
        ::CancelSynchronousIo(mainThread);
        for (int tries = 0; tries < 1000 && waitingCalls.load() > 0; ++tries) {
            ::Sleep(2);
            ::CancelSynchronousIo(mainThread);
        }
    }
    // Once this returns, a closing console ends the process at once; waiting here gives the run
    // the time to remove its output (the system ends the process after a few seconds anyway).
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        ::Sleep(INFINITE);
    return TRUE;
}

#else

// The self-pipe: the handler writes a byte, which is never read, so that the read end stays
// readable for the rest of the process.
int wakeRead = -1;
int wakeWrite = -1;

void OnSignal(int signal)
{
    int expected = 0;
    interruptSignal.compare_exchange_strong(expected, signal);
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1); // full already: fine
    errno = saved;
}

#endif

} // namespace

void InstallInterruptHandlers()
{
#ifdef _WIN32
    // A process started with Ctrl+C ignored is never told of it, so nothing needs checking here.
    if (mainThread != nullptr)
        return;
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                      &mainThread, 0, FALSE, DUPLICATE_SAME_ACCESS);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action = {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: a read waiting on a pipe returns at once with EINTR
        ::sigaction(signal, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit (ulimit -f) then fails the write with EFBIG, in every thread, instead of
    // ending the process with a partial output left behind.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int InterruptSignal() { return interruptSignal.load(); }

#ifdef _WIN32
TWaitingCall::TWaitingCall() { waitingCalls.fetch_add(1); }

TWaitingCall::~TWaitingCall() { waitingCalls.fetch_sub(1); }
#else
int InterruptWaitDescriptor() { return wakeRead; }
#endif
