/*
 * Checks ChangeFileExt on a table of paths, each read under one of three path syntaxes that differ
 * in their separators and in how they take double-byte characters. What decides a case is whether
 * a "." follows the last separator: if so, the text from the last "." on is replaced, otherwise
 * ".pdf" is appended.
 */
#include "files/ChangeFileExt.h"

#include <gtest/gtest.h>

namespace {

// ":" separates too. With no lead-byte test, a 0x5C byte is a separator wherever it stands.
const TPathSyntax Windows{"\\:", nullptr};
const TPathSyntax ShiftJis{"\\:", IsShiftJisLeadByte}; // Windows on code page 932
const TPathSyntax Posix{"/", nullptr};

// A name that is all extension loses everything: ".hidden" becomes ".pdf".
TEST(ChangeFileExt, ReplacesOrAppendsTheExtension)
{
    // 表 is 0x95 0x5C in Shift-JIS: its second byte is "\" in ASCII.
    const struct {
        const TPathSyntax& syntax;
        std::string path;
        std::string result;
    } cases[] = {
        {Windows, "C:\\Books\\Vol1.PDF", "C:\\Books\\Vol1.pdf"},
        {Windows, "C:\\Books\\Vol1", "C:\\Books\\Vol1.pdf"},
        {Windows, "C:\\Books\\Vol1.txt", "C:\\Books\\Vol1.pdf"},
        {Windows, "C:\\Books\\Vol.1", "C:\\Books\\Vol.pdf"},
        {Windows, "C:\\My.Books\\Vol1", "C:\\My.Books\\Vol1.pdf"},
        {Windows, "C:\\Books\\Vol1.", "C:\\Books\\Vol1.pdf"},
        {Windows, "C:Vol1", "C:Vol1.pdf"},
        {Windows, "", ".pdf"},
        {ShiftJis, "C:\\My.\x95\x5C", "C:\\My.pdf"},         // C:\My.表: no folder after "."
        {Windows, "C:\\My.\x95\x5C", "C:\\My.\x95\x5C.pdf"}, // the same, read byte by byte
        {ShiftJis, "C:\\\x95\x5C.txt", "C:\\\x95\x5C.pdf"},
        {ShiftJis, "C:\\a.b\\\x95\x5C", "C:\\a.b\\\x95\x5C.pdf"},
        {Posix, "/home/a/Books/Vol1.PDF", "/home/a/Books/Vol1.pdf"},
        {Posix, "/home/a/My.Books/Vol1", "/home/a/My.Books/Vol1.pdf"},
        {Posix, "/home/a/本棚/第1巻.txt", "/home/a/本棚/第1巻.pdf"},
        {Posix, "/home/a/.hidden", "/home/a/.pdf"},
        {Posix, "back\\slash.txt", "back\\slash.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExt(c.path, ".pdf", c.syntax), c.result) << c.path;
}

} // namespace
