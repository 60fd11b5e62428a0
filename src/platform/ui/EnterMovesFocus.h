#pragma once
// Enter moves to the next control of a form, as Tab does. Left alone: multi-line text edits
// (Enter breaks the line), item views and grids with their cell editors (Enter edits or
// commits), and push buttons, which Enter presses.
#include <QObject>
#include <QPointer>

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

}  // namespace plexon::ui
