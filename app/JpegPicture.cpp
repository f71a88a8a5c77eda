#include "app/JpegPicture.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

// libjpeg's default error handling ends the process. Its errors (and warnings) jump back to
// Decompress instead, which holds no C++ object across setjmp; DecodeJpeg then destroys the
// decompressor and raises the message as an exception.

namespace {

struct TErrorManager {
    jpeg_error_mgr base; // first, so that libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<TErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    if (level < 0) // a warning: corrupt data that libjpeg would paper over
        OnError(info);
}

bool Decompress(jpeg_decompress_struct& info, TErrorManager& errors, const std::uint8_t* data,
                std::size_t size, TJpegPicture& picture)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.components = info.output_components;
    const std::size_t stride = std::size_t{info.output_width} * info.output_components;
    picture.pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

TJpegPicture DecodeJpeg(const std::uint8_t* data, std::size_t size)
{
    jpeg_decompress_struct info{};
    TErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;

    TJpegPicture picture;
    const bool decoded = size > 0 && Decompress(info, errors, data, size, picture);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        throw EJpegError(std::string("JPEG picture cannot be decoded: ") +
                         (size > 0 ? errors.message : "no data"));
    return picture;
}
