#pragma once
// The prepared statement of PgEngine. Its SQL is rewritten once for the server: parameters
// "?", "?NNN" and ":name" become "$n" (a name used twice is one parameter), and quoted names
// are folded to lower case, so that they match unquoted names as they do on every engine; LIKE
// becomes ILIKE, which ignores the case of ASCII letters as the embedded engine's LIKE does. Run
// once it goes to the server with its values; run again, it is prepared there and reused.
#include "platform/db/Statement.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

struct pg_result;

namespace plexon::db {

class PgEngine;

class PgStatement final : public Statement {
public:
    PgStatement(PgEngine& engine, const QString& sql);
    ~PgStatement() override;

    // The SQL as the server gets it, and the names of its parameters ("" for positional ones).
    static QByteArray serverSql(const QString& sql, QStringList& parameterNames);
    // The statement with its order clauses in the server's terms (see serverOrderBy).
    static QString nullsFirst(const QString& sql);

    void bind(int position, const QVariant& value) override;
    using Statement::bind;
    int parameterCount() const override { return int(names_.size()); }
    QString parameterName(int position) const override { return names_.value(position - 1); }
    bool step() override;
    void reset() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    QString declaredType(int column) const override;
    QVariant value(int column) const override;
    QVariant value(int column, FieldType type) const override;
    void readRows(const QList<FieldDef>& fields, std::vector<Row>& rows) override;

private:
    void execute() const;
    void run() const;
    bool onRow() const;

    PgEngine& engine_;
    QByteArray sql_;
    bool reads_ = false;  // a SELECT: a connection lost under it undid no write
    QStringList names_;
    std::vector<QByteArray> values_;
    std::vector<bool> nulls_;
    std::vector<int> formats_;  // 1 for bytes sent as they are
    QByteArray prepared_;       // the server-side name once prepared
    quint64 preparedIn_ = 0;    // the engine's session it was prepared in
    int runs_ = 0;
    mutable std::shared_ptr<pg_result> result_;  // shared with the rows read from it
    mutable int row_ = -1;
};

}  // namespace plexon::db
