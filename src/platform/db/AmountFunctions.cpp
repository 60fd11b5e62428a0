#include "platform/db/AmountFunctions.h"

#include <sqlite3.h>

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
    // nearbyint rounds ties to even, as the server's round() of a double does.
    const double tenThousandths = std::nearbyint(value * 10000);
    if (!(std::fabs(tenThousandths) < 9.2e18)) return value;
    const auto raw = static_cast<std::int64_t>(tenThousandths);
    std::int64_t unit = 1;
    for (int i = decimals < 0 ? 0 : decimals; i < 4; ++i) unit *= 10;
    return static_cast<double>(raw / unit * unit) / 10000;
}

void registerAmountFunctions(sqlite3* db)
{
    sqlite3_create_function(db, kCutFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, cutFunction, nullptr,
                            nullptr);
}

}  // namespace plexon::db
