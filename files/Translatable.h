#pragma once

// Marks a fixed text that velmoria-cli shows in the user's language, for xgettext to gather into
// the catalogs of po/, without making the layer that writes it depend on the one that translates:
// N_ is the text itself, NP_ its forms for one and for many things (%d where the count goes).
#define N_(text) text
#define NP_(one, many) one, many

#include <cstdint>
#include <string>

// A text about a count of things: its forms for one and for many, with %d where the count goes.
struct TCountedText {
    const char* one;
    const char* many;
};

// `text` with the count in place of %d.
inline std::string WithCount(const char* text, std::int64_t count)
{
    std::string result(text);
    if (const std::size_t at = result.find("%d"); at != std::string::npos)
        result.replace(at, 2, std::to_string(count));
    return result;
}
