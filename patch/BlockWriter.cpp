#include "patch/BlockWriter.h"

#include "patch/DirectionPatch.h"

namespace {

// Up to this many insertions in a block, one write from where it lies beats a copy (measured
// with 128 KiB blocks: the crossover lies between one insertion in 800 and one in 2000 bytes).
constexpr std::size_t FewInsertions = 96;

constexpr TExclusiveFile::TPiece Insertion = {TDirectionPatch::InsertionText.data(),
                                              TDirectionPatch::InsertionText.size()};

// The block as pieces: stretches of input with the insertion text between them.
void Cut(const std::uint8_t* data, std::size_t length, const std::vector<std::size_t>& after,
         std::vector<TExclusiveFile::TPiece>& pieces)
{
    pieces.clear();
    std::size_t written = 0;
    for (std::size_t end : after) {
        if (end > written)
            pieces.push_back({data + written, end - written});
        pieces.push_back(Insertion);
        written = end;
    }
    if (length > written)
        pieces.push_back({data + written, length - written});
}

} // namespace

TBlockWriter::TBlockWriter(TExclusiveFile& file, std::size_t capacity)
    : file_(file), gathered_(file, capacity)
{
}

bool TBlockWriter::Write(const std::uint8_t* data, std::size_t length,
                         const std::vector<std::size_t>& after)
{
    Cut(data, length, after, pieces_);
    if (after.size() > FewInsertions) {
        for (const TExclusiveFile::TPiece& piece : pieces_) {
            if (!gathered_.Write(piece.data, piece.length))
                return false;
        }
        return true;
    }
    return gathered_.Flush() && file_.Write(pieces_.data(), pieces_.size());
}

bool TBlockWriter::Flush() { return gathered_.Flush(); }
