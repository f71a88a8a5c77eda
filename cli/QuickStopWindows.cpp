#include "cli/QuickStop.h"

#include <atomic>

#include <windows.h>

#include "cli/FailureLine.h"
#include "cli/Messages.h"
#include "files/Interruption.h"

namespace {

std::atomic<bool> abandonable = false;

[[noreturn]] void End(int signal)
{
    PrintLine(Translate("interrupted"));
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(128 + signal));
    ::ExitProcess(static_cast<UINT>(128 + signal)); // not reached
}

// Installed after InstallInterruptHandlers' handler, so called before it: the request is left to
// that one unless nothing needs cleaning up.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (!abandonable.load())
        return FALSE;
    switch (event) {
    case CTRL_C_EVENT:
        End(2);
    case CTRL_BREAK_EVENT:
        End(21);
    case CTRL_CLOSE_EVENT:
        End(1);
    default:
        End(15);
    }
}

} // namespace

void InstallQuickStop() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void SetAbandonable(bool on)
{
    abandonable = on;
    if (const int signal = InterruptSignal(); on && signal != 0)
        End(signal);
}
