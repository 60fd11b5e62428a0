#include "platform/db/PgRecordLocks.h"

#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgEngine.h"
#include "platform/db/WriteWait.h"

#include <libpq-fe.h>
#include <QThread>
#include <QTimer>
#include <QUuid>

namespace plexon::db {

namespace {

const QString kConnectionClosed = QStringLiteral(
    "A conexão com o banco de dados desta empresa foi fechada, e a operação não foi feita. Feche a janela, abra-a "
    "de novo e repita a operação.");

LeaseTimes& times()
{
    static LeaseTimes t;
    return t;
}

// A lock is taken when no other holder's lease of the record is running (a workstation cut off
// for a moment) and nobody holds its advisory lock; its lease is noted in the same statement.
constexpr const char* kTakeSql =
    "WITH other AS MATERIALIZED (SELECT EXISTS (SELECT 1 FROM public.plx_leases WHERE record = $1::bigint AND holder "
    "<> $2::uuid AND NOT released AND renewed > clock_timestamp() - $3::int * interval '1 millisecond') AS leased), "
    "got AS MATERIALIZED (SELECT leased, CASE WHEN leased THEN false ELSE pg_try_advisory_lock($1::bigint) END AS "
    "taken FROM other), "
    "noted AS (INSERT INTO public.plx_leases (record, holder, renewed) SELECT $1::bigint, $2::uuid, clock_timestamp() "
    "FROM got WHERE taken ON CONFLICT (record) DO UPDATE SET holder = EXCLUDED.holder, renewed = EXCLUDED.renewed, "
    "released = false) "
    "SELECT taken, leased FROM got";

// The locks of an ended session taken again: each whose lease still names this holder (or that
// has none: it was written in a unit of work the lost connection rolled back). A lease that
// names another holder was taken over. Gives the records taken over.
constexpr const char* kTakeAgainSql =
    "WITH again AS MATERIALIZED (SELECT r, CASE WHEN EXISTS (SELECT 1 FROM public.plx_leases WHERE record = r AND "
    "holder <> $1::uuid) THEN false ELSE pg_try_advisory_lock(r) END AS taken FROM unnest($2::bigint[]) AS r), "
    "noted AS (INSERT INTO public.plx_leases (record, holder, renewed) SELECT r, $1::uuid, clock_timestamp() FROM "
    "again WHERE taken ON CONFLICT (record) DO UPDATE SET holder = EXCLUDED.holder, renewed = EXCLUDED.renewed, "
    "released = false) "
    "SELECT r FROM again WHERE NOT taken";

// The holder's leases made to be exactly the locks it holds: renewed, and those of locks it no
// longer holds ended (a release that a rolled-back unit of work undid).
constexpr const char* kRenewSql =
    "WITH ended AS (UPDATE public.plx_leases SET released = true WHERE holder = $1::uuid AND NOT released AND record "
    "<> ALL ($2::bigint[])) "
    "INSERT INTO public.plx_leases (record, holder, renewed) SELECT r, $1::uuid, clock_timestamp() FROM "
    "unnest($2::bigint[]) AS r ON CONFLICT (record) DO UPDATE SET holder = EXCLUDED.holder, renewed = "
    "EXCLUDED.renewed, released = false";

// Leases of long ago: of holders gone for good, and the notes of releases.
constexpr const char* kStaleLeasesSql =
    "DELETE FROM public.plx_leases WHERE record IN (SELECT record FROM public.plx_leases WHERE renewed < "
    "clock_timestamp() - interval '1 day' LIMIT 100 FOR UPDATE SKIP LOCKED)";

// The records others hold: the single 64-bit form of an advisory lock shows its high half as
// classid and its low half as objid; a running lease of another holder counts as held too.
constexpr const char* kHeldSql =
    "SELECT false, (classid::bigint << 32) | objid::bigint FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 1 "
    "AND granted AND pid <> pg_backend_pid() AND database = (SELECT oid FROM pg_database WHERE datname = "
    "current_database()) "
    "UNION ALL SELECT true, record FROM public.plx_leases WHERE record = ANY ($3::bigint[]) AND holder <> $1::uuid "
    "AND NOT released AND renewed > clock_timestamp() - $2::int * interval '1 millisecond'";

// How long the end of the leases waits for the server when the engine closes.
constexpr int kLetGoLimitMs = 2000;

}  // namespace

const char* const kLeasesTableSql[2] = {
    "CREATE TABLE IF NOT EXISTS public.plx_leases (record bigint PRIMARY KEY, holder uuid NOT NULL, renewed "
    "timestamptz NOT NULL, released boolean NOT NULL DEFAULT false)",
    "CREATE INDEX IF NOT EXISTS plx_leases_running ON public.plx_leases (holder) WHERE NOT released",
};

const LeaseTimes& leaseTimes()
{
    return times();
}

void setLeaseTimesForTests(const LeaseTimes& t)
{
    times() = t;
}

SessionLocks::SessionLocks(PgEngine* engine, quint64 salt)
    : engine_(engine), salt_(salt), holder_(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
}

SessionLocks::~SessionLocks() = default;

void SessionLocks::detach()
{
    engine_ = nullptr;
    renewal_.reset();
}

quint64 SessionLocks::session() const
{
    return engine_ ? engine_->session() : 0;
}

std::shared_ptr<RecordLocks> SessionLocks::take(quint64 record)
{
    if (!engine_) throw DbError(kConnectionClosed, DbError::Kind::State);
    if (const std::optional<DbError>& refused = engine_->leaseRefusal()) throw *refused;
    // A program that has just died holds its advisory locks until its server process sees the
    // connection gone, a moment later: asked a few times before the lock counts as held. A running
    // lease of another holder is final.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        const PgResult r = engine_->query(kTakeSql, {key(record), holder_, QByteArray::number(leaseTimes().lastsMs())});
        if (r.text(0, 0) == QLatin1String("t")) {
            noteLeaseWritten();
            keepRenewing();
            return shared_from_this();
        }
        if (r.text(0, 1) == QLatin1String("t") || attempt == kAttempts) throw DbError::recordLocked();
        QThread::msleep(40);
    }
}

void SessionLocks::drop(quint64 record) noexcept
{
    if (!engine_) return;  // the session ended, and its locks with it
    try {
        // On the connection as it is: a lock of a lost one went with it, and its lease ends with
        // the next renewal.
        PgResult(engine_->handle(), engine_->run("SELECT pg_advisory_unlock(" + key(record) +
                                                 "); UPDATE public.plx_leases SET released = true WHERE record = " +
                                                 key(record) + " AND holder = '" + holder_ + "'"));
        noteLeaseWritten();
    } catch (const DbError& e) {
        qCWarning(lcDb) << "record lock not released in" << engine_->schema() << ":" << e.message();
    }
}

void SessionLocks::forget(quint64 record) noexcept
{
    lost_.remove(record);
    recheck_.remove(record);
}

QSet<quint64> SessionLocks::heldByOthers(const QSet<quint64>& records)
{
    if (records.isEmpty()) return {};
    if (!engine_) throw DbError(kConnectionClosed, DbError::Kind::State);
    if (const std::optional<DbError>& refused = engine_->leaseRefusal()) throw *refused;
    QByteArray keys = "{";
    for (quint64 record : records) keys += key(record) + ',';
    keys[keys.size() - 1] = '}';
    const PgResult r = engine_->query(kHeldSql, {holder_, QByteArray::number(leaseTimes().lastsMs()), keys});
    QSet<quint64> held, locked;
    for (int i = 0; i < r.rows(); ++i) {
        const quint64 record = recordOfKey(r.text(i, 1));
        if (!records.contains(record)) continue;
        (r.text(i, 0) == QLatin1String("t") ? held : locked).insert(record);
    }
    for (quint64 record : locked) {
        if (held.contains(record)) continue;
        // Those of a program whose end the server has seen are still listed for a moment: asked
        // once more, without the waits of a lock being taken (a caller looks while the others wait
        // for its unit of work).
        if (engine_->query("SELECT pg_try_advisory_lock($1)", {key(record)}).text(0, 0) == QLatin1String("t"))
            drop(record);
        else
            held.insert(record);
    }
    return held;
}

bool SessionLocks::renew(quint64 record)
{
    if (!held_.contains(record) || !engine_) return false;
    // A connection the server ended is made again now, and the locks taken again with it first.
    engine_->live();
    if (lost_.contains(record)) throw DbError::takenOver(waitText(leaseTimes().marginMs));
    if (held_.value(record) != session()) return RecordLocks::renew(record);
    return recheck_.remove(record);
}

void SessionLocks::takeAgain()
{
    std::lock_guard guard(mutex_);
    sweptLeases_ = false;
    QByteArray keys;
    for (auto it = held_.cbegin(); it != held_.cend(); ++it)
        if (it.value() != session() && !lost_.contains(it.key())) keys += key(it.key()) + ',';
    if (keys.isEmpty()) return;
    keys = '{' + keys.chopped(1) + '}';
    const PgResult r = engine_->query(kTakeAgainSql, {holder_, keys});
    QSet<quint64> takenOver;
    for (int i = 0; i < r.rows(); ++i) takenOver.insert(recordOfKey(r.text(i, 0)));
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it.value() == session() || lost_.contains(it.key())) continue;
        if (takenOver.contains(it.key())) {
            lost_.insert(it.key());
            qCWarning(lcDb) << "a record held in" << engine_->schema()
                            << "was taken over by another workstation while the connection was lost";
            continue;
        }
        it.value() = session();
        recheck_.insert(it.key());
    }
    keepRenewing();
}

QByteArray SessionLocks::heldKeys() const
{
    QByteArray keys;
    for (auto it = held_.cbegin(); it != held_.cend(); ++it)
        if (it.value() == session() && !lost_.contains(it.key())) keys += key(it.key()) + ',';
    return '{' + (keys.isEmpty() ? keys : keys.chopped(1)) + '}';
}

void SessionLocks::renewLease()
{
    std::lock_guard guard(mutex_);
    if (!engine_ || engine_->leaseRefusal()) return;
    if (held_.isEmpty()) {
        if (renewal_) renewal_->stop();
        return;
    }
    // Inside a unit of work (a window opened in its midst) the renewal waits for the next turn:
    // its failure must not end the unit.
    if (engine_->inUnit()) return;
    try {
        engine_->live();
        PgResult(engine_->handle(), pg::execParams(engine_->handle(), kRenewSql, {holder_, heldKeys()},
                                                   engine_->answerLimitMs()));
        if (!sweptLeases_) {
            PgResult(engine_->handle(), engine_->run(kStaleLeasesSql));
            sweptLeases_ = true;
        }
    } catch (const DbError& e) {
        qCInfo(lcDb) << "the lease of the record locks in" << engine_->schema() << "was not renewed now:" << e.message();
    }
}

void SessionLocks::noteLeaseWritten()
{
    if (engine_ && engine_->inUnit()) leaseInUnit_ = true;
}

void SessionLocks::unitEnded(bool rolledBack) noexcept
{
    if (!std::exchange(leaseInUnit_, false) || !rolledBack) return;
    try {
        renewLease();
    } catch (...) {
        qCWarning(lcDb) << "the lease of the record locks was not written again after a rollback";
    }
}

void SessionLocks::keepRenewing()
{
    // A thread without an event loop (a worker of its own) renews nothing: its leases last
    // from their taking.
    if (!QThread::currentThread()->eventDispatcher()) return;
    if (!renewal_) {
        renewal_ = std::make_unique<QTimer>();
        QObject::connect(renewal_.get(), &QTimer::timeout, [this] { renewLease(); });
    }
    if (renewal_->interval() != leaseTimes().renewalMs || !renewal_->isActive())
        renewal_->start(leaseTimes().renewalMs);
}

void SessionLocks::letGo() noexcept
{
    std::lock_guard guard(mutex_);
    if (!engine_ || held_.isEmpty() || pg::isLost(engine_->handle())) return;
    try {
        PgResult(engine_->handle(), pg::exec(engine_->handle(),
                                             "UPDATE public.plx_leases SET released = true WHERE holder = '" + holder_ +
                                                 "' AND NOT released",
                                             kLetGoLimitMs));
    } catch (const DbError& e) {
        qCInfo(lcDb) << "the leases of the record locks in" << engine_->schema() << "were left to run out:" << e.message();
    }
}

}  // namespace plexon::db
