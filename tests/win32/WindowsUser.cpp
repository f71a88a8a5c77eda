/*
 * Plays the user for modal dialogs, which block the code that opens them. While a TWindowsUser
 * exists, a hook on its thread notices a dialog being activated and starts a short timer; when
 * that fires, Answer records what the dialog shows and replies to it. File dialogs are recognised
 * first, then password boxes, and whatever remains is taken for a message box. All this runs on
 * the test's own thread inside the dialog's message loop, and the closing reply is posted, so the
 * dialog handles it after Answer has returned.
 */
#include "tests/win32/WindowsUser.h"

#include <algorithm>

#include <dlgs.h>

namespace {

// The hook and timer callbacks are handed no object of ours, so they find it here.
TWindowsUser* current = nullptr; // one user at a time

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

struct TChildren {
    std::vector<HWND> all;
};

BOOL CALLBACK AddChild(HWND child, LPARAM children)
{
    reinterpret_cast<TChildren*>(children)->all.push_back(child);
    return TRUE;
}

// Includes children of children, since EnumChildWindows descends by itself; AddChild returns TRUE
// to keep it going.
std::vector<HWND> ChildrenOf(HWND window)
{
    TChildren children;
    ::EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&children));
    return children.all;
}

// Compares pixels, because two handles can differ and still show the same picture.
bool SameIcon(HICON a, HICON b)
{
    ICONINFO first{}, second{};
    if (!::GetIconInfo(a, &first) || !::GetIconInfo(b, &second))
        return false;
    BITMAP x{}, y{};
    ::GetObjectW(first.hbmColor, sizeof x, &x);
    ::GetObjectW(second.hbmColor, sizeof y, &y);
    // Sized by bytes per row: 32 x 32 pixels at 32 bits take 128 * 32 = 4096 bytes.
    std::vector<char> bitsX(static_cast<std::size_t>(x.bmWidthBytes) * x.bmHeight);
    std::vector<char> bitsY(static_cast<std::size_t>(y.bmWidthBytes) * y.bmHeight);
    const bool same =
        x.bmWidth == y.bmWidth && bitsX.size() == bitsY.size() &&
        ::GetBitmapBits(first.hbmColor, static_cast<LONG>(bitsX.size()), bitsX.data()) > 0 &&
        ::GetBitmapBits(second.hbmColor, static_cast<LONG>(bitsY.size()), bitsY.data()) > 0 &&
        bitsX == bitsY;
    // GetIconInfo made these four bitmaps for the caller, who has to delete them.
    for (HBITMAP bitmap : {first.hbmColor, first.hbmMask, second.hbmColor, second.hbmMask})
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
    return same;
}

} // namespace

TWindowsUser::TWindowsUser(std::wstring path) : path_(std::move(path))
{
    current = this;
    hook_ = ::SetWindowsHookExW(WH_CBT, OnCbt, nullptr, ::GetCurrentThreadId());
}

TWindowsUser::~TWindowsUser()
{
    ::UnhookWindowsHookEx(hook_);
    current = nullptr;
}

LRESULT CALLBACK TWindowsUser::OnCbt(int code, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<HWND>(wParam);
    // #32770 is the class of the system's dialogs. The hook is called before the activation is
    // complete, so the answer waits 10 ms. A second activation before then restarts timer 1
    // instead of adding another.
    if (code == HCBT_ACTIVATE && ClassOf(window) == L"#32770")
        ::SetTimer(window, 1, 10, OnTimer);
    // The result must be passed on: a non-zero value from this hook would prevent the activation.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK TWindowsUser::OnTimer(HWND window, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(window, id);
    // The timer belongs to the dialog, not to the user, and can fire after the user is gone. It is
    // stopped above first, as it would otherwise repeat and answer the same dialog again.
    if (current != nullptr)
        current->Answer(window);
}

void TWindowsUser::Answer(HWND window)
{
    if (HWND types = ::GetDlgItem(window, cmb1)) { // a file dialog's list of file types
        TFileDialog seen;
        seen.title = TextOf(window);
        // The name field is a combo box in some file dialogs and a plain edit in others; the combo
        // box is preferred where it exists.
        HWND name =
            ::GetDlgItem(window, cmb13) ? ::GetDlgItem(window, cmb13) : ::GetDlgItem(window, edt1);
        seen.name = TextOf(name);
        const auto count = ::SendMessageW(types, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring type(
                static_cast<std::size_t>(::SendMessageW(types, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            type.resize(static_cast<std::size_t>(
                ::SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(type.data()))));
            seen.types.push_back(type);
        }
        HWND readOnly = ::GetDlgItem(window, chx1);
        // The box may be present but hidden, so only a visible one counts.
        seen.readOnlyBox = readOnly != nullptr && ::IsWindowVisible(readOnly);
        seen.sizable = (::GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME) != 0;
        dialogs.push_back(seen);
        // Without a path the user cancels; with one, it is typed into the name field and OK is
        // pressed.
        if (path_.empty()) {
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        } else {
            ::SetWindowTextW(name, path_.c_str());
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
        }
        return;
    }

    for (HWND child : ChildrenOf(window))
        if (_wcsicmp(ClassOf(child).c_str(), L"Edit") == 0 &&
            (::GetWindowLongW(child, GWL_STYLE) & ES_PASSWORD) != 0)
            return AnswerPassword(window, child);

    TBox seen;
    seen.caption = TextOf(window);
    // The first button found is the one pressed at the end, whatever its caption.
    HWND first = nullptr;
    for (HWND child : ChildrenOf(window)) {
        const std::wstring type = ClassOf(child);
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        if (_wcsicmp(type.c_str(), L"Button") == 0) {
            seen.buttons.push_back(TextOf(child));
            if (first == nullptr)
                first = child;
        } else if (_wcsicmp(type.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
            auto icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
            seen.icon = icon != nullptr && ::IsWindowVisible(child);
            // LoadIconW supplies the system's stop icon to compare with; a hidden or missing icon
            // is never a stop icon.
            seen.stopIcon = seen.icon && SameIcon(icon, ::LoadIconW(nullptr, IDI_HAND));
        } else if (_wcsicmp(type.c_str(), L"Static") == 0 && ::GetWindowTextLengthW(child) > 0) {
            seen.text = TextOf(child);
        }
    }
    boxes.push_back(seen);
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(first), BN_CLICKED),
                   reinterpret_cast<LPARAM>(first));
}

void TWindowsUser::AnswerPassword(HWND window, HWND entry)
{
    TPasswordBox seen;
    seen.caption = TextOf(window);
    // Answer comes here only after finding an edit with ES_PASSWORD.
    seen.masked = true;
    // Read before the answer is entered, so it shows what the box already contained.
    seen.typed = TextOf(entry);
    std::vector<HWND> children = ChildrenOf(window); // OK is IDOK, キャンセル IDCANCEL
    // Sorting by control id puts OK (1) before cancel (2) and makes the order of lines and buttons
    // independent of how the children are stacked.
    std::ranges::sort(children, {}, [](HWND child) { return ::GetDlgCtrlID(child); });
    for (HWND child : children) {
        const std::wstring type = ClassOf(child);
        if (_wcsicmp(type.c_str(), L"Button") == 0)
            seen.buttons.push_back(TextOf(child));
        else if (_wcsicmp(type.c_str(), L"Static") == 0)
            seen.lines.push_back(TextOf(child));
    }
    passwordBoxes.push_back(seen);
    // Stays empty when the answers have run out, which cancels the box just as a queued nullopt
    // does.
    std::optional<std::wstring> answer;
    if (!passwordAnswers.empty()) {
        answer = passwordAnswers.front();
        passwordAnswers.pop_front();
    }
    // Through the box's own message loop, and so through the dialog manager: Enter presses the
    // default button, Escape cancels.
    if (answer)
        ::SetWindowTextW(entry, answer->c_str());
    const WPARAM key = answer ? VK_RETURN : VK_ESCAPE;
    ::PostMessageW(entry, WM_KEYDOWN, key, 1);
    ::PostMessageW(entry, WM_KEYUP, key, static_cast<LPARAM>(1u | (3u << 30)));
}
