#pragma once

#include <string>

#include <windows.h>

#include "form/ApplicationServices.h"

// The application services the window and the run rely on, over the Win32 API: the title, the
// message loop, event processing from inside a long handler, and the boxes that
// TApplicationServices shows. COM is set up for the thread, for the picture decoder and the file
// dialogs.
//
// Handlers run through Handle(), which is their boundary: a failure they raise is shown in the
// error box and never crosses a frame of Windows' own. Afterwards the program waits for events
// again.
class TApplication : public TApplicationServices {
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

    // The message loop: returns the exit code once the program ends.
    int Run();

    // Handles every pending message, then returns. A WM_QUIT is left for Run.
    void ProcessMessages() override;

protected:
    void ShowBox(TBox box, const std::string& text) override;
    void Quit(int exitCode) override;

private:
    void Dispatch(MSG& message);

    HINSTANCE instance_;
    std::wstring title_;
    HWND mainWindow_ = nullptr;
    bool comReady_ = false;
};
