/*
 * Keeps one full path and derives folder and name from it on demand, so the two cannot disagree.
 */
#include "form/RememberedPath.h"

#include "files/ChangeFileExt.h"
#include "form/FormDescription.h"

TRememberedPath::TRememberedPath(const TFileDialogDescription& description)
    : keepCurrentFolder_((description.options & NoChangeDir) != 0)
{
}

std::size_t TRememberedPath::NameStart() const
{
    // With "/" as a delimiter, "/home/a.pdf" has its last one at 5, so the name starts at 6:
    // folder "/home/", name "a.pdf".
    const std::size_t delimiter = fileName_.find_last_of(TPathSyntax::Platform().delimiters);
    return delimiter == std::string::npos ? 0 : delimiter + 1;
}

std::string TRememberedPath::Folder() const { return fileName_.substr(0, NameStart()); }

std::string TRememberedPath::Name() const { return fileName_.substr(NameStart()); }

std::optional<std::string> TRememberedPath::Confirm(const std::string& path)
{
    fileName_ = path;
    // Folder() reads fileName_, so the new path must be stored first.
    const std::string folder = Folder();
    // A bare name has no folder to move to.
    if (keepCurrentFolder_ || folder.empty())
        return std::nullopt;
    return folder;
}
