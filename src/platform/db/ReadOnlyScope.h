#pragma once
// What the action under way may not write. A record opened in "Consultar" writes nothing, in any
// window opened from it: the events of those windows run inside a ReadOnlyScope
// (ui/ReadOnlyWindows.h). While a scope is in force, every write to a database the program shares
// with the other workstations (the company's, the head office's where the customers live, another
// company's or store's, the install folder's) is refused with kConsultRefusal (DbError kind
// Consulting): a unit of work as it begins (a post and a delete are one each), and a statement
// that changes rows or tables, prepared or run at once (Database::prepare, Database::exec,
// Query::execSql). Reads and record locks go on; the process's own work tables
// (Database::processPrivate) are not in it.
#include <QString>
#include <QStringList>
#include <functional>

namespace plexon::db {

class Database;

class ReadOnlyScope {
public:
    // Refuses writes to every shared database while this is the innermost scope of the thread and
    // `inForce` (asked at each write) says so.
    explicit ReadOnlyScope(std::function<bool()> inForce);
    // Refuses them while this is the innermost scope.
    static ReadOnlyScope always();
    // No database read-only while this is the innermost scope: an action of its own inside a
    // read-only one (another window's event in a nested event loop).
    ReadOnlyScope();
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

    // Whether the innermost scope refuses writes now.
    static bool inForceNow();

private:
    ReadOnlyScope* outer_;
    bool readOnly_;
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
