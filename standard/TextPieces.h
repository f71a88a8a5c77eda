#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A text held in pieces: short additions go onto the last piece, and a long one that is handed
// over (a long string as libqpdf writes it, say) becomes a piece of its own as it is, so that it
// is never copied again while the text grows around it.
class TTextPieces {
public:
    TTextPieces() = default;
    // From one text, as it is: a plain string stands for a text wherever one is wanted.
    TTextPieces(std::string text) { *this += std::move(text); }
    TTextPieces(const char* text) : TTextPieces(std::string(text)) {}

    TTextPieces& operator+=(std::string_view more);
    TTextPieces& operator+=(std::string&& more);
    TTextPieces& operator+=(const char* more) { return *this += std::string_view(more); }
    TTextPieces& operator+=(char more) { return *this += std::string_view(&more, 1); }

    std::size_t size() const { return size_; }
    const std::vector<std::string>& Pieces() const { return pieces_; }
    // The whole text as one string.
    std::string Joined() const;
    // Appends the whole text to `text`, letting each piece go once it is in.
    void MoveInto(std::string& text);

private:
    std::vector<std::string> pieces_;
    std::size_t size_ = 0;
};
