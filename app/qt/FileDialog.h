#pragma once

#include <QString>

#include "form/RememberedPath.h"

class QFileDialog;
class QWidget;
struct TFileDialogDescription;

// A file-open or file-save dialog on Qt, made from its description, that lives as long as its
// window and remembers the full path last confirmed in it (TRememberedPath: where it opens, and
// how it moves the current folder). One filter, one file, no title, folder or extension of its
// own. The platform's native dialog is used where the desktop offers one, Qt's otherwise. Qt's
// dialogs have no read-only check box to hide.
class TFileDialog {
public:
    // The pattern is matched without regard to letter case, as on Windows.
    TFileDialog(const TFileDialogDescription& description, QWidget* owner);

    // Shows the dialog modally: true when the user confirmed a file.
    bool Execute();

    // The full path last confirmed, as it was chosen; empty at start.
    QString FileName() const { return QString::fromStdString(remembered_.FileName()); }

    // Qt's dialog, for tests and for whoever needs more of it.
    QFileDialog* Dialog() const { return dialog_; }

private:
    QFileDialog* dialog_; // owned by the window
    TRememberedPath remembered_;
};

// "*.pdf" as a pattern that matches "a.PDF" and "a.Pdf" too, for file systems that care.
QString CaseInsensitivePattern(const QString& pattern);
