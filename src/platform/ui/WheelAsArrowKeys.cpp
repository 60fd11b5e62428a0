/*
 * While the object lives, it is an application-wide event filter that swallows every wheel event.
 * In place of each one it sends a synthetic key press to the focus widget: Up for a positive
 * vertical delta, Down otherwise.
 */
#include "platform/ui/WheelAsArrowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace plexon::ui {

WheelAsArrowKeys::WheelAsArrowKeys(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

WheelAsArrowKeys::~WheelAsArrowKeys()
{
    qApp->removeEventFilter(this);
}

bool WheelAsArrowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    const auto* roda = static_cast<QWheelEvent*>(event);
    QWidget* foco = QApplication::focusWidget();
    if (foco) {
        // A turn with a vertical delta of zero, such as a purely horizontal one, also counts as
        // Down.
        const int tecla = roda->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent pressiona(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(foco, &pressiona);
    }
    // The wheel event is consumed even when no widget has the focus, so nothing scrolls then
    // either.
    return true;
}

}  // namespace plexon::ui
