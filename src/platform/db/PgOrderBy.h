#pragma once
// Order clauses as the server runs them. Every term says where NULL goes (first when ascending,
// last when descending, as on the embedded engine), and a term in the folding order
// ("Nome COLLATE PTBR_CI") sorts by plx_ci(...), which folds texts and leaves numbers alone.
// The server names only result columns in the ORDER BY of a set operation (UNION, EXCEPT,
// INTERSECT) or of SELECT DISTINCT; such a query with folded terms becomes a derived table,
// ordered outside by the names of its columns.
#include <QString>

namespace plexon::db {

QString serverOrderBy(const QString& sql);

}  // namespace plexon::db
