#pragma once
// An SQL statement over a data folder, with bound parameters, whose result is navigable as
// a dataset. The result is read whole when the query opens; the statement is prepared once and
// reopening with the same text only binds the parameters again (a detail that follows its master). With cached updates on, its rows
// can be edited, inserted and deleted in memory without any write to a table; otherwise the
// result is read-only.
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"

#include <QStringList>

namespace plexon::db {

class Database;

class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    Query(const QString& databaseName, const QString& sql, QObject* parent = nullptr);

    void setDatabaseName(const QString& aliasOrFolder);  // default: the alias "Brixel"
    const QString& databaseName() const { return databaseName_; }
    Database& database() const;

    // The text, whole or line by line. Table names may carry ".DB" ("OrcaOfic.DB").
    void setSql(const QString& sql);
    void addSql(const QString& line);
    void clearSql();
    QString sql() const { return lines_.join(QLatin1Char('\n')); }

    // Parameters: by name (":Filial" or "Filial") or in order for "?".
    void bindValue(const QString& name, const QVariant& value);
    void addBindValue(const QVariant& value);
    void clearBindings();

    // Runs a statement that returns no rows; returns the number of rows changed.
    int execSql();

    void setCachedUpdates(bool on) { cachedUpdates_ = on; }
    bool cachedUpdates() const { return cachedUpdates_; }

    int recordCount() override;
    // The result's rows in order, read without moving the dataset (for list grids), and the
    // position of the row with a bookmark (-1: none).
    const Row& rowAt(int index) const { return rows_[index]; }
    int indexOf(qint64 id) const;

    // The text as the engine runs it (".DB" suffixes removed).
    static QString normalizedSql(const QString& sql);

protected:
    std::vector<FieldDef> doOpen() override;
    void doClose() override;
    bool fetchFirst(Row& row) override;
    bool fetchLast(Row& row) override;
    bool fetchNext(Row& row) override;
    bool fetchPrior(Row& row) override;
    bool fetchById(qint64 id, Row& row) override;
    void doEdit(Row& current) override;
    void doCancelEdit() override {}
    Row doPost(bool inserting, const Row& before, const Row& after, const QVector<bool>& changed) override;
    AfterDelete doDelete(const Row& row, Row& next) override;
    void doPositionOn(const Row& row) override;

private:
    void requireCached() const;
    void bindInto(class Statement& st) const;
    // The result's columns as the statement describes them, for `layout_`.
    void describe(class Statement& st, const class Engine& engine);

    // What an open works out once for a text on a folder: the text as the engine runs it and the
    // result's columns (those without a declared type take it from their first value each open).
    struct Layout {
        QString source;  // sql()
        QString folder;  // the database's
        QString text;
        int columnCount = -1;
        std::vector<int> cols;  // the statement's columns shown as fields
        std::vector<FieldDef> fields;
        std::vector<bool> declared;
    };
    Layout layout_;

    QString databaseName_ = aliases::kBrixel;
    QStringList lines_;
    QList<QPair<QString, QVariant>> named_;
    QVariantList positional_;
    bool cachedUpdates_ = false;
    std::vector<Row> rows_;
    int pos_ = -1;
    qint64 nextId_ = 1;
};

}  // namespace plexon::db
