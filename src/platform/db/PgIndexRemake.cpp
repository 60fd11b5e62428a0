// The server engine's remake of the indexes an earlier version made from another definition.
// Each index is built under a spare name and put in its place in one transaction: it waits for
// the other workstations (a report that reads the table, a unit that writes it) and builds for a
// few seconds at most, and when it cannot end by then it rolls back whole, leaving nothing
// behind. The table then opens at once with the index it has, and the remake is put off for a
// while, noted on the index itself, so that the openings meanwhile pay nothing for it.
#include "platform/db/Log.h"
#include "platform/db/PgEngine.h"
#include "platform/db/PgStatement.h"
#include "platform/db/Schema.h"
#include "platform/os/Clock.h"

#include <libpq-fe.h>
#include <QThread>
#include <algorithm>
#include <memory>
#include <optional>

namespace plexon::db {

namespace {

// The class of the advisory locks, one a table (object: a digest of its schema and name), under
// which one program at a time makes a table's indexes again.
constexpr int kIndexRemakeLock = 0x504C5803;
// How long one opening may spend making a table's indexes again (less where a statement may take
// less): waiting for the other workstations, building, and putting the new indexes in place
// (others that read the table queue behind that last step). Programs that open the table meanwhile
// wait as long at most for the one making them, then open it as it is.
constexpr int kIndexRemakeBudgetMs = 3000;
// How long an answer of the server is awaited past that time, and for each exchange that ends
// the remake: the server's own limits, set to the time left, end a statement first; a server
// that does not answer by then is taken for gone.
constexpr int kAnswerMarginMs = 2000;
// How much longer a step of the remake may run than it may wait for another workstation.
constexpr int kLockBeforeStatementMs = 300;
// How long the note that puts a remake off waits for the index.
constexpr int kNoteLockWaitMs = 500;
// An index that could not be made again is tried again after this long at the earliest.
constexpr qint64 kPutOffSecs = 3600;
// The note that puts it off, in place of the statement that made it, with the time of the try.
const QString kPutOffNote = QStringLiteral("plexon: not made again at ");

// Whether an index's remake is due now by its note: not made meanwhile, nor put off.
bool isDue(const IndexRemake& r, const QString& note)
{
    if (note.compare(r.statement, Qt::CaseInsensitive) == 0) return false;
    if (!note.startsWith(kPutOffNote)) return true;
    const QDateTime tried = QDateTime::fromString(note.mid(kPutOffNote.size()), Qt::ISODate);
    return !tried.isValid() || tried.addSecs(kPutOffSecs) <= os::Clock::now();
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

bool PgEngine::remakesIndexesApart() const
{
    return !private_;  // a process's own tables hold up nobody
}

bool PgEngine::remakeIndexes(const QString& table, const QList<IndexRemake>& remakes)
{
    if (transaction_) return false;  // inside a unit of work: left for a later opening
    if (std::none_of(remakes.cbegin(), remakes.cend(), [](const IndexRemake& r) { return isDue(r, r.note); }))
        return false;
    // Never longer than a statement may take on this server.
    const int budgetMs = std::min(kIndexRemakeBudgetMs, pg::serverLimitMs(settings_));
    const QDeadlineTimer budget(budgetMs);
    answersBy_ = QDeadlineTimer(budgetMs + kAnswerMarginMs);
    const std::shared_ptr<void> unbounded(nullptr, [this](void*) { answersBy_ = QDeadlineTimer(QDeadlineTimer::Forever); });
    const QByteArray turn =
        QByteArray::number(kIndexRemakeLock) + ", " + QByteArray::number(hash32(schema_ + '.' + table.toUpper()));
    bool remade = false;
    try {
        live();
        // The turn is asked for again and again rather than awaited in a statement, so that a
        // program that does not get it in time is free at once.
        while (PgResult(conn_, run("SELECT pg_try_advisory_lock(" + turn + ")")).text(0, 0) != QLatin1String("t")) {
            if (budget.hasExpired()) {
                qCInfo(lcDb) << "the indexes of" << table << "in" << location()
                             << "are being made again elsewhere; the table opens with the indexes it has";
                return false;
            }
            QThread::msleep(50);
        }
        // Read again under the turn: the program whose turn came first may have made them.
        const QHash<QString, QString> stored = storedIndexes(table);
        QList<IndexRemake> left;
        for (const IndexRemake& r : remakes)
            if (isDue(r, stored.value(r.index.toUpper()))) left << r;
        for (qsizetype i = 0; i < left.size() && !budget.hasExpired(); ++i) {
            const QString failure = remakeIndex(left[i], budget);
            if (failure.isEmpty()) {
                remade = true;
                continue;
            }
            qCWarning(lcDb) << "index" << left[i].index << "of" << location()
                            << "could not be made again now; the table opens with the indexes it has and the remake"
                            << "is put off:" << failure;
            putOffRemakes(left.mid(i));
            break;
        }
        answersBy_ = QDeadlineTimer(kAnswerMarginMs);
        PgResult(conn_, run("SELECT pg_advisory_unlock(" + turn + ")"));
    } catch (const DbError& e) {
        // The connection went, and the turn with it: the next action connects again.
        qCWarning(lcDb) << "the indexes of" << table << "in" << location() << "were not made again:" << e.message();
    }
    return remade;
}

QString PgEngine::remakeIndex(const IndexRemake& r, const QDeadlineTimer& budget)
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
        PGresult* result = run(step);
        const std::optional<Refusal> refused = refusalOf(result);
        PQclear(result);
        if (!refused) continue;
        if (pg::isLost(conn_)) throw DbError::connectionLost(refused->text, QString());
        answersBy_ = QDeadlineTimer(kAnswerMarginMs);
        PQclear(run("ROLLBACK"));  // nothing of it stays
        return whyNot(*refused);
    }
    return {};
}

void PgEngine::putOffRemakes(const QList<IndexRemake>& remakes)
{
    answersBy_ = QDeadlineTimer(kAnswerMarginMs);
    const QString note = kPutOffNote + os::Clock::now().toUTC().toString(Qt::ISODate);
    QByteArray sql = "BEGIN; SET LOCAL lock_timeout = " + QByteArray::number(kNoteLockWaitMs);
    for (const IndexRemake& r : remakes) sql += "; " + onServer(commentOnIndex(r.index, note));
    PGresult* result = run(sql + "; COMMIT");
    const std::optional<Refusal> refused = refusalOf(result);
    PQclear(result);
    if (!refused) return;
    if (pg::isLost(conn_)) throw DbError::connectionLost(refused->text, QString());
    PQclear(run("ROLLBACK"));
    qCWarning(lcDb) << "the remake of the indexes of" << location() << "could not be put off:" << refused->text;
}

}  // namespace plexon::db
