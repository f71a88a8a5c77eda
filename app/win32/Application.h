#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "run/PatchServices.h"

// The application services the window and the patch run rely on, over the Win32 API: the title,
// the message loop, event processing from inside a long handler, the modal notice and the error
// box. COM is set up for the thread, for the picture decoder and the file dialogs.
//
// Handlers run through Handle(), which is their boundary: a failure they raise is shown in the
// error box and never crosses a frame of Windows' own. Afterwards the program waits for events
// again.
class TApplication {
public:
    // Sets the title from the executable's name.
    explicit TApplication(HINSTANCE instance);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    HINSTANCE Instance() const { return instance_; }
    const std::wstring& Title() const { return title_; }

    // The main window: its Tab and Enter keys go through the dialog manager, and when it is
    // destroyed the program ends.
    void SetMainWindow(HWND window) { mainWindow_ = window; }
    HWND MainWindow() const { return mainWindow_; }

    // Ends the message loop once the current handlers have returned.
    void Terminate();
    // True once the program is ending: notices and error boxes no longer wait for anybody.
    bool Terminated() const { return terminated_; }

    // The message loop: returns the exit code once the program ends.
    int Run();

    // Handles every pending message, then returns. A WM_QUIT is left for Run.
    void ProcessMessages();

    // A modal notice centred on the screen: the title as caption, no icon, one "OK" button.
    void ShowMessage(const std::wstring& text);

    // The error box: the title as caption, the stop icon, one "OK" button, and the message with
    // its full stop.
    void ShowException(const std::string& message);

    // Runs a handler; whatever it raises goes to the error box.
    void Handle(const std::function<void()>& handler) noexcept;

    // ProcessMessages and ShowMessage, for PatchFile.
    TPatchServices PatchServices();

private:
    void Dispatch(MSG& message);
    void ShowBox(UINT icon, const std::wstring& text);

    HINSTANCE instance_;
    std::wstring title_;
    HWND mainWindow_ = nullptr;
    bool terminated_ = false;
    bool comReady_ = false;
};
