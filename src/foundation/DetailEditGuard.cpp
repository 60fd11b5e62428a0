#include "foundation/DetailEditGuard.h"

#include "foundation/RegisterForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace plexon::foundation {

namespace {

// The button, list or grid a click on the widget acts on; null for what acts on none of them
// (a box, a check box, a page tab, a scroll bar).
QWidget* actionTarget(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QScrollBar*>(w)) return nullptr;
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w) || qobject_cast<QAbstractItemView*>(w))
            return w;
    }
    return nullptr;
}

// Keys that press a button.
bool pressesButton(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

// Keys that move a list or grid to another row, or act on its row: all but those that only move
// the focus on or give up.
bool movesList(const QKeyEvent& key)
{
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            return false;
        default:
            return true;
    }
}

}  // namespace

DetailEditGuard::DetailEditGuard(RegisterForm& form) : QObject(&form), form_(form)
{
    qApp->installEventFilter(this);
}

bool DetailEditGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
            break;
        default:
            return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &form_) return false;
    QWidget* target = actionTarget(widget);
    if (!target || !target->isEnabled()) return false;
    const bool isList = qobject_cast<QAbstractItemView*>(target);
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (isList ? !movesList(key) : !pressesButton(key.key())) return false;
    }
    if (event->type() == QEvent::Shortcut && isList) return false;
    const DetailEdit* open = form_.openDetailEditOutside(target);
    if (!open) return false;
    RegisterForm::runGuarded([open] { RegisterForm::refuse(*open); });
    return true;
}

}  // namespace plexon::foundation
