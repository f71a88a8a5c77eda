#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/BufferedWriter.h"
#include "files/ExclusiveFile.h"

// A block of input on its way to the output, with where its insertions go.
struct TPatchBlock {
    std::uint8_t* data = nullptr;   // the input as read, with TBlockWriter::Room bytes before it
    std::size_t length = 0;         // bytes read
    std::vector<std::size_t> after; // where the insertion text goes (TDirectionPatch::Scan)
    const std::uint8_t* spread = nullptr; // set by Spread: the output, made in place
    std::size_t spreadLength = 0;
};

// Writes blocks of input with the insertion text put in where TDirectionPatch::Scan said, in the
// way that suits each block (chosen by measuring with the reader and the writer on two threads;
// bench/README.md):
// - few insertions: one gathering write straight from where the block was read;
// - a few dozen: the reading thread spreads the block out in place (Spread), which is cheap for
//   it while the block is in its cache, and the writer writes it in one piece: the system copies
//   many small pieces much more slowly than one large one;
// - more than fit the room before the block: copied into a buffer by the writer.
class TBlockWriter {
public:
    // Room before each block's data, for Spread.
    static constexpr std::size_t Room = 4096;

    // `capacity`: the size of the buffer, and so of the larger writes.
    TBlockWriter(TExclusiveFile& file, std::size_t capacity);

    // On the reading thread, once the block is scanned: makes the output in place when that is
    // the way to write it.
    static void Spread(TPatchBlock& block);

    // The file's failure when a write to it failed.
    TFileResult<void> Write(const TPatchBlock& block);
    TFileResult<void> Flush();

private:
    TExclusiveFile& file_;
    TBufferedWriter gathered_;
    std::vector<TExclusiveFile::TPiece> pieces_;
};
