#pragma once
// What keeps a register's open detail edit (see DetailEdit) from being ended from elsewhere on
// its form: while one lasts, a click or key on a button, a list or a grid of the form outside
// the edit's own widgets is refused with a message naming the edit, which comes forward with the
// focus in its box. Pages may still be changed, and boxes typed into: the edit stays as typed.
// The buttons that give up the whole record (its "Cancelar") pass: they cancel the edit with it.
#include <QObject>

namespace plexon::foundation {

class RegisterForm;

class DetailEditGuard : public QObject {
public:
    // Watches the form's widgets from the application, before their own handlers.
    explicit DetailEditGuard(RegisterForm& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RegisterForm& form_;
};

}  // namespace plexon::foundation
