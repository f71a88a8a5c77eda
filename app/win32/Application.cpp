#include "app/win32/Application.h"

#include <objbase.h>

#include "app/win32/ApplicationTitle.h"
#include "files/WideText.h"

TApplication::TApplication(HINSTANCE instance)
    : instance_(instance), title_(ApplicationTitle(ExecutablePath()))
{
    comReady_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

TApplication::~TApplication()
{
    if (comReady_)
        ::CoUninitialize();
}

void TApplication::Terminate()
{
    SetTerminated();
    ::PostQuitMessage(0);
}

void TApplication::Dispatch(MSG& message)
{
    // Tab and Enter as in a dialog: Tab moves between the controls, Enter clicks a focused button.
    if (mainWindow_ != nullptr && ::IsDialogMessageW(mainWindow_, &message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int TApplication::Run()
{
    MSG message;
    for (;;) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got == -1)
            return 1;
        Dispatch(message);
    }
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Taken by mistake: the loop that ends the program has to see it too.
            SetTerminated();
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

void TApplication::ShowBox(TBox box, const std::string& text)
{
    // Task-modal without an owner: centred on the screen, and no window of ours reacts meanwhile.
    ::MessageBoxW(nullptr, WideText(text).c_str(), title_.c_str(),
                  MB_OK | MB_TASKMODAL | (box == TBox::Error ? MB_ICONSTOP : 0));
}

void TApplication::Quit(int exitCode) { ::PostQuitMessage(exitCode); }
