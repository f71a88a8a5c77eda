#pragma once

#include <string>

#include <windows.h>

struct TFileDialogDescription;

// A file-open or file-save common dialog, made from its description, that lives as long as its
// window and remembers the full path last confirmed in it: it opens with that name preselected,
// in that name's folder (the current folder while the name is empty). One filter, one file, no
// title, initial folder or default extension of its own.
//
// Unless told otherwise, a confirmed dialog moves the process's current folder to the folder it
// ended in, so that a relative path typed afterwards is read from there.
class TFileDialog {
public:
    explicit TFileDialog(const TFileDialogDescription& description);

    // Shows the dialog modally, owned by `owner`: true when the user confirmed a file.
    bool Execute(HWND owner);

    // The full path last confirmed, as it was chosen; empty at start.
    const std::wstring& FileName() const { return fileName_; }

    // What Windows is handed: the filter (description and pattern, each ended by a NUL) and
    // the OFN_ flags.
    const std::wstring& Filter() const { return filter_; }
    DWORD Flags() const { return flags_; }

private:
    bool save_;
    std::wstring filter_;
    DWORD flags_;
    std::wstring fileName_;
};
