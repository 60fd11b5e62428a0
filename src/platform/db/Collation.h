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

// Folds case and accents, composed or written as letter + combining mark: "São José" -> "sao jose".
QString foldText(const QString& text);

// A stored text as every part of the engine reads it (display, sort, search): UTF-8, where a
// byte that is not part of a UTF-8 sequence stands for its Latin-1 letter.
QString storedText(const char* bytes, int size);

// Compares two UTF-8 texts ignoring case and accents ("JOSE" = "José"); equal names keep
// their stored order. Returns <0, 0 or >0.
int compareFolded(const char* a, int lenA, const char* b, int lenB);

// Registers the collation and the fold function on a connection.
void registerFolding(sqlite3* db);

}  // namespace plexon::db
