#pragma once
// The level editor's contribution-margin report: the dialog that asks for commission, profit
// and monthly interest on an unsaved row of the scratch table `TMPVALORES`, and the routine
// behind the level editor's "Margem Contribuição" button.
#include "foundation/FieldBindings.h"
#include "quotes/DocumentKey.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace plexon::db {
class Table;
}

namespace plexon::quotes {

class TfoRecebeDadosMargem : public QDialog {
    Q_OBJECT
public:
    // `dsVal`: the `TMPVALORES` table positioned on the row being filled (insert mode).
    explicit TfoRecebeDadosMargem(db::Table* dsVal, QWidget* parent = nullptr);
    ~TfoRecebeDadosMargem() override;

    void FormShow();
    void btFecharClick();

    QLineEdit* DBEdit1;  // "% Comissão", Valor1
    QLineEdit* DBEdit2;  // "% Lucro", Valor2
    QLineEdit* DBEdit3;  // "% Juro Mensal", Valor3
    QPushButton* btFechar;

    // Writes the edits into the row before closing; a value that is no number is refused with
    // a message and the dialog stays open.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    foundation::FieldBindings campos_;
};

// The dialog while a report asks; null otherwise (each report creates a fresh one).
inline TfoRecebeDadosMargem* foRecebeDadosMargem = nullptr;

// The level editor's report of a document: a new row of `TMPVALORES` (made and opened when closed)
// behind the dialog, then the report with the three values typed (empty counts as 0), the
// payment term `vctCodigo` of the document's branch and the items in tree order. The row is
// always discarded, whatever happens.
void MargemContribuicaoPorNiveis(db::Table& TMPVALORES, const DocumentKey& documento, int codClifor, int vctCodigo,
                                 QWidget* parent = nullptr);

}  // namespace plexon::quotes
