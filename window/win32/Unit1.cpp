#include "window/win32/Unit1.h"

#include <stdexcept>
#include <vector>

#include <shellapi.h>

#include "app/win32/Application.h"
#include "app/win32/PasswordBox.h"
#include "app/win32/WicPicture.h"
#include "files/WideText.h"
#include "window/win32/PictureControl.h"
#include "window/win32/WindowClass.h"

namespace {

constexpr wchar_t ClassName[] = L"TForm1";
// Without WS_THICKFRAME and WS_MAXIMIZEBOX the user cannot resize the window, so the layout is
// computed once. WS_CLIPCHILDREN keeps the window's own background off the controls.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The minus sign makes CreateFontW match the character height; a positive value would mean the
// cell height, internal leading included, and give smaller letters.
TFontHandle MakeFont(int characterHeight)
{
    const std::wstring face = WideText(Form1Description.fontFace);
    return TFontHandle(::CreateFontW(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

// The screen's real pixels per inch, and the height of "0" in the font that Windows actually
// selects for the face (a stand-in where the face itself is missing).
TFormScaling MeasureScaling()
{
    HDC screen = ::GetDC(nullptr);
    const int pixelsPerInch = ::GetDeviceCaps(screen, LOGPIXELSY);
    const TFormScaling scaling = TFormScaling::For(pixelsPerInch, [screen](int fontHeight) {
        const TFontHandle font = MakeFont(fontHeight);
        // The old font is selected back before this one leaves scope, because a GDI object must
        // not be deleted while a device context holds it.
        HGDIOBJ previous = ::SelectObject(screen, font.get());
        SIZE extent{};
        ::GetTextExtentPoint32W(screen, L"0", 1, &extent);
        ::SelectObject(screen, previous);
        return static_cast<int>(extent.cy);
    });
    ::ReleaseDC(nullptr, screen);
    return scaling;
}

// LR_SHARED leaves the icon to the system, so no caller destroys it.
HICON LoadIconOfSize(HINSTANCE instance, const wchar_t* name, int size)
{
    return static_cast<HICON>(::LoadImageW(instance, name, IMAGE_ICON, size, size, LR_SHARED));
}

} // namespace

// Members are initialised in the order the class declares them: font_ needs scaling_, and picture_
// must be loaded before CreateControls hands it to the picture control. The first form made
// becomes the main window; a later one leaves that as it is.
TForm1::TForm1(TApplication& application)
    : OpenDialog1(Form1Description.Dialog(TDialogId::OpenDialog1)),
      SaveDialog1(Form1Description.Dialog(TDialogId::SaveDialog1)), Application(application),
      scaling_(MeasureScaling()), font_(MakeFont(scaling_.fontHeight)),
      picture_(LoadPictureResource(application.Instance(), L"BACKGROUND"))
{
    CreateWindowItself();
    CreateControls();
    if (Application.MainWindow() == nullptr)
        Application.SetMainWindow(window_);
}

TForm1::~TForm1()
{
    // DestroyWindow sends WM_DESTROY before it returns, so the flag must be set first or OnDestroy
    // would end the program. The window may already be gone if the user closed it, hence the
    // IsWindow test.
    destroying_ = true;
    if (::IsWindow(window_))
        ::DestroyWindow(window_);
    if (Application.MainWindow() == window_)
        Application.SetMainWindow(nullptr);
}

void TForm1::CreateWindowItself()
{
    const TFormDescription& form = Form1Description;
    const HINSTANCE instance = Application.Instance();
    WNDCLASSEXW type{};
    type.lpfnWndProc = WindowProc;
    type.hInstance = instance;
    type.hIcon = LoadIconOfSize(instance, L"MAINICON", 48); // the taskbar's and Alt+Tab's
    type.hIconSm = LoadIconOfSize(instance, L"FORM1", 16);  // the title bar's
    type.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour passed as a class brush must be its index plus one.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = ClassName;
    RegisterClassOnce(type);
    // The scaled size is that of the client area. AdjustWindowRectEx widens it by the frame and
    // caption, making left and top negative, so the outer size is a difference of edges.
    RECT outer{0, 0, scaling_(form.clientWidth), scaling_(form.clientHeight)};
    ::AdjustWindowRectEx(&outer, Style, FALSE, 0);
    const std::wstring caption = WideText(form.caption);
    // The corner is where the window was laid out, on any screen: it is not scaled.
    window_ = ::CreateWindowExW(0, ClassName, caption.c_str(), Style, form.left, form.top,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                nullptr, Application.Instance(), this);
    if (window_ == nullptr)
        throw std::runtime_error("the window cannot be created");
}

void TForm1::CreateControls()
{
    for (const TComponentDescription& component : Form1Description.components) {
        HWND control = CreateComponent(component);
        if (control == nullptr)
            throw std::runtime_error(std::string("the control cannot be created: ") +
                                     component.name);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        // The component id is the index, so its value must stay below the array's size of 7.
        components_[static_cast<std::size_t>(component.id)] = control;
    }
    // Needs every slot of components_ filled, so it follows the loop.
    ArrangeZOrder();
    Image1 = Component(TComponentId::Image1);
    Button1 = Component(TComponentId::Button1);
    Edit1 = Component(TComponentId::Edit1);
    Button2 = Component(TComponentId::Button2);
    Edit2 = Component(TComponentId::Edit2);
    Button3 = Component(TComponentId::Button3);
    CheckBox1 = Component(TComponentId::CheckBox1);
    ::DragAcceptFiles(window_, TRUE);
}

HWND TForm1::CreateComponent(const TComponentDescription& component)
{
    const TBounds& at = component.bounds;
    // Width is scaled apart from position, so controls of equal width stay equal wherever they
    // stand.
    const int left = scaling_(at.left), top = scaling_(at.top); // sizes scale on their own
    const RECT bounds{left, top, left + scaling_(at.width), top + scaling_(at.height)};
    const int id = ControlId(component.id);
    if (component.kind == TComponentKind::Picture)
        return CreatePictureControl(window_, id, bounds, picture_.get());

    // A plain push button, never BS_DEFPUSHBUTTON: the window has no default button.
    const bool button = component.kind != TComponentKind::Edit;
    const std::wstring caption = WideText(component.caption);
    // Siblings overlap, since the controls lie on the picture; WS_CLIPSIBLINGS keeps one from
    // painting over those above it.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (component.kind == TComponentKind::CheckBox)
        style |= BS_AUTOCHECKBOX;
    else
        style |= button ? BS_PUSHBUTTON : ES_AUTOHSCROLL;
    // A negative tabOrder means that Tab skips the control.
    if (component.tabOrder >= 0)
        style |= WS_TABSTOP;
    // For a child window the menu argument carries the control identifier.
    return ::CreateWindowExW(
        button ? 0 : WS_EX_CLIENTEDGE, button ? L"BUTTON" : L"EDIT", caption.c_str(), style,
        bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Application.Instance(), nullptr);
}

// The dialog manager's Tab order is the z-order: the tab stops go on top in their order, and the
// picture, created first, goes to the bottom so that the controls are drawn over it.
void TForm1::ArrangeZOrder()
{
    // Each stop is placed just below the one before: with stops A, B and C, A goes to the top, B
    // under A and C under B.
    HWND after = HWND_TOP;
    for (const TComponentDescription* stop : Form1Description.TabStops()) {
        ::SetWindowPos(Component(stop->id), after, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = Component(stop->id);
    }
    ::SetWindowPos(Component(TComponentId::Image1), HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm1::Show(int how)
{
    ::ShowWindow(window_, how);
    ::UpdateWindow(window_);
    // OnActivate does nothing while lastFocus_ is null, so the first focus is set here.
    lastFocus_ = ::GetNextDlgTabItem(window_, nullptr, FALSE);
    ::SetFocus(lastFocus_);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // CreateWindowExW has not returned yet, so window_ is set here for the messages sent during
    // creation. Those that come before this one find no form and get the default handling.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)))
            return TRUE;
        break;
    // The default handling would put the focus on the window itself.
    case WM_ACTIVATE:
        OnActivate(wParam);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CTLCOLORSTATIC: // a check box asks for the colours behind its caption
        return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

// Finds push buttons only; a check box, an edit or the picture gives null. The null test keeps a
// missing handle from matching a slot not filled yet.
const TComponentDescription* TForm1::ButtonAt(HWND control) const
{
    for (const TComponentDescription& component : Form1Description.components)
        if (component.kind == TComponentKind::Button && control != nullptr &&
            Component(component.id) == control)
            return &component;
    return nullptr;
}

// A button without a handler does nothing. The closure copies the member pointer, not the
// description.
void TForm1::Click(const TComponentDescription& button)
{
    if (button.click != nullptr)
        Application.Handle([this, click = button.click] { (this->*click)(); });
}

void TForm1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDOK && lParam == 0) {
        // Enter, from the dialog manager: it clicks a focused button, and nothing else.
        if (const TComponentDescription* button = ButtonAt(::GetFocus()))
            Click(*button);
        return;
    }
    // BN_CLICKED is 0, so Escape's IDCANCEL with a zero lParam gets this far too, but
    // ButtonAt(nullptr) finds nothing. The check box also ends here without effect, as it ticks
    // itself.
    if (HIWORD(wParam) == BN_CLICKED)
        if (const TComponentDescription* button = ButtonAt(reinterpret_cast<HWND>(lParam)))
            Click(*button);
}

bool TForm1::OnSetCursor(HWND under, int hitTest)
{
    if (hitTest != HTCLIENT || ButtonAt(under) == nullptr)
        return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return true;
}

// The focus comes back to the control that had it when the window was left.
void TForm1::OnActivate(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        // A focus outside the controls is not recorded, so the earlier one stays.
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(window_, focus))
            lastFocus_ = focus;
    } else if (lastFocus_ != nullptr && ::IsWindow(lastFocus_)) {
        ::SetFocus(lastFocus_);
    }
}

// With the pointer cleared, later messages such as WM_NCDESTROY go to the default handling and
// cannot reach the form.
void TForm1::OnDestroy()
{
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    if (!destroying_ && Application.MainWindow() == window_)
        Application.Terminate(); // closing the main window ends the program
}

// Dropped files go to the path box under the drop, or to Edit1.
void TForm1::OnDropFiles(HDROP drop)
{
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    if (count > 0) { // the first is the one taken
        std::wstring path(::DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
        path.resize(::DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(Utf8Text(path));
    }
    POINT at{};
    ::DragQueryPoint(drop, &at);
    ::DragFinish(drop);
    const std::optional<TComponentId> under =
        ComponentOf(components_, ::ChildWindowFromPointEx(window_, at, CWP_SKIPINVISIBLE));
    Application.Handle([this, under, paths] { FilesDropped(under, paths); });
}

// The check box is drawn over the picture: its background is the part of the picture beneath
// it, so no box of another colour shows, and each repaint (a tick, the focus) starts afresh.
LRESULT TForm1::OnControlColour(HDC target, HWND control)
{
    if (control != CheckBox1)
        return ::DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(target),
                                reinterpret_cast<LPARAM>(control));
    // Made on the first request and kept, which relies on the check box and picture not moving.
    if (!checkBoxBackground_)
        MakeCheckBoxBackground();
    ::SetBkMode(target, TRANSPARENT);
    // The form keeps ownership of the brush; the system does not delete it.
    return reinterpret_cast<LRESULT>(checkBoxBackground_.get());
}

// The picture control paints itself, margins included, into a bitmap of the check box's size,
// moved so that the check box's corner is the bitmap's.
void TForm1::MakeCheckBoxBackground()
{
    RECT at;
    ::GetWindowRect(CheckBox1, &at);
    ::MapWindowPoints(nullptr, Image1, reinterpret_cast<POINT*>(&at), 2);
    HDC screen = ::GetDC(CheckBox1);
    HDC canvas = ::CreateCompatibleDC(screen);
    // Made from the control's context, because a new memory context would give a monochrome
    // bitmap.
    checkBoxPicture_.reset(
        ::CreateCompatibleBitmap(screen, at.right - at.left, at.bottom - at.top));
    // With the check box at (40, 300) in the picture, the origin becomes (-40, -300), and that
    // picture point is drawn at (0, 0).
    HGDIOBJ previous = ::SelectObject(canvas, checkBoxPicture_.get());
    ::SetViewportOrgEx(canvas, -at.left, -at.top, nullptr);
    ::SendMessageW(Image1, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
    ::SelectObject(canvas, previous);
    ::DeleteDC(canvas);
    ::ReleaseDC(CheckBox1, screen);
    checkBoxBackground_.reset(::CreatePatternBrush(checkBoxPicture_.get()));
}

std::string TForm1::Text(TComponentId edit) const
{
    HWND control = Component(edit);
    // One extra character holds the terminator; an empty box gives a buffer of 1, trimmed to 0.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return Utf8Text(text);
}

// An edit answers with EN_CHANGE, which OnCommand ignores.
void TForm1::SetText(TComponentId edit, const std::string& text)
{
    ::SetWindowTextW(Component(edit), WideText(text).c_str());
}

bool TForm1::Checked(TComponentId checkBox) const
{
    return ::SendMessageW(Component(checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::optional<std::string> TForm1::Execute(TDialogId dialog)
{
    TFileDialog& chosen = dialog == TDialogId::OpenDialog1 ? OpenDialog1 : SaveDialog1;
    if (!chosen.Execute(window_))
        return std::nullopt;
    return chosen.FileName();
}

std::optional<TPassword> TForm1::AskPassword(const std::string& path, bool afterWrongPassword)
{
    if (Application.Terminated()) // nobody is there to answer
        return std::nullopt;
    return ::AskPassword(Application.Instance(), window_, font_.get(), scaling_, path,
                         afterWrongPassword);
}

TPatchServices TForm1::PatchServices() { return Application.PatchServices(); }
