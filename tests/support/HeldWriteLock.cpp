#include "support/HeldWriteLock.h"

#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace plexon::test {

HeldWriteLock::HeldWriteLock(const QString& aliasOrFolder)
    : connection_(QStringLiteral("held-write-%1").arg(QUuid::createUuid().toString(QUuid::Id128)))
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    c.setDatabaseName(db::SqliteEngine::fileOf(db::Database::at(aliasOrFolder).folder()));
    if (!c.open() || !QSqlQuery(c).exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw std::runtime_error("the write lock could not be taken: " + c.lastError().text().toStdString());
}

HeldWriteLock::~HeldWriteLock()
{
    {
        QSqlDatabase c = QSqlDatabase::database(connection_, false);
        QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        c.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

}  // namespace plexon::test
