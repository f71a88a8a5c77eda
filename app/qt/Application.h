#pragma once

#include <functional>
#include <string>

#include <QObject>
#include <QString>
#include <QTranslator>

#include "patch/PatchFile.h"

class QApplication;

// The application services the window and the patch run rely on, over Qt: the title, the
// program icon, Qt's own texts in the user's language, event processing from inside a long
// handler, the modal notice and the error box.
//
// Handlers run through Handle(), which is their boundary: a failure they raise is shown in the
// error box and never crosses a Qt frame. Afterwards the program waits for events again.
class TApplication : public QObject {
    Q_OBJECT

public:
    // Sets the title from the executable's name and the program icon, and loads Qt's
    // translation for the user's locale, when there is one.
    explicit TApplication(QApplication& qt);

    QString Title() const { return title_; }

    // True once the last window has closed: the program is ending, and notices and error boxes
    // no longer wait for anybody.
    bool Terminated() const { return terminated_; }

    // Handles every pending event, then returns.
    void ProcessMessages();

    // A modal notice centred on the screen: the title as caption, no icon, one "OK" button.
    void ShowMessage(const QString& text);

    // The error box: the title as caption, the stop icon, one "OK" button, and the message with
    // its full stop.
    void ShowException(const std::string& message);

    // Runs a handler; whatever it raises goes to the error box.
    void Handle(const std::function<void()>& handler) noexcept;

    // ProcessMessages and ShowMessage, for PatchFile.
    TPatchServices PatchServices();

private:
    void ShowBox(int icon, const QString& text);

    QString title_;
    QTranslator qtTexts_;
    bool terminated_ = false;
};
