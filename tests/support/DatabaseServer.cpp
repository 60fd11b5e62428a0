#include "support/DatabaseServer.h"

#include "platform/db/Database.h"

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <functional>
#include <optional>

namespace plexon::test {

namespace {

// A connection named `name` to the database of `settings`, not yet open.
QSqlDatabase addConnection(const db::ServerSettings& settings, const QString& name)
{
    QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    server.setHostName(settings.host);
    server.setPort(settings.port);
    server.setDatabaseName(settings.database);
    server.setUserName(settings.user);
    server.setPassword(settings.password);
    return server;
}

// The suite's server, where the harness keeps its connections (set by keepConnectionsOn).
std::optional<db::ServerSettings> suiteServer;

bool onSuiteServer(const db::ServerSettings& settings)
{
    return suiteServer && settings.host == suiteServer->host && settings.port == suiteServer->port &&
           settings.user == suiteServer->user;
}

// The name of the connection the harness keeps to a database of the suite's server.
QString keptConnection(const QString& database)
{
    return QStringLiteral("plexon-test-kept-") + database;
}

// The connection kept to the database of `settings`, opened now if it is not yet; a failure to
// open it is the caller's test's failure.
QSqlDatabase kept(const db::ServerSettings& settings)
{
    const QString name = keptConnection(settings.database);
    QSqlDatabase server = QSqlDatabase::database(name, false);
    if (!server.isValid()) server = addConnection(settings, name);
    if (!server.isOpen()) {
        if (!server.open()) {
            ADD_FAILURE() << server.lastError().text().toStdString();
            return server;
        }
        QSqlQuery(server).exec(QStringLiteral("SET lock_timeout = '30s'"));
    }
    return server;
}

void closeConnection(const QString& name)
{
    if (!QSqlDatabase::contains(name)) return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

// Runs `work` on a connection to the database of `settings`: on the suite's server the one the
// harness keeps to that database (each backend a connection starts costs the server more than
// most statements of a case), elsewhere (a test's own server) one of the call's own.
void onServer(const db::ServerSettings& settings, const std::function<void(QSqlDatabase&)>& work)
{
    if (onSuiteServer(settings)) {
        QSqlDatabase server = kept(settings);
        if (server.isOpen()) work(server);
        return;
    }
    const QString name = QStringLiteral("plexon-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    {
        QSqlDatabase server = addConnection(settings, name);
        if (server.open())
            work(server);
        else
            ADD_FAILURE() << server.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

db::ServerSettings withOwnDatabase(const db::ServerSettings& base, const QString& suffix)
{
    db::ServerSettings own = base;
    own.database = base.database + QLatin1Char('_') + suffix;  // letters, digits and '_' only
    own.prefix = base.prefix + QLatin1Char('_') + suffix;
    onServer(base, [&own](QSqlDatabase& server) {
        // The template's files are copied (a fifth of the time of writing them to the log, the
        // default since version 15, on the suite's throwaway server); older servers know one way.
        QString statement = QStringLiteral("CREATE DATABASE \"%1\" STRATEGY = FILE_COPY").arg(own.database);
        // Another process making its database copies the template at the same moment: again.
        for (int attempt = 0; attempt < 100; ++attempt) {
            QSqlQuery create(server);
            if (create.exec(statement)) return;
            const QString code = create.lastError().nativeErrorCode();
            if (code == QLatin1String("42601") && statement.contains(QLatin1String(" STRATEGY"))) {
                statement = statement.left(statement.indexOf(QLatin1String(" STRATEGY")));
                continue;
            }
            if (!code.startsWith(QLatin1String("55006"))) {
                ADD_FAILURE() << create.lastError().text().toStdString();
                return;
            }
            QThread::msleep(50);
        }
    });
    return own;
}

void dropDatabasesOf(const db::ServerSettings& base, const QStringList& names)
{
    onServer(base, [&names](QSqlDatabase& server) {
        QStringList found;
        for (const QString& name : names) {
            QSqlQuery own(server);
            own.prepare(QStringLiteral("SELECT datname FROM pg_database WHERE datname = ? OR starts_with(datname, ?)"));
            own.addBindValue(name);
            own.addBindValue(name + QLatin1Char('_'));
            if (own.exec())
                while (own.next()) found << own.value(0).toString();
        }
        for (const QString& db : found) {  // letters, digits and '_' only
            closeConnection(keptConnection(db));
            QSqlQuery(server).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(db));
        }
    });
}

void dropFoldersOf(const db::ServerSettings& own)
{
    if (!onSuiteServer(own)) {
        ADD_FAILURE() << "the process's own database is not on the suite's server";
        return;
    }
    QSqlDatabase server = kept(own);
    if (!server.isOpen()) return;
    QSqlQuery found(server);
    found.prepare(QStringLiteral(
        "SELECT 'SCHEMA', nspname FROM pg_namespace WHERE nspname <> 'public' AND nspname <> 'information_schema' "
        "AND nspname NOT LIKE 'pg\\_%' UNION ALL SELECT 'DATABASE', datname FROM pg_database WHERE "
        "starts_with(datname, ?)"));
    found.addBindValue(own.prefix + QLatin1Char('_'));
    if (!found.exec()) {
        ADD_FAILURE() << found.lastError().text().toStdString();
        server.close();  // opened again for the next case
        return;
    }
    QStringList drops;
    while (found.next()) {
        const QString kind = found.value(0).toString();
        drops << QStringLiteral("DROP %1 IF EXISTS \"%2\" %3")  // names of letters, digits and '_' only
                     .arg(kind, found.value(1).toString(),
                          kind == QLatin1String("SCHEMA") ? QStringLiteral("CASCADE") : QStringLiteral("WITH (FORCE)"));
    }
    for (const QString& statement : drops) {
        QSqlQuery drop(server);
        if (!drop.exec(statement)) ADD_FAILURE() << drop.lastError().text().toStdString();
    }
}

void runOutLeases(const QString& aliasOrFolder)
{
    db::Database::at(aliasOrFolder).exec(QStringLiteral(
        "UPDATE public.plx_leases SET renewed = renewed - interval '1 hour' WHERE NOT released"));
}

namespace {
std::optional<db::ServerSettings> lent;
}  // namespace

void offerProcessDatabase(const db::ServerSettings& own)
{
    lent = own;
}

void withdrawProcessDatabase()
{
    lent.reset();
}

bool takeProcessDatabase(const db::ServerSettings& current)
{
    if (!lent || lent->host != current.host || lent->port != current.port || lent->database != current.database ||
        lent->prefix != current.prefix)
        return false;
    lent.reset();
    return true;
}

void keepConnectionsOn(const db::ServerSettings& suite)
{
    suiteServer = suite;
}

void closeKeptConnections()
{
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith(keptConnection(QString()))) closeConnection(name);
}

}  // namespace plexon::test
