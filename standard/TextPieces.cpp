/*
 * Grows a text as a list of strings, so that long pieces are not copied again as more follows;
 * size_ is kept at the sum of their lengths.
 */
#include "standard/TextPieces.h"

namespace {

// Shorter additions are copied onto the last piece.
constexpr std::size_t OwnPiece = 64 * 1024;

} // namespace

TTextPieces& TTextPieces::operator+=(std::string_view more)
{
    // The check comes before the append, so a piece can outgrow the limit: 65,000 bytes plus
    // 10,000 stay one piece of 75,000.
    if (pieces_.empty() || pieces_.back().size() >= OwnPiece)
        pieces_.emplace_back();
    pieces_.back() += more;
    size_ += more.size();
    return *this;
}

TTextPieces& TTextPieces::operator+=(std::string&& more)
{
    if (more.size() < OwnPiece)
        return *this += std::string_view(more);
    size_ += more.size();
    pieces_.push_back(std::move(more));
    return *this;
}

std::string TTextPieces::Joined() const
{
    std::string text;
    text.reserve(size_);
    for (const std::string& piece : pieces_)
        text += piece;
    return text;
}

void TTextPieces::MoveInto(std::string& text)
{
    for (std::string& piece : pieces_) {
        text += piece;
        // Swapping frees the piece's memory now; clear() could keep it.
        std::string().swap(piece);
    }
    pieces_.clear();
    size_ = 0;
}
