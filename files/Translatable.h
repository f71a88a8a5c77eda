#pragma once

// Marks a fixed text that velmoria-cli shows in the user's language, for xgettext to gather into
// the catalogs of po/, without making the layer that writes it depend on the one that translates:
// N_ is the text itself, NP_ its forms for one and for many things (%d where the count goes).
#define N_(text) text
#define NP_(one, many) one, many

#include <cstdint>
#include <string>
#include <string_view>

// A text about a count of things: its forms for one and for many, with %d where the count goes.
struct TCountedText {
    const char* one;
    const char* many;
};

// A text about a value of the document that no catalog can know (a PDF name, say), with %v where
// the value goes: %s is taken by the file's name.
struct TValuedText {
    const char* text;
};

// `text` with `value` in place of its first `slot`.
inline std::string WithSlotFilled(const char* text, std::string_view slot, std::string_view value)
{
    std::string result(text);
    if (const std::size_t at = result.find(slot); at != std::string::npos)
        result.replace(at, slot.size(), value);
    return result;
}

// `text` with the count in place of %d.
inline std::string WithCount(const char* text, std::int64_t count)
{
    return WithSlotFilled(text, "%d", std::to_string(count));
}

// `text` with `value` in place of %v.
inline std::string WithValue(const TValuedText& text, std::string_view value)
{
    return WithSlotFilled(text.text, "%v", value);
}
