#include "app/win32/ApplicationTitle.h"

#include <windows.h>

std::wstring ApplicationTitle(const std::wstring& executablePath)
{
    std::wstring name = executablePath.substr(executablePath.find_last_of(L"\\/:") + 1);
    name = name.substr(0, name.find(L'.')); // the whole name when there is no "."
    if (name.size() > 1)
        ::CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return name;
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
