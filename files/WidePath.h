#pragma once

#ifdef _WIN32

#include <string>

// UTF-8 path text as the wide text that the Windows file API takes, so that any file name works
// whatever the system's code page is. Invalid UTF-8 becomes U+FFFD and so names no file.
std::wstring WidePath(const std::string& path);

#endif
