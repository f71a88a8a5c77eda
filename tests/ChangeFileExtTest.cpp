/*
 * Checks ChangeFileExt on literal paths under three path syntaxes, comparing each result byte for
 * byte. In these cases a dot starts an extension only when it comes after the last delimiter;
 * otherwise the new extension is appended.
 */
#include "files/ChangeFileExt.h"

#include <gtest/gtest.h>

namespace {

// The delimiters, then a test for the lead byte of a two-byte character; null means that each byte
// is looked at by itself.
const TPathSyntax Windows{"\\:", nullptr};
const TPathSyntax WindowsShiftJis{"\\:", IsShiftJisLeadByte};
const TPathSyntax Posix{"/", nullptr};

struct TExtCase {
    const char* path;
    const char* result;
};

TEST(ChangeFileExt, WindowsPaths)
{
    const TExtCase cases[] = {
        {"C:\\Books\\Vol1.PDF", "C:\\Books\\Vol1.pdf"},
        {"C:\\Books\\Vol1", "C:\\Books\\Vol1.pdf"},
        {"C:\\Books\\Vol1.txt", "C:\\Books\\Vol1.pdf"},
        {"C:\\Books\\Vol.1", "C:\\Books\\Vol.pdf"},
        {"C:\\My.Books\\Vol1", "C:\\My.Books\\Vol1.pdf"},
        {"C:\\Books\\Vol1.", "C:\\Books\\Vol1.pdf"},
        {"C:Vol1", "C:Vol1.pdf"},
        {"", ".pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExt(c.path, ".pdf", Windows), c.result) << c.path;
}

TEST(ChangeFileExt, ShiftJisTrailingByteIsNoDelimiter)
{
    // 表 is 0x95 0x5C in Shift-JIS: its second byte is "\" in ASCII.
    const std::string folder = "C:\\My.\x95\x5C"; // C:\My.表
    // The last byte belongs to 表, so the last delimiter is the one after "C:" and everything from
    // the dot in "My." is replaced. Read byte by byte, that same byte is a delimiter after the
    // dot, and the extension is appended.
    EXPECT_EQ(ChangeFileExt(folder, ".pdf", WindowsShiftJis), "C:\\My.pdf");
    EXPECT_EQ(ChangeFileExt(folder, ".pdf", Windows), folder + ".pdf") << "read byte by byte";
    EXPECT_EQ(ChangeFileExt("C:\\\x95\x5C.txt", ".pdf", WindowsShiftJis), "C:\\\x95\x5C.pdf");
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\\x95\x5C", ".pdf", WindowsShiftJis), "C:\\a.b\\\x95\x5C.pdf");
}

TEST(ChangeFileExt, PosixPaths)
{
    // A leading dot counts as the start of an extension, so ".hidden" loses its whole name, and a
    // backslash is an ordinary character here.
    const TExtCase cases[] = {
        {"/home/a/Books/Vol1.PDF", "/home/a/Books/Vol1.pdf"},
        {"/home/a/My.Books/Vol1", "/home/a/My.Books/Vol1.pdf"},
        {"/home/a/本棚/第1巻.txt", "/home/a/本棚/第1巻.pdf"},
        {"/home/a/.hidden", "/home/a/.pdf"},
        {"back\\slash.txt", "back\\slash.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExt(c.path, ".pdf", Posix), c.result) << c.path;
}

} // namespace
