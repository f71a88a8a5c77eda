#pragma once

#include <memory>
#include <type_traits>

#include <windows.h>

// One owner for each GDI object and icon the window makes: released once, on every way out.

struct TGdiObjectDeleter {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
struct TIconDeleter {
    void operator()(HICON icon) const { ::DestroyIcon(icon); }
};

using TFontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiObjectDeleter>;
using TBitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, TGdiObjectDeleter>;
using TIconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, TIconDeleter>;
