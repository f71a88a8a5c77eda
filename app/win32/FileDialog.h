#pragma once

#include <string>

#include <windows.h>

#include "form/RememberedPath.h"

struct TFileDialogDescription;

// A file-open or file-save common dialog, made from its description, that lives as long as its
// window and remembers the full path last confirmed in it (TRememberedPath: where it opens, and
// how it moves the current folder). One filter, one file, no title, initial folder or default
// extension of its own.
class TFileDialog {
public:
    explicit TFileDialog(const TFileDialogDescription& description);

    // Shows the dialog modally, owned by `owner`: true when the user confirmed a file.
    bool Execute(HWND owner);

    // The full path last confirmed (UTF-8), as it was chosen; empty at start.
    const std::string& FileName() const { return remembered_.FileName(); }

    // What Windows is handed: the filter (description and pattern, each ended by a NUL) and
    // the OFN_ flags.
    const std::wstring& Filter() const { return filter_; }
    DWORD Flags() const { return flags_; }

private:
    bool save_;
    std::wstring filter_;
    DWORD flags_;
    TRememberedPath remembered_;
};
