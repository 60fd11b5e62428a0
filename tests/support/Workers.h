#pragma once
// Several workstations at once: runs a test's worker program several times side by side and
// collects what each printed. Every program must end well and write nothing to its error output.
#include "platform/db/Database.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

namespace plexon::test {

// Starts `programa` once per argument list, all at once, waits for all and returns their outputs.
inline QList<QByteArray> runWorkers(const QString& programa, const QList<QStringList>& argumentos)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QStringList& a : argumentos) {
        auto p = std::make_unique<QProcess>();
        p->start(programa, a);
        workers.push_back(std::move(p));
    }
    QList<QByteArray> saidas;
    for (auto& w : workers) {
        EXPECT_TRUE(w->waitForFinished(120000));
        const QByteArray erros = w->readAllStandardError();
        EXPECT_EQ(w->exitCode(), 0) << erros.toStdString();
        EXPECT_TRUE(erros.isEmpty()) << erros.toStdString();
        saidas << w->readAllStandardOutput();
    }
    return saidas;
}

// Starts `programas` copies of `programa` with the same arguments, waits for all and returns
// their outputs.
inline QList<QByteArray> runWorkers(const QString& programa, int programas, const QStringList& argumentos)
{
    return runWorkers(programa, QList<QStringList>(programas, argumentos));
}

// Kills a worker (a workstation that dies mid-work) and waits until the record lock it held is
// free where the others look: at once on the embedded engine, on the server as soon as the
// server sees the connection closed. False when it stays held.
inline bool killHolder(QProcess& worker, const QString& aliasOrFolder, const QString& table, const QVariantList& key)
{
    worker.kill();
    if (!worker.waitForFinished(30000)) return false;
    return QTest::qWaitFor(
        [&] {
            try {
                db::Database& banco = db::Database::at(aliasOrFolder);
                db::RecordLock livre = banco.lockRecord(table, key);
                banco.releaseRecord(livre);
                return true;
            } catch (const db::DbError&) {
                return false;
            }
        },
        30000);
}

}  // namespace plexon::test
