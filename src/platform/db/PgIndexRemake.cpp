// The server engine's remake of the indexes an earlier version made from another definition.
// It runs on a connection of its own, so that whatever becomes of it (a server that answers late
// or not at all) never costs the workstation its connection and the record locks held on it.
// Each index is built under a spare name and put in its place in one transaction: it waits for
// the other workstations (a report that reads the table, a unit that writes it) and builds for a
// few seconds at most, and when it cannot end by then it rolls back whole, leaving nothing
// behind. The table then opens at once with the index it has, and the remake is put off for a
// while, noted on the index itself by the server's clock, so that the openings meanwhile pay
// nothing for it.
#include "platform/db/Log.h"
#include "platform/db/PgEngine.h"
#include "platform/db/PgStatement.h"
#include "platform/db/Schema.h"

#include <libpq-fe.h>
#include <QThread>
#include <algorithm>
#include <optional>

namespace plexon::db {

namespace {

// The class of the advisory locks, one a table (object: a digest of its schema and name), under
// which one program at a time makes a table's indexes again.
constexpr int kIndexRemakeLock = 0x504C5803;
// How long one opening may spend making a table's indexes again (less where a statement may take
// less): connecting, waiting for the other workstations, building, and putting the new indexes in
// place (others that read the table queue behind that last step). Programs that open the table
// meanwhile wait as long at most for the one making them, then open it as it is.
constexpr int kIndexRemakeBudgetMs = 3000;
// How long an answer of the server is awaited past that time: the server's own limits, set to
// the time left, end a statement first; a server that does not answer by then is taken for gone,
// and the remake's connection with it.
constexpr int kAnswerMarginMs = 2000;
// How much longer a step of the remake may run than it may wait for another workstation.
constexpr int kLockBeforeStatementMs = 300;
// How long the note that puts a remake off waits for the index.
constexpr int kNoteLockWaitMs = 500;
// An index that could not be made again is tried again after this long at the earliest.
constexpr qint64 kPutOffSecs = 3600;
// The note that puts it off, in place of the statement that made it, with the time of the try.
const QString kPutOffNote = QStringLiteral("plexon: not made again at ");

// Whether an index's remake is due at `now` (the server's clock) by its note: not made meanwhile,
// nor put off.
bool isDue(const IndexRemake& r, const QString& note, const QDateTime& now)
{
    if (note.compare(r.statement, Qt::CaseInsensitive) == 0) return false;
    if (!note.startsWith(kPutOffNote)) return true;
    const QDateTime tried = QDateTime::fromString(note.mid(kPutOffNote.size()), Qt::ISODate);
    return !tried.isValid() || tried.addSecs(kPutOffSecs) <= now;
}

// A failed statement's code and the server's own words.
struct Refusal {
    QByteArray state;
    QString text;
};
std::optional<Refusal> refusalOf(PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return std::nullopt;
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    return Refusal{PQresultErrorField(result, PG_DIAG_SQLSTATE),
                   QString::fromUtf8(primary ? primary : PQresultErrorMessage(result)).trimmed()};
}

// A statement as the server takes it (names as the engine stores them).
QByteArray onServer(const QString& sql)
{
    QStringList parameters;
    return PgStatement::serverSql(sql, parameters);
}

// What a refusal of the remake means, for the log.
QString whyNot(const Refusal& r)
{
    if (r.state == "55P03") return QStringLiteral("another workstation held the table for longer (") + r.text + u')';
    if (r.state == "57014") return QStringLiteral("the build takes longer than the time given (") + r.text + u')';
    return r.text;
}

}  // namespace

// The remake's own connection to the folder's schema, made and answered by a deadline: a server
// that does not answer by then ends this connection alone.
class RemakeConnection {
public:
    RemakeConnection(const ServerSettings& settings, const QString& schema, const QDeadlineTimer& answersBy)
        : answersBy_(answersBy), conn_(pg::connect(settings, answersBy))
    {
        try {
            PgResult(conn_, run("SET search_path TO " + quoteName(schema).toUtf8() + ", public"));
        } catch (...) {
            pg::disconnect(conn_);
            throw;
        }
    }
    ~RemakeConnection() { pg::disconnect(conn_); }
    RemakeConnection(const RemakeConnection&) = delete;
    RemakeConnection& operator=(const RemakeConnection&) = delete;

    PGconn* conn() const { return conn_; }
    PGresult* run(const QByteArray& sql) const { return pg::exec(conn_, sql, pg::remainingMs(answersBy_)); }
    PGresult* run(const char* sql, const QList<QByteArray>& params) const
    {
        return pg::execParams(conn_, sql, params, pg::remainingMs(answersBy_));
    }
    // A step that ends the remake (a rollback, the note) is awaited a margin at most.
    void answerWithinMargin() { answersBy_ = QDeadlineTimer(kAnswerMarginMs); }
    // A refused step of a transaction on it: when the connection went with it, raised.
    void raiseIfLost(const Refusal& refused) const
    {
        if (pg::isLost(conn_)) throw DbError::connectionLost(refused.text, QString());
    }

private:
    QDeadlineTimer answersBy_;
    PGconn* conn_;
};

bool PgEngine::remakesIndexesApart() const
{
    return !private_;  // a process's own tables hold up nobody
}

bool PgEngine::remakeIndexes(const QString& table, const QList<IndexRemake>& remakes)
{
    if (transaction_) return false;  // inside a unit of work: left for a later opening
    const QDateTime now = serverNow();
    if (std::none_of(remakes.cbegin(), remakes.cend(), [&now](const IndexRemake& r) { return isDue(r, r.note, now); }))
        return false;
    // Never longer than a statement may take on this server.
    const int budgetMs = std::min(kIndexRemakeBudgetMs, pg::serverLimitMs(settings_));
    const QDeadlineTimer budget(budgetMs);
    const QByteArray turn =
        QByteArray::number(kIndexRemakeLock) + ", " + QByteArray::number(hash32(schema_ + '.' + table.toUpper()));
    bool remade = false;
    try {
        // The turn is a lock of the remake's session: it goes with its connection.
        RemakeConnection remake(settings_, schema_, QDeadlineTimer(budgetMs + kAnswerMarginMs));
        // The turn is asked for again and again rather than awaited in a statement, so that a
        // program that does not get it in time is free at once.
        while (PgResult(remake.conn(), remake.run("SELECT pg_try_advisory_lock(" + turn + ")")).text(0, 0) !=
               QLatin1String("t")) {
            if (budget.hasExpired()) {
                qCInfo(lcDb) << "the indexes of" << table << "in" << location()
                             << "are being made again elsewhere; the table opens with the indexes it has";
                return false;
            }
            QThread::msleep(50);
        }
        // Read again under the turn: the program whose turn came first may have made them.
        const PgResult stored(remake.conn(),
                              remake.run(kStoredIndexesSql, {schema_.toUtf8(), table.toUtf8()}));
        QHash<QString, QString> notes;
        for (int i = 0; i < stored.rows(); ++i) notes.insert(stored.text(i, 0), stored.text(i, 1));
        QList<IndexRemake> left;
        for (const IndexRemake& r : remakes)
            if (isDue(r, notes.value(r.index.toUpper()), now)) left << r;
        for (qsizetype i = 0; i < left.size() && !budget.hasExpired(); ++i) {
            const QString failure = remakeIndex(remake, left[i], budget);
            if (failure.isEmpty()) {
                remade = true;
                continue;
            }
            qCWarning(lcDb) << "index" << left[i].index << "of" << location()
                            << "could not be made again now; the table opens with the indexes it has and the remake"
                            << "is put off:" << failure;
            putOffRemakes(remake, left.mid(i), now);
            break;
        }
    } catch (const DbError& e) {
        // The remake's connection went (or was never made), and the turn with it; the
        // workstation's own connection is as it was.
        qCWarning(lcDb) << "the indexes of" << table << "in" << location() << "were not made again:" << e.message();
    }
    return remade;
}

QString PgEngine::remakeIndex(RemakeConnection& remake, const IndexRemake& r, const QDeadlineTimer& budget)
{
    // Each step waits and runs for what is left of the remake's time at most (the statement a
    // moment more, so that a wait for another workstation ends first, and is told as such).
    auto limited = [&budget](const QString& sql) {
        const int left = pg::remainingMs(budget);
        return "SET LOCAL lock_timeout = " + QByteArray::number(left) + "; SET LOCAL statement_timeout = " +
               QByteArray::number(left + kLockBeforeStatementMs) + "; " + onServer(sql);
    };
    QString build = r.statement;
    build.replace(QLatin1String("INDEX ") + quoteName(r.index), QLatin1String("INDEX ") + quoteName(r.spare));
    const QByteArray steps[] = {
        "BEGIN",
        limited(build),
        limited(QStringLiteral("DROP INDEX %1; DROP INDEX IF EXISTS %2; ALTER INDEX %3 RENAME TO %1; %4; COMMIT")
                    .arg(quoteName(r.index), quoteName(r.leftover), quoteName(r.spare),
                         commentOnIndex(r.index, r.statement))),
    };
    for (const QByteArray& step : steps) {
        PGresult* result = remake.run(step);
        const std::optional<Refusal> refused = refusalOf(result);
        PQclear(result);
        if (!refused) continue;
        remake.raiseIfLost(*refused);
        remake.answerWithinMargin();
        PQclear(remake.run("ROLLBACK"));  // nothing of it stays
        return whyNot(*refused);
    }
    return {};
}

void PgEngine::putOffRemakes(RemakeConnection& remake, const QList<IndexRemake>& remakes, const QDateTime& tried)
{
    remake.answerWithinMargin();
    const QString note = kPutOffNote + tried.toUTC().toString(Qt::ISODate);
    QByteArray sql = "BEGIN; SET LOCAL lock_timeout = " + QByteArray::number(kNoteLockWaitMs);
    for (const IndexRemake& r : remakes) sql += "; " + onServer(commentOnIndex(r.index, note));
    PGresult* result = remake.run(sql + "; COMMIT");
    const std::optional<Refusal> refused = refusalOf(result);
    PQclear(result);
    if (!refused) return;
    remake.raiseIfLost(*refused);
    PQclear(remake.run("ROLLBACK"));
    qCWarning(lcDb) << "the remake of the indexes of" << location() << "could not be put off:" << refused->text;
}

}  // namespace plexon::db
