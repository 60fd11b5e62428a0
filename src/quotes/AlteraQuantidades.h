#pragma once
// "Altera Quantidades": the items of one document in a grid whose only editable column is the
// quantity. Each change is stored at once with the item's total, its reservation and the
// document totals; "Fechar" deletes the items left at zero or less, with their labour entries,
// size grids and reservations. The document's record lock is held while the dialog is open, so
// no editor changes the same items meanwhile.
#include "platform/db/RecordLock.h"
#include "quotes/DocumentItems.h"

#include <QDialog>

class QTableWidget;

namespace plexon::quotes {

class TfoAlteraQuantidades : public QDialog {
    Q_OBJECT
public:
    TfoAlteraQuantidades(db::Database& banco, DocumentKey documento, VerificacaoSaldo verificacao,
                         QWidget* parent = nullptr);

    void FormShow();      // reads the items
    void BitBtn1Click();  // "Fechar"
    // Stores the quantity typed in a row; false (and the stored value shown again) when refused.
    bool gravaQuantidade(int linha);

    QTableWidget* DBGrid1;

private:
    void mostraLinha(int linha, core::Currency quantidade, core::Currency total);

    db::Database& banco_;
    DocumentItems itens_;
    VerificacaoSaldo verificacao_;
    struct Guardado {
        core::Currency quantidade;
        core::Currency precoUniLiq;
    };
    QList<Guardado> guardados_;  // as stored, per row
};

// Shows the dialog for the document, holding its record lock; false when another workstation
// holds the document (the user was told).
bool mostraAlteraQuantidades(db::Database& banco, const DocumentKey& documento, VerificacaoSaldo verificacao);

}  // namespace plexon::quotes
