#pragma once
// The prepared statement of SqliteEngine.
#include "platform/db/Statement.h"

#include <QByteArray>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plexon::db {

// The write transaction of a connection: whether one is open, and whether a statement failed in
// it. A failure counts also when the engine ended the transaction on its own (a full disk).
struct SqliteWrite {
    bool open = false;
    bool failed = false;
};

class SqliteStatement final : public Statement {
public:
    // A statement that fails while `write` is open marks it failed (when given).
    SqliteStatement(sqlite3* db, const QString& sql, SqliteWrite* write = nullptr);
    ~SqliteStatement() override;

    void bind(int position, const QVariant& value) override;
    using Statement::bind;
    int parameterCount() const override;
    QString parameterName(int position) const override;
    bool step() override;
    void reset() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    QString declaredType(int column) const override;
    QVariant value(int column) const override;
    QVariant value(int column, FieldType type) const override;
    qint64 readRow(const QList<FieldDef>& fields, QVector<QVariant>& values) const override;
    void readRows(const QList<FieldDef>& fields, std::vector<Row>& rows) override;

private:
    [[noreturn]] void raise(int rc) const;

    sqlite3* db_;
    SqliteWrite* write_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<QByteArray> bound_;  // the texts and blobs bound, by position less one
};

}  // namespace plexon::db
