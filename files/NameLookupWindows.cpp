#include "files/NameLookup.h"

#include <windows.h>

#include "files/WideText.h"

bool NamesExistingFile(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(WideText(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool NamesNothing(const std::string& path)
{
    if (::GetFileAttributesW(WideText(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD code = ::GetLastError();
    return path.empty() || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}
