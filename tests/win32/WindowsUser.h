#pragma once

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

    // Boxes are confirmed with their first button; a file dialog gets `path` typed into its name
    // box and is confirmed, or is cancelled when `path` is empty.
    explicit TWindowsUser(std::wstring path = {});
    ~TWindowsUser();
    void SetPath(std::wstring path) { path_ = std::move(path); }
    TWindowsUser(const TWindowsUser&) = delete;
    TWindowsUser& operator=(const TWindowsUser&) = delete;

    std::vector<TBox> boxes;
    std::vector<TFileDialog> dialogs;

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    void Answer(HWND window);

    std::wstring path_;
    HHOOK hook_;
};
