#include "tests/qt/DialogUser.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

TDialogUser::TDialogUser(const QString& path) : path_(path)
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (tries_ == 0)
            seen.push_back({dialog->windowTitle(), name->text()});
        if (path_.isEmpty() || ++tries_ > 200) { // a path not taken: give up rather than hang
            dialog->reject();
        } else {
            // Typed into the name box, as a user would; tried again on each tick until it closes.
            name->setText(path_);
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        }
        if (!dialog->isVisible())
            tries_ = 0;
    });
    timer_.start();
}
