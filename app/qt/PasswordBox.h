#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "form/FormScaling.h"
#include "form/Password.h"

class QLabel;
class QLineEdit;

// The password box on Qt, built from PasswordBoxDescription over `owner` (whose font it takes)
// and laid out by `scaling`: a modal dialog with the input's path, a masked entry, OK as the
// default button and キャンセル, which Escape presses too.
class TPasswordBox : public QDialog {
    Q_OBJECT

public:
    TPasswordBox(QWidget* owner, const TFormScaling& scaling);

    // Shows the box modally for the input `path`: the password confirmed with OK, or nothing when
    // cancelled. The entry is emptied before the box returns.
    std::optional<TPassword> Ask(const std::string& path, bool afterWrongPassword);

private:
    QLabel* path_;
    QLabel* question_;
    QLineEdit* entry_;
};
