#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A decoded JPEG: rows of RGB pixels, top row first, three 8-bit components each.
struct TJpegPicture {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<std::uint8_t> pixels;
};

class EJpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a JPEG held in memory with libjpeg. Corrupt or truncated data raises EJpegError: even
// what libjpeg would only warn about, since a picture with grey patches is no picture of ours.
TJpegPicture DecodeJpeg(const std::uint8_t* data, std::size_t size);
