#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standard/PositionedSource.h"

class TExclusiveFile;

// What libqpdf reads: the first `size` bytes of a file that the file layer holds, followed by a
// tail, named as the file is. Reading through the held file (never by its name again) makes
// libqpdf see exactly the bytes that are copied; the tail lets a planned revision be read back
// before the output is complete. Reads go through a small cache, since libqpdf reads in small
// pieces.
class THeldFileSource : public TPositionedSource {
public:
    // The tail from memory, kept by the caller for the source's life.
    THeldFileSource(TExclusiveFile& file, std::int64_t size, std::string_view tail = {});
    // The tail as `tailSize` bytes of `tailFile` (held by the caller) at the same offsets, from
    // `size` on: a revision written at its place in an output.
    THeldFileSource(TExclusiveFile& file, std::int64_t size, TExclusiveFile& tailFile,
                    std::int64_t tailSize);

private:
    // A failure of the file, or a file shorter than its measured size, raises EPatchError.
    std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t length) override;

    TExclusiveFile& file_;
    std::int64_t size_;
    std::string_view tail_;              // kept by the caller
    TExclusiveFile* tailFile_ = nullptr; // or the tail's bytes there
    std::int64_t end_;                   // the size with the tail
    std::vector<char> cache_;
    std::int64_t cacheStart_ = -1;
    std::size_t cacheLength_ = 0;
};
