#include "files/NameLookup.h"

#include <cerrno>

#include <sys/stat.h>

bool NamesExistingFile(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool NamesNothing(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}
