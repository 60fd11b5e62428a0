// The row of each bookmark of a list: found for every bookmark held, whatever its value, and -1
// for one the list does not hold.
#include "platform/ui/BookmarkRows.h"

#include <gtest/gtest.h>
#include <limits>

namespace plexon::test {
namespace {

TEST(BookmarkRowsTest, FindsTheRowOfEachBookmarkHeld)
{
    std::vector<qint64> marks;
    for (qint64 m = 1; m <= 5000; ++m) marks.push_back(m * 3);  // in order, as identities run
    for (qint64 m : {qint64(-7), qint64(0), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        marks.push_back(m);
    ui::BookmarkRows rows;
    rows.assign(marks);
    ASSERT_EQ(rows.size(), int(marks.size()));
    for (int row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(rows.at(row), marks[size_t(row)]);
        ASSERT_EQ(rows.rowOf(marks[size_t(row)]), row);
    }
    for (qint64 absent : {qint64(1), qint64(15001), qint64(-6), qint64(1) << 40}) EXPECT_EQ(rows.rowOf(absent), -1);

    rows.assign({42});
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.rowOf(42), 0);
    EXPECT_EQ(rows.rowOf(3), -1);
    rows.assign({});
    EXPECT_EQ(rows.size(), 0);
    EXPECT_EQ(rows.rowOf(42), -1);
}

}  // namespace
}  // namespace plexon::test
