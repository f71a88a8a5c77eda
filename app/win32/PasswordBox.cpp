#include "app/win32/PasswordBox.h"

#include <vector>

#include "files/WideText.h"
#include "form/PasswordBoxDescription.h"

namespace {

struct TAsking {
    HFONT font;
    const TFormScaling& scaling;
    std::wstring path;
    bool afterWrongPassword;
    std::wstring typed; // what OK took from the entry
};

// The control identifier of a part: the buttons are the dialog manager's own IDOK and IDCANCEL.
int PartId(const TPasswordPartDescription& part)
{
    switch (part.kind) {
    case TPasswordPartKind::OkButton:
        return IDOK;
    case TPasswordPartKind::CancelButton:
        return IDCANCEL;
    default:
        return 100 + static_cast<int>(part.id);
    }
}

HWND CreatePart(HWND box, const TPasswordPartDescription& part, const TAsking& asking)
{
    const TFormScaling& scale = asking.scaling;
    const TBounds& at = part.bounds;
    std::wstring text = WideText(part.caption);
    const wchar_t* type = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE, extended = 0;
    switch (part.kind) {
    case TPasswordPartKind::Label:
        style |= SS_LEFT | SS_NOPREFIX;
        if (part.id == TPasswordPart::Label3)
            text = WideText(PasswordQuestion(asking.afterWrongPassword));
        break;
    case TPasswordPartKind::PathLabel:
        style |= SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS;
        text = asking.path;
        break;
    case TPasswordPartKind::Entry:
        type = L"EDIT";
        style |= WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;
        extended = WS_EX_CLIENTEDGE;
        break;
    case TPasswordPartKind::OkButton:
        type = L"BUTTON";
        style |= WS_TABSTOP | BS_DEFPUSHBUTTON;
        break;
    case TPasswordPartKind::CancelButton:
        type = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
    }
    HWND control = ::CreateWindowExW(
        extended, type, text.c_str(), style, scale(at.left), scale(at.top), scale(at.width),
        scale(at.height), box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(PartId(part))),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(box, GWLP_HINSTANCE)), nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(asking.font), FALSE);
    return control;
}

// The box's caption, its parts, its size and its place, and the focus in the entry.
void SetUp(HWND box, const TAsking& asking)
{
    const TPasswordBoxDescription& description = PasswordBoxDescription;
    ::SetWindowTextW(box, WideText(description.caption).c_str());
    HWND after = HWND_TOP; // the dialog manager's Tab order is the z-order
    for (const TPasswordPartDescription& part : description.parts) {
        HWND control = CreatePart(box, part, asking);
        if ((::GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0) {
            ::SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = control;
        }
    }
    RECT outer{0, 0, asking.scaling(description.clientWidth),
               asking.scaling(description.clientHeight)};
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongW(box, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(box, GWL_EXSTYLE)));
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    RECT over{};
    HWND owner = ::GetWindow(box, GW_OWNER);
    if (owner == nullptr || !::GetWindowRect(owner, &over))
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    ::SetWindowPos(box, nullptr, over.left + (over.right - over.left - width) / 2,
                   over.top + (over.bottom - over.top - height) / 2, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetFocus(::GetDlgItem(box, PartId(description.Part(TPasswordPart::Edit1))));
}

// Takes the entry's text, then overwrites it with as many spaces before emptying it.
std::wstring TakeEntry(HWND box)
{
    HWND entry = ::GetDlgItem(box, PartId(PasswordBoxDescription.Part(TPasswordPart::Edit1)));
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(entry)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(entry, text.data(), static_cast<int>(text.size()))));
    ::SetWindowTextW(entry, std::wstring(text.size(), L' ').c_str());
    ::SetWindowTextW(entry, L"");
    return text;
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowLongPtrW(box, DWLP_USER, lParam);
        SetUp(box, *reinterpret_cast<TAsking*>(lParam));
        return FALSE; // the focus is set
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            auto* asking = reinterpret_cast<TAsking*>(::GetWindowLongPtrW(box, DWLP_USER));
            std::wstring typed = TakeEntry(box);
            if (LOWORD(wParam) == IDOK)
                asking->typed.swap(typed);
            WipeText(typed);
            ::EndDialog(box, LOWORD(wParam));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// An empty dialog of the system's class, sized and filled in when it starts: a DLGTEMPLATE,
// then no menu, the default class and an empty title, on WORD boundaries in a DWORD-aligned
// block.
std::vector<DWORD> EmptyTemplate()
{
    std::vector<DWORD> block((sizeof(DLGTEMPLATE) + 3 * sizeof(WORD)) / sizeof(DWORD) + 1, 0);
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(block.data());
    dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog->cx = 10;
    dialog->cy = 10;
    return block;
}

} // namespace

std::optional<TPassword> AskPassword(HINSTANCE instance, HWND owner, HFONT font,
                                     const TFormScaling& scaling, const std::string& path,
                                     bool afterWrongPassword)
{
    TAsking asking{font, scaling, WideText(path), afterWrongPassword, {}};
    const std::vector<DWORD> layout = EmptyTemplate();
    const INT_PTR ended =
        ::DialogBoxIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(layout.data()),
                                  owner, BoxProc, reinterpret_cast<LPARAM>(&asking));
    std::string text = Utf8Text(asking.typed);
    WipeText(asking.typed);
    TPassword password(text);
    if (ended != IDOK)
        return std::nullopt;
    return password;
}
