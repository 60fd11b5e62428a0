#pragma once
// Order clauses that list texts as users read them: case and accents folded, so "ana" and
// "Álvaro" stand beside "ANA" and "Alvaro" instead of after "Z" (byte order).
#include <QString>
#include <QStringList>

namespace plexon::db {

// "ORDER BY Nome, Codigo DESC" in the folding order: each term gets the folding collation
// (numbers and dates are unaffected by it). A term that names a collation keeps it; a text that
// is not an order clause (empty, say) comes back unchanged.
QString foldedOrderBy(const QString& clause);

// The items of an SQL list ("a, f(b, c), 'x,y'"), split at the commas outside brackets and
// quotes, each trimmed.
QStringList splitSqlList(const QString& list);

}  // namespace plexon::db
