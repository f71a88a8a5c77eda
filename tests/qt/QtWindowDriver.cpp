// The shared window behaviour tests' driver for the Qt window, on the offscreen platform.

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/qt/Application.h"
#include "tests/qt/BoxCloser.h"
#include "tests/qt/DialogUser.h"
#include "tests/qt/DropOn.h"
#include "tests/qt/PasswordUser.h"
#include "tests/window/WindowDriver.h"
#include "window/qt/Unit1.h"

namespace {

// Drives a real TForm1 through Qt's own widgets. Components are looked up by id through Widget(),
// and the three helpers live as long as the driver, so a modal box or dialog that a click brings
// up is answered by their timers while that click has yet to return.
class TQtWindowDriver : public TWindowDriver {
public:
    std::string Title() const override { return application_.Title().toStdString(); }
    TFormScaling Scaling() const override { return form_.Scaling(); }
    void Show() override
    {
        form_.show();
        QApplication::setActiveWindow(&form_);
    }

    std::string Text(TComponentId id) const override
    {
        // A check box is a QAbstractButton too, so the second cast gives its caption as well. A
        // component that is neither an edit nor a button, such as the picture, gives an empty
        // string.
        QWidget* widget = Widget(id);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return edit->text().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text().toStdString();
        return {};
    }
    void SetText(TComponentId edit, const std::string& text) override
    {
        // The cast is unchecked: the id must be that of an edit. The same holds for the button
        // casts below, which need a button or a check box.
        static_cast<QLineEdit*>(Widget(edit))->setText(QString::fromStdString(text));
    }
    bool Checked(TComponentId checkBox) const override
    {
        return static_cast<QAbstractButton*>(Widget(checkBox))->isChecked();
    }
    void SetChecked(TComponentId checkBox, bool checked) override
    {
        // Sets the state directly, which emits toggled but not clicked; Click() is the way to go
        // through a click.
        static_cast<QAbstractButton*>(Widget(checkBox))->setChecked(checked);
    }
    void Drop(const std::vector<std::string>& paths, TComponentId on) override
    {
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        QMimeData data;
        data.setUrls(urls);
        // Whether the window took the drag is not passed on; a test has to tell it by the effect,
        // such as the text of an edit.
        DropOn(form_, data, on);
    }
    TBounds Bounds(TComponentId id) const override
    {
        // Relative to the parent widget, not to the screen, and in the window's actual pixels, so
        // the layout's scaling is included.
        const QRect at = Widget(id)->geometry();
        return {at.left(), at.top(), at.width(), at.height()};
    }
    bool ShowsHandCursor(TComponentId id) const override
    {
        return Widget(id)->cursor().shape() == Qt::PointingHandCursor;
    }
    void Click(TComponentId button) override
    {
        // Runs the connected handlers before it returns, and does nothing on a disabled button.
        static_cast<QAbstractButton*>(Widget(button))->click();
    }
    void Focus(TComponentId id) override { Widget(id)->setFocus(); }
    std::optional<TComponentId> Focused() const override
    {
        // focusWidget() is the window's own record of its focused child, which it keeps even while
        // another window is active. Nothing is returned when that child is none of the described
        // components.
        for (const TComponentDescription& c : Form1Description.components)
            if (Widget(c.id) == form_.focusWidget())
                return c.id;
        return std::nullopt;
    }
    void Press(TKey key) override
    {
        // Indexed by the number of the TKey, so this order must match the order of that enum, and
        // a new key needs its entry here.
        static const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
        const Qt::KeyboardModifiers modifiers =
            key == TKey::KeypadEnter ? Qt::KeypadModifier : Qt::NoModifier;
        // Typed into the window: active again after a box, which Qt lets it become only later.
        QApplication::setActiveWindow(&form_);
        // Sent to the focused child, as a real key would be; the window sees it only if that child
        // lets it pass.
        QTest::keyClick(form_.focusWidget(), keys[static_cast<int>(key)], modifiers);
    }

    void AnswerDialogsWith(const std::string& path) override
    {
        // Holds for all later dialogs until it is set again; an empty path cancels them.
        dialogUser_.SetPath(QString::fromStdString(path));
    }
    std::vector<std::string> DialogNames() const override
    {
        std::vector<std::string> names;
        // Covers the dialogs since the driver was made, in the order they came up; nothing clears
        // the list in between.
        for (const TDialogUser::TSeen& seen : dialogUser_.seen)
            names.push_back(seen.name.toStdString());
        return names;
    }
    std::vector<TBox> Boxes() const override
    {
        std::vector<TBox> boxes;
        for (const TBoxCloser::TBox& box : boxCloser_.boxes) {
            // Icons other than none and critical fall together: a warning and a question both come
            // out as Other, so a test can tell that the icon was unexpected but not which one it
            // was.
            TBox shown{box.caption.toStdString(),
                       box.text.toStdString(),
                       box.icon == QMessageBox::NoIcon     ? TIcon::None
                       : box.icon == QMessageBox::Critical ? TIcon::Stop
                                                           : TIcon::Other,
                       {}};
            for (const QString& button : box.buttons)
                shown.buttons.push_back(button.toStdString());
            boxes.push_back(shown);
        }
        return boxes;
    }

    void AnswerPasswordBoxesWith(std::vector<std::optional<std::string>> answers) override
    {
        std::vector<std::optional<QString>> typed;
        // No answer and an empty answer stay apart: the first cancels the box, the second presses
        // Enter on an empty entry. The new list replaces answers still waiting from an earlier
        // call.
        for (const std::optional<std::string>& answer : answers)
            typed.push_back(answer ? std::optional(QString::fromStdString(*answer)) : std::nullopt);
        passwordUser_.SetAnswers(std::move(typed));
    }
    std::vector<TPasswordBox> PasswordBoxes() const override
    {
        std::vector<TPasswordBox> boxes;
        for (const TPasswordUser::TSeen& seen : passwordUser_.seen) {
            TPasswordBox shown{
                seen.caption.toStdString(), {}, seen.masked, {}, seen.typed.toStdString()};
            for (const QString& line : seen.lines)
                shown.lines.push_back(line.toStdString());
            for (const QString& button : seen.buttons)
                shown.buttons.push_back(button.toStdString());
            boxes.push_back(shown);
        }
        return boxes;
    }

    // The action waits for an event loop to run, be it RunEventLoop() or that of a modal box;
    // until then it is only queued.
    void Later(std::function<void()> action) override { QTimer::singleShot(0, action); }
    void Close() override { form_.close(); }
    int RunEventLoop() override { return QApplication::exec(); }
    bool Terminated() const override { return application_.Terminated(); }
    void Handle(const std::function<void()>& handler) override { application_.Handle(handler); }

private:
    QWidget* Widget(TComponentId id) const
    {
        // The object name ties a description to its widget. The callers use the result unchecked,
        // so each described component must exist in the form under exactly that name.
        return form_.findChild<QWidget*>(QString::fromUtf8(Form1Description.Component(id).name));
    }

    // The order matters: the form is built on the application object, so that comes first.
    // Destruction runs backwards, which stops the helpers' timers before the form goes away.
    TApplication application_{*qApp};
    TForm1 form_{application_};
    TBoxCloser boxCloser_;
    TDialogUser dialogUser_;
    TPasswordUser passwordUser_;
};

} // namespace

// A QApplication must exist by now, since the driver takes it from qApp.
std::unique_ptr<TWindowDriver> MakeWindowDriver() { return std::make_unique<TQtWindowDriver>(); }
