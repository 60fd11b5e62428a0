#pragma once
// What the action under way may not write. A record opened in "Consultar" writes nothing, in any
// window opened from it: the events of those windows run inside a ReadOnlyScope on the company's
// database (ui/ReadOnlyWindows.h). While a scope is in force on a database, every write through it
// is refused with kConsultRefusal (DbError kind Consulting): a unit of work as it begins (a post
// and a delete are one each), and a statement that changes rows or tables, prepared or run at
// once (Database::prepare, Database::exec, Query::execSql). Reads and record locks go on; other
// databases (the work tables') are not in it.
#include <QString>
#include <QStringList>
#include <functional>

namespace plexon::db {

class Database;

class ReadOnlyScope {
public:
    // Refuses writes to `database` while this is the innermost scope of the thread and `inForce`
    // (when given; asked at each write) says so.
    explicit ReadOnlyScope(Database& database, std::function<bool()> inForce = {});
    // No database read-only while this is the innermost scope: an action of its own inside a
    // read-only one (another window's event in a nested event loop).
    ReadOnlyScope();
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

    // The database the innermost scope makes read-only now; null when none.
    static Database* current();

private:
    ReadOnlyScope* outer_;
    Database* database_;
    std::function<bool()> inForce_;
};

// Whether writes to `database` are refused now.
bool readOnlyNow(const Database& database);

// For the engine, before a write: throws DbError (kind Consulting) when writes to `database` are
// refused now and `sql` changes rows or tables (a table beyond the bookkeeping's let through);
// `sql` empty is the start of a unit of work. A refusal inside a unit makes it roll back whole.
void checkWritable(Database& database, const QString& sql = {});

// Writes that serve the program rather than the record, let through a read-only scope on the
// named tables only, while this lives: a line of the action log, a table or column made where a
// read needs it. A unit of work may begin; a statement that writes another table is refused.
class BookkeepingWrites {
public:
    BookkeepingWrites(Database& database, QStringList tables);
    ~BookkeepingWrites();
    BookkeepingWrites(const BookkeepingWrites&) = delete;
    BookkeepingWrites& operator=(const BookkeepingWrites&) = delete;

private:
    friend void checkWritable(Database&, const QString&);
    BookkeepingWrites* outer_;
    Database* database_;
    QStringList tables_;
};

}  // namespace plexon::db
