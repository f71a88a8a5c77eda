#include "patch/PreferencesLook.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "patch/BracketScan.h"

namespace {

constexpr std::string_view Key = "ViewerPreferences";
constexpr std::size_t Form = TPreferencesSearch::Reach;
constexpr std::size_t After = Form - Key.size(); // enough for white space and "N G R" after the key
// Its first and last letters, the rarer pair: the vector search finds these.
constexpr TBytePair KeyEnds{'V', 's', Key.size() - 1};

bool IsSpace(char c) { return c != 0 && std::strchr(" \t\r\n\f", c) != nullptr; }
bool IsSpaceOrNul(char c) { return c == 0 || IsSpace(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The form that `rest` (what follows the key) opens with, and the text to show for it.
std::optional<TPreferencesLook> FormAfterKey(std::string_view rest)
{
    std::size_t at = 0;
    while (at < rest.size() && IsSpaceOrNul(rest[at]))
        ++at;
    if (at > 0 && rest.substr(at).starts_with("<<"))
        return TPreferencesLook{TPreferencesSeen::AfterSpace, "/ViewerPreferences <<"};
    // N G R: digits, white space, digits, white space, R
    std::string shown = "/ViewerPreferences";
    for (int part = 0; part < 3; ++part) {
        if (at == 0 || !IsSpaceOrNul(rest[at - 1]))
            return std::nullopt;
        const std::size_t start = at;
        if (part < 2)
            while (at < rest.size() && IsDigit(rest[at]))
                ++at;
        else if (at < rest.size() && rest[at] == 'R')
            ++at;
        if (at == start)
            return std::nullopt;
        shown += ' ';
        shown.append(rest.substr(start, at - start));
        while (part < 2 && at < rest.size() && IsSpaceOrNul(rest[at]))
            ++at;
    }
    return TPreferencesLook{TPreferencesSeen::Reference, shown};
}

} // namespace

void TPreferencesSearch::Examine(const std::uint8_t* bytes, std::size_t length, std::size_t starts,
                                 bool last)
{
    const std::uint8_t* const end = bytes + length;
    for (const std::uint8_t* p = bytes; !found_; ++p) {
        p = FindPair(KeyEnds, p, end);
        const auto at = static_cast<std::size_t>(p - bytes);
        if (p == end || at >= starts || (!last && length - at < Form))
            return;
        if (std::memcmp(p, Key.data(), Key.size()) == 0) {
            const std::string_view rest(reinterpret_cast<const char*>(p) + Key.size(),
                                        std::min(After, length - at - Key.size()));
            found_ = FormAfterKey(rest);
        }
    }
}

void TPreferencesSearch::Feed(const std::uint8_t* data, std::size_t length)
{
    if (found_ || length == 0)
        return;
    const auto* text = reinterpret_cast<const char*>(data);
    // The keys that start in the tail, with what follows them here, then those whose whole form
    // lies here. A key nearer the end than a form is left to the next block, in the new tail.
    std::array<std::uint8_t, 2 * Form> joint;
    std::memcpy(joint.data(), tail_.data(), tail_.size());
    const std::size_t added = std::min(length, Form);
    std::memcpy(joint.data() + tail_.size(), data, added);
    const std::size_t jointLength = tail_.size() + added;
    Examine(joint.data(), jointLength, tail_.size(), false);
    Examine(data, length, length, false);
    // The tail: the last bytes fed, fewer than a form.
    if (length >= Form - 1)
        tail_.assign(text + length - (Form - 1), Form - 1);
    else
        tail_.assign(reinterpret_cast<const char*>(joint.data()) + jointLength -
                         std::min(jointLength, Form - 1),
                     std::min(jointLength, Form - 1));
}

TPreferencesLook TPreferencesSearch::Finish()
{
    Examine(reinterpret_cast<const std::uint8_t*>(tail_.data()), tail_.size(), tail_.size(), true);
    tail_.clear();
    return found_.value_or(TPreferencesLook{TPreferencesSeen::Nothing, {}});
}
