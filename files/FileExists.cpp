/*
 * Judges by the file's attributes without opening it, so a file that exists but may not be read
 * still counts, while a failed lookup gives false.
 */
#include "files/FileExists.h"

#ifdef _WIN32
#include <windows.h>

#include "files/WidePath.h"
#else
#include <sys/stat.h>
#endif

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}
