#pragma once
// Cutting a stored amount toward zero, the same in C++ and inside a statement on either
// engine: `plx_cut(value, decimals)` rewrites a whole column with the rule a program applies to
// one row, so both give the same cents.
struct sqlite3;

namespace plexon::db {

// Name of the SQL function: plx_cut(value, decimals).
inline constexpr const char* kCutFunction = "plx_cut";

// The value rounded to 4 decimals (ties to even), then cut toward zero to `decimals` (0..4):
// 12.0119999 gives 12.01, 12.51249 gives 12.51, -1.239 gives -1.23. NULL stays NULL in SQL.
double truncatedAmount(double value, int decimals);

// Registers plx_cut on an embedded connection.
void registerAmountFunctions(sqlite3* db);

// The server's definition of plx_cut, run with the other shared objects.
inline constexpr const char* kCutFunctionServerSql =
    "CREATE OR REPLACE FUNCTION public.plx_cut(double precision, integer) RETURNS double precision LANGUAGE sql "
    "IMMUTABLE STRICT PARALLEL SAFE AS "
    "'SELECT trunc(round($1 * 10000) / power(10::float8, 4 - $2)) * power(10::float8, 4 - $2) / 10000'";

}  // namespace plexon::db
