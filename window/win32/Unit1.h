#pragma once

#include <array>

#include <windows.h>

#include "app/win32/FileDialog.h"
#include "app/win32/Handles.h"
#include "form/Form1Handlers.h"
#include "form/FormScaling.h"

class TApplication;

// The main window on the Win32 API, built from Form1Description: two path boxes with their
// buttons, the run button and the standard mode's check box, the background picture beneath
// them, and the file dialogs that fill the boxes. It handles the clicks of the three buttons and
// files dropped on it (WM_DROPFILES), through TForm1Handlers; the texts of the two path boxes,
// the check box and the dialogs are all the state it keeps.
//
// The controls are the system's own BUTTON and EDIT classes; the picture is a window of its own
// that draws the decoded JPEG unscaled from its top-left corner. The application's message loop
// passes the keys through the dialog manager, so Tab and Enter behave as in a dialog.
class TForm1 : public TForm1Handlers {
public:
    // Creates the window, hidden. A picture that does not decode raises EPictureError.
    explicit TForm1(TApplication& application);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_; }
    // Shows the window and puts the focus on the first control in the tab order.
    void Show(int how = SW_SHOWNORMAL);

    // The components, in creation order.
    HWND Image1 = nullptr;
    HWND Button1 = nullptr;
    HWND Edit1 = nullptr;
    HWND Button2 = nullptr;
    HWND Edit2 = nullptr;
    HWND Button3 = nullptr;
    HWND CheckBox1 = nullptr;
    TFileDialog OpenDialog1;
    TFileDialog SaveDialog1;

    // The layout's fit to this screen, and the font every control uses.
    const TFormScaling& Scaling() const { return scaling_; }
    HFONT Font() const { return font_.get(); }

    // The control identifier of a component: never IDOK or IDCANCEL.
    static int ControlId(TComponentId id) { return 100 + static_cast<int>(id); }

protected:
    std::string Text(TComponentId edit) const override;
    void SetText(TComponentId edit, const std::string& text) override;
    bool Checked(TComponentId checkBox) const override;
    std::optional<std::string> Execute(TDialogId dialog) override;
    std::optional<TPassword> AskPassword(const std::string& path, bool afterWrongPassword) override;
    TPatchServices PatchServices() override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    bool OnSetCursor(HWND under, int hitTest);
    void OnActivate(WPARAM wParam);
    void OnDestroy();
    void OnDropFiles(HDROP drop);
    LRESULT OnControlColour(HDC target, HWND control);
    void MakeCheckBoxBackground();

    void CreateWindowItself();
    void CreateControls();
    HWND CreateComponent(const TComponentDescription& component);
    void ArrangeZOrder();
    HWND Component(TComponentId id) const { return components_[static_cast<std::size_t>(id)]; }
    const TComponentDescription* ButtonAt(HWND control) const;
    void Click(const TComponentDescription& button);

    TApplication& Application;
    TFormScaling scaling_;
    TFontHandle font_;
    TBitmapHandle picture_;
    // The part of the picture beneath CheckBox1, and a brush that paints it there.
    TBitmapHandle checkBoxPicture_;
    TBrushHandle checkBoxBackground_;
    HWND window_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool destroying_ = false; // by the destructor: the program goes on
    std::array<HWND, 7> components_{};
};
