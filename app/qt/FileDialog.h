#pragma once

#include <QString>

class QFileDialog;
class QWidget;
struct TFileDialogDescription;

// A file-open or file-save dialog on Qt, made from its description, that lives as long as its
// window and remembers the full path last confirmed in it: it opens with that name preselected,
// in that name's folder (the current folder while the name is empty). One filter, one file, no
// title, folder or extension of its own. The platform's native dialog is used where the desktop
// offers one, Qt's otherwise. Qt's dialogs have no read-only check box to hide.
//
// A confirmed dialog moves the process's current folder to the folder it ended in, so that a
// relative path typed afterwards is read from there.
class TFileDialog {
public:
    // The pattern is matched without regard to letter case, as on Windows.
    TFileDialog(const TFileDialogDescription& description, QWidget* owner);

    // Shows the dialog modally: true when the user confirmed a file.
    bool Execute();

    // The full path last confirmed, as it was chosen; empty at start.
    QString FileName() const { return fileName_; }

    // Qt's dialog, for tests and for whoever needs more of it.
    QFileDialog* Dialog() const { return dialog_; }

private:
    QFileDialog* dialog_; // owned by the window
    QString fileName_;
    bool keepCurrentFolder_ = false;
};

// "*.pdf" as a pattern that matches "a.PDF" and "a.Pdf" too, for file systems that care.
QString CaseInsensitivePattern(const QString& pattern);
