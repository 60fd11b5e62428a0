#pragma once
// "Juntar itens iguais": the rows of the item query that carry the same product at the same net
// price to the cent become one row, with the summed quantity and total and the levels and
// descriptions of the first. The rows go through the work table Tmp270 of this program (no
// other workstation shares it), written in one unit of work; the item query is then reopened
// on it, by name, in tree order. Rows of every level take part.
#include <QString>

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db

namespace plexon::printouts {

// The merge key's price: the net unit price in whole cents, cut toward zero (12.349 -> 1234).
int mergePriceCents(double netUnitPrice);

// Merges the rows of `qrImpr` (columns of the level editor's query with explicit columns) into
// `tbTmp270` and reopens `qrImpr` on it. The rows merge in memory and are written in one unit of
// work: a failed write throws (DbError) and rolls the work table back, so that no partly merged
// quote prints.
void mergeEqualItems(db::Query& qrImpr, db::Table& tbTmp270);

inline const QString kTmp270 = QStringLiteral("Tmp270");

}  // namespace plexon::printouts
