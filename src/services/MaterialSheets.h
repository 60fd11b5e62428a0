#pragma once
// How material sheets and their items are written, apart from the form. Every change that
// touches several rows (a new sheet's number, removing a sheet with its items, putting items
// back as they were, cloning, re-pricing) is one write transaction: it happens whole or not at
// all, and numbers are read where they are posted, so two workstations including or cloning
// at once both succeed with distinct numbers.
#include "core/Currency.h"

#include <QList>
#include <QString>
#include <optional>

namespace plexon::db {
class Table;
struct ProvisionalRows;
}

namespace plexon::services {

// An item's balance (`CalculaSaldoItem`): initial + complement - returned, in four decimals;
// below zero when more came back than went.
core::Currency CalculaSaldoItem(double inicial, double complemento, double retorno);

// A sheet "Incluir" posted is provisional until its Gravar; one nobody holds any more goes with
// the items entered under it.
const db::ProvisionalRows& fichasEmInclusao();

// Posts the sheet appended to `fichas` (its `Filial` set) with the branch's next number,
// read in the same write transaction, and leaves it in edit, provisional and held under its
// record lock; the branch's new sheets whose workstation died before their Gravar go first, with
// their items. Returns the number.
int postNewSheet(db::Table& fichas);

// Removes the sheet and every item of it (a new sheet with its mark), in one transaction.
void deleteSheet(const QString& banco, int filial, int codigo);

// What Cancelar of the item panel puts back: the values of each item when the sheet was taken
// for altering, every item of the sheet, with its product.
struct ItemSnapshot {
    int item = 0;
    int codReduz = 0;
    core::Currency inicial, complemento, retorno, saldo, unitario;
};
QList<ItemSnapshot> snapshotItems(const QString& banco, int filial, int codigo);
// Puts the values back, in one transaction; items deleted since are skipped, items added since
// stay as they are, also one that took a deleted item's number (it has another product).
void restoreItems(const QString& banco, int filial, int codigo, const QList<ItemSnapshot>& snapshot);

// The item of the sheet, other than `exceptItem`, that already has the product.
std::optional<int> itemWithProduct(const QString& banco, int filial, int codigo, int codReduz, int exceptItem);

// Copies the sheet (header and items, at the products' current list-1 prices, 0 for a product
// gone) into branch `filialDestino`, today, numbered after the last sheet of the whole table in
// key order, or the next number free in that branch. Returns the new number.
int cloneSheet(const QString& banco, int filial, int codigo, int filialDestino);

// A price raised or lowered by a percentage: the change rounded to four, then two decimals.
core::Currency repricedValue(core::Currency preco, double percentual, bool aumentar);
// Re-prices every item of the sheet, in one transaction.
void repriceSheet(const QString& banco, int filial, int codigo, double percentual, bool aumentar);

}  // namespace plexon::services
