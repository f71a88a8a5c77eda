#include "files/NameLookup.h"

#ifdef _WIN32
#include <windows.h>

#include "files/WideText.h"
#else
#include <cerrno>

#include <sys/stat.h>
#endif

bool NamesExistingFile(const std::string& path)
{
    if (path.empty())
        return false;
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesW(WideText(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

bool NamesNothing(const std::string& path)
{
#ifdef _WIN32
    if (::GetFileAttributesW(WideText(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD code = ::GetLastError();
    return path.empty() || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
#else
    struct stat st;
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
#endif
}
