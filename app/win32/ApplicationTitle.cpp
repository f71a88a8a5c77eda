#include "app/win32/ApplicationTitle.h"

#include <windows.h>

#include "files/WideText.h"
#include "form/ApplicationTitle.h"

std::wstring ApplicationTitle(const std::wstring& executablePath)
{
    return WideText(ApplicationTitle(Utf8Text(executablePath), [](std::string_view text) {
        std::wstring lower = WideText(text);
        if (!lower.empty())
            ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
        return Utf8Text(lower);
    }));
}

std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2); // a long path: try again with room for it
    }
}
