#pragma once
// The function-password dialog: the operation's password and, when the operation asks for
// it, the code and password of a user of the company's `Usuarios`. Password boxes echo
// nothing. Shown by AutorizaSenha; created at start-up or on first use, reused after.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plexon::db {
class Table;
}

namespace plexon::foundation {

class TFormSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFormSenha(QWidget* parent = nullptr);

    // Prepares the dialog before it is shown for an operation whose `Inf_Usuario` is given:
    // opens the users, shows the user panel when the operation asks for a user ("S" in any
    // case) and then opens the month's access log (created when missing), empties the three
    // edits and puts the focus into the function password. Database errors reach the caller.
    void FormShow(const QString& infUsuario);
    // Ends a use of the dialog: closes its tables, so that the next use opens them on the
    // company folder of that moment, and empties the password boxes.
    void Encerra();

    bool PedeUsuario() const;

    QLabel* Label1;
    QLineEdit* EdSenha;
    QFrame* Panel1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* edUsuario;
    QLineEdit* edSenhaUsu;
    QPushButton* btnOK;
    QPushButton* btnCancelar;
    db::Table* tbUsu;
    db::Table* tbLog;

protected:
    // Enter in the edits: from the function password to the user code when the panel is shown,
    // else OK; from the user code to its password; from there to the OK button.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The instance AutorizaSenha uses; created there when missing.
inline TFormSenha* FormSenha = nullptr;

}  // namespace plexon::foundation
