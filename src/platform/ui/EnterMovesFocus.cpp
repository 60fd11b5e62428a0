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

constexpr char kSwallowsEnter[] = "plexonSwallowsEnter";
constexpr char kSkippedByEnter[] = "plexonSkippedByEnter";

bool onSwallowingPage(QWidget* w)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kSwallowsEnter).toBool()) return true;
    return false;
}

bool keepsEnter(QWidget* w)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w))
            return true;
    return false;
}

// Runs an action on the Enter key presses of one grid.
class GridEnter : public QObject {
public:
    GridEnter(QAbstractItemView* grid, std::function<void()> action) : QObject(grid), grid_(grid), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != grid_ || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        action_();
        return true;
    }

private:
    QAbstractItemView* grid_;
    std::function<void()> action_;
};

}  // namespace

void skippedByEnter(QWidget* button)
{
    button->setProperty(kSkippedByEnter, true);
}

void swallowEnterOn(QWidget* page)
{
    page->setProperty(kSwallowsEnter, true);
}

void enterMovesToNextColumn(QAbstractItemView* grid)
{
    enterRunsRowAction(grid, [grid] {
        const QModelIndex current = grid->currentIndex();
        if (current.isValid() && grid->model())
            grid->setCurrentIndex(current.siblingAtColumn((current.column() + 1) % grid->model()->columnCount()));
    });
}

void enterRunsRowAction(QAbstractItemView* grid, std::function<void()> action)
{
    grid->installEventFilter(new GridEnter(grid, std::move(action)));
}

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
    if (onSwallowingPage(target)) return true;
    if (auto* button = qobject_cast<QPushButton*>(target)) {
        if (button->isEnabled()) button->click();
        return true;
    }
    // One step as Tab, and on over the buttons Enter passes (never round the form more than once).
    QWidget* window = target->window();
    QWidget* current = target;
    for (int steps = 0; steps < 200; ++steps) {
        (current->*(&FocusStep::focusNextPrevChild))(true);
        QWidget* now = window->focusWidget();
        if (!now || now == current || now == target || !now->property(kSkippedByEnter).toBool()) break;
        current = now;
    }
    return true;
}

}  // namespace plexon::ui
