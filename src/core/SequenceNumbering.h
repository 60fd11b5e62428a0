#pragma once
// Sequence numbers of rows that hang on a document or a register (labour entries, trips...):
// the highest number of the group plus one, read and posted in one write transaction, so that two
// workstations adding at once never take the same number.
#include <QString>
#include <QVariantList>
#include <functional>

namespace plexon::db {
class Table;
struct ProvisionalRows;
}

namespace plexon::core {

// Tries before a key violation is given up and reported.
inline constexpr int kMaxNumberingAttempts = 1000;

// Posts `linha` (in insert state) with `campo` := `primeiro()`, read inside the write
// transaction that posts it, so that no other workstation can read the same number first. A
// duplicate key taken by a writer that numbers otherwise moves on to the next number, a bounded
// number of times; any other error is thrown and the row stays in insert state.
// `provisorias`: the row an "Incluir" posts before its record is typed is one of those
// provisional rows (db/ProvisionalRows): marked and put in edit in that transaction, held under
// its record lock from before the commit, so that no workstation ever sees it unmarked or unheld
// while its holder lives. A row in edit is moved to its new number so, still provisional.
int postWithNextFree(db::Table& linha, const QString& campo, const std::function<int()>& primeiro,
                     const db::ProvisionalRows* provisorias = nullptr);

// Posts `linha` (in insert state, its group fields set) with `campo` := MAX(`campo`) + 1 over
// the rows of `tabela` that match `filtro` ("A = ? AND B = ?" with `valores`; empty: every row of
// the table); returns the number.
// A duplicate key taken by a writer that numbers otherwise moves on to the next number; any
// other error is thrown and the row stays in insert state.
int postWithNextSequence(db::Table& linha, const QString& campo, const QString& filtro, const QVariantList& valores,
                         const db::ProvisionalRows* provisorias = nullptr);

}  // namespace plexon::core
