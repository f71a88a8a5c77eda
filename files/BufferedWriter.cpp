#include "files/BufferedWriter.h"

#include <cstring>

TBufferedWriter::TBufferedWriter(TExclusiveFile& file, std::size_t capacity)
    : file_(file), buffer_(capacity)
{
}

bool TBufferedWriter::Write(const void* data, std::size_t length)
{
    if (length > buffer_.size() - used_) {
        if (!Flush())
            return false;
        if (length >= buffer_.size())
            return file_.Write(data, length);
    }
    std::memcpy(buffer_.data() + used_, data, length);
    used_ += length;
    return true;
}

bool TBufferedWriter::Flush()
{
    const std::size_t pending = used_;
    used_ = 0;
    return pending == 0 || file_.Write(buffer_.data(), pending);
}
