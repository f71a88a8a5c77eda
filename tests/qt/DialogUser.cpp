#include "tests/qt/DialogUser.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

TDialogUser::TDialogUser(const QString& path)
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, path, tries = 0]() mutable {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        if (++tries > 200) { // the dialog will not take the path: give up rather than hang
            dialog->reject();
            return;
        }
        if (!seen.shown)
            seen = {dialog->selectedFiles(), dialog->windowTitle(), true};
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            // Typed into the name box, as a user would; tried again on each tick until it closes.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        }
    });
    timer_.start();
}
