/*
 * Turns an encoded picture in memory, or in one of the program's resources, into a 32-bit GDI
 * bitmap through the Windows Imaging Component. The data passes from a stream to a decoder, its
 * first frame, a format converter and finally the bitmap's own pixel memory. Each step that
 * returns an HRESULT goes through Check, so a failure becomes an EPictureError, and the smart
 * pointers release whatever was already made.
 */
#include "app/win32/WicPicture.h"

#include <cstdio>
#include <string>

#include <wincodec.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// The step and the code end the message: a picture of 0 bytes gives "(size: 0x80070057)".
void Check(HRESULT result, const char* step)
{
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(result));
        throw EPictureError(std::string("the background picture cannot be decoded (") + step +
                            ": 0x" + code + ")");
    }
}

} // namespace

TBitmapHandle DecodePicture(const void* data, std::size_t size)
{
    if (size == 0 || size > MAXDWORD)
        Check(E_INVALIDARG, "size");
    // COM must already be initialised on this thread, or creating the factory fails.
    ComPtr<IWICImagingFactory> factory;
    Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_PPV_ARGS(&factory)),
          "factory");
    ComPtr<IWICStream> stream;
    Check(factory->CreateStream(&stream), "stream");
    // The stream reads the caller's memory in place, so data must stay valid until CopyPixels has
    // finished.
    Check(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)),
                                       static_cast<DWORD>(size)),
          "stream");
    ComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                           &decoder),
          "decoder");
    ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, &frame), "frame");
    ComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(&converter), "converter");
    Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom),
          "converter");
    UINT width = 0, height = 0;
    Check(converter->GetSize(&width, &height), "size");

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    TBitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap)
        Check(E_OUTOFMEMORY, "bitmap");
    // Four bytes a pixel keep the rows DWORD-aligned, as a DIB requires, without padding: a width
    // of 3 gives 12.
    const UINT stride = width * 4;
    // Every pixel is decoded here: a truncated or corrupt picture fails now, not when painted.
    Check(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels)),
          "pixels");
    return bitmap;
}

TBitmapHandle LoadPictureResource(HINSTANCE module, const wchar_t* name)
{
    HRSRC found = ::FindResourceW(module, name, RT_RCDATA);
    HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr)
        throw EPictureError("the background picture is missing from the program");
    // Resource memory stays valid while the module is loaded, so nothing is freed here.
    return DecodePicture(data, ::SizeofResource(module, found));
}
