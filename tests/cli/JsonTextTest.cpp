// The JSON strings of velmoria-cli --show --json: what must be escaped, and bytes that are not
// UTF-8, each as the lone surrogate that Python's "surrogateescape" gives it.

#include <string>

#include <gtest/gtest.h>

#include "cli/JsonText.h"

TEST(JsonText, EscapesWhatJsonNeedsAndKeepsUtf8)
{
    const struct {
        std::string bytes, json;
    } cases[] = {
        {"book.pdf", "\"book.pdf\""},
        {"a \"b\" \\c", "\"a \\\"b\\\" \\\\c\""},
        {std::string("\n\t\x01\x1f\x7f", 5), "\"\\n\\t\\u0001\\u001f\\u007f\""},
        {std::string("\0", 1), "\"\\u0000\""},
        {"第1巻.pdf", "\"第1巻.pdf\""},                           // UTF-8 of two and three bytes
        {"\xf0\x9f\x93\x96", "\"\xf0\x9f\x93\x96\""},             // four bytes
        {"\x93\xfa.pdf", "\"\\udc93\\udcfa.pdf\""},               // Shift-JIS
        {"\xc0\xaf", "\"\\udcc0\\udcaf\""},                       // an overlong "/"
        {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},            // a surrogate in UTF-8
        {"\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""}, // past U+10FFFF
        {"\xe6\x97", "\"\\udce6\\udc97\""},                       // cut short
        {"\xe6\x97x", "\"\\udce6\\udc97x\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonString(c.bytes), c.json) << c.json;
}
