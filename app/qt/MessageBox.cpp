#include "app/qt/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMargins>
#include <QScreen>
#include <QSpacerItem>

namespace {

QMargins FrameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The frame the window manager draws around `box`. A window manager frames a window only once it
// is shown; until then, the box is taken to get the frame of a window already shown.
QMargins FrameAround(const QWidget* box)
{
    if (const QMargins own = FrameOf(box); !own.isNull())
        return own;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (const QMargins shown = FrameOf(window); window->isVisible() && !shown.isNull())
            return shown;
    }
    return {};
}

} // namespace

TMessageBox::TMessageBox(Icon icon, const QString& caption, const QString& text)
    : QMessageBox(icon, caption, text)
{
    addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // The box sizes itself to its layout whenever it is shown; a spacer across the layout's
    // whole width is what makes it keep the caption's width.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(new QSpacerItem(WidthForCaption(caption), 0, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

int TMessageBox::WidthForCaption(const QString& caption)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // Title bars centre the caption, so the room of the three buttons on one side is kept free on
    // the other side too.
    const int titleButton = metrics.height() + 6;
    return metrics.horizontalAdvance(caption) + 2 * 3 * titleButton;
}

void TMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event); // takes its final size here
    const QMargins frame = FrameAround(this);
    const QRect screenArea = screen()->availableGeometry();
    const QSize outer = size().grownBy(frame);
    const QPoint frameCorner(screenArea.left() + (screenArea.width() - outer.width()) / 2,
                             screenArea.top() + (screenArea.height() - outer.height()) / 2);
    // Placed by its client area: a window manager that has not framed the box yet would take a
    // frame position for the client's.
    setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), size()));
}
