#pragma once
// How an agenda entry takes its place in its day.
#include <QDate>

namespace plexon::db {
class Database;
class Table;
struct ProvisionalRows;
}

namespace plexon::services {

// An entry being included holds its day's sequence from the moment its date is left: it is
// provisional (db/ProvisionalRows) until its "Gravar", and one nobody holds any more goes.
const db::ProvisionalRows& agendamentosEmInclusao();

// Posts the entry being included (in insert or edit state, its branch and date set) with the next
// sequence of its day, counted over every branch and read in the transaction that posts it, as a
// provisional row held in edit; a sequence taken meanwhile moves on to the next number, a bounded
// number of times, and then fails with the engine's error. For an entry already posted, the post
// moves it to that date and sequence. An entry of that day a workstation that died left is taken
// over first, so its sequence is given again. Returns the sequence.
int postWithDaySequence(db::Table& agenda);

// Takes over the entries (of a day, or of every day when `dia` is null) whose workstation died
// before their "Gravar"; returns how many went.
int removeAgendamentosAbandonados(db::Database& banco, const QDate& dia = {});

}  // namespace plexon::services
