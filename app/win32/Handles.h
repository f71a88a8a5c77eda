#pragma once

#include <memory>
#include <type_traits>

#include <windows.h>

// One owner for each GDI object the window makes: released once, on every way out.

struct TGdiObjectDeleter {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};

using TFontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiObjectDeleter>;
using TBitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, TGdiObjectDeleter>;
using TBrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, TGdiObjectDeleter>;
