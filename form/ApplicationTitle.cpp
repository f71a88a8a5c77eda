#include "form/ApplicationTitle.h"

#include "files/ChangeFileExt.h"

std::string ApplicationTitle(std::string_view executablePath,
                             const std::function<std::string(std::string_view)>& lowerCase)
{
    std::string_view name = executablePath;
    if (const std::size_t folder = name.find_last_of(TPathSyntax::Platform().delimiters);
        folder != std::string_view::npos)
        name.remove_prefix(folder + 1);
    name = name.substr(0, name.find('.')); // the whole name when there is no "."
    // The first character whole: in UTF-8 its further bytes are 10xxxxxx.
    std::size_t first = name.empty() ? 0 : 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80)
        ++first;
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}
