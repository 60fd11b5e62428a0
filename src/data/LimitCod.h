#pragma once
// Code ranges of the customer/supplier register (`LIMITCOD`, one row per branch): each kind
// of register has a first, a last and a last used code, and a code's kind is what
// `Clifor.Tipo` keeps.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace plexon::data {

// Kinds in the order they are tested; the value is the one stored in `Clifor.Tipo`.
enum TipoCodigo : int {
    SemTipo = 0,  // no range holds the code
    Clientes = 1,
    Vendedores = 2,
    Fornecedores = 3,
    Transportadoras = 4,
    Bancos = 5,
    CredoresDiversos = 6,
};

struct CodeRange {
    int tipo = SemTipo;
    QString suffix;  // "Cli", "Ven", "For", "Tra", "Ban", "Div": the column names end with it
    qint64 first = 0;
    qint64 last = 0;
    qint64 lastUsed = 0;

    bool contains(qint64 code) const { return first <= code && code <= last; }  // both ends included
};

// The six typed ranges of a `LIMITCOD` row, in test order, read through `field` (column
// name -> value; NULL reads as 0). The untyped `Out` range is not among them.
QList<CodeRange> codeRangesFromRow(const std::function<QVariant(const QString& column)>& field);

// Kind of `code`: the last range in test order that holds it (ranges may overlap), or SemTipo.
int kindOfCode(const QList<CodeRange>& ranges, qint64 code);

}  // namespace plexon::data
