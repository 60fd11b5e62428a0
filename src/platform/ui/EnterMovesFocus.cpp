#include "platform/ui/EnterMovesFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace plexon::ui {

namespace {

// Reaches QWidget::focusNextPrevChild, the step Tab takes.
struct FocusStep : QWidget {
    using QWidget::focusNextPrevChild;
};

bool keepsEnter(QWidget* w)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w))
            return true;
    return false;
}

}  // namespace

EnterMovesFocus::EnterMovesFocus(QWidget* form) : QObject(form), form_(form) {}

EnterMovesFocus* EnterMovesFocus::install(QWidget* form)
{
    auto* filter = new EnterMovesFocus(form);
    // Key presses go to the focused child first; a filter on the application sees them
    // before any widget, as the form's key preview did.
    qApp->installEventFilter(filter);
    return filter;
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !form_ || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;

    // Decide on the focused control, not on the widget the key press has bubbled up to.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = static_cast<QWidget*>(watched);
    if (target != form_ && !form_->isAncestorOf(target)) return false;  // another window
    if (keepsEnter(target)) return false;
    if (auto* button = qobject_cast<QPushButton*>(target)) {
        if (button->isEnabled()) button->click();
        return true;
    }
    (target->*(&FocusStep::focusNextPrevChild))(true);
    return true;
}

}  // namespace plexon::ui
