#pragma once
// The priced product table of a level-editor document (work table "Tmp220.db"): one row per
// product of its service items and of its level-two and level-three items, with the summed
// quantity, the price of the chosen price list and the total. The level editor's sales order
// takes its items from it.
#include "quotes/DocumentKey.h"

#include <QString>

namespace plexon::db {
class Table;
}

namespace plexon::quotes {

// Creates `tmp220` afresh as "Tmp220.db" in this process's work folder and fills it from the
// items of `documento`, reading each product's price from the product field `campoListaPreco`
// ("Lista" followed by the list's code; no such field: price 0). Leaves it open, in product-code
// order.
void MontaTabelaPrecosServico(db::Table& tmp220, const DocumentKey& documento, const QString& campoListaPreco);

}  // namespace plexon::quotes
