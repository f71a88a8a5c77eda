#pragma once

#include <windows.h>

// A child window that shows a bitmap unscaled from its top-left corner, on the button-face
// colour where the bitmap does not reach. Clicks pass through it to the window beneath. It
// draws the bitmap it is given; the caller keeps it alive as long as the control.
HWND CreatePictureControl(HWND parent, int id, const RECT& bounds, HBITMAP picture);
