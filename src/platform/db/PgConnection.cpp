#include "platform/db/PgConnection.h"

#include "platform/db/Errors.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <QDeadlineTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <vector>

namespace plexon::db {

namespace {

QString serverName(pg_conn* conn)
{
    const char* host = conn ? PQhost(conn) : nullptr;
    return host && *host ? QString::fromUtf8(host) : QStringLiteral("localhost");
}

// The first line of a client library or server text, without its severity prefix.
QString firstLine(const char* text)
{
    QString line = QString::fromUtf8(text).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const char* prefix : {"FATAL:", "ERROR:"})
        if (line.startsWith(QLatin1String(prefix))) line = line.mid(int(qstrlen(prefix))).trimmed();
    return line;
}

DbError connectionLost(pg_conn* conn, const QString& why)
{
    return DbError::connectionLost(
        QStringLiteral("A conexão com o servidor de dados %1 foi perdida.").arg(serverName(conn)),
        QStringLiteral("A operação em andamento não foi concluída e nada dela ficou gravado pela metade: confira os "
                       "dados e repita a operação; o programa se conecta de novo ao servidor."),
        why);
}

DbError::Kind errorKind(const QByteArray& state)
{
    if (state == "55P03" || state == "40001" || state == "40P01" || state == "57014") return DbError::Kind::Busy;
    if (state == "42501" || state == "25006") return DbError::Kind::ReadOnly;
    if (state.startsWith("XX")) return DbError::Kind::Damaged;
    if (state.startsWith("08") || state.startsWith("53") || state.startsWith("58") || state.isEmpty())
        return DbError::Kind::Io;
    return DbError::Kind::Sql;
}

// `reason`: the program's own words of why, if it knows; `engineText`: the client library's.
DbError cannotConnect(const ServerSettings& s, const QString& reason, const QString& engineText = {})
{
    return DbError(withDetail(QStringLiteral("Não foi possível conectar ao servidor de dados %1%2. Verifique se o "
                                             "servidor está ligado e acessível pela rede, e se as linhas Host= e "
                                             "Port= do arquivo %3 o indicam, e tente de novo.")
                                  .arg(s.host, reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason), s.file),
                              engineText),
                   DbError::Kind::Io);
}

// Why the server or the client library refused a connection, as a sentence that names the line
// of the settings file to look at.
DbError refusal(PGconn* conn, const ServerSettings& s)
{
    const QString text = QString::fromUtf8(PQerrorMessage(conn));
    static const QRegularExpression coded(QStringLiteral("(?:FATAL|ERROR|PANIC):\\s+([0-9A-Z]{5}):\\s+([^\\n]*)"));
    const QRegularExpressionMatch m = coded.match(text);
    const QString state = m.hasMatch() ? m.captured(1) : QString();
    const QString why = m.hasMatch() ? m.captured(2).trimmed() : firstLine(text.toUtf8().constData());
    if (PQconnectionNeedsPassword(conn))
        return DbError(QStringLiteral("O servidor de dados %1 pede a senha do usuário %2, e o arquivo %3 não a traz. "
                                      "Escreva a senha na linha Password= desse arquivo e tente de novo.")
                           .arg(s.host, s.user, s.file),
                       DbError::Kind::Io);
    if (state == QLatin1String("28P01"))
        return DbError(withDetail(QStringLiteral("O servidor de dados %1 recusou o usuário ou a senha. Confira as "
                                                 "linhas User= e Password= do arquivo %2 e tente de novo.")
                                      .arg(s.host, s.file),
                                  why),
                       DbError::Kind::Io);
    if (state == QLatin1String("28000"))
        return DbError(withDetail(QStringLiteral("O servidor de dados %1 não aceita o usuário %2. Confira a linha "
                                                 "User= do arquivo %3 e as permissões de acesso do servidor.")
                                      .arg(s.host, s.user, s.file),
                                  why),
                       DbError::Kind::Io);
    if (state == QLatin1String("3D000"))
        return DbError(withDetail(QStringLiteral("O servidor de dados %1 não tem o banco de dados %2. Confira a linha "
                                                 "Database= do arquivo %3.")
                                      .arg(s.host, s.database, s.file),
                                  why),
                       DbError::Kind::Io);
    return cannotConnect(s, {}, why);
}

// The connections whose session the server has ended while they sat idle: its last words (an
// error of severity FATAL) came on its own, outside any answer. Kept for the whole process, as a
// connection may be closed by the destructors of a thread's own objects as the program ends.
struct EndingSessions {
    QMutex mutex;
    QSet<pg_conn*> connections;

    void insert(pg_conn* conn)
    {
        const QMutexLocker lock(&mutex);
        connections.insert(conn);
    }
    // Whether it was there.
    bool remove(pg_conn* conn)
    {
        const QMutexLocker lock(&mutex);
        return connections.remove(conn);
    }
};

EndingSessions& endingSessions()
{
    static EndingSessions ending;
    return ending;
}

// The client library's own receiver of a connection's messages, which prints them.
std::atomic<PQnoticeReceiver>& defaultNoticeReceiver()
{
    static std::atomic<PQnoticeReceiver> receiver{nullptr};
    return receiver;
}

// Notes a session's end, and passes every message on as the client library would.
void noteSessionEnd(void* conn, const PGresult* message)
{
    const char* severity = PQresultErrorField(message, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
        endingSessions().insert(static_cast<pg_conn*>(conn));
    if (const PQnoticeReceiver print = defaultNoticeReceiver()) print(nullptr, message);
}

// Drains what is left of an answer that will not be used.
void discardResults(pg_conn* conn)
{
    while (PGresult* r = PQgetResult(conn)) PQclear(r);
}

}  // namespace

namespace pg {

namespace {
// Keepalives on both ends of a connection, in seconds: a peer that stops answering them is taken
// for gone after 10 + 3 × 5 = 25 seconds, within the others' wait for a write lock.
constexpr const char* kKeepalivesIdle = "10";
constexpr const char* kKeepalivesInterval = "5";
constexpr const char* kKeepalivesCount = "3";
}  // namespace

const QString kLostWhileReading = QStringLiteral(
    "Nenhuma gravação estava em andamento: o que já foi gravado continua gravado. Verifique se o servidor está "
    "funcionando e repita a última ação; o programa se conecta de novo ao servidor.");
const QString kLostWhileWriting = QStringLiteral(
    "Não foi possível saber se a alteração em andamento chegou a ser gravada: confira os dados antes de repeti-la; "
    "o programa se conecta de novo ao servidor.");

DbError notAnswering(const ServerSettings& s)
{
    return cannotConnect(s, QStringLiteral("o servidor não respondeu em %1 segundos").arg(connectLimitMs(s) / 1000));
}

int remainingMs(const QDeadlineTimer& deadline)
{
    return deadline.isForever() ? std::numeric_limits<int>::max()
                                : int(std::clamp<qint64>(deadline.remainingTime(), 1, std::numeric_limits<int>::max()));
}

pg_conn* connect(const ServerSettings& s)
{
    return connect(s, QDeadlineTimer(connectLimitMs(s)));
}

pg_conn* connect(const ServerSettings& s, const QDeadlineTimer& deadline)
{
    // The whole opening (reaching the server, logging in, the session's settings) ends within the
    // deadline, whatever stage a server or a network stops answering in. On the open connection,
    // keepalives find a dead server or network, and a limit on unacknowledged data a stalled one.
    const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port), database = s.database.toUtf8(),
                     user = s.user.toUtf8(), password = s.password.toUtf8(),
                     userTimeout = QByteArray::number(answerLimitMs(s)),
                     seconds = QByteArray::number(connectLimitMs(s) / 1000);
    std::vector<const char*> keys = {"host", "port", "dbname", "user", "connect_timeout", "keepalives",
                                     "keepalives_idle", "keepalives_interval", "keepalives_count",
                                     "tcp_user_timeout", "application_name", "client_encoding"};
    std::vector<const char*> values = {host.constData(), port.constData(), database.constData(), user.constData(),
                                       seconds.constData(), "1", kKeepalivesIdle, kKeepalivesInterval,
                                       kKeepalivesCount, userTimeout.constData(), "Plexon", "UTF8"};
    if (!s.password.isEmpty()) {  // otherwise the client library's password file
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectStartParams(keys.data(), values.data(), 0);
    if (!conn) throw cannotConnect(s, QStringLiteral("sem memória para a conexão"));
    // The server's refusals with their codes, so that a refused password is told from a server
    // that is off whatever language the server speaks.
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    PostgresPollingStatusType stage = PGRES_POLLING_WRITING;
    while (stage != PGRES_POLLING_OK) {
        if (stage == PGRES_POLLING_FAILED || PQstatus(conn) == CONNECTION_BAD) {
            const DbError refused = refusal(conn, s);
            PQfinish(conn);
            throw refused;
        }
        pollfd p{PQsocket(conn), short(stage == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            PQfinish(conn);
            throw notAnswering(s);
        }
        stage = PQconnectPoll(conn);
    }
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    defaultNoticeReceiver() = PQsetNoticeReceiver(conn, &noteSessionEnd, conn);
    // Every statement has a limit; a wait for another program's write lock ends before it, as
    // such. A session that stalls inside a transaction is ended before the others' wait for its
    // locks ends, and a workstation that vanishes from the network is found out within the same
    // time, its session ended (its record locks stay its own for their lease).
    const QByteArray idleMs = QByteArray::number(idleTransactionLimitMs(s));
    const QByteArray session = "SET client_min_messages = warning; SET statement_timeout = " +
                               QByteArray::number(serverLimitMs(s)) +
                               "; SET lock_timeout = " + QByteArray::number(lockWaitMs(s)) +
                               "; SET idle_in_transaction_session_timeout = " + idleMs +
                               "; SET tcp_keepalives_idle = " + kKeepalivesIdle +
                               "; SET tcp_keepalives_interval = " + kKeepalivesInterval +
                               "; SET tcp_keepalives_count = " + kKeepalivesCount + "; SET tcp_user_timeout = " + idleMs;
    try {
        PgResult(conn, exec(conn, session, remainingMs(deadline)));
    } catch (const DbError& e) {
        PQfinish(conn);
        if (e.kind() == DbError::Kind::ConnectionLost) throw notAnswering(s);
        throw;
    }
    return conn;
}

void disconnect(pg_conn* conn)
{
    endingSessions().remove(conn);
    PQfinish(conn);
}

int connectLimitMs(const ServerSettings& s)
{
    return std::clamp(s.statementTimeout, 2, 10) * 1000;
}

int serverLimitMs(const ServerSettings& s)
{
    return s.statementTimeout * 1000;
}

int answerLimitMs(const ServerSettings& s)
{
    return serverLimitMs(s) + std::min(serverLimitMs(s), 10000);
}

int lockWaitMs(const ServerSettings& s)
{
    return std::min(30000, serverLimitMs(s) / 2);
}

int idleTransactionLimitMs(const ServerSettings& s)
{
    const int wait = lockWaitMs(s);
    return std::max(3000, wait - std::max(1000, wait / 10));
}

pg_result* awaitResult(pg_conn* conn, int sent, int limitMs)
{
    if (!sent) return nullptr;
    const QDeadlineTimer deadline(limitMs);
    PGresult* kept = nullptr;
    for (;;) {
        while (PQisBusy(conn)) {
            if (PQsocket(conn) < 0) break;  // no socket left: PQgetResult says why
            pollfd p{PQsocket(conn), POLLIN, 0};
            const int ready = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                // No answer in time: the connection is shut here (the server, once it runs again,
                // ends the session and frees what it held), and the next action connects again.
                ::shutdown(PQsocket(conn), SHUT_RDWR);
                PQconsumeInput(conn);
                discardResults(conn);
                PQclear(kept);
                throw DbError::connectionLost(
                    QStringLiteral("O servidor de dados %1 não respondeu em %2 segundos.")
                        .arg(serverName(conn))
                        .arg(limitMs / 1000),
                    QStringLiteral("A operação em andamento foi interrompida e nada dela ficou gravado pela metade: "
                                   "verifique se o servidor está funcionando e repita a operação; o programa se "
                                   "conecta de novo ao servidor."));
            }
            if (!PQconsumeInput(conn)) break;  // the connection failed: PQgetResult says how
        }
        PGresult* r = PQgetResult(conn);
        if (!r) return kept;
        if (kept && PQresultStatus(kept) == PGRES_FATAL_ERROR) {
            PQclear(r);  // the first failure is the one reported
            continue;
        }
        PQclear(kept);
        kept = r;
    }
}

pg_result* exec(pg_conn* conn, const QByteArray& sql, int limitMs)
{
    return awaitResult(conn, PQsendQuery(conn, sql.constData()), limitMs);
}

pg_result* execParams(pg_conn* conn, const char* sql, const QList<QByteArray>& params, int limitMs)
{
    std::vector<const char*> values;
    for (const QByteArray& p : params) values.push_back(p.constData());
    return awaitResult(
        conn, PQsendQueryParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0), limitMs);
}

bool isLost(pg_conn* conn)
{
    return !conn || PQstatus(conn) != CONNECTION_OK;
}

bool endedByServer(pg_conn* conn)
{
    for (;;) {
        if (isLost(conn) || PQsocket(conn) < 0) return true;
        pollfd p{PQsocket(conn), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;  // nothing waiting: the connection stands
        if (!PQconsumeInput(conn)) return true;
        // What came is read now: the server's last words, sent before it closes the connection
        // (which may come a moment later), end the session too.
        PQisBusy(conn);
        if (endingSessions().remove(conn)) return true;
    }
}

}  // namespace pg

void raisePgError(PGconn* conn, const PGresult* result)
{
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    if (state == "23505") throw DbError::keyViolation();
    if (state == "25P02")  // a statement after an error in the transaction, which the error ended
        throw DbError(rolledBackMessage(), DbError::Kind::RolledBack);
    if (state == "23502" && result)
        throw DbError::emptyField(QString::fromUtf8(PQresultErrorField(result, PG_DIAG_TABLE_NAME)),
                                  QString::fromUtf8(PQresultErrorField(result, PG_DIAG_COLUMN_NAME)));
    if (state == "22001")  // a text longer than its column, written by a statement
        throw DbError(QStringLiteral("Um texto não cabe no seu campo e nada foi gravado. Encurte-o e grave de novo."),
                      DbError::Kind::InvalidValue);
    // The server's sentence alone, without the severity prefix and the context lines of the full
    // error message.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = firstLine(primary ? primary : result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    if (pg::isLost(conn) || state.startsWith("57P")) throw connectionLost(conn, text);
    if (state == "57014")
        throw DbError(withDetail(QStringLiteral("O servidor de dados %1 não concluiu a operação no tempo permitido. "
                                                "Nada dela foi gravado: repita a operação e, se voltar a acontecer, "
                                                "peça para verificar o servidor.")
                                     .arg(serverName(conn)),
                                 text),
                      DbError::Kind::Busy);
    if (state == "42501")
        throw DbError(
            withDetail(QStringLiteral("O servidor de dados %1 não dá ao usuário desta estação acesso a estes dados, "
                                      "e nada foi gravado. Peça ao responsável pelo servidor que dê acesso ao usuário "
                                      "da linha User= do arquivo de configuração do servidor, ou use o mesmo usuário "
                                      "das outras estações.")
                           .arg(serverName(conn)),
                       text),
            DbError::Kind::ReadOnly);
    if (state == "55P03")
        throw DbError(busyMessage(QString(), text), DbError::Kind::Busy);
    const DbError::Kind kind = errorKind(state);
    if (kind == DbError::Kind::Sql) throw DbError(refusedMessage(text), kind);
    if (kind == DbError::Kind::Busy) throw DbError(busyMessage(QString(), text), kind);
    throw DbError(withDetail(QStringLiteral("O servidor de dados %1 não concluiu a operação, e nada dela foi gravado. "
                                            "Repita a operação; se a falha voltar, peça para verificar o servidor.")
                                 .arg(serverName(conn)),
                             text),
                  kind);
}

PGresult* requireOk(PGconn* conn, PGresult* result)
{
    const ExecStatusType st = PQresultStatus(result);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return result;
    struct Clear {
        PGresult* r;
        ~Clear() { PQclear(r); }
    } clear{result};
    raisePgError(conn, result);
}

PgResult::~PgResult()
{
    PQclear(r);
}

int PgResult::rows() const
{
    return PQntuples(r);
}

QString PgResult::text(int row, int col) const
{
    return QString::fromUtf8(PQgetvalue(r, row, col));
}

}  // namespace plexon::db
