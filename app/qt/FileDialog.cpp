#include "app/qt/FileDialog.h"

#include <optional>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>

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
    : dialog_(new QFileDialog(owner)), remembered_(description)
{
    const bool open = description.kind == TDialogKind::Open;
    dialog_->setObjectName(QString::fromUtf8(description.name));
    dialog_->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog_->setFileMode((description.options & FileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
    dialog_->setSizeGripEnabled((description.options & EnableSizing) != 0);
    if (!open && (description.options & OverwritePrompt) == 0)
        dialog_->setOption(QFileDialog::DontConfirmOverwrite);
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
    const std::string folder = remembered_.Folder();
    dialog_->setDirectory(folder.empty() ? QDir::currentPath() : QString::fromStdString(folder));
    dialog_->selectFile(QString::fromStdString(remembered_.Name()));
    if (dialog_->exec() != QDialog::Accepted || dialog_->selectedFiles().isEmpty())
        return false;
    const QString chosen = QDir::toNativeSeparators(dialog_->selectedFiles().constFirst());
    if (const std::optional<std::string> moveTo = remembered_.Confirm(chosen.toStdString()))
        QDir::setCurrent(QString::fromStdString(*moveTo));
    return true;
}
