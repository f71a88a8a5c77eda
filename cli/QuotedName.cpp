/*
 * Rewrites a file name in shell quoting when it holds a control character, and returns it as it is
 * otherwise. One pass looks for controls; a second walks the name and switches between plain and
 * escaped stretches, closing the one before opening the other.
 */
#include "cli/QuotedName.h"

#include <cstdio>

namespace {

// C0 controls and DEL; the C1 controls U+0080 to U+009F, which UTF-8 writes as C2 80 to C2 9F.
std::size_t ControlLength(const std::string& name, std::size_t i)
{
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x20 || b == 0x7F)
        return 1;
    // C2 also begins ordinary characters, such as C2 A0, the no-break space, so the second byte
    // decides.
    if (b == 0xC2 && i + 1 < name.size()) {
        const auto next = static_cast<unsigned char>(name[i + 1]);
        if (next >= 0x80 && next <= 0x9F)
            return 2;
    }
    return 0;
}

std::string Escaped(unsigned char b)
{
    switch (b) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default: {
        // Room for the backslash, three digits and the terminator. The digits are padded to three
        // so that a digit following in the name is not read as part of the escape: byte 1B and
        // then "1" give \0331.
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", b);
        return octal;
    }
    }
}

} // namespace

std::string QuotedName(const std::string& name)
{
    bool control = false;
    for (std::size_t i = 0; i < name.size() && !control; ++i)
        control = ControlLength(name, i) > 0;
    if (!control)
        return name;

    // Plain stretches go in '...', with ' itself as '\''; controls go in $'...'.
    std::string quoted;
    // At most one of these is true; both are false while no quote is open.
    bool inPlain = false, inEscape = false;
    for (std::size_t i = 0; i < name.size();) {
        if (const std::size_t length = ControlLength(name, i)) {
            if (inPlain)
                quoted += '\'';
            if (!inEscape)
                quoted += "$'";
            inPlain = false;
            inEscape = true;
            for (std::size_t k = 0; k < length; ++k)
                quoted += Escaped(static_cast<unsigned char>(name[i + k]));
            i += length;
            continue;
        }
        if (inEscape)
            quoted += '\'';
        inEscape = false;
        // A single quote cannot stand inside '...', so the stretch is closed and \' written
        // outside it: a'b and a line break become 'a'\''b'$'\n'.
        if (name[i] == '\'') {
            if (inPlain)
                quoted += '\'';
            inPlain = false;
            quoted += "\\'";
        } else {
            if (!inPlain)
                quoted += '\'';
            inPlain = true;
            quoted += name[i];
        }
        ++i;
    }
    if (inPlain || inEscape)
        quoted += '\'';
    return quoted;
}
