#pragma once
// A unit of work: one write transaction on a data folder, committed by `commit()` and rolled
// back when the scope ends without it (an error thrown, an early return). Transactions opened
// inside it, including every post of a table on the same folder, join it; when one of them
// ends without committing, or a post, delete or statement inside it fails (whoever catches the
// error), the whole unit is rolled back: what it would run next, and the outer `commit()`, throw
// DbError (kind RolledBack) instead of reporting success. While it is open nothing may wait for
// the user: the dialog seam refuses a box asked for inside it (Database::openUnit names where
// the unit began).
#include "platform/db/Database.h"

#include <source_location>

namespace plexon::db {

class WriteTransaction {
public:
    explicit WriteTransaction(Database& database, const std::source_location& where = std::source_location::current())
        : db_(database)
    {
        db_.beginWrite(where);
    }
    explicit WriteTransaction(const QString& aliasOrFolder,
                              const std::source_location& where = std::source_location::current())
        : WriteTransaction(Database::at(aliasOrFolder), where)
    {
    }
    ~WriteTransaction()
    {
        if (open_) db_.rollbackWrite();
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    Database& database() const { return db_; }

    void commit()
    {
        db_.commitWrite();
        open_ = false;
    }

private:
    Database& db_;
    bool open_ = true;
};

}  // namespace plexon::db
