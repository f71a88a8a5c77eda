#pragma once

#include <vector>

#include <QString>
#include <QTimer>

// Stands in for the user in front of the file dialogs that come up while it lives: notes what
// each one shows, then does what it was told (choose a path, or cancel).
class TDialogUser {
public:
    struct TSeen {
        QString title;
        QString name; // preselected in the name box
    };

    // Choose `path` (typed into the name box), or cancel while it is empty.
    explicit TDialogUser(const QString& path = {});
    void SetPath(const QString& path) { path_ = path; }
    std::vector<TSeen> seen;

private:
    QTimer timer_;
    QString path_;
    int tries_ = 0; // at the dialog now shown
};
