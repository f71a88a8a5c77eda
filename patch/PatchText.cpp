#include "patch/PatchText.h"

std::string PatchText::WithPath(const char* text, const std::string& path)
{
    std::string result(text);
    result.replace(result.find("%s"), 2, path);
    return result;
}
