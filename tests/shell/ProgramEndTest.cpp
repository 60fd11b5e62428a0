// The program's own end, in a process of its own on the demo install it makes as it starts:
// "Sair" on the branch form (its question answered "Sim", the company form closing after it) and
// the system's signals close every connection after the last write. In files no log is left
// beside a data file, and plexon.sqlite copied alone holds every row the program wrote; on a
// server the program's sessions end with it.
#include "platform/db/Query.h"
#include "support/DatabaseServer.h"
#include "support/StateGuard.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <csignal>

namespace plexon::test {
namespace {

// Every row of every table of a database file, as SQLite itself reads it (through its log while
// the program runs).
QStringList rowsOfFile(const QString& file)
{
    const QString connection = QStringLiteral("linhas-") + file;
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open()) return {QStringLiteral("não abriu: ") + db.lastError().text()};
        QStringList tables;
        for (QSqlQuery q(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), db);
             q.next();)
            tables << q.value(0).toString();
        for (const QString& table : tables) {
            QSqlQuery q(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), db);
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
                rows << table + QStringLiteral(": ") + values.join(QLatin1Char('|'));
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

QStringList filesUnder(const QString& folder, const QStringList& patterns)
{
    QStringList files;
    for (QDirIterator it(folder, patterns, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    return files;
}

// The sessions of the program (and of nobody else but this test) on the install's database.
int programSessions(const QString& installDir)
{
    db::Query q(installDir, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                           "AND application_name = 'Plexon' AND pid <> pg_backend_pid()"));
    q.open();
    return q.field(0).asInteger();
}

enum class Ending { Sair, Sigterm, Sighup };

class ProgramEndTest : public ::testing::TestWithParam<Ending> {
protected:
    // The program started on the install, the demo made, its branch form shown.
    void start()
    {
        programa.setProgram(PLEXON_PROGRAM);
        programa.setArguments({QStringLiteral("--demo")});
        programa.setProcessChannelMode(QProcess::MergedChannels);
        programa.start();
        const QDeadlineTimer deadline(60000);
        while (!saida.contains("\nfilial\n") && programa.waitForReadyRead(int(deadline.remainingTime())))
            saida += programa.readAll();
        ASSERT_TRUE(saida.contains("\nfilial\n")) << saida.toStdString();
    }
    void end(Ending ending)
    {
        if (ending == Ending::Sair)
            programa.write("sair\n");
        else
            ::kill(pid_t(programa.processId()), ending == Ending::Sigterm ? SIGTERM : SIGHUP);
        ASSERT_TRUE(programa.waitForFinished(60000)) << saida.toStdString();
        saida += programa.readAll();
    }

    StateGuard state;
    TestInstall install;
    QProcess programa;
    QByteArray saida = "\n";  // what the program printed
};

TEST_P(ProgramEndTest, EveryConnectionClosesAfterTheLastWrite)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << "the folders' layout on the server does not change the end";
    if (onDatabaseServer() && GetParam() == Ending::Sighup)
        GTEST_SKIP() << "ends as SIGTERM does: the server sees no difference";
    const QString home = QFileInfo(install.installDir()).path();
    start();
    if (HasFatalFailure()) return;
    const QStringList arquivos = filesUnder(home, {QString::fromLatin1(db::Database::kFileName)});
    QList<QStringList> linhas;
    for (const QString& arquivo : arquivos) linhas << rowsOfFile(arquivo);
    if (onDatabaseServer()) {
        EXPECT_TRUE(arquivos.isEmpty()) << arquivos.join(' ').toStdString();
        EXPECT_GT(programSessions(install.installDir()), 0);
    } else {
        EXPECT_EQ(arquivos.size(), 2) << arquivos.join(' ').toStdString();  // the install's, the company's
    }

    end(GetParam());
    if (GetParam() == Ending::Sair) {
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 0) << saida.toStdString();
    } else {
        EXPECT_EQ(programa.exitStatus(), QProcess::CrashExit) << "ended by the signal, as without a handler";
    }
    // The one question of the program's end, and nothing else shown.
    QStringList mensagens;
    for (const QByteArray& linha : saida.split('\n'))
        if (linha.startsWith("mensagem: ")) mensagens << QString::fromUtf8(linha.mid(10));
    EXPECT_EQ(mensagens, GetParam() == Ending::Sair ? QStringList{"Deseja encerrar do programa?"} : QStringList())
        << saida.toStdString();

    EXPECT_EQ(filesUnder(home, {"*-wal", "*-shm"}), QStringList());
    const TempDir copias;
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        const QString copia = copias.mkdir(QString::number(i)) + "/" + QFileInfo(arquivos[i]).fileName();
        ASSERT_TRUE(QFile::copy(arquivos[i], copia));
        EXPECT_GT(linhas[i].size(), 0) << arquivos[i].toStdString();
        EXPECT_EQ(rowsOfFile(copia), linhas[i]) << arquivos[i].toStdString();
    }
    if (onDatabaseServer()) {
        // The server notes a session's end a moment after the program ended it.
        const QDeadlineTimer deadline(10000);
        int sessoes = programSessions(install.installDir());
        while (sessoes > 0 && !deadline.hasExpired()) {
            QThread::msleep(50);
            sessoes = programSessions(install.installDir());
        }
        EXPECT_EQ(sessoes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramEndTest, ::testing::Values(Ending::Sair, Ending::Sigterm, Ending::Sighup),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param == Ending::Sair      ? "Sair"
                                                : info.param == Ending::Sigterm ? "Sigterm"
                                                                                : "Sighup");
                         });

}  // namespace
}  // namespace plexon::test
