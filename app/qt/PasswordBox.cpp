#include "app/qt/PasswordBox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "form/PasswordBoxDescription.h"

TPasswordBox::TPasswordBox(QWidget* owner, const TFormScaling& scaling) : QDialog(owner)
{
    const TPasswordBoxDescription& box = PasswordBoxDescription;
    setObjectName(QString::fromUtf8(box.name));
    setWindowTitle(QString::fromUtf8(box.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(scaling(box.clientWidth), scaling(box.clientHeight));
    setModal(true);
    QWidget* previous = nullptr;
    for (const TPasswordPartDescription& part : box.parts) {
        QWidget* widget = nullptr;
        const QString caption = QString::fromUtf8(part.caption);
        switch (part.kind) {
        case TPasswordPartKind::Label:
        case TPasswordPartKind::PathLabel:
            widget = new QLabel(caption, this);
            break;
        case TPasswordPartKind::Entry: {
            auto* entry = new QLineEdit(this);
            entry->setEchoMode(QLineEdit::Password);
            entry->setAttribute(Qt::WA_InputMethodEnabled, false);
            widget = entry;
            break;
        }
        case TPasswordPartKind::OkButton:
        case TPasswordPartKind::CancelButton: {
            auto* button = new QPushButton(caption, this);
            const bool ok = part.kind == TPasswordPartKind::OkButton;
            button->setDefault(ok);
            button->setAutoDefault(ok);
            connect(button, &QPushButton::clicked, this, ok ? &QDialog::accept : &QDialog::reject);
            widget = button;
            break;
        }
        }
        widget->setObjectName(QString::fromUtf8(part.name));
        const TBounds& at = part.bounds;
        widget->setGeometry(scaling(at.left), scaling(at.top), scaling(at.width),
                            scaling(at.height));
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr)
                setTabOrder(previous, widget);
            previous = widget;
        }
    }
    path_ = findChild<QLabel*>(QString::fromUtf8(box.Part(TPasswordPart::Label2).name));
    question_ = findChild<QLabel*>(QString::fromUtf8(box.Part(TPasswordPart::Label3).name));
    entry_ = findChild<QLineEdit*>(QString::fromUtf8(box.Part(TPasswordPart::Edit1).name));
}

std::optional<TPassword> TPasswordBox::Ask(const std::string& path, bool afterWrongPassword)
{
    const QString fullPath = QString::fromStdString(path);
    path_->setText(
        QFontMetrics(path_->font()).elidedText(fullPath, Qt::ElideMiddle, path_->width()));
    path_->setToolTip(fullPath);
    question_->setText(QString::fromUtf8(PasswordQuestion(afterWrongPassword)));
    entry_->clear();
    entry_->setFocus();
    const bool confirmed = exec() == QDialog::Accepted;
    // The entry lets its text go first, so that this copy is the only one left to wipe.
    QString typed = entry_->text();
    entry_->clear();
    QByteArray bytes = typed.toUtf8();
    typed.fill(QChar(0));
    std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    bytes.fill('\0');
    TPassword password(text);
    if (!confirmed)
        return std::nullopt;
    return password;
}
