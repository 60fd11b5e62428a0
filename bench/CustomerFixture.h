#pragma once
// The data both sides of the engine benchmark work on: a customer table shaped like the real
// one (key Filial + Cod_Clifor, case-insensitive index "Nome" on Filial + NOME), filled once
// with deterministic accented names, and a plain sqlite3 connection on the same file.
#include "platform/db/TableDef.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plexon::bench {

inline constexpr const char* kCustomerTable = "Cliente";
inline constexpr const char* kNameIndex = "Nome";

db::TableDef customerDef();

// A value as plain code binds it: the type of an sqlite3 column and its payload.
struct PlainValue {
    int type = 0;  // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT or SQLITE_TEXT
    long long i = 0;
    double d = 0;
    std::string s;
};
using PlainRow = std::vector<PlainValue>;

// Customer rows, typed as the engine's fields take them; the same seed gives the same rows.
class CustomerGenerator {
public:
    explicit CustomerGenerator(unsigned seed);
    QVariantList row(int filial, int code);
    // A name prefix as a user types it (any case, sometimes without accents).
    QString namePrefix();
    int pick(int n);

private:
    db::TableDef def_;
    unsigned state_;
};

// The row as stored: texts never NULL, dates as ISO text, logicals 0/1.
PlainRow toPlain(const db::TableDef& def, const QVariantList& typed);

// A connection as plain code opens it: the same collation, WAL and synchronous=FULL.
class PlainDb {
public:
    explicit PlainDb(const QString& file);
    ~PlainDb();
    PlainDb(const PlainDb&) = delete;
    PlainDb& operator=(const PlainDb&) = delete;
    sqlite3* handle() const { return db_; }
    sqlite3_stmt* prepare(const std::string& sql);  // finalized with the connection
    void exec(const char* sql);

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

void bindRow(sqlite3_stmt* st, const PlainRow& row);
// "INSERT INTO Cliente (...) VALUES (?, ...)" for every column of the definition.
std::string insertSql(const db::TableDef& def);
// "rowid, col1, col2, ..." for a plain SELECT.
std::string selectColumns(const db::TableDef& def);

// A temporary data folder holding the filled customer table.
class CustomerFolder {
public:
    explicit CustomerFolder(int rows);
    QString path() const { return dir_.path(); }
    QString databaseFile() const;

private:
    QTemporaryDir dir_;
};

}  // namespace plexon::bench
