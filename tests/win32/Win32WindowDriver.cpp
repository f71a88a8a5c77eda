// The shared window behaviour tests' driver for the Win32 window, on Wine's null driver.

#include <algorithm>
#include <deque>

#include <windows.h>

#include <shlobj.h>

#include "app/win32/Application.h"
#include "files/WideText.h"
#include "tests/win32/WindowsUser.h"
#include "tests/window/WindowDriver.h"
#include "window/win32/Unit1.h"

namespace {

// Text of a window or control as UTF-8. Driver methods use it to turn what the form shows into the
// strings the shared tests compare.
std::string TextOf(HWND window)
{
    // Room for the text and the NUL that GetWindowTextW appends: a caption of 3 characters gets a
    // buffer of 4, 3 are copied, and the resize drops the fourth so no NUL stays in the result.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8Text(text);
}

// Runs actions from the message loop: a message posted to a window of its own for each, since a
// thread message would not be dispatched.
class TLater {
public:
    TLater()
    {
        WNDCLASSW type{};
        type.lpfnWndProc = Proc;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.lpszClassName = L"TLater";
        ::RegisterClassW(&type); // fails harmlessly once it exists
        // A message-only window: it is never shown and takes no focus, so it does not disturb the
        // form under test, yet messages posted to it are dispatched by the thread's loop.
        window_ = ::CreateWindowExW(0, L"TLater", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    type.hInstance, nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // Runs before the members are destroyed, so the last messages sent to Proc still find a live
    // object. Actions that have not run by then are dropped.
    ~TLater() { ::DestroyWindow(window_); }
    // The window keeps this object's address and the destructor destroys the window, so a copy
    // would destroy the same window twice.
    TLater(const TLater&) = delete;
    TLater& operator=(const TLater&) = delete;

    void Add(std::function<void()> action)
    {
        // Queued before the message is posted, and one message stands for one action: they run in
        // the order added, one per dispatched message.
        actions_.push_back(std::move(action));
        ::PostMessageW(window_, WM_APP, 0, 0);
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null for the messages that arrive during CreateWindowExW, before the constructor has
        // stored the pointer; those go to DefWindowProcW.
        auto* self = reinterpret_cast<TLater*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_APP && self != nullptr && !self->actions_.empty()) {
            // Taken out of the queue before it is called: an action may open a modal box, whose
            // loop dispatches the next WM_APP back into this procedure while the first action is
            // still running.
            const std::function<void()> action = std::move(self->actions_.front());
            self->actions_.pop_front();
            action();
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    std::deque<std::function<void()>> actions_;
    HWND window_;
};

class TWin32WindowDriver : public TWindowDriver {
public:
    std::string Title() const override { return Utf8Text(application_.Title()); }
    TFormScaling Scaling() const override { return form_.Scaling(); }
    void Show() override { form_.Show(); }

    std::string Text(TComponentId id) const override { return TextOf(Control(id)); }
    void SetText(TComponentId edit, const std::string& text) override
    {
        ::SetWindowTextW(Control(edit), WideText(text).c_str());
    }
    bool Checked(TComponentId checkBox) const override
    {
        return ::SendMessageW(Control(checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // BM_SETCHECK changes the mark without a BN_CLICKED notification, so unlike Click it does not
    // run the form's click handling.
    void SetChecked(TComponentId checkBox, bool checked) override
    {
        ::SendMessageW(Control(checkBox), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // A DROPFILES block, as the shell hands it over: the point in the window's client area, then
    // the wide names, each ended by a NUL, and one NUL more.
    void Drop(const std::vector<std::string>& paths, TComponentId on) override
    {
        std::wstring names;
        for (const std::string& path : paths)
            names += WideText(path) + L'\0';
        names += L'\0';
        // For the paths "a" and "bc" the names are a, NUL, b, c, NUL, NUL: 6 characters, so 12
        // bytes follow the header.
        const std::size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
        // GHND gives zeroed memory, so fNC stays FALSE, which marks the point as client
        // coordinates.
        HGLOBAL block = ::GlobalAlloc(GHND, size);
        auto* files = static_cast<DROPFILES*>(::GlobalLock(block));
        // Offset in bytes from the start of the block to the first name, which lies directly
        // behind the header.
        files->pFiles = sizeof(DROPFILES);
        // The picture is dropped on at a chosen design point instead of its middle. The zero size
        // makes the halving below leave it alone: 320 + 0 / 2 is still 320.
        const TBounds at = on == TComponentId::Image1
                               ? TBounds{form_.Scaling()(320), form_.Scaling()(300), 0, 0}
                               : Bounds(on);
        files->pt = {at.left + at.width / 2, at.top + at.height / 2};
        files->fWide = TRUE;
        std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(files + 1));
        ::GlobalUnlock(block);
        ::PostMessageW(form_.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
        application_.ProcessMessages(); // the window frees the block
    }
    // Relative to the form's client area, like the design positions; both corners are mapped from
    // the screen, and the size is their difference.
    TBounds Bounds(TComponentId id) const override
    {
        RECT at;
        ::GetWindowRect(Control(id), &at);
        ::MapWindowPoints(HWND_DESKTOP, form_.Handle(), reinterpret_cast<POINT*>(&at), 2);
        return {at.left, at.top, at.right - at.left, at.bottom - at.top};
    }
    bool ShowsHandCursor(TComponentId id) const override
    {
        // The cursor is cleared first, so that a hand left from an earlier check cannot count as
        // this control's answer.
        HWND control = Control(id);
        ::SetCursor(nullptr);
        ::SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // System cursors are shared, so loading the hand again gives the same handle and comparing
        // handles is enough.
        return ::GetCursor() == ::LoadCursorW(nullptr, IDC_HAND);
    }
    // Returns only when the click has been handled, including any modal dialog it opens: user_
    // answers that from within the dialog's own loop.
    void Click(TComponentId button) override { ::SendMessageW(Control(button), BM_CLICK, 0, 0); }
    void Focus(TComponentId id) override { ::SetFocus(Control(id)); }
    std::optional<TComponentId> Focused() const override
    {
        for (const TComponentDescription& c : Form1Description.components)
            if (Control(c.id) == ::GetFocus())
                return c.id;
        return std::nullopt;
    }
    // Through the message loop, and so through the dialog manager, as the user types it.
    void Press(TKey key) override
    {
        // Indexed by the value of TKey, so the order must follow that enumeration. The keypad's
        // Enter sends VK_RETURN too, and only bit 24 of lParam, the extended-key flag, tells it
        // apart.
        static const WPARAM keys[] = {VK_TAB, VK_RETURN, VK_RETURN, VK_SPACE};
        const LPARAM extended = key == TKey::KeypadEnter ? 1 << 24 : 0;
        // Read once, so that press and release go to the same window even if the key moves the
        // focus. The release carries 0xC0000001: repeat count 1, key previously down, key now
        // going up.
        HWND focus = ::GetFocus();
        ::PostMessageW(focus, WM_KEYDOWN, keys[static_cast<int>(key)], 1 | extended);
        ::PostMessageW(focus, WM_KEYUP, keys[static_cast<int>(key)],
                       static_cast<LPARAM>(1u | (3u << 30)) | extended);
        // Both messages are handled before Press returns, so a test can check their effect at
        // once.
        application_.ProcessMessages();
    }

    void AnswerDialogsWith(const std::string& path) override { user_.SetPath(WideText(path)); }
    std::vector<std::string> DialogNames() const override
    {
        std::vector<std::string> names;
        for (const TWindowsUser::TFileDialog& seen : user_.dialogs)
            names.push_back(Utf8Text(seen.name));
        return names;
    }
    std::vector<TBox> Boxes() const override
    {
        std::vector<TBox> boxes;
        for (const TWindowsUser::TBox& box : user_.boxes) {
            // stopIcon is looked at first because a box with the stop icon has icon set as well.
            TBox shown{Utf8Text(box.caption),
                       Utf8Text(box.text),
                       box.stopIcon ? TIcon::Stop
                       : box.icon   ? TIcon::Other
                                    : TIcon::None,
                       {}};
            for (const std::wstring& button : box.buttons)
                shown.buttons.push_back(Utf8Text(button));
            boxes.push_back(shown);
        }
        return boxes;
    }

    void AnswerPasswordBoxesWith(std::vector<std::optional<std::string>> answers) override
    {
        // Answers left over from an earlier call are discarded. A nullopt entry makes the user
        // cancel that box, while a string is typed and confirmed.
        user_.passwordAnswers.clear();
        for (const std::optional<std::string>& answer : answers)
            user_.passwordAnswers.push_back(answer ? std::optional(WideText(*answer))
                                                   : std::nullopt);
    }
    std::vector<TPasswordBox> PasswordBoxes() const override
    {
        std::vector<TPasswordBox> boxes;
        for (const TWindowsUser::TPasswordBox& seen : user_.passwordBoxes) {
            TPasswordBox shown{Utf8Text(seen.caption), {}, seen.masked, {}, Utf8Text(seen.typed)};
            for (const std::wstring& line : seen.lines)
                shown.lines.push_back(Utf8Text(line));
            for (const std::wstring& button : seen.buttons)
                shown.buttons.push_back(Utf8Text(button));
            boxes.push_back(shown);
        }
        return boxes;
    }

    void Later(std::function<void()> action) override { later_.Add(std::move(action)); }
    void Close() override { ::SendMessageW(form_.Handle(), WM_CLOSE, 0, 0); }
    int RunEventLoop() override { return application_.Run(); }
    bool Terminated() const override { return application_.Terminated(); }
    void Handle(const std::function<void()>& handler) override { application_.Handle(handler); }

private:
    HWND Control(TComponentId id) const
    {
        return ::GetDlgItem(form_.Handle(), TForm1::ControlId(id));
    }

    // The order of these members matters: the form is built on the application and must go before
    // it, and the simulated user and the queue, declared last, are destroyed while both still
    // exist.
    TApplication application_{::GetModuleHandleW(nullptr)};
    TForm1 form_{application_};
    TWindowsUser user_;
    TLater later_;
};

} // namespace

std::unique_ptr<TWindowDriver> MakeWindowDriver() { return std::make_unique<TWin32WindowDriver>(); }
