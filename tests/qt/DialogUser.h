#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QTimer>

class QFileDialog;

// Stands in for the user in front of the next file dialog: notes what it shows, then does what
// it was told (choose a path, or cancel).
class TDialogUser {
public:
    struct TSeen {
        QStringList selected;
        QString title;
        bool shown = false;
    };

    // Choose `path` (typed into the name box), or cancel when it is empty.
    explicit TDialogUser(const QString& path = {});
    TSeen seen;

private:
    QTimer timer_;
};
