#pragma once

#include <QMessageBox>

// A modal box for a notice or an error as Windows shows them: one "OK" button, wide enough for
// its whole caption beside the title bar's buttons, and centred on the screen with its frame.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(Icon icon, const QString& caption, const QString& text);

    // The width a box needs so that the window manager shows `caption` uncut: the caption in the
    // title bar's bold face, and room for the title bar's buttons on either side of it.
    static int WidthForCaption(const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;
};
