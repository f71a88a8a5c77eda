#pragma once

#include <string>
#include <string_view>

// The window works in UTF-16, the shared form and the file layer in UTF-8: these convert
// between the two, and nowhere else does.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);
