#include "cli/QuickStop.h"

#include <windows.h>

#include "cli/FailureLine.h"
#include "cli/Messages.h"
#include "files/Interruption.h"

namespace {

// Installed after InstallInterruptHandlers' handler, so called before it: the request is left to
// that one unless nothing needs cleaning up.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (!MayEndAtOnce())
        return FALSE;
    switch (event) {
    case CTRL_C_EVENT:
        EndAtOnce(2);
    case CTRL_BREAK_EVENT:
        EndAtOnce(21);
    case CTRL_CLOSE_EVENT:
        EndAtOnce(1);
    default:
        EndAtOnce(15);
    }
}

} // namespace

void EndAtOnce(int signal)
{
    PrintLine(Translate("interrupted"));
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(128 + signal));
    ::ExitProcess(static_cast<UINT>(128 + signal)); // not reached
}

void InstallQuickStop() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }
