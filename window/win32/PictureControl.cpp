/*
 * Shows a bitmap, unscaled from the top left corner, in a child control filled with the button
 * face colour. CreatePictureControl registers the window class, creates the control and stores the
 * bitmap handle in its user data, where Paint finds it for both WM_PAINT and WM_PRINTCLIENT. The
 * bitmap is not deleted here, so the caller must keep it alive while the control can paint.
 */
#include "window/win32/PictureControl.h"

#include "window/win32/WindowClass.h"

namespace {

constexpr wchar_t ClassName[] = L"TImage";

void Paint(HWND control, HDC target)
{
    RECT client;
    ::GetClientRect(control, &client);
    ::FillRect(target, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    auto picture = reinterpret_cast<HBITMAP>(::GetWindowLongPtrW(control, GWLP_USERDATA));
    BITMAP size;
    if (picture == nullptr || ::GetObjectW(picture, sizeof size, &size) == 0)
        return;
    HDC source = ::CreateCompatibleDC(target);
    // The old object goes back before DeleteDC, so that the bitmap is not left selected and can be
    // selected again at the next paint.
    HGDIOBJ previous = ::SelectObject(source, picture);
    ::BitBlt(target, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, previous);
    ::DeleteDC(source);
}

LRESULT CALLBACK PictureProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        // Hands the mouse on to the window beneath, so the picture takes no clicks itself.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC target = ::BeginPaint(control, &paint);
        Paint(control, target);
        ::EndPaint(control, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(control, reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return ::DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

HWND CreatePictureControl(HWND parent, int id, const RECT& bounds, HBITMAP picture)
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    WNDCLASSEXW type{};
    type.lpfnWndProc = PictureProc;
    type.hInstance = instance;
    type.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = ClassName;
    RegisterClassOnce(type);
    HWND control = ::CreateWindowExW(
        0, ClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, bounds.left, bounds.top,
        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    // Until this is set, Paint finds a null handle and fills just the background.
    if (control != nullptr)
        ::SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picture));
    return control;
}
