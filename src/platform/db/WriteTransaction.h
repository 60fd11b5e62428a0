#pragma once
// A unit of work: one write transaction on a data folder, committed by `commit()` and rolled
// back when the scope ends without it (an error thrown, an early return). Transactions opened
// inside it, including every post of a table on the same folder, join it.
#include "platform/db/Database.h"

namespace plexon::db {

class WriteTransaction {
public:
    explicit WriteTransaction(Database& database) : db_(database) { db_.beginWrite(); }
    explicit WriteTransaction(const QString& aliasOrFolder) : WriteTransaction(Database::at(aliasOrFolder)) {}
    ~WriteTransaction()
    {
        if (open_) db_.rollback();
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    Database& database() const { return db_; }

    void commit()
    {
        open_ = false;
        db_.commit();
    }

private:
    Database& db_;
    bool open_ = true;
};

}  // namespace plexon::db
