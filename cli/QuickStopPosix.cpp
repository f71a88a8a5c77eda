#include "cli/QuickStop.h"

#include <csignal>
#include <string>

#include <signal.h>
#include <unistd.h>

#include "cli/Messages.h"
#include "files/Interruption.h"

namespace {

// Made before any signal can come: a handler may only write it.
std::string interruptedLine;

constexpr int Stops[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(Stops)];

// The note of InstallInterruptHandlers first, then the end when nothing needs cleaning up.
void OnStop(int signal)
{
    for (std::size_t i = 0; i < std::size(Stops); ++i) {
        if (Stops[i] == signal && previous[i].sa_handler != SIG_DFL &&
            previous[i].sa_handler != SIG_IGN)
            previous[i].sa_handler(signal);
    }
    if (MayEndAtOnce())
        EndAtOnce(signal);
}

} // namespace

void EndAtOnce(int signal)
{
    [[maybe_unused]] const ssize_t ignored =
        ::write(STDERR_FILENO, interruptedLine.data(), interruptedLine.size());
    ::_exit(128 + signal);
}

void InstallQuickStop()
{
    interruptedLine = std::string("velmoria-cli: ") + Translate("interrupted") + "\n";
    for (std::size_t i = 0; i < std::size(Stops); ++i) {
        struct sigaction action {};
        // An ignored signal stays ignored, as under nohup. A handler with SA_SIGINFO takes three
        // arguments, which OnStop could not pass on.
        if (::sigaction(Stops[i], nullptr, &action) != 0 || action.sa_handler == SIG_IGN ||
            (action.sa_flags & SA_SIGINFO) != 0)
            continue;
        action.sa_handler = OnStop;
        ::sigaction(Stops[i], &action, &previous[i]);
    }
}
