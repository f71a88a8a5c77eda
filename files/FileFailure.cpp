#include "files/FileFailure.h"

#include <cerrno>
#include <cstring>

std::string SystemReason(int code) { return std::strerror(code); }

std::string ReasonWithName(const std::string& reason, const std::string& name)
{
    std::string text;
    for (std::size_t at = 0; at < reason.size(); ++at) {
        // A % at the very end stands for itself. With the name "a.pdf", "%s: 50%%" gives "a.pdf:
        // 50%"; the inserted name is not scanned, so a % in it survives.
        if (reason[at] != '%' || at + 1 == reason.size())
            text += reason[at];
        else if (reason[++at] == 's')
            text += name;
        else
            text += reason[at];
    }
    return text;
}

std::string ReasonText(const std::string& text)
{
    std::string reason;
    for (const char c : text) {
        if (c == '%')
            reason += '%';
        reason += c;
    }
    return reason;
}
