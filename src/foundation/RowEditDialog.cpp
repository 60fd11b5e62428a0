/*
 * Closes a pop-up of typed rows only after each open row has been given up through its own
 * Cancelar, asking first when something typed would be lost.
 */
#include "foundation/RowEditDialog.h"

#include "platform/ui/Dialogs.h"

#include <QShowEvent>

namespace plexon::foundation {

RowEditDialog::RowEditDialog(QWidget* parent) : QDialog(parent) {}

void RowEditDialog::addRowEdit(DetailEdit edit)
{
    rowEdits_.append(std::move(edit));
}

void RowEditDialog::reject()
{
    // Rows are handled in the order they were added. A "Não" or a failing Cancelar stops at that
    // row, and the rows before it stay cancelled.
    for (const DetailEdit& row : std::as_const(rowEdits_)) {
        if (!row.open()) continue;
        // A row without a typed check counts as typed, so the question is always asked for it.
        const bool typed = !row.typed || row.typed();
        if (typed && !confirmsClosingEdit(row.including && row.including())) return;
        // A "Cancelar" that fails keeps the window, with what it said.
        if (!RegisterForm::runGuarded(row.cancel)) return;
    }
    QDialog::reject();
}

void RowEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as those from the window system, do not move the focus; only the
    // first open row gets it.
    if (event->spontaneous()) return;
    for (const DetailEdit& row : std::as_const(rowEdits_))
        if (row.open()) return RegisterForm::focusEditBox(row);
}

bool confirmsClosingEdit(bool including)
{
    return ui::confirmGivingUpTyping(including
                                         ? QStringLiteral("Cancelar a inclusão em andamento e fechar a janela?")
                                         : QStringLiteral("Cancelar a alteração em andamento e fechar a janela?"));
}

}  // namespace plexon::foundation
