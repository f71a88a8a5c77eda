#include "patch/DirectionPatch.h"

#include <algorithm>
#include <cstring>

#include "patch/BracketScan.h"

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

void TDirectionPatch::Feed(std::uint8_t b)
{
    const bool matched = Shift(b);
    writer_(&b, 1);
    if (matched) {
        writer_(Bytes(InsertionText), InsertionText.size());
        ++insertions_;
    }
}

void TDirectionPatch::Feed(const std::uint8_t* data, std::size_t length)
{
    Scan(data, length, after_);
    std::size_t written = 0; // bytes of `data` already handed to the writer
    for (std::size_t end : after_) {
        if (end > written)
            writer_(data + written, end - written);
        writer_(Bytes(InsertionText), InsertionText.size());
        written = end;
    }
    if (length > written)
        writer_(data + written, length - written);
}

void TDirectionPatch::Scan(const std::uint8_t* data, std::size_t length,
                           std::vector<std::size_t>& after)
{
    after.clear();
    // A trigger that ends within the first WindowSize - 1 bytes reaches back into the window.
    const std::size_t head = std::min(length, WindowSize - 1);
    for (std::size_t i = 0; i < head; ++i) {
        if (Shift(data[i]))
            after.push_back(i + 1);
    }
    if (length >= WindowSize) {
        // Every later trigger lies wholly inside `data`: find each "<<" and look at the key
        // before it. Its first "<" stands at WindowSize - 2 or later.
        const std::uint8_t* const end = data + length;
        for (const std::uint8_t* p = data + WindowSize - 2;; p += 2) {
            p = FindBrackets(p, end);
            if (p == end)
                break;
            if (IsKey(p - Key.size()))
                after.push_back(static_cast<std::size_t>(p + 2 - data));
            else
                --p; // "<<<": the second and third may end a trigger
        }
        std::transform(end - WindowSize, end, window_.begin(), ToUpper);
    }
    insertions_ += static_cast<std::int64_t>(after.size());
}
