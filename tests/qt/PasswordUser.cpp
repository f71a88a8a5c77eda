/*
 * Polls every 5 ms for a visible modal dialog with the described box's name, notes what it shows
 * and answers it with key events. A tick that finds the box takes one answer off the front of the
 * queue, so the answers are used in the order they were set.
 */
#include "tests/qt/PasswordUser.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "form/PasswordBoxDescription.h"

TPasswordUser::TPasswordUser()
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() ||
            box->objectName() != QString::fromUtf8(PasswordBoxDescription.name))
            return;
        TSeen shown{box->windowTitle(), {}, false, {}, {}};
        auto* entry = box->findChild<QLineEdit*>();
        for (const TPasswordPartDescription& part : PasswordBoxDescription.parts) {
            QWidget* widget = box->findChild<QWidget*>(QString::fromUtf8(part.name));
            if (auto* label = qobject_cast<QLabel*>(widget))
                shown.lines << label->text();
            else if (auto* button = qobject_cast<QPushButton*>(widget))
                shown.buttons << button->text();
        }
        shown.masked = entry->echoMode() == QLineEdit::Password;
        // Read before any key is sent, so this is what the entry held when the box was found, not
        // the answer.
        shown.typed = entry->text();
        seen.push_back(shown);
        std::optional<QString> answer;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        // Typed key by key into the entry, then Enter, which the box gives its default button;
        // Escape cancels.
        if (answer) {
            // An empty string is still an answer: no character is typed, but Enter is pressed.
            // Only a missing answer leads to Escape.
            QTest::keyClicks(entry, *answer);
            QTest::keyClick(entry, Qt::Key_Return);
        } else {
            QTest::keyClick(entry, Qt::Key_Escape);
        }
    });
    timer_.start();
}
