#include "files/Interruption.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "files/InterruptWait.h"

namespace {

// Written by a signal handler.
std::atomic<int> interruptSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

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

} // namespace

void InstallInterruptHandlers()
{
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
}

int InterruptSignal() { return interruptSignal.load(); }

int InterruptWaitDescriptor() { return wakeRead; }
