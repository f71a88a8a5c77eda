#include "standard/HeldFileSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/ExclusiveFile.h"
#include "run/PatchError.h"
#include "standard/StandardRefusal.h"

namespace {

constexpr std::size_t CacheSize = 64 * 1024;

bool IsEndOfLine(char c) { return c == '\r' || c == '\n'; }

} // namespace

THeldFileSource::THeldFileSource(TExclusiveFile& file, std::int64_t size, std::string_view tail)
    : file_(file), size_(size), name_(file.Name()), tail_(tail),
      end_(size + static_cast<std::int64_t>(tail.size())), cache_(CacheSize)
{
}

THeldFileSource::THeldFileSource(TExclusiveFile& file, std::int64_t size, TExclusiveFile& tailFile,
                                 std::int64_t tailSize)
    : file_(file), size_(size), name_(file.Name()), tailFile_(&tailFile), end_(size + tailSize),
      cache_(CacheSize)
{
}

std::size_t THeldFileSource::ReadAt(std::int64_t offset, char* buffer, std::size_t length)
{
    if (offset >= end_)
        return 0;
    if (offset >= size_ && tailFile_ == nullptr) {
        const auto at = static_cast<std::size_t>(offset - size_);
        const std::size_t count = std::min(length, tail_.size() - at);
        std::memcpy(buffer, tail_.data() + at, count);
        return count;
    }
    if (cacheStart_ < 0 || offset < cacheStart_ ||
        offset >= cacheStart_ + static_cast<std::int64_t>(cacheLength_)) {
        // The cache holds bytes of one file: the input's, or the tail file's after them.
        const bool inTail = offset >= size_;
        const std::int64_t start = inTail ? size_ : 0, limit = inTail ? end_ : size_;
        cacheStart_ = offset - (offset - start) % static_cast<std::int64_t>(CacheSize);
        const auto want =
            static_cast<std::size_t>(std::min<std::int64_t>(CacheSize, limit - cacheStart_));
        TExclusiveFile& from = inTail ? *tailFile_ : file_;
        const TFileResult<std::size_t> got = from.ReadAt(cacheStart_, cache_.data(), want);
        if (!got || *got != want) {
            cacheStart_ = -1;
            if (!got)
                Fail(got.Failure());
            FailChanged(from.Name());
        }
        cacheLength_ = want;
    }
    const auto at = static_cast<std::size_t>(offset - cacheStart_);
    const std::size_t count = std::min(length, cacheLength_ - at);
    std::memcpy(buffer, cache_.data() + at, count);
    return count;
}

size_t THeldFileSource::read(char* buffer, size_t length)
{
    last_offset = position_;
    std::size_t done = 0;
    while (done < length) {
        const std::size_t got = ReadAt(position_, buffer + done, length - done);
        if (got == 0)
            break;
        done += got;
        position_ += static_cast<std::int64_t>(got);
    }
    return done;
}

void THeldFileSource::seek(qpdf_offset_t offset, int whence)
{
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position_ : end_;
    const std::int64_t target = base + offset;
    if (target < 0)
        throw EStandardRefusal(TRefusal::Damaged, name_,
                               {{{N_("%s: a seek before the start of the file")}}});
    position_ = target;
}

void THeldFileSource::unreadCh(char)
{
    if (position_ > 0)
        --position_;
}

// Moves past the next end of line and any further end-of-line bytes; returns where the end of
// line began, or the end of the data when there is none.
qpdf_offset_t THeldFileSource::findAndSkipNextEOL()
{
    char c = 0;
    for (;;) {
        if (read(&c, 1) == 0)
            return position_;
        if (IsEndOfLine(c))
            break;
    }
    const qpdf_offset_t found = position_ - 1;
    while (read(&c, 1) == 1) {
        if (!IsEndOfLine(c)) {
            unreadCh(c);
            break;
        }
    }
    return found;
}
