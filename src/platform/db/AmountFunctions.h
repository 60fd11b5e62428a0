#pragma once
// Cutting a stored amount toward zero, the same in C++ and inside a statement on either
// engine: `plx_cut(value, decimals)` rewrites a whole column with the rule a program applies to
// one row, so both give the same cents.
struct sqlite3;

namespace plexon::db {

// Name of the SQL function: plx_cut(value, decimals).
inline constexpr const char* kCutFunction = "plx_cut";

// The value cut toward zero to `decimals` (0..4), the noise of binary fractions left out:
// 12.0119999 gives 12.01, 12.5125 gives 12.51, 9.99996667 gives 9.99, -1.239 gives -1.23.
// NULL stays NULL in SQL.
double truncatedAmount(double value, int decimals);

// Registers plx_cut on an embedded connection.
void registerAmountFunctions(sqlite3* db);

// The body of the server's plx_cut, the same arithmetic as truncatedAmount (a server that holds
// another body has it replaced when a program connects).
inline constexpr const char* kCutFunctionServerBody =
    "SELECT trunc(round($1 * power(10::float8, $2 + 6)) / 1000000) / power(10::float8, $2)";

}  // namespace plexon::db
