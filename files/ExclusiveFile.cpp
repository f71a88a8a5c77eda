/*
 * Passes a held file from one object to another: the source is left with NoHandle, on which Close
 * does nothing, so no handle is closed twice.
 */
#include "files/ExclusiveFile.h"

#include <utility>

// What does not depend on the platform; the rest is in ExclusiveFilePosix.cpp and
// ExclusiveFileWindows.cpp.

TExclusiveFile::TExclusiveFile(TExclusiveFile&& other) noexcept
    : handle_(std::exchange(other.handle_, NoHandle)), name_(std::move(other.name_)),
      failing_(other.failing_), stream_(other.stream_), waits_(other.waits_),
      position_(other.position_), writeBack_(other.writeBack_)
{
}

TExclusiveFile& TExclusiveFile::operator=(TExclusiveFile&& other) noexcept
{
    // Without this test, self-assignment would close the very file to be kept.
    if (this != &other) {
        (void)Close();
        handle_ = std::exchange(other.handle_, NoHandle);
        name_ = std::move(other.name_);
        failing_ = other.failing_;
        stream_ = other.stream_;
        waits_ = other.waits_;
        position_ = other.position_;
        writeBack_ = other.writeBack_;
    }
    return *this;
}

// A close error is lost here; CloseOrDiscard reports it.
TExclusiveFile::~TExclusiveFile() { (void)Close(); }
