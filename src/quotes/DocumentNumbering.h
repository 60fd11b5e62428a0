#pragma once
// Numbers of new documents: the highest number of the branch and type plus one, taken and
// posted in one write transaction. When another workstation took the number first (the header
// key is violated) the next number is tried, a bounded number of times.
#include "core/SequenceNumbering.h"

#include <QString>

namespace plexon::db {
class Database;
class Table;
struct ProvisionalRows;
}  // namespace plexon::db

namespace plexon::quotes {

// MAX(CODIGO) + 1 of the branch and type in `OrcaOfic`; 1 when there is none. With a `limite`
// above zero, numbers from `limite` up (kept for other uses) are not counted.
int nextDocumentNumber(db::Database& banco, int filial, const QString& tipo, int limite = 0);

// Posts `header` (an `OrcaOfic` table in insert state, `Filial` and `Tipo` set) with the next
// free number and returns it. Any error other than a duplicate header key, or a duplicate key
// after core::kMaxNumberingAttempts tries, is thrown; the header then stays in insert state and
// nothing is written. `limite` as in nextDocumentNumber; `provisorias` as in core::postWithNextFree.
int postWithNewNumber(db::Table& header, int limite = 0, const db::ProvisionalRows* provisorias = nullptr);

// How an editor numbers its documents: within the branch and type, or over every type of the
// branch (the firm editor's "Con" and "Ins" share one sequence, so they never share a number).
enum class NumeracaoDocumento { PorTipo, PorFilial };

// MAX(CODIGO) + 1 over every type of the branch in `OrcaOfic`; 1 when there is none.
int nextBranchDocumentNumber(db::Database& banco, int filial);

// postWithNewNumber with the branch-wide number.
int postWithNewBranchNumber(db::Table& header, const db::ProvisionalRows* provisorias = nullptr);

}  // namespace plexon::quotes
