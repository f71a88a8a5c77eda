#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

// Stands in for the user in front of the modal message boxes and common file dialogs that come
// up on this thread: a CBT hook sees each one activated, and a timer on it, run by the box's
// own message loop, notes what it shows and answers it.
class TWindowsUser {
public:
    struct TBox {
        std::wstring caption;
        std::wstring text;
        bool icon = false;     // an icon is shown
        bool stopIcon = false; // ... and it is the stop icon
        std::vector<std::wstring> buttons;
    };
    struct TFileDialog {
        std::wstring title;
        std::wstring name;               // the name preselected in it
        std::vector<std::wstring> types; // the list of file types
        bool readOnlyBox = false;        // the read-only check box is shown
        bool sizable = false;
    };
    struct TPasswordBox {
        std::wstring caption;
        std::vector<std::wstring> lines; // its labels' texts, by control identifier
        bool masked = false;             // the entry is ES_PASSWORD
        std::vector<std::wstring> buttons;
        std::wstring typed; // what the entry held when the box came up
    };

    // Boxes are confirmed with their first button; a file dialog gets `path` typed into its name
    // box and is confirmed, or is cancelled when `path` is empty. A password box (a dialog with a
    // masked entry) gets the next of the password answers typed into its entry and Enter
    // pressed, or Escape when that answer is nothing or none is left.
    explicit TWindowsUser(std::wstring path = {});
    ~TWindowsUser();
    void SetPath(std::wstring path) { path_ = std::move(path); }
    TWindowsUser(const TWindowsUser&) = delete;
    TWindowsUser& operator=(const TWindowsUser&) = delete;

    std::vector<TBox> boxes;
    std::vector<TFileDialog> dialogs;
    std::deque<std::optional<std::wstring>> passwordAnswers;
    std::vector<TPasswordBox> passwordBoxes;

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    void Answer(HWND window);
    void AnswerPassword(HWND window, HWND entry);

    std::wstring path_;
    HHOOK hook_;
};
