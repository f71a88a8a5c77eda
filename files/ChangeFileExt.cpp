#include "files/ChangeFileExt.h"

bool IsShiftJisLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string ChangeFileExt(std::string_view Path, std::string_view Extension,
                          const TPathSyntax& syntax)
{
    // Walk forward, a character at a time, so that trailing bytes are known for what they are.
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < Path.size(); ++i) {
        const auto b = static_cast<unsigned char>(Path[i]);
        if (syntax.isLeadByte != nullptr && syntax.isLeadByte(b)) {
            ++i; // the trailing byte
        } else if (b == '.') {
            dot = i;
        } else if (syntax.delimiters.find(static_cast<char>(b)) != std::string_view::npos) {
            dot = std::string_view::npos;
        }
    }
    std::string result(Path.substr(0, dot));
    result += Extension;
    return result;
}
