#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QTimer>

// Stands in for the user in front of the password boxes (TPasswordBox) that come up while it
// lives: notes what each one shows, then types the next answer into the entry and presses OK,
// or presses キャンセル when the answer is nothing or none is left.
class TPasswordUser {
public:
    struct TSeen {
        QString caption;
        QStringList lines;
        bool masked;
        QStringList buttons;
        QString typed;
    };

    TPasswordUser();
    void SetAnswers(std::vector<std::optional<QString>> answers)
    {
        answers_.assign(answers.begin(), answers.end());
    }
    std::vector<TSeen> seen;

private:
    QTimer timer_;
    std::deque<std::optional<QString>> answers_;
};
