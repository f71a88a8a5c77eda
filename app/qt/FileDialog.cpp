/*
 * Wraps one reusable QFileDialog for opening or saving. The constructor turns the description's
 * option bits and filter into the dialog's settings once; each Execute then only chooses the
 * starting folder and name, runs the dialog and records the confirmed path. That path, kept in
 * fileName_, decides where the next Execute starts, and the process's current folder serves while
 * there is none.
 */
#include "app/qt/FileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "form/FormDescription.h"

QString CaseInsensitivePattern(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        // Only letters with two distinct cases get a bracket pair; wildcards, dots and digits pass
        // through, so "*.pdf" becomes "*.[pP][dD][fF]".
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

TFileDialog::TFileDialog(const TFileDialogDescription& description, QWidget* owner)
    : dialog_(new QFileDialog(owner))
{
    const bool open = description.kind == TDialogKind::Open;
    dialog_->setObjectName(QString::fromUtf8(description.name));
    dialog_->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog_->setFileMode((description.options & FileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
    dialog_->setSizeGripEnabled((description.options & EnableSizing) != 0);
    if (!open && (description.options & OverwritePrompt) == 0)
        dialog_->setOption(QFileDialog::DontConfirmOverwrite);
    keepCurrentFolder_ = (description.options & NoChangeDir) != 0;
    // Only the description is shown, as in a Windows dialog's list of types.
    dialog_->setOption(QFileDialog::HideNameFilterDetails);
    const QString pattern = QString::fromUtf8(description.filterPattern);
    dialog_->setNameFilter(QString::fromUtf8(description.filterDescription) + QStringLiteral(" (") +
                           CaseInsensitivePattern(pattern) + QLatin1Char(')'));

    // A name typed and confirmed with Return can leave the name completer's list open: a window
    // of its own that would outlive the dialog and swallow the next click on the main window.
    QObject::connect(dialog_, &QDialog::finished, dialog_, [dialog = dialog_] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>())
            completer->popup()->hide();
    });
}

bool TFileDialog::Execute()
{
    if (fileName_.isEmpty()) {
        dialog_->setDirectory(QDir::currentPath());
        dialog_->selectFile(QString());
    } else {
        const QFileInfo remembered(fileName_);
        dialog_->setDirectory(remembered.absolutePath());
        dialog_->selectFile(remembered.fileName());
    }
    // Cancelling returns before fileName_ is touched, so the path confirmed last time is still
    // remembered.
    if (dialog_->exec() != QDialog::Accepted || dialog_->selectedFiles().isEmpty())
        return false;
    fileName_ = QDir::toNativeSeparators(dialog_->selectedFiles().constFirst());
    // The current folder is shared by the whole process, so confirming /tmp/a.pdf here also makes
    // /tmp the start of another dialog that has no remembered name.
    if (!keepCurrentFolder_)
        QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}
