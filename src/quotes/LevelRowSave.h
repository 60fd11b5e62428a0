#pragma once
// Saving and deleting one row of the level editor's item tree. Each is one write transaction
// with all that follows from it: the stock a service order's part holds, the rows generated
// from a group's technical sheet, the group and subgroup rows priced again by the header's
// discounts, the document total and the header, which is posted (gravaCabecalhoNiveis, the end
// of every save of the editor). When anything fails nothing is written, the error passes on, and
// the row and the header are left as they were before the attempt (a new row still being
// entered, a changed row still being changed). The caller puts the posted header back into edit.
#include "quotes/DocumentItems.h"
#include "quotes/LevelTree.h"

#include <QString>
#include <optional>

namespace plexon::db {
class Table;
}

namespace plexon::quotes {

struct GravacaoLinha {
    QString recusa;  // the technical-sheet refusal shown to the user; nothing was written
    TotaisNiveis totais;
    QString tipoItem;  // the row saved
    int item = 0;
};

// Saves the row of `itens` (an `OrcaOfii` record in insert or edit state) of the document open
// in `cabecalho` (its `OrcaOfic` record in edit state), in this order: the sheet check of its
// installation; for a new row, its level and `Item` numbers taken again, so that rows added
// meanwhile by another workstation never share them; the stock `anterior` held released and
// the row's quantity reserved (no balance check); the row posted; a part group's sheet
// expanded (not at installation 81); `ValorTotal` totalled and the header posted.
GravacaoLinha gravaLinhaNivel(db::Table& itens, db::Table& cabecalho, const std::optional<ItemGuardado>& anterior,
                              const QString& modoItem, int instalacao);

// Deletes the current row of `itens` with the rows generated from it (a part group), its
// reservation, size grid and labour entries; then prices, totals and posts the header as a save
// does. A header discount in money that the rows left would no longer hold refuses the delete:
// the refusal's message returns and nothing is written.
QString excluiLinhaNivel(db::Table& itens, db::Table& cabecalho);

// Inside the caller's unit: the document's group and subgroup rows priced by the discounts of
// `cabecalho` (an `OrcaOfic` record in edit state) as they stand, their total put in its
// `ValorTotal`, and the header saved: the header's own "Gravar". A row's save and a deletion
// price and post it the same way but keep it in edit, held, so that a document being included
// stays provisional; so the stored rows and total are always what the stored header discounts give.
TotaisNiveis gravaCabecalhoNiveis(db::Table& cabecalho);

}  // namespace plexon::quotes
