#include "files/Interruption.h"

#include <atomic>
#include <mutex>
#include <utility>

#include <windows.h>

#include "files/WaitingCall.h"

namespace {

// Written by the console's handler thread.
std::atomic<int> interruptSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Guards the list of calls held (TWaitingCall), which the handler's thread walks.
std::mutex waitingLock;
TWaitingCall* waitingCalls = nullptr;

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
    for (int tries = 0; tries < 1000 && TWaitingCall::CancelAll(); ++tries)
        ::Sleep(2);
    // Once this returns, a closing console ends the process at once; waiting here gives the run
    // the time to remove its output (the system ends the process after a few seconds anyway).
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        ::Sleep(INFINITE);
    return TRUE;
}

} // namespace

void InstallInterruptHandlers()
{
    // A process started with Ctrl+C ignored is never told of it, so nothing needs checking here.
    static bool installed = false;
    if (!installed)
        installed = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

int InterruptSignal() { return interruptSignal.load(); }

TWaitingCall::TWaitingCall() : thread_(::GetCurrentThreadId())
{
    const std::lock_guard held(waitingLock);
    next_ = std::exchange(waitingCalls, this);
}

TWaitingCall::~TWaitingCall()
{
    const std::lock_guard held(waitingLock);
    TWaitingCall** link = &waitingCalls;
    while (*link != this)
        link = &(*link)->next_;
    *link = next_;
}

bool TWaitingCall::CancelAll()
{
    // A thread stays alive while its call is listed, so its ID names no other thread meanwhile.
    const std::lock_guard held(waitingLock);
    for (const TWaitingCall* call = waitingCalls; call != nullptr; call = call->next_) {
        const HANDLE thread = ::OpenThread(THREAD_TERMINATE, FALSE, call->thread_);
        if (thread != nullptr) {
            ::CancelSynchronousIo(thread);
            ::CloseHandle(thread);
        }
    }
    return waitingCalls != nullptr;
}
