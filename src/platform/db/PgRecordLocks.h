#pragma once
// Record locks on a database server. A lock is a session advisory lock on the engine's
// connection, which the other workstations see at once and the server drops with the session; and
// it has a lease, a row of the shared table public.plx_leases that names its holder, so that a
// workstation cut off from the server for a moment (a network cut, a restart of the server, a
// session ended for sitting idle in a transaction) keeps its records: the living program renews
// the lease on a timer, takes its locks again first thing when it connects again, and another
// workstation takes a record over only once its lease has run out by the server's clock. A
// workstation whose record was taken over meanwhile is told so when it writes the record.
#include "platform/db/RecordLock.h"

#include <QByteArray>
#include <QSet>
#include <memory>

class QTimer;

namespace plexon::db {

class PgEngine;

// How long a lease lasts: renewed every `renewalMs` while the program lives, it runs out once
// `renewalMs` + `marginMs` pass without a renewal (so a holder cut off for less than `marginMs`
// keeps its records).
struct LeaseTimes {
    int renewalMs = 30000;
    int marginMs = 60000;
    int lastsMs() const { return renewalMs + marginMs; }
};
const LeaseTimes& leaseTimes();
// Other times for a test (a dead holder's lease that runs out within a test's wait); LeaseTimes{}
// puts the program's own back.
void setLeaseTimesForTests(const LeaseTimes& times);

// The shared table of leases, made with the server's other shared objects.
extern const char* const kLeasesTableSql[2];

// Record locks of tables no other program sees: held in this process only.
class ProcessLocks final : public RecordLocks, public std::enable_shared_from_this<ProcessLocks> {
protected:
    std::shared_ptr<RecordLocks> take(quint64) override { return shared_from_this(); }
    void drop(quint64) noexcept override {}
    QSet<quint64> heldByOthers(const QSet<quint64>&) override { return {}; }
};

class SessionLocks final : public RecordLocks, public std::enable_shared_from_this<SessionLocks> {
public:
    // `salt` tells apart the locks of one schema and database from another's.
    SessionLocks(PgEngine* engine, quint64 salt);
    ~SessionLocks() override;

    // Right after the engine connected again, before anything else: takes again every lock the
    // old session held whose lease no other workstation took; the others are taken over, and a
    // write of their record says so.
    void takeAgain();
    // The timer's work: renews the lease of every lock held (connecting again first when the
    // connection was lost), and stops the timer once none is.
    void renewLease();
    // The unit of work on the connection ended; a lease written inside one that rolled back is
    // written again.
    void unitEnded(bool rolledBack) noexcept;
    // The engine closes its connection: the leases of the locks still held end with it.
    void letGo() noexcept;
    void detach();

protected:
    std::shared_ptr<RecordLocks> take(quint64 record) override;
    void drop(quint64 record) noexcept override;
    QSet<quint64> heldByOthers(const QSet<quint64>& records) override;
    quint64 session() const override;
    bool renew(quint64 record) override;
    void forget(quint64 record) noexcept override;

private:
    QByteArray key(quint64 record) const { return QByteArray::number(qint64(record ^ salt_)); }
    quint64 recordOfKey(const QString& key) const { return quint64(key.toLongLong()) ^ salt_; }
    // The keys of the locks held in the current session, as an array literal.
    QByteArray heldKeys() const;
    void noteLeaseWritten();
    void keepRenewing();

    PgEngine* engine_;
    quint64 salt_;
    QByteArray holder_;      // this engine's name in the leases, for as long as it lives
    QSet<quint64> lost_;     // taken over while the connection was lost
    QSet<quint64> recheck_;  // taken again after a lost connection, their records not yet checked
    bool leaseInUnit_ = false;       // a lease written inside the open unit of work
    bool sweptLeases_ = false;       // the leases of long ago removed on this connection
    std::unique_ptr<QTimer> renewal_;
};

}  // namespace plexon::db
