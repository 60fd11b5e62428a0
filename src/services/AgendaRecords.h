#pragma once
// How an agenda entry takes its place in its day.
namespace plexon::db {
class Table;
}

namespace plexon::services {

// Posts the entry (in insert or edit state, its branch and date set) with the next sequence of
// its day, counted over every branch and read in the transaction that posts it; a sequence taken
// meanwhile moves on to the next number, a bounded number of times, and then fails with the
// engine's error. For an entry already posted, the post moves it to that date and sequence.
// Returns the sequence.
int postWithDaySequence(db::Table& agenda);

}  // namespace plexon::services
