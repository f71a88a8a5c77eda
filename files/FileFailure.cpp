#include "files/FileFailure.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "files/WideText.h"
#endif

namespace {

#ifdef _WIN32
std::string WindowsText(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide(text != nullptr ? text : L"", length);
    ::LocalFree(text);
    // The system's sentences end in a full stop (a Japanese one too) and a line break; the caller
    // adds its own frame.
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' ||
                             wide.back() == L'.' || wide.back() == L'\u3002'))
        wide.pop_back();
    if (wide.empty())
        return "error " + std::to_string(code);
    return Utf8Text(wide);
}
#endif

} // namespace

std::string SystemReason()
{
#ifdef _WIN32
    const DWORD code = ::GetLastError();
    // The share mode of 0 that another program holds the file with.
    return code == ERROR_SHARING_VIOLATION ? HeldElsewhere : WindowsText(code);
#else
    return SystemReason(errno);
#endif
}

std::string SystemReason(int code) { return std::strerror(code); }

std::string ReasonWithName(const std::string& reason, const std::string& name)
{
    std::string text;
    for (std::size_t at = 0; at < reason.size(); ++at) {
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
