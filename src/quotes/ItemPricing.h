#pragma once
// Item and document money of the quote editors: the net price and total of one item, and the
// document totals summed over its stored items. Item arithmetic is in the 4-decimal money type
// (every product and quotient rounded, halves to even); the document totals are rounded to
// cents with Arredonda.
#include "core/Currency.h"
#include "quotes/DocumentKey.h"

#include <QString>
#include <optional>

namespace plexon::db {
class Database;
class Dataset;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

struct PrecoItem {
    core::Currency precoUniLiq;
    core::Currency totalItem;
};

// Net unit price and item total: the percentage discount, when above zero, wins over the
// discount in money.
PrecoItem CalculaPrecoLiq(core::Currency precoUniBru, core::Currency valDesc, core::Currency perDesc,
                          core::Currency quantidade);

// The same on an item record in insert or edit state (`PrecoUniBru`, `ValDesc`, `PerDesc`,
// `Quantidade` read; `PrecoUniLiq`, `TotalItem` written).
void CalculaPrecoLiq(db::Dataset& item);

// A value of an item that its save refuses, and the message, which names the box it is typed in.
struct RecusaItem {
    QString campo;  // "Quantidade", "PrecoUniBru", "ValDesc" or "PerDesc"
    QString mensagem;
};

// What the editors refuse before an item (`Quantidade`, `PrecoUniBru`, `ValDesc`, `PerDesc` of an
// item record in insert or edit state) is written: an empty or negative quantity, a negative
// gross price, a discount that takes the net price below zero.
std::optional<RecusaItem> RecusaDoItem(db::Dataset& item);

// A part or service taken from the register (`Cod_Reduz` set) whose gross price is zero: the
// editors ask before saving it.
bool PrecoZerado(db::Dataset& item);
inline const QString kConfirmaPrecoZero =
    QStringLiteral("O Preço Un.Bruto do item está zerado. Confirma a gravação do item sem preço?");

struct TotaisDocumento {
    core::Currency pecas;     // ValorPecas
    core::Currency servicos;  // ValorMO
    core::Currency total;     // ValorTotal
};

// Sums Quantidade x PrecoUniLiq of the document's stored items (the parts, "Peca"; the others,
// services and items stored without a kind; all), each product in the money type, and rounds to
// cents; the deductible is taken off the total.
TotaisDocumento somaItens(db::Database& banco, const DocumentKey& documento, core::Currency franquia);

// Writes ValorPecas, ValorMO and ValorTotal into `cabecalho`, an `OrcaOfic` record in insert or
// edit state (its key and ValorFranquia read from it); the header is not posted.
void CalculaTotais(db::Table& cabecalho);

}  // namespace plexon::quotes
