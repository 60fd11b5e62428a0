#pragma once
// Several workstations at once: runs a test's worker program several times side by side and
// collects what each printed. Every program must end well and write nothing to its error output.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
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

}  // namespace plexon::test
