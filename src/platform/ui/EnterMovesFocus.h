#pragma once
// Enter moves to the next control of a form, as Tab does. Left alone: multi-line text edits
// (Enter breaks the line), item views and grids with their cell editors (Enter edits or
// commits), and push buttons, which Enter presses.
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QWidget;

namespace plexon::ui {

class EnterMovesFocus : public QObject {
public:
    // Watches the key presses of every widget in form's window; lives as long as the form.
    static EnterMovesFocus* install(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterMovesFocus(QWidget* form);
    QPointer<QWidget> form_;
};

// Enter passes over the button (a "..." search or lookup beside a box): it goes from the box to
// the next box, as the user types through a form; a click or Tab still reaches the button.
void skippedByEnter(QWidget* button);

// On `page` and everything in it, Enter moves nothing and does nothing (it is swallowed);
// grids and multi-line texts there keep it as elsewhere.
void swallowEnterOn(QWidget* page);

// Enter in the grid moves to the next column of the current row, from the last back to the
// first (grids where Enter would otherwise do nothing).
void enterMovesToNextColumn(QAbstractItemView* grid);

// Enter in the grid runs `action`, as a double-click on its row does.
void enterRunsRowAction(QAbstractItemView* grid, std::function<void()> action);

}  // namespace plexon::ui
