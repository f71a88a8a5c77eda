#pragma once

#include <string>

#include <QObject>
#include <QString>
#include <QTranslator>

#include "form/ApplicationServices.h"

class QApplication;

// The application services the window and the run rely on, over Qt: the title, the program
// icon, Qt's own texts in the user's language, event processing from inside a long handler, and
// the boxes that TApplicationServices shows.
//
// Handlers run through Handle(), which is their boundary: a failure they raise is shown in the
// error box and never crosses a Qt frame. Afterwards the program waits for events again.
class TApplication : public QObject, public TApplicationServices {
    Q_OBJECT

public:
    // Sets the title from the executable's name and the program icon, and loads Qt's
    // translation for the user's locale, when there is one. The program is ending once the last
    // window has closed.
    explicit TApplication(QApplication& qt);

    QString Title() const { return title_; }

    void ProcessMessages() override;

protected:
    void ShowBox(TBox box, const std::string& text) override;
    void Quit(int exitCode) override;

private:
    QString title_;
    QTranslator qtTexts_;
};
