#pragma once

#include <string>
#include <string_view>

// Text is UTF-8 everywhere but at the Windows API, which takes UTF-16: these convert between the
// two, and nothing else does, so that any file name, argument or text works whatever the
// system's code page is. Invalid UTF-8 becomes U+FFFD, and so names no file. Windows only.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);
