#include "app/qt/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString CaseInsensitivePattern(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

TFileDialog::TFileDialog(TKind kind, const QString& description, const QString& pattern,
                         QWidget* owner)
    : dialog_(new QFileDialog(owner))
{
    dialog_->setObjectName(kind == TKind::Open ? QStringLiteral("OpenDialog1")
                                               : QStringLiteral("SaveDialog1"));
    dialog_->setAcceptMode(kind == TKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog_->setFileMode(QFileDialog::AnyFile);
    dialog_->setSizeGripEnabled(true);
    if (kind == TKind::Save)
        dialog_->setOption(QFileDialog::DontConfirmOverwrite);
    // Only the description is shown, as in a Windows dialog's list of types.
    dialog_->setOption(QFileDialog::HideNameFilterDetails);
#ifdef Q_OS_WIN
    const QString matched = pattern; // Windows itself matches without regard to case
#else
    const QString matched = CaseInsensitivePattern(pattern);
#endif
    dialog_->setNameFilter(description + QStringLiteral(" (") + matched + QLatin1Char(')'));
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
    if (dialog_->exec() != QDialog::Accepted || dialog_->selectedFiles().isEmpty())
        return false;
    fileName_ = QDir::toNativeSeparators(dialog_->selectedFiles().constFirst());
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}
