#pragma once
// "Observações dos Fornecedores do Produto": a text for each of the six suppliers of a
// product, kept in `ObsFornProd`. The dialog edits the row its caller holds in edit: "Gravar"
// posts it and closes, "Cancelar" drops the changes; closing the window otherwise (Esc) drops
// them too, asking first when something was typed (RowEditDialog). Opened where nothing may be
// written (a product in "Consultar"), it shows the row as stored, or empty boxes for a product
// without one, and takes no typing: "Gravar" is off.
#include <QList>

#include "foundation/FieldBindings.h"
#include "foundation/RowEditDialog.h"

class QLineEdit;
class QPushButton;

namespace plexon::db {
class Table;
}

namespace plexon::products {

class TfoRecebeObsFornProd : public foundation::RowEditDialog {
    Q_OBJECT
public:
    // `obsFornProd` stands on the product's row, in edit.
    explicit TfoRecebeObsFornProd(db::Table* obsFornProd, QWidget* parent = nullptr);
    // To read only: the row `obsFornProd` stands on when `linha` (else empty boxes), not in edit.
    TfoRecebeObsFornProd(db::Table* obsFornProd, bool linha, QWidget* parent);

    void BtnGravarClick();
    void BtnCancelarClick();
    void done(int resultado) override;  // a row still in edit is cancelled

    QList<QLineEdit*> DbeObsForn;  // "Fornecedor 1" ... "Fornecedor 6"
    // The boxes of the row.
    foundation::FieldBindings& campos() { return campos_; }
    QPushButton *BtnGravar, *BtnCancelar;

private:
    void criaCampos();
    bool emEdicao() const;
    db::Table* tabela_;
    foundation::FieldBindings campos_;
};

// The product's row of `obsFornProd` (open) located, or appended and posted at once when it is
// missing, put in edit and shown in the dialog, modal. Where nothing may be written (a consulted
// product, db::readOnlyNow) the row is only read and shown as it is stored, none appended.
void EditaObsFornProd(db::Table& obsFornProd, int filial, int codigo, QWidget* parent);

}  // namespace plexon::products
