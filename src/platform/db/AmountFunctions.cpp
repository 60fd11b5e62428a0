#include "platform/db/AmountFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plexon::db {

namespace {

void cutFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, truncatedAmount(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

}  // namespace

double truncatedAmount(double value, int decimals)
{
    // The value is first brought to a millionth of its last kept place, which takes away the
    // noise of binary fractions (12.5125 held as 12.51249999...) and nothing a figure can mean;
    // nearbyint rounds ties to even, as the server's round() of a double does.
    const int kept = std::clamp(decimals, 0, 4);
    const double fine = std::nearbyint(value * std::pow(10.0, kept + 6));
    if (!(std::fabs(fine) < 9.2e18)) return value;
    return static_cast<double>(static_cast<std::int64_t>(fine) / 1000000) / std::pow(10.0, kept);
}

void registerAmountFunctions(sqlite3* db)
{
    sqlite3_create_function(db, kCutFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, cutFunction, nullptr,
                            nullptr);
}

}  // namespace plexon::db
