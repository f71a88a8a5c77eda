#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standard/HeldFileSource.h"
#include "standard/PositionedSource.h"

class TExclusiveFile;

// What libqpdf reads for a file without the insertion's marks: the first `size` bytes of a file
// held by the file layer, less the 18 bytes at each of `places` (see InsertionMarks.h), read
// through the held file as they are asked for; nothing is copied or held but a small cache.
class TUnmarkedSource : public TPositionedSource {
public:
    TUnmarkedSource(TExclusiveFile& file, std::int64_t size, std::vector<std::int64_t> places);

private:
    std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t length) override;

    THeldFileSource file_;
    std::vector<std::int64_t> starts_; // where the bytes after each mark start, without marks
    std::int64_t end_;
};

// True when libqpdf opens the first `size` bytes of `file` less the marks at `places` (none: the
// file as it is) without reconstructing their cross-reference. libqpdf is told not to try: where
// it would reconstruct it fails at once, so the answer costs a lazy reading, never a pass over a
// damaged file. A file that needs a password counts by what libqpdf did before it asked for one,
// so that the answer needs none. A failure
// of the file or a request to stop raises EPatchError.
bool OpensWithoutReconstruction(TExclusiveFile& file, std::int64_t size,
                                const std::vector<std::int64_t>& places);
