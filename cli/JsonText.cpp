/*
 * Builds the JSON text from left to right, taking one byte at a time below 0x80 and a whole UTF-8
 * sequence above it. Utf8Length decides whether such bytes are copied as they are or the first of
 * them is escaped alone through Escaped. Utf8Length reads the first byte unchecked, so it must be
 * given at least one.
 */
#include "cli/JsonText.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at the start of `bytes`, or 0 when it is none (a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF, or cut short).
std::size_t Utf8Length(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned int low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so that the second byte is read only when it exists. For E0 80 80
    // the range starts at A0, so 80 is too low and the overlong form gives 0.
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

std::string Escaped(const char* format, unsigned int value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string JsonString(std::string_view bytes)
{
    std::string json = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\t') {
            json += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            json += Escaped("\\u%04x", c);
        } else if (c >= 0x80) {
            const std::size_t length = Utf8Length(bytes.substr(i));
            if (length == 0) {
                json += Escaped("\\udc%02x", c);
                ++i;
                continue;
            }
            json.append(bytes.substr(i, length));
            i += length;
            continue;
        } else {
            json += static_cast<char>(c);
        }
        ++i;
    }
    return json + "\"";
}
