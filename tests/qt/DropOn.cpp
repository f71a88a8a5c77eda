/*
 * Sends the form a drag-enter event and, only when that is accepted, a drop at the same point.
 */
#include "tests/qt/DropOn.h"

#include <QApplication>
#include <QDropEvent>

#include "window/qt/Unit1.h"

bool DropOn(TForm1& form, const QMimeData& data, TComponentId on)
{
    const auto* widget =
        form.findChild<QWidget*>(QString::fromUtf8(Form1Description.Component(on).name));
    // Image1 fills the client area, so its centre may lie under another component; the point
    // 320,300 is scaled to the window's pixels instead.
    const QPoint at = on == TComponentId::Image1 ? QPoint(form.Scaling()(320), form.Scaling()(300))
                                                 : widget->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    return drop.isAccepted();
}
