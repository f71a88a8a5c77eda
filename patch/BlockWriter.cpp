#include "patch/BlockWriter.h"

#include <cstring>

#include "patch/DirectionPatch.h"

namespace {

constexpr std::string_view Text = TDirectionPatch::InsertionText;

// Up to this many insertions, a block is written straight from where it was read.
constexpr std::size_t FewInsertions = 8;
// Up to this many, it is spread out in place.
constexpr std::size_t SpreadInsertions = TBlockWriter::Room / Text.size();

// Hands the block to `put` piece by piece: stretches of input with the insertion text between,
// up to the first failure.
template <typename TPut> TFileResult<void> ForEachPiece(const TPatchBlock& block, TPut&& put)
{
    std::size_t written = 0;
    for (std::size_t end : block.after) {
        if (end > written) {
            if (TFileResult<void> put1 = put(block.data + written, end - written); !put1)
                return put1;
        }
        if (TFileResult<void> put2 = put(Text.data(), Text.size()); !put2)
            return put2;
        written = end;
    }
    if (block.length == written)
        return {};
    return put(block.data + written, block.length - written);
}

} // namespace

TBlockWriter::TBlockWriter(TExclusiveFile& file, std::size_t capacity)
    : file_(file), gathered_(file, capacity)
{
}

void TBlockWriter::Spread(TPatchBlock& block)
{
    block.spread = nullptr;
    const std::size_t count = block.after.size();
    if (count <= FewInsertions || count > SpreadInsertions)
        return;
    // Each stretch moves towards the front by the room that the insertions after it need, so a
    // stretch never lands on input not yet moved.
    std::uint8_t* const out = block.data - count * Text.size();
    std::uint8_t* to = out;
    std::size_t from = 0;
    for (std::size_t end : block.after) {
        std::memmove(to, block.data + from, end - from);
        to += end - from;
        std::memcpy(to, Text.data(), Text.size());
        to += Text.size();
        from = end;
    }
    std::memmove(to, block.data + from, block.length - from);
    block.spread = out;
    block.spreadLength = block.length + count * Text.size();
}

TFileResult<void> TBlockWriter::Write(const TPatchBlock& block)
{
    if (block.after.size() > FewInsertions && block.spread == nullptr) {
        return ForEachPiece(block, [this](const void* data, std::size_t length) {
            return gathered_.Write(data, length);
        });
    }
    if (TFileResult<void> flushed = gathered_.Flush(); !flushed)
        return flushed;
    if (block.spread != nullptr)
        return file_.Write(block.spread, block.spreadLength);
    pieces_.clear();
    (void)ForEachPiece(block, [this](const void* data, std::size_t length) {
        pieces_.push_back({data, length});
        return TFileResult<void>();
    });
    return file_.Write(pieces_.data(), pieces_.size());
}

TFileResult<void> TBlockWriter::Flush() { return gathered_.Flush(); }
