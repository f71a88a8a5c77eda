#pragma once

#include <QRect>
#include <QString>
#include <QTimer>
#include <vector>

// Stands in for the user in front of modal message boxes: records each box that comes up and
// presses its button.
class TBoxCloser {
public:
    struct TBox {
        QString caption;
        QString text;
        int icon; // a QMessageBox::Icon
        QStringList buttons;
        QRect frame;  // where it was shown, frame included
        QRect screen; // the screen's area for windows
    };

    TBoxCloser();
    std::vector<TBox> boxes;

private:
    QTimer timer_;
};
