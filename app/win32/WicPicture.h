#pragma once

#include <cstddef>
#include <stdexcept>

#include <windows.h>

#include "app/win32/Handles.h"

class EPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a picture held in memory (the background JPEG) with Windows Imaging Component into a
// top-down 32-bit DIB section, its own size. Data that does not decode raises EPictureError.
// COM must be set up on the calling thread.
TBitmapHandle DecodePicture(const void* data, std::size_t size);

// The same for an RCDATA resource of `module`.
TBitmapHandle LoadPictureResource(HINSTANCE module, const wchar_t* name);
