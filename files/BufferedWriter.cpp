/*
 * Collects writes in one block of fixed size and hands it to the file when the next piece does not
 * fit.
 */
#include "files/BufferedWriter.h"

#include <cstring>

TBufferedWriter::TBufferedWriter(TExclusiveFile& file, std::size_t capacity)
    : file_(file), capacity_(capacity),
      buffer_(std::make_unique_for_overwrite<unsigned char[]>(capacity))
{
}

TFileResult<void> TBufferedWriter::Write(const void* data, std::size_t length)
{
    // Compares with the room left because used_ + length could overflow. Flushing first keeps the
    // bytes in order when a large piece bypasses the buffer.
    if (length > capacity_ - used_) {
        if (TFileResult<void> flushed = Flush(); !flushed)
            return flushed;
        if (length >= capacity_)
            return file_.Write(data, length);
    }
    std::memcpy(buffer_.get() + used_, data, length);
    used_ += length;
    return {};
}

TFileResult<void> TBufferedWriter::Flush()
{
    const std::size_t pending = used_;
    // Reset before the write, so bytes whose write failed are dropped, not sent again.
    used_ = 0;
    if (pending == 0)
        return {};
    return file_.Write(buffer_.get(), pending);
}
