/*
 * Serves reads at any offset from two ranges laid end to end, the file's first bytes and then the
 * tail. A tail in memory is copied directly, while bytes of either file pass through one shared
 * cache block. A read may return fewer bytes than asked, because it stops where the memory tail or
 * the cached block ends.
 */
#include "standard/HeldFileSource.h"

#include <algorithm>
#include <cstring>

#include "files/ExclusiveFile.h"
#include "run/PatchError.h"

namespace {

constexpr std::size_t CacheSize = 64 * 1024;

} // namespace

THeldFileSource::THeldFileSource(TExclusiveFile& file, std::int64_t size, std::string_view tail)
    : TPositionedSource(file.Name(), size + static_cast<std::int64_t>(tail.size())), file_(file),
      size_(size), tail_(tail), end_(size + static_cast<std::int64_t>(tail.size())),
      cache_(CacheSize)
{
}

THeldFileSource::THeldFileSource(TExclusiveFile& file, std::int64_t size, TExclusiveFile& tailFile,
                                 std::int64_t tailSize)
    : TPositionedSource(file.Name(), size + tailSize), file_(file), size_(size),
      tailFile_(&tailFile), end_(size + tailSize), cache_(CacheSize)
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
        // Blocks are aligned to the start of their own range, so none spans both files. With a
        // size of 100000, offset 70000 loads 34464 bytes from 65536, and offset 100010 loads from
        // 100000 in the tail file.
        cacheStart_ = offset - (offset - start) % static_cast<std::int64_t>(CacheSize);
        const auto want =
            static_cast<std::size_t>(std::min<std::int64_t>(CacheSize, limit - cacheStart_));
        TExclusiveFile& from = inTail ? *tailFile_ : file_;
        const TFileResult<std::size_t> got = from.ReadAt(cacheStart_, cache_.data(), want);
        if (!got || *got != want) {
            // The start was already moved and the buffer may be partly overwritten, so the block
            // is marked empty before raising; otherwise a later read could be served from it.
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
