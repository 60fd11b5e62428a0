#pragma once
// One connection to the database server through the client library, and the exchanges on it:
// every answer is awaited within a time limit, so a server that freezes or vanishes ends an
// action with a message instead of a window that never answers again, and every failure is
// raised as a DbError. The server's and the client library's English texts reach the user inside
// a Portuguese sentence that says what happened and what to do.
#include "platform/db/ServerSettings.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

struct pg_conn;
struct pg_result;

namespace plexon::db {

class DbError;

namespace pg {

// Opens a connection and sets its session's limits, all within connectLimitMs (or by the
// deadline of a larger opening it is part of); the password goes to the client library only.
// Throws DbError (kind Io) when the server cannot be reached, does not answer in time or refuses
// the login, naming the line of the settings file to look at.
pg_conn* connect(const ServerSettings& settings);
pg_conn* connect(const ServerSettings& settings, const QDeadlineTimer& deadline);
// The refusal of an opening that the server did not answer within connectLimitMs.
DbError notAnswering(const ServerSettings& settings);
// What is left of a deadline, in milliseconds: at least 1, the largest int for none.
int remainingMs(const QDeadlineTimer& deadline);
void disconnect(pg_conn* conn);
// How long the opening of a connection may take.
int connectLimitMs(const ServerSettings& settings);

// How long a statement may run on the server, and how long the program waits for an answer
// before it takes the server for gone: a margin above, so that the server's own limit (and its
// message) comes first while the server works.
int serverLimitMs(const ServerSettings& settings);
int answerLimitMs(const ServerSettings& settings);
// The longest wait for another workstation's write lock: below the statement limit, so that it
// is reported as such.
int lockWaitMs(const ServerSettings& settings);
// How long a session of the program may sit idle inside a transaction before the server ends it
// (and rolls the transaction back): a few seconds below the wait for a write lock, and 3 seconds
// at least, so that a workstation whose connection stalled in the middle of a unit of work
// (holding the folder's write lock and the locks of what it wrote) holds up the others' saves
// no longer than they wait.
int idleTransactionLimitMs(const ServerSettings& settings);

// Waits for the whole answer to what a PQsend... call (its result: `sent`) put on the wire and
// returns it as PQexec does: the last result, or the first that failed (null when nothing was
// sent). Without an answer within `limitMs` the connection is shut and DbError (kind
// ConnectionLost) raised.
pg_result* awaitResult(pg_conn* conn, int sent, int limitMs);
// A command without parameters, or with parameters as text, awaited within `limitMs`.
pg_result* exec(pg_conn* conn, const QByteArray& sql, int limitMs);
pg_result* execParams(pg_conn* conn, const char* sql, const QList<QByteArray>& params, int limitMs);

// What a lost connection means for a statement run outside a unit of work (DbError::withConsequence):
// one that read, and one that wrote on its own.
extern const QString kLostWhileReading;
extern const QString kLostWhileWriting;

// Whether a connection is gone: lost or never made.
bool isLost(pg_conn* conn);
// Whether an idle connection is gone, also when the server ended it while the program sat idle
// (a restart: its last words and the end of the connection are waiting), seen without a round trip.
bool endedByServer(pg_conn* conn);

}  // namespace pg

// Raises the DbError that matches a failed result (a duplicate key: "Key violation."; a lost
// connection, a statement past its limit and a write lock not obtained in time, as sentences
// for the user).
[[noreturn]] void raisePgError(pg_conn* conn, const pg_result* result);
// The result of a command or query that succeeded; a failed one is cleared and raised.
pg_result* requireOk(pg_conn* conn, pg_result* result);

// A result that must have succeeded; cleared when it goes out of scope.
struct PgResult {
    pg_result* r;
    PgResult(pg_conn* conn, pg_result* result) : r(requireOk(conn, result)) {}
    ~PgResult();
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    int rows() const;
    QString text(int row, int col) const;
};

}  // namespace plexon::db
