#pragma once
// The bookmarks of a list in order, and the row of each bookmark. The rows are found through an
// open-addressed table of row numbers, built in one pass. The next list reuses the room of both
// when it has as many rows or fewer: a table with a node per row takes long to free, and so does
// giving a large block back to the system, which a list of many thousand rows narrowed to a few
// by a filter would wait for.
#include <QtGlobal>
#include <vector>

namespace plexon::ui {

class BookmarkRows {
public:
    void assign(std::vector<qint64> marks);
    int size() const { return int(marks_.size()); }
    qint64 at(int row) const { return marks_[size_t(row)]; }
    const std::vector<qint64>& marks() const { return marks_; }
    // Row of a bookmark; -1 when the list does not hold it.
    int rowOf(qint64 mark) const;

private:
    size_t slotOf(qint64 mark) const;

    std::vector<qint64> marks_;
    std::vector<int> slots_;  // row + 1 at each used slot, 0 at a free one
    size_t mask_ = 0;
    int shift_ = 63;  // of the hash, to its top bits
};

}  // namespace plexon::ui
