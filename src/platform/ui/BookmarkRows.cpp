/*
 * Maps row identities to row positions with an open-addressing hash table: slots_ holds row+1,
 * with 0 meaning empty, and a collision probes the next slot.
 */
#include "platform/ui/BookmarkRows.h"

#include <bit>
#include <utility>

namespace plexon::ui {

size_t BookmarkRows::slotOf(qint64 mark) const
{
    // Row identities run in sequence: a multiplicative hash spreads them over the slots.
    return size_t((quint64(mark) * 0x9E3779B97F4A7C15ULL) >> shift_);
}

void BookmarkRows::assign(std::vector<qint64> marks)
{
    if (marks.size() <= marks_.capacity())
        marks_.assign(marks.begin(), marks.end());
    else
        marks_ = std::move(marks);
    slots_.clear();
    if (marks_.empty()) return;
    // For example, 3 marks give bit_ceil(6) = 8 slots, mask 7 and shift 61, so the hash keeps its
    // top 3 bits. At least half the slots stay empty, which ends every probe.
    const size_t count = std::bit_ceil(marks_.size() * 2);  // at most half full
    slots_.assign(count, 0);
    mask_ = count - 1;
    shift_ = 64 - std::countr_zero(count);
    for (size_t row = 0; row < marks_.size(); ++row) {
        size_t s = slotOf(marks_[row]);
        while (slots_[s] != 0) s = (s + 1) & mask_;
        slots_[s] = int(row) + 1;
    }
}

int BookmarkRows::rowOf(qint64 mark) const
{
    if (slots_.empty()) return -1;
    for (size_t s = slotOf(mark);; s = (s + 1) & mask_) {
        const int row = slots_[s] - 1;
        // An empty slot ends the search with -1. For a duplicate mark the lower row is found,
        // since it was inserted first.
        if (row < 0 || marks_[size_t(row)] == mark) return row;
    }
}

}  // namespace plexon::ui
