#include "files/ExclusiveFile.h"

#include <utility>

// What does not depend on the platform; the rest is in ExclusiveFilePosix.cpp and
// ExclusiveFileWindows.cpp.

TExclusiveFile::TExclusiveFile(TExclusiveFile&& other) noexcept
    : handle_(std::exchange(other.handle_, NoHandle)), stream_(other.stream_),
      writeBack_(other.writeBack_)
{
}

TExclusiveFile& TExclusiveFile::operator=(TExclusiveFile&& other) noexcept
{
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, NoHandle);
        stream_ = other.stream_;
        writeBack_ = other.writeBack_;
    }
    return *this;
}

TExclusiveFile::~TExclusiveFile() { Close(); }
