/*
 * Polls every 5 ms for a visible modal QMessageBox, which works inside the box's own event loop
 * too, and clicks its first button.
 */
#include "tests/qt/BoxCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>

TBoxCloser::TBoxCloser()
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        QStringList buttons;
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        // Recorded before the click, while the box is still on screen.
        boxes.push_back({box->windowTitle(), box->text(), box->icon(), buttons,
                         box->frameGeometry(), box->screen()->availableGeometry()});
        box->buttons().first()->click();
    });
    timer_.start();
}
