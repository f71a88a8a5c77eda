#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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
// Every write but the last ends on a page of the file, the bytes past it held back for the next:
// once insertions have shifted the output, the system writes into a file's pages from their start
// much faster than from a few bytes in. Blocks cut so that the output reaches a multiple of their
// size, but for their own insertions, make every write end on such a multiple while those fit in
// a page (PatchCopy cuts them so), which is faster still.
class TBlockWriter {
public:
    // Room before each block's data, for Spread.
    static constexpr std::size_t Room = 4096;
    // The file's page, as far as the writes go.
    static constexpr std::size_t Page = 4096;

    // `capacity`: the size of the buffer, and so of the larger writes. The file is written from
    // its start.
    TBlockWriter(TExclusiveFile& file, std::size_t capacity);

    // On the reading thread, once the block is scanned: makes the output in place when that is
    // the way to write it.
    static void Spread(TPatchBlock& block);

    // The file's failure when a write to it failed.
    TFileResult<void> Write(const TPatchBlock& block);
    // Writes what was held back.
    TFileResult<void> Flush();

private:
    // Writes what is held back, then `pieces_`, up to the last page boundary; holds back the rest.
    TFileResult<void> WritePages();
    // Copies a piece into the buffer, writing whole pages of it first when it is full.
    TFileResult<void> Gather(const void* data, std::size_t length);

    TExclusiveFile& file_;
    std::size_t capacity_;
    std::unique_ptr<std::uint8_t[]> held_; // capacity_ bytes: held back, or gathered
    std::size_t heldLength_ = 0;
    std::vector<TExclusiveFile::TPiece> pieces_;
};
