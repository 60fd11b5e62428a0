#pragma once
// Receivables of a sales order: removing those of a document, mirroring a receivable's key into
// its complement `duplica2`, and the accounting batch of the receivables of an order. Also the
// tables these own: `duplica2`, the batch headers `Lotectb`, the document types `TIPOD_CC` and
// the cost centres `CustoCC`.
#include "core/Currency.h"
#include "platform/db/TableDef.h"

#include <QDate>

namespace plexon::db {
class Database;
class Dataset;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

void registerReceivableTables();
inline const bool kReceivableTablesRegistered = db::registerTableProvider(&registerReceivableTables);

// A receivable's number as an order gives it: the order's number in six digits ("000057"), and
// from the second installment on that number with the installment's ("000057/2"), so that each
// installment has a number of its own.
QString NumeroDuplicata(int numeroPedido, int parcela = 1);

// Removes the receivables of the branch, system "0" and customer whose number begins with
// `numero` written as six digits (alone or with any suffix). Nothing when the folder has no
// receivables yet. Joins the caller's write transaction, if any.
void ExcluiDuplicatasOrcamento(db::Database& banco, int filial, int codClifor, int numero);
// Whether the branch, system "0" and customer have receivables of that number (those
// ExcluiDuplicatasOrcamento would remove).
bool TemDuplicatasPedido(db::Database& banco, int filial, int codClifor, int numero);

// Makes sure `destino` (`duplica2`) has the row whose six key fields are those of the current
// record of `origem`; appends it when missing. A failure throws DbError, told once by the unit of
// work it is part of. Opens and closes `destino`.
void LocalizaOuIncluiDuplicata(db::Dataset& origem, db::Table& destino);

// What the accounting batch of an order's receivables needs.
struct LancamentosDuplicata {
    int filial = 0;
    int numeroPedido = 0;
    int codClifor = 0;           // the order's customer
    QDate dtEmissao;             // the order's emission date
    core::Currency totalAVista;  // receivables due on their day of entry
    core::Currency totalAPrazo;  // the others
    int contaAVista = 0;
    int contaAPrazo = 0;
};

// "000057*000012*261214": order number, customer and emission date (YYMMDD) of the postings.
QString DocumentoLancamento(const LancamentosDuplicata& l);

// Writes the batch in one transaction: the postings of the same document go first, the day's
// `Lotectb` header is created once, then postings 1 and 2 (cash part) and 3 and 4 (credit part)
// for the parts that are not zero. Throws DbError; nothing is written then.
void GravaLancamentosDuplicata(db::Database& banco, const LancamentosDuplicata& l);

}  // namespace plexon::quotes
