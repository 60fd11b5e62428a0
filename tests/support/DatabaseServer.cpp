#include "support/DatabaseServer.h"

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <functional>

namespace plexon::test {

namespace {

// Runs `work` on a connection to the database of `settings`.
void onServer(const db::ServerSettings& settings, const std::function<void(QSqlDatabase&)>& work)
{
    const QString name = QStringLiteral("plexon-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    {
        QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        server.setHostName(settings.host);
        server.setPort(settings.port);
        server.setDatabaseName(settings.database);
        server.setUserName(settings.user);
        server.setPassword(settings.password);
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
        // Another process making its database copies the template at the same moment: again.
        for (int attempt = 0; attempt < 100; ++attempt) {
            QSqlQuery create(server);
            if (create.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(own.database))) return;
            if (!create.lastError().nativeErrorCode().startsWith(QLatin1String("55006"))) {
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
        for (const QString& db : found)  // letters, digits and '_' only
            QSqlQuery(server).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(db));
    });
}

void dropFoldersOf(const db::ServerSettings& own)
{
    onServer(own, [](QSqlDatabase& server) {
        QSqlQuery(server).exec(QStringLiteral("SET lock_timeout = '30s'"));
        QSqlQuery schemas(server);
        schemas.exec(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname <> 'public' AND nspname <> "
                                    "'information_schema' AND nspname NOT LIKE 'pg\\_%'"));
        QStringList found;
        while (schemas.next()) found << schemas.value(0).toString();
        for (const QString& schema : found) {  // letters, digits and '_' only
            QSqlQuery drop(server);
            if (!drop.exec(QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(schema)))
                ADD_FAILURE() << drop.lastError().text().toStdString();
        }
    });
    dropDatabasesOf(own, {own.prefix});
}

}  // namespace plexon::test
