#pragma once
// What the printouts of a document read (the contract of foundation/PrintoutForms.h): the
// editor's header, complement and items, and the datasets positioned on the document for
// printing (customer and job sites, equipment, person who drew it up, seller, equipment brand,
// branch), plus the item print query `qrImpr` with its in-memory print flag
// `IMPRIMIR` and its detail tables, and what the items left off the papers were worth. A lookup that finds nothing leaves its dataset empty, so
// that the printout shows empty fields instead of another document's values. Nothing here
// writes to a table: the query keeps its changes (ticks, removed rows) in memory.
#include "core/Currency.h"
#include "foundation/PrintoutForms.h"
#include "quotes/DocumentKey.h"

#include <QObject>

namespace plexon::core {
class PrintedTotals;
}
namespace plexon::db {
class Dataset;
class Query;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

class DocumentPrintData : public QObject, public foundation::EditorDatasets {
    Q_OBJECT
public:
    DocumentPrintData(db::Table& header, db::Table& complement, db::Table& items, QObject* parent = nullptr);

    db::Table& tbOrca;
    db::Table& tbOrca2;
    db::Table& tbOrcai;
    db::Table* tbCli;
    db::Table* tbObra;    // the customer's job site that the header's Responsavel names
    db::Table* tbEquipa;  // the document's equipment
    db::Table* tbEquipe;  // also published as tbRecep: the person of `Orcamentista`
    db::Table* tbVend;
    db::Table* TbMarca;
    db::Table* TFilial;  // the current branch
    db::Query* qrImpr;
    db::Table* tbProd;  // details of the query's row
    db::Table* tbGrad;
    db::Table* tbOpMec;

    // Positions every dataset on the document (header and complement included); false when
    // the document is gone.
    bool posiciona(const DocumentKey& chave);

    // Fills an item print query of the document: every item, with a product or without, as
    // the kind it prints under ("Peca", any other as "Serv"), joined to its header and its
    // product, in `ordem`; the flag IMPRIMIR set to `marcado` in every row, in the query's cache
    // only; the query left on its first row.
    static void preparaConsulta(db::Query& consulta, const DocumentKey& chave, const QString& ordem, bool marcado);
    // The same for `qrImpr`, with nothing left out yet.
    void preparaItens(const DocumentKey& chave, const QString& ordem, bool marcado);
    // Drops the unticked rows from `qrImpr` (not from the table), adds what they were worth to
    // what is left out, and returns to the first row.
    void removeDesmarcados();
    // What a paper of the rows left in `qrImpr` charges, once they have all been added to
    // `impresso`: the document's stored total, less the items left out (core::PrintedTotals::charged).
    core::Currency totalCobrado(const core::PrintedTotals& impresso) const;

    // The exact net value (quantity times net price) of the items removed from `qrImpr` since it
    // was last filled.
    core::Currency liquidoDeixado;

    db::Dataset* dataset(const QString& name) override;

private:
    db::Table* tabela(const char* nome, const QString& tabela);
};

inline const QString kCampoImprimir = QStringLiteral("IMPRIMIR");

}  // namespace plexon::quotes
