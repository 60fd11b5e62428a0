#pragma once
// A pop-up window in which rows are typed with buttons of its own ("Incluir", "Alterar", their
// "Gravar" and "Cancelar"; or one row always open, as a garment sheet): a customer's e-mails and
// addresses, the mark-up models, the import rates. Its rows are declared as a register's detail
// edits are (DetailEdit): a button that opens one leaves the focus in its first box that takes
// typing, and every close that is no "Gravar" (Esc, the window's close box, a "Fechar" or
// "Sair") gives an open row up through its own "Cancelar", asking first when something typed
// would be lost: "Sim" gives it up and closes, "Não" keeps the window with the row as typed.
#include "foundation/RegisterForm.h"

#include <QDialog>

namespace plexon::foundation {

class RowEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit RowEditDialog(QWidget* parent = nullptr);

    void addRowEdit(DetailEdit edit);
    const QList<DetailEdit>& rowEdits() const { return rowEdits_; }

    // Esc, the close box and every close that rejects the window (see above).
    void reject() override;

protected:
    // A row open as the window shows (one always open) has the focus in its first box that takes
    // typing, so that what the user types first goes into it.
    void showEvent(QShowEvent* event) override;

private:
    QList<DetailEdit> rowEdits_;
};

// Whether the user gives up the record or row being typed with the window: "Cancelar a
// inclusão em andamento e fechar a janela?" for a new one, "Cancelar a alteração em andamento e
// fechar a janela?" for one altered. True for "Sim".
bool confirmsClosingEdit(bool including);

}  // namespace plexon::foundation
