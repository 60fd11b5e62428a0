#include "platform/db/PgConnection.h"

#include "platform/db/Errors.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <algorithm>
#include <cerrno>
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
    return DbError(QStringLiteral("A conexão com o servidor de dados %1 foi perdida (%2). A operação em andamento não "
                                  "foi concluída e nada dela ficou gravado pela metade: confira os dados e repita a "
                                  "operação; o programa se conecta de novo ao servidor.")
                       .arg(serverName(conn), why),
                   DbError::Kind::ConnectionLost);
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

// Drains what is left of an answer that will not be used.
void discardResults(pg_conn* conn)
{
    while (PGresult* r = PQgetResult(conn)) PQclear(r);
}

}  // namespace

namespace pg {

pg_conn* connect(const QString& connectionName, const ServerSettings& s)
{
    QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!qdb.isValid())
        throw DbError(QStringLiteral("The PostgreSQL driver of Qt is not installed (libqt6sql6-psql)"),
                      DbError::Kind::Io);
    qdb.setHostName(s.host);
    qdb.setPort(s.port);
    qdb.setDatabaseName(s.database);
    qdb.setUserName(s.user);
    qdb.setPassword(s.password);
    // A server that does not answer a new connection is given up within seconds; on an open one,
    // keepalives find a dead server or network, and a limit on unacknowledged data a stalled one.
    const int connectSeconds = std::clamp(s.statementTimeout, 2, 10);
    qdb.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=30;keepalives_interval=10;"
                                         "keepalives_count=3;tcp_user_timeout=%2;application_name=Plexon")
                              .arg(connectSeconds)
                              .arg(answerLimitMs(s)));
    if (!qdb.open()) {
        const QString why = (qdb.lastError().databaseText() + QLatin1Char(' ') + qdb.lastError().driverText()).trimmed();
        throw DbError(QStringLiteral("Não foi possível conectar ao servidor de dados %1 (%2). Verifique se o servidor "
                                     "está ligado e acessível pela rede e tente de novo.")
                          .arg(s.host, firstLine(why.toUtf8().constData())),
                      DbError::Kind::Io);
    }
    return *static_cast<pg_conn* const*>(qdb.driver()->handle().data());
}

void disconnect(const QString& connectionName)
{
    {
        QSqlDatabase qdb = QSqlDatabase::database(connectionName, false);
        qdb.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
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
                throw DbError(QStringLiteral("O servidor de dados %1 não respondeu em %2 segundos. A operação em "
                                             "andamento foi interrompida e nada dela ficou gravado pela metade: "
                                             "verifique se o servidor está funcionando e repita a operação; o "
                                             "programa se conecta de novo ao servidor.")
                                  .arg(serverName(conn))
                                  .arg(limitMs / 1000),
                              DbError::Kind::ConnectionLost);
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
    }
}

}  // namespace pg

void raisePgError(PGconn* conn, const PGresult* result)
{
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    if (state == "23505") throw DbError::keyViolation();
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
        throw DbError(QStringLiteral("O servidor de dados %1 não concluiu a operação no tempo permitido (%2). Nada "
                                     "dela foi gravado: repita a operação e, se voltar a acontecer, peça para "
                                     "verificar o servidor.")
                          .arg(serverName(conn), text),
                      DbError::Kind::Busy);
    if (state == "55P03")
        throw DbError(QStringLiteral("Outra estação está gravando nestes dados e não terminou a tempo (%1). Nada foi "
                                     "gravado: repita a operação em instantes.")
                          .arg(text),
                      DbError::Kind::Busy);
    throw DbError(text, errorKind(state));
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
