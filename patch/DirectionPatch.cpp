#include "patch/DirectionPatch.h"

#include <algorithm>
#include <cstring>

namespace {

// a-z to A-Z and nothing else, whatever the locale: no other byte may turn into a trigger byte.
constexpr std::uint8_t ToUpper(std::uint8_t b)
{
    return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 0x20) : b;
}

const std::uint8_t* Bytes(std::string_view text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

constexpr std::string_view Key = TDirectionPatch::TriggerText.substr(0, 17); // VIEWERPREFERENCES

// True when the 17 bytes at `p` spell the key in any letter case.
bool IsKey(const std::uint8_t* p)
{
    for (std::size_t i = 0; i < Key.size(); ++i) {
        if (ToUpper(p[i]) != static_cast<std::uint8_t>(Key[i]))
            return false;
    }
    return true;
}

} // namespace

TDirectionPatch::TDirectionPatch(TOutputWriter writer) : writer_(std::move(writer))
{
    window_.fill(' ');
}

bool TDirectionPatch::Shift(std::uint8_t b)
{
    std::memmove(window_.data(), window_.data() + 1, WindowSize - 1);
    window_[WindowSize - 1] = ToUpper(b);
    return std::memcmp(window_.data(), TriggerText.data(), WindowSize) == 0;
}

void TDirectionPatch::WriteInsertion()
{
    writer_(Bytes(InsertionText), InsertionText.size());
    ++insertions_;
}

void TDirectionPatch::Feed(std::uint8_t b)
{
    const bool matched = Shift(b);
    writer_(&b, 1);
    if (matched)
        WriteInsertion();
}

void TDirectionPatch::Feed(const std::uint8_t* data, std::size_t length)
{
    std::size_t written = 0; // bytes of `data` already handed to the writer
    auto writeThrough = [&](std::size_t end) {
        if (end > written)
            writer_(data + written, end - written);
        written = end;
    };
    auto insertAfter = [&](std::size_t end) {
        writeThrough(end);
        WriteInsertion();
    };

    // A trigger that ends within the first WindowSize - 1 bytes reaches back into the window.
    const std::size_t head = std::min(length, WindowSize - 1);
    for (std::size_t i = 0; i < head; ++i) {
        if (Shift(data[i]))
            insertAfter(i + 1);
    }
    if (length < WindowSize) {
        writeThrough(length);
        return;
    }

    // Every later trigger lies wholly inside `data`: find each "<<" and look at the key before it.
    // Its first "<" stands at WindowSize - 2 or later and is never the last byte.
    const std::uint8_t* const end = data + length - 1;
    for (const std::uint8_t* p = data + WindowSize - 2; p < end; ++p) {
        p = static_cast<const std::uint8_t*>(std::memchr(p, '<', end - p));
        if (p == nullptr)
            break;
        if (p[1] == '<' && IsKey(p - Key.size()))
            insertAfter(p + 2 - data);
    }
    writeThrough(length);

    std::transform(data + length - WindowSize, data + length, window_.begin(), ToUpper);
}
