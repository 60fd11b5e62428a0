// Order clauses as the server gets them, for the shapes that the engine tests cannot tell apart
// by the order of rows alone.
#include "platform/db/PgOrderBy.h"

#include <gtest/gtest.h>

using namespace plexon::db;

namespace {

TEST(PgOrderByTest, ClausesAreWrittenInTheServersTerms)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        // a set operation becomes a derived table ordered by its columns; the limit stays outside
        {"SELECT Nome FROM A UNION SELECT Nome FROM B ORDER BY Nome COLLATE PTBR_CI DESC LIMIT 2",
         "SELECT * FROM (SELECT Nome FROM A UNION SELECT Nome FROM B ) plx_u ORDER BY plx_ci(nome) DESC NULLS LAST "
         "LIMIT 2"},
        // a comment before the order clause keeps its line
        {"SELECT Nome FROM A UNION SELECT Nome FROM B -- ordem\nORDER BY Nome COLLATE PTBR_CI",
         "SELECT * FROM (SELECT Nome FROM A UNION SELECT Nome FROM B -- ordem\n) plx_u ORDER BY plx_ci(nome) NULLS "
         "FIRST"},
        // without folded terms a set operation is left as it is
        {"SELECT Nome FROM A UNION SELECT Nome FROM B ORDER BY 1 DESC",
         "SELECT Nome FROM A UNION SELECT Nome FROM B ORDER BY 1 DESC NULLS LAST"},
        // a position that names no column is left for the server to refuse, never sorted by a constant
        {"SELECT * FROM A ORDER BY 2 COLLATE PTBR_CI", "SELECT * FROM A ORDER BY 2 COLLATE PTBR_CI"},
        // a window's order, a given NULL placement, a quoted text that looks like SQL
        {"SELECT Nome, ROW_NUMBER() OVER (ORDER BY Nome COLLATE PTBR_CI) FROM A",
         "SELECT Nome, ROW_NUMBER() OVER (ORDER BY plx_ci(Nome) NULLS FIRST) FROM A"},
        {"SELECT Nome FROM A ORDER BY Nome COLLATE PTBR_CI DESC NULLS FIRST",
         "SELECT Nome FROM A ORDER BY plx_ci(Nome) DESC NULLS FIRST"},
        {"SELECT 'a) ORDER BY x' AS T, Preco - Desconto FROM A ORDER BY Desconto COLLATE PTBR_CI",
         "SELECT 'a) ORDER BY x' AS T, Preco - Desconto FROM A ORDER BY plx_ci(Desconto) NULLS FIRST"},
    };
    for (const auto& c : cases) EXPECT_EQ(serverOrderBy(QString::fromUtf8(c.before)), QString::fromUtf8(c.after));
}

}  // namespace
