#include "patch/BlockWriter.h"

#include <algorithm>
#include <array>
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
    : file_(file), capacity_(std::max(capacity, Page)),
      held_(std::make_unique_for_overwrite<std::uint8_t[]>(capacity_))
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
    pieces_.clear();
    if (block.after.size() > FewInsertions && block.spread == nullptr) {
        return ForEachPiece(
            block, [this](const void* data, std::size_t length) { return Gather(data, length); });
    }
    if (block.spread != nullptr) {
        pieces_.push_back({block.spread, block.spreadLength});
    } else {
        (void)ForEachPiece(block, [this](const void* data, std::size_t length) {
            pieces_.push_back({data, length});
            return TFileResult<void>();
        });
    }
    return WritePages();
}

TFileResult<void> TBlockWriter::Gather(const void* data, std::size_t length)
{
    if (length > capacity_ - heldLength_) {
        pieces_.clear();
        if (TFileResult<void> written = WritePages(); !written)
            return written;
        if (length > capacity_ - heldLength_) {
            pieces_.push_back({data, length});
            return WritePages();
        }
    }
    std::memcpy(held_.get() + heldLength_, data, length);
    heldLength_ += length;
    return {};
}

TFileResult<void> TBlockWriter::WritePages()
{
    std::size_t total = heldLength_;
    for (const TExclusiveFile::TPiece& piece : pieces_)
        total += piece.length;
    // What was written so far ends on a page, so the bytes past the last page are these.
    std::size_t rest = total % Page;
    if (heldLength_ > 0)
        pieces_.insert(pieces_.begin(), {held_.get(), heldLength_});
    // The pieces up to the last page (none, short of a page), and the bytes past it gathered, from
    // the end backwards.
    std::array<std::uint8_t, Page> tail;
    const std::size_t held = rest;
    while (rest > 0) {
        TExclusiveFile::TPiece& last = pieces_.back();
        const std::size_t cut = std::min(rest, last.length);
        last.length -= cut;
        rest -= cut;
        std::memcpy(tail.data() + rest, static_cast<const std::uint8_t*>(last.data) + last.length,
                    cut);
        if (last.length == 0)
            pieces_.pop_back();
    }
    TFileResult<void> written = file_.Write(pieces_.data(), pieces_.size());
    std::memcpy(held_.get(), tail.data(), held);
    heldLength_ = held;
    return written;
}

TFileResult<void> TBlockWriter::Flush()
{
    const std::size_t held = heldLength_;
    heldLength_ = 0;
    if (held == 0)
        return {};
    return file_.Write(held_.get(), held);
}
