#pragma once

#include <functional>
#include <string>

#include "run/PatchServices.h"

// What the application services do alike on every toolkit: the modal notice and the error box,
// neither shown once the program is ending; handlers run at their boundary (RunAtBoundary), a
// stop request ending the event loop with 128 + the signal's number; and the services a run gets.
// A toolkit's TApplication derives from this and gives it the toolkit's calls. Texts are UTF-8.
class TApplicationServices {
public:
    // True once the program is ending: notices and error boxes no longer wait for anybody.
    bool Terminated() const { return terminated_; }

    // Handles every pending event, then returns.
    virtual void ProcessMessages() = 0;

    // A modal notice centred on the screen: the title as caption, no icon, one "OK" button.
    void ShowMessage(const std::string& text);

    // The error box: the title as caption, the stop icon, one "OK" button, and the message with
    // its full stop.
    void ShowException(const std::string& message);

    // Runs a handler; whatever it raises goes to the error box.
    void Handle(const std::function<void()>& handler) noexcept;

    // ProcessMessages and ShowMessage, for a run.
    TPatchServices PatchServices();

protected:
    enum class TBox { Notice, Error };

    ~TApplicationServices() = default;

    // Shows a box of that kind modally and returns once it is closed.
    virtual void ShowBox(TBox box, const std::string& text) = 0;
    // Ends the event loop with `exitCode` once the current handlers have returned.
    virtual void Quit(int exitCode) = 0;

    // The program is ending.
    void SetTerminated() { terminated_ = true; }

private:
    bool terminated_ = false;
};
