#pragma once
// Case- and accent-insensitive comparison for names as a Brazilian user expects them:
// "Álvaro" = "álvaro", and accented names sort beside their plain letters, not after "z".
#include <QString>

struct sqlite3;

namespace plexon::db {

// Name of the collation registered on every connection.
inline constexpr const char* kFoldCollation = "PTBR_CI";
// Name of the SQL function that folds a text (lower case, accents removed).
inline constexpr const char* kFoldFunction = "plx_fold";

// Folds case and accents: "São José" -> "sao jose".
QString foldText(const QString& text);

// Compares two UTF-8 texts ignoring case and accents ("JOSE" = "José"); equal names keep
// their stored order. Returns <0, 0 or >0.
int compareFolded(const char* a, int lenA, const char* b, int lenB);

// Registers the collation and the fold function on a connection.
void registerFolding(sqlite3* db);

}  // namespace plexon::db
