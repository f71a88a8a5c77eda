#include "files/FileFailure.h"

#include <windows.h>

#include "files/WideText.h"

namespace {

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

} // namespace

std::string SystemReason()
{
    const DWORD code = ::GetLastError();
    // The share mode of 0 that another program holds the file with.
    return code == ERROR_SHARING_VIOLATION ? HeldElsewhere : WindowsText(code);
}
