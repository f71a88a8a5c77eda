#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TExclusiveFile;

// What the insertion left in a file, by its bytes alone: where "/PageDirection/R2L" stands right
// after an inline viewer-preferences dictionary opening ("ViewerPreferences<<" in any letter
// case, TDirectionPatch's trigger), and how many "/PageDirection" names the bytes hold. Whether
// the file is an output of the insertion is libqpdf's to say: the bytes without these marks must
// read with no reconstruction where the file as given needed one (TQpdfWork::ReadsWithout).
struct TInsertionMarks {
    std::vector<std::int64_t> places; // offsets of each 18-byte mark, in order
    bool everyOpeningMarked = false;  // at least one opening, and each followed by its mark
    std::int64_t pageDirectionNames = 0;
};

// Reads the first `size` bytes of `input` (a file, read at offsets only) once, in blocks.
// Failures raise EPatchError; a request to stop, EPatchInterrupted.
TInsertionMarks FindInsertionMarks(TExclusiveFile& input, std::int64_t size);

// Hands the first `size` bytes of `input` without the 18 bytes at each of `places` to `write`,
// in order, a block at a time. Failures raise EPatchError; a request to stop, EPatchInterrupted.
void CopyWithoutMarks(TExclusiveFile& input, std::int64_t size,
                      const std::vector<std::int64_t>& places,
                      const std::function<void(const char* data, std::size_t length)>& write);

// The size of those bytes.
inline std::int64_t SizeWithoutMarks(std::int64_t size, const std::vector<std::int64_t>& places)
{
    return size - 18 * static_cast<std::int64_t>(places.size());
}
