#pragma once

#include <cstddef>
#include <memory>

#include "files/ExclusiveFile.h"

// Gathers small writes into large ones. Pieces at least as large as the buffer go straight
// through. Nothing is written on destruction: call Flush and look at its result. The buffer is
// left uninitialised, so that a large one costs no memory until it is written to.
class TBufferedWriter {
public:
    TBufferedWriter(TExclusiveFile& file, std::size_t capacity);

    // The file's failure when a write to it failed.
    TFileResult<void> Write(const void* data, std::size_t length);
    TFileResult<void> Flush();

private:
    TExclusiveFile& file_;
    std::size_t capacity_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t used_ = 0;
};
