#pragma once
// The one date box of every form: a dd/mm/aaaa mask that takes bare digits ("20122026" is
// 20/12/2026), wide enough for its ten characters. While the message of a check on leaving a
// box is on screen, keys typed ahead do not land in the box.
#include <QString>

class QLineEdit;
class QWidget;

namespace plexon::ui {

// Makes `box` a date box (a date box stays as it is). A box bound to a date field is made one by
// its binding (foundation::FieldBindings).
void makeDateBox(QLineEdit* box);

// A new date box named `name`.
QLineEdit* dateBox(const QString& name, QWidget* parent = nullptr);

}  // namespace plexon::ui
