#pragma once
// A table that refuses to take rows with a message, as a full disk or a failing server would:
// for the tests of what a failure half-way through a unit of work leaves behind. Written with
// the trigger syntax of the engine the folder is on.
#include <QString>

namespace plexon::db {
class Database;
}

namespace plexon::test {

struct RefusedWrites {
    QString name;  // of the trigger, unique in the folder
    QString table;
    QString event;           // "INSERT" or "UPDATE"
    QString message;         // the error the write fails with
    QString condition = {};  // on the row as written ("NEW.Cod_Reduz = 666"); every row when empty
};

void refuseWrites(db::Database& database, const RefusedWrites& refusal);
// Takes a refusal away again.
void allowWrites(db::Database& database, const RefusedWrites& refusal);

}  // namespace plexon::test
