#pragma once

#include <string>
#include <string_view>

// How path text is cut into names: the bytes that separate folders (and drives), and, for a
// double-byte code page such as Shift-JIS, which bytes begin a two-byte character. The second
// byte of such a character is never taken for a delimiter or a dot.
struct TPathSyntax {
    std::string_view delimiters;
    bool (*isLeadByte)(unsigned char) = nullptr; // null: every character is one byte

    // This platform's: "/" on POSIX; "\", "/" and ":" on Windows. Path text is UTF-8 on both,
    // whose bytes of a multi-byte character are never ASCII, so no lead-byte test is needed.
    static TPathSyntax Platform();
};

// Lead bytes of Shift-JIS (code page 932): 0x81-0x9F and 0xE0-0xFC.
bool IsShiftJisLeadByte(unsigned char b);

// `Path` with its extension replaced by `Extension`, or with `Extension` appended when it has
// none. The extension is what follows the last "." after the last delimiter: "Vol.1" gives
// "Vol.pdf", "My.Books/Vol1" gives "My.Books/Vol1.pdf".
std::string ChangeFileExt(std::string_view Path, std::string_view Extension,
                          const TPathSyntax& syntax = TPathSyntax::Platform());
