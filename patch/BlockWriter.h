#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/BufferedWriter.h"
#include "files/ExclusiveFile.h"

// Writes blocks of input with the insertion text put in where TDirectionPatch::Scan said, in the
// way that suits each block: a block with few insertions goes straight from where it was read,
// in one gathering write; one with many is copied into a buffer first, which costs a copy but
// spares the system many small pieces.
class TBlockWriter {
public:
    // `capacity`: the size of the buffer, and so of the larger writes.
    TBlockWriter(TExclusiveFile& file, std::size_t capacity);

    // False when a write to the file failed.
    bool Write(const std::uint8_t* data, std::size_t length, const std::vector<std::size_t>& after);
    bool Flush();

private:
    TExclusiveFile& file_;
    TBufferedWriter gathered_;
    std::vector<TExclusiveFile::TPiece> pieces_;
};
