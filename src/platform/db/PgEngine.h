#pragma once
// The server engine: a PostgreSQL database reached through its client library, one schema per
// data folder (named by ServerSettings::schemaOf), in the installation's database or in a
// database of the folder's own (ServerSettings::databaseOf); statements run on the driver's
// connection.
// Texts are stored in code-point order with the folding collation an ICU collation; dates and
// times keep their text forms, in domains that record the field type. Every table has a hidden
// row identity. Write transactions take the folder's write lock (a transaction-level advisory
// lock); record locks are session advisory locks with a lease that outlives a lost connection
// (PgRecordLocks.h). A process's own folder has its tables as temporary tables of the connection
// (schema "pg_temp"), which need neither of those locks.
// A connection the server ended (a restart, a server that stopped answering) is made again at
// the next action outside a unit of work, or at the lease's renewal; a unit of work that was open
// on it fails as a whole. The new session takes the record locks of the old one again before
// anything else.
#include "platform/db/Engine.h"
#include "platform/db/Errors.h"
#include "platform/db/PgConnection.h"
#include "platform/db/ServerSettings.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <optional>
#include <utility>

struct pg_conn;
struct pg_result;

namespace plexon::db {

class RemakeConnection;

class PgEngine final : public Engine {
public:
    PgEngine(const ServerSettings& settings, const QString& folder, bool processPrivate = false);
    ~PgEngine() override;

    // Whether the server has the schema of a data folder.
    static bool hasSchema(const ServerSettings& settings, const QString& folder);

    pg_conn* handle() const { return conn_; }
    // Whether the connection is there to talk on: not lost.
    bool isOpen() const;
    // The connection, made again first when the server ended it and no unit of work was open on it.
    pg_conn* live();
    // How many connections this engine has made: a statement prepared on an earlier one is
    // prepared again.
    quint64 session() const override { return session_; }
    // The time the program waits for an answer of the server.
    int answerLimitMs() const { return limitMs_; }
    // The server's clock now, as read when the connection was made and counted on since: what
    // the workstations share, whatever each one's own clock says.
    QDateTime serverNow() const;
    // Why the server's user may not take record locks (it lacks rights on their leases), if so.
    const std::optional<DbError>& leaseRefusal() const { return leaseRefusal_; }
    const QString& schema() const { return schema_; }

    QString location() const override;
    std::unique_ptr<Statement> prepare(const QString& sql) override;
    void beginWrite() override;
    void commit() override;
    void rollbackQuietly() noexcept override;
    std::shared_ptr<RecordLocks> recordLocks() override;
    int changedRows() const override { return changed_; }
    QString rowIdentity() const override;
    QString rowIdentityDefinition() const override;
    QString columnType(const FieldDef& field) const override;
    QString nullsFirst(const QString& sql) const override;
    bool roundTripPerStatement() const override { return true; }
    bool seeksRowValues() const override { return true; }
    QString storedTableName(const QString& table) override;
    QList<StoredColumn> storedColumns(const QString& table) override;
    QHash<QString, QString> storedIndexes(const QString& table) override;
    StoredTable storedTable(const QString& table) override;
    void noteIndexDefinition(const QString& index, const QString& statement) override;
    bool remakesIndexesApart() const override;
    bool remakeIndexes(const QString& table, const QList<IndexRemake>& remakes) override;

    // For PgStatement: a fresh name for a prepared statement, the rows the last command changed,
    // and the declared type of a table's column (by table and column number).
    QByteArray nextStatementName() { return "plx_" + QByteArray::number(++statements_); }
    void setChangedRows(int rows) { changed_ = rows; }
    QString declaredType(unsigned tableOid, int column);

    // For tests: the connection cut at the COMMIT of the next unit of work that wrote `table` in
    // a shared folder, before the COMMIT reaches the server or after the server committed it.
    enum class CommitCut { Before, After };
    static void cutCommitForTests(const QString& table, CommitCut cut) { commitCut_ = {table, cut}; }
    static bool commitCutPending() { return commitCut_.has_value(); }
    static void clearCommitCutForTests() { commitCut_.reset(); }

    // Runs a command without parameters on the connection as it is; returns its result (the
    // caller clears it).
    pg_result* run(const QByteArray& sql);
    // A query with parameters as text on the live connection; raises its failure.
    PgResult query(const char* sql, const QList<QByteArray>& params);
    // Whether a unit of work is open on the connection.
    bool inUnit() const { return transaction_; }
    // A lost connection outside a unit of work is told as such: nothing under way was undone (a
    // statement that read), or whether it was stored is not known (one that wrote on its own).
    DbError toldOutsideUnit(const DbError& error, bool reading) const;

private:
    // Connects to the folder's database, making it first when the layout gives each folder
    // one of its own and the folder is new (settings: the installation's, settings_: the folder's).
    pg_conn* connectToFolder(const ServerSettings& settings);
    void configure();
    void reconnect();
    // After the answer to a COMMIT was lost with the connection: what became of the unit
    // (its mark, and its session by process number and start).
    void settleLostCommit(const QByteArray& mark, int backend, const QByteArray& started, const DbError& lost);
    bool endSession(int backend, const QByteArray& started);
    // While a connection is opened (by the constructor or again), its exchanges end by the
    // opening's deadline, not each by the answer limit.
    struct Opening {
        explicit Opening(PgEngine& engine);
        ~Opening();
        PgEngine& engine_;
    };
    // The wait for an answer of the server: the answer limit, or less by the deadline of an
    // opening.
    int waitMs() const;
    // Set-up work done during an opening (a database, the shared objects) gives what follows it
    // the whole limit again.
    void restartOpening();
    void ensureSharedObjects();
    void makeSharedObjects();
    void release();
    // The index remake (PgIndexRemake.cpp), on a connection of its own: one index made again
    // within what is left of the remake's time (empty when done, else why not, for the log), and
    // the note that puts the remake of indexes off since `tried` (the server's clock).
    QString remakeIndex(RemakeConnection& remake, const IndexRemake& index, const QDeadlineTimer& budget);
    void putOffRemakes(RemakeConnection& remake, const QList<IndexRemake>& remakes, const QDateTime& tried);
    static QString commentOnIndex(const QString& index, const QString& note);
    // The indexes of a table (schema, table) with the notes kept on them.
    static const char* const kStoredIndexesSql;
    // A digest of a text, for the object of an advisory lock taken in pairs.
    static qint32 hash32(const QString& text);
    // A question about the stored tables, prepared on the connection at its first asking.
    PgResult catalogQuery(const QByteArray& sql, const QList<QByteArray>& params);
    // Columns of a relation (SQL giving its oid from the parameters), with their numbers.
    QList<QPair<int, StoredColumn>> columnsOf(const char* relation, const QList<QByteArray>& params);
    static StoredColumn storedColumn(const QString& name, const QString& typeName, const QString& formatted,
                                     int keyPosition);
    // The name of the schema that holds the folder's tables in the catalog: for temporary
    // tables, the session's own, once it has one.
    QByteArray catalogSchema();

    ServerSettings settings_;
    QString schema_;
    bool private_ = false;
    int limitMs_;
    bool transaction_ = false;
    static inline std::optional<std::pair<QString, CommitCut>> commitCut_;  // see cutCommitForTests
    QByteArray mark_;                                                       // the token of the open unit of work's mark
    QByteArray settledMark_;   // that of the last unit settled, removed with the next unit
    bool sweptMarks_ = false;  // the marks of long ago removed on this connection
    QByteArray sessionStart_;  // when the server started this connection's session
    qint64 serverMsAtConnect_ = 0;  // the server's clock as the session started
    QElapsedTimer sinceConnect_;
    std::optional<DbError> leaseRefusal_;
    QDeadlineTimer opening_{QDeadlineTimer::Forever};
    quint64 session_ = 1;
    QByteArray temporarySchema_;
    pg_conn* conn_ = nullptr;
    quint64 statements_ = 0;
    int changed_ = 0;
    std::shared_ptr<class SessionLocks> locks_;
    std::shared_ptr<RecordLocks> privateLocks_;
    QHash<unsigned, QHash<int, QString>> declared_;  // by table, by column number
    QHash<QByteArray, QByteArray> catalogStatements_;  // prepared on this connection, by text
};

}  // namespace plexon::db
