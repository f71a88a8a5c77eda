#pragma once

#include <optional>
#include <string>

struct TFileDialogDescription;

// What a file dialog remembers between its showings, on every toolkit: the full path last
// confirmed in it (UTF-8). The dialog opens in that path's folder with its name preselected, and
// in the current folder with no name while nothing has been confirmed. Unless the dialog keeps
// the current folder (NoChangeDir), a confirmed path moves the process's current folder to its
// own, so that a relative path typed afterwards is read from there.
class TRememberedPath {
public:
    explicit TRememberedPath(const TFileDialogDescription& description);

    // The full path last confirmed, as it was chosen; empty at start.
    const std::string& FileName() const { return fileName_; }

    // The folder the dialog opens in, with its last delimiter; empty for the current folder.
    std::string Folder() const;
    // The name preselected in it; empty at start.
    std::string Name() const;

    // Remembers a confirmed path. The folder the process's current folder is to move to, or
    // nothing when it stays.
    std::optional<std::string> Confirm(const std::string& path);

private:
    std::size_t NameStart() const;

    std::string fileName_;
    bool keepCurrentFolder_;
};
