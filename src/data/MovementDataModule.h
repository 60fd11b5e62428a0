#pragma once
// What the two movement data modules share: the invoice with its header complements and its
// items, the receivables, the invoice models and the monthly balance, with the rules that keep
// an invoice's side tables consistent. A delete takes the side rows with it in one write
// transaction; a failure leaves every row in place.
#include "data/InvoiceTables.h"
#include "data/UnitOfWorkTable.h"

#include <QObject>

namespace plexon::data {

// Keys that side rows hang on.
extern const QStringList kChaveDuplicata;  // Filial, SISTEMA, Cod_Clifor, DUPLICATA, DATA_ENT

class MovementDataModule : public QObject {
    Q_OBJECT
public:
    UnitOfWorkTable* TNotas;    // invoice headers
    UnitOfWorkTable* TNotas_3;  // header complements, details of TNotas on the invoice key
    UnitOfWorkTable* Tnotas_4;
    UnitOfWorkTable* TNotai;      // items, details of TNotas on the invoice key
    UnitOfWorkTable* TNotai_3;    // item complement, detail of TNotai on the item key
    UnitOfWorkTable* TDuplicata;  // receivables
    UnitOfWorkTable* TModeloNf;   // invoice models; calculated field `CALC_DESCRICAO`
    UnitOfWorkTable* TSldProd;    // monthly balances, on the primary key

    // Closes every dataset (the company changes: they must reopen on the new folder).
    void FechaTabelas();

protected:
    MovementDataModule(const QString& nome, QObject* parent);
    UnitOfWorkTable* tabela(const char* nome, const QString& tabela);
    // Before the delete of `mestre`, in its transaction: deletes the rows of `tabelas`, in
    // this order, that hang on `chave`.
    static void apagaAntes(UnitOfWorkTable* mestre, const QStringList& chave, const QStringList& tabelas);
};

}  // namespace plexon::data
