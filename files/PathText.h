#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Path text is UTF-8. These convert it to and from std::filesystem paths without going through
// the system's narrow code page, which on Windows cannot hold every file name.
std::filesystem::path PathOf(std::string_view text);
std::string TextOf(const std::filesystem::path& path);
