/*
 * Copies the bytes through char8_t strings, which std::filesystem takes as UTF-8 on every
 * platform.
 */
#include "files/PathText.h"

std::filesystem::path PathOf(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string TextOf(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
