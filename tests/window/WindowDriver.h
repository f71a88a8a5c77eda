#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/FormDescription.h"
#include "form/FormScaling.h"

// One TForm1 on its application, as the behaviour tests that every window must pass drive it.
// Each toolkit's tests make it (MakeWindowDriver) over the real window: Qt on the offscreen
// platform, Win32 on Wine's null driver. Texts and paths are UTF-8.
//
// A stand-in user sits in front of the program from the start: it answers every message box
// with its first button, every file dialog and every password box as told, and notes what each
// one showed.
class TWindowDriver {
public:
    enum class TIcon { None, Stop, Other };
    struct TBox {
        std::string caption;
        std::string text;
        TIcon icon = TIcon::None;
        std::vector<std::string> buttons;
    };
    enum class TKey { Tab, Return, KeypadEnter, Space };
    struct TPasswordBox {
        std::string caption;
        std::vector<std::string> lines; // its labels' texts, from the top
        bool masked = false;            // the entry shows no character typed
        std::vector<std::string> buttons;
        std::string typed; // what the entry held when the box came up
    };

    virtual ~TWindowDriver() = default;

    // The application's title, which captions every box.
    virtual std::string Title() const = 0;
    // The layout rule as this window applied it.
    virtual TFormScaling Scaling() const = 0;
    // Shows and activates the window.
    virtual void Show() = 0;

    // A box's text or a button's caption.
    virtual std::string Text(TComponentId id) const = 0;
    virtual void SetText(TComponentId edit, const std::string& text) = 0;
    virtual bool Checked(TComponentId checkBox) const = 0;
    virtual void SetChecked(TComponentId checkBox, bool checked) = 0;
    // Where the component lies, in the window's client coordinates.
    virtual TBounds Bounds(TComponentId id) const = 0;
    virtual bool ShowsHandCursor(TComponentId id) const = 0;
    // Clicks a button; returns once its handler has.
    virtual void Click(TComponentId button) = 0;
    virtual void Focus(TComponentId id) = 0;
    virtual std::optional<TComponentId> Focused() const = 0;
    // A key pressed and released on the focused control, through the event loop.
    virtual void Press(TKey key) = 0;

    // Files dragged from a file manager and dropped on `on` (a spot away from every other
    // component when it is Image1); returns once the drop has been handled.
    virtual void Drop(const std::vector<std::string>& paths, TComponentId on) = 0;

    // The file dialogs from now on get `path` typed into their name box and confirmed; with an
    // empty path they are cancelled (as from the start).
    virtual void AnswerDialogsWith(const std::string& path) = 0;
    // The name each file dialog showed preselected, in the order they came up.
    virtual std::vector<std::string> DialogNames() const = 0;
    // The message boxes that came up, in order.
    virtual std::vector<TBox> Boxes() const = 0;
    // The password boxes from now on get these answers, one a box in turn: a password typed
    // into the entry and OK pressed, or, for nothing, キャンセル pressed. With no answer left a
    // box is cancelled (as from the start).
    virtual void AnswerPasswordBoxesWith(std::vector<std::optional<std::string>> answers) = 0;
    // The password boxes that came up, in order.
    virtual std::vector<TPasswordBox> PasswordBoxes() const = 0;

    // Runs `action` from the event loop, the next time events are handled (inside a run, at its
    // first block).
    virtual void Later(std::function<void()> action) = 0;
    // Closes the window as its close button does.
    virtual void Close() = 0;
    // Handles events until the program ends; its exit status.
    virtual int RunEventLoop() = 0;
    // The program is ending: boxes no longer wait for anybody.
    virtual bool Terminated() const = 0;
    // Runs `handler` at the application's boundary, as a click's handler runs.
    virtual void Handle(const std::function<void()>& handler) = 0;
};

std::unique_ptr<TWindowDriver> MakeWindowDriver();
