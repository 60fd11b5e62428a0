// Opening a data folder: a damaged or unreadable database fails at once with a clear text and
// leaves no connection behind; table names from data are checked before use.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DatabaseServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <future>
#include <thread>

using namespace plexon::db;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void TearDown() override { Database::closeAll(); }

    // The error opening the folder gives; fails the test when it opens.
    static DbError openError(const QString& folder)
    {
        try {
            Database::at(folder);
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "opened " << folder.toStdString();
        return DbError(QString(), DbError::Kind::General);
    }

    plexon::test::TempDir dir;
};

TEST_F(DatabaseTest, AFileThatIsNoDatabaseFailsAtOnceNamingTheFolderAndTheCause)
{
    if (plexon::test::onDatabaseServer()) GTEST_SKIP() << "the data is on the server, not in a file";
    const QString folder = dir.mkdir("empresa");
    QFile file(folder + "/" + Database::kFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const int connections = QSqlDatabase::connectionNames().size();

    const DbError first = openError(folder);
    EXPECT_EQ(first.kind(), DbError::Kind::Damaged) << "not taken for a busy database and retried";
    // The folder named once, the file by its name; the engine's own words on their line.
    EXPECT_EQ(splitDetail(first.message()).first,
              QString("Não foi possível abrir os dados da pasta %1: o arquivo plexon.sqlite não é um banco de dados "
                      "ou está danificado; restaure-o de uma cópia de segurança.")
                  .arg(folder));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connections) << "the failed connection was released";
    EXPECT_EQ(openError(folder).kind(), DbError::Kind::Damaged) << "nothing cached from the failed open";
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connections);
}

TEST_F(DatabaseTest, AReadOnlyFolderIsNamedAsTheCause)
{
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString folder = dir.mkdir("somente-leitura");
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const DbError e = openError(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(e.message(), QString("Não foi possível abrir os dados da pasta %1: a pasta não pode ser gravada; peça "
                                   "permissão de gravação nela.")
                               .arg(folder));
}

// A process's own work tables need no flush to disk at each commit; shared folders keep it.
TEST_F(DatabaseTest, OnlyAProcesssOwnFolderCommitsWithoutWaitingForTheDisk)
{
    if (plexon::test::onDatabaseServer()) GTEST_SKIP() << "the server's own tables of a program are temporary";
    const QString own = dir.mkdir("TmpDb");
    Database::markProcessPrivate(own);
    const auto synchronous = [](const QString& folder) {
        Statement& st = Database::at(folder).prepare("PRAGMA synchronous");
        EXPECT_TRUE(st.step());
        const int value = st.value(0).toInt();
        st.reset();
        return value;
    };
    EXPECT_EQ(synchronous(own), 0);                   // OFF
    EXPECT_EQ(synchronous(dir.mkdir("empresa")), 2);  // FULL
}

// Closing every connection (the program's end) closes the tables open on them first: a record
// left in edit is given up, unsaved, and its lock with it, so another holder takes it; a table
// opened afterwards works on a connection of its own again.
TEST_F(DatabaseTest, ClosingEveryConnectionClosesTheTablesOpenOnThemFirst)
{
    registerTable(TableDef("Fechamento").longInt("Numero").text("Nome", 20).key({"Numero"}));
    const QString folder = dir.mkdir("empresa");
    Table aberta(folder, "Fechamento");
    aberta.open();
    aberta.insert();
    aberta.setValue("Numero", 1);
    aberta.setValue("Nome", "GRAVADO");
    aberta.post();
    aberta.edit();
    aberta.setValue("Nome", "DIGITADO");

    Database::closeAll();
    EXPECT_FALSE(aberta.active());
    Table outra(folder, "Fechamento");
    outra.open();
    ASSERT_TRUE(outra.findKey({1}));
    outra.edit();  // the lock is free
    EXPECT_EQ(outra.fieldByName("Nome").asString(), "GRAVADO");
    outra.cancel();
    aberta.open();
    EXPECT_EQ(aberta.recordCount(), 1);
}

// A connection that closes writes its rows into the data file even while another program keeps
// the file open (and so its log, which the last one to close removes): the file copied alone
// then holds them.
TEST_F(DatabaseTest, AConnectionThatClosesLeavesItsRowsInTheFileWhileAnotherKeepsItOpen)
{
    if (plexon::test::onDatabaseServer()) GTEST_SKIP() << "the data is on the server, not in a file";
    const QString folder = dir.mkdir("empresa");
    Database::at(folder).exec("CREATE TABLE Linhas (Numero INTEGER)");
    std::promise<void> aberta, fim;
    std::thread outra([&] {  // another workstation: a connection of its own, idle
        Query q(folder, "SELECT COUNT(*) FROM Linhas");
        q.open();
        q.close();
        aberta.set_value();
        fim.get_future().wait();
        Database::closeAll();
    });
    aberta.get_future().wait();
    for (int i = 1; i <= 50; ++i) Database::at(folder).exec("INSERT INTO Linhas VALUES (?)", {i});
    Database::closeAll();

    const QString arquivo = folder + "/" + Database::kFileName;
    EXPECT_TRUE(QFile::exists(arquivo + "-wal")) << "the other connection keeps the log";
    const QString copia = dir.mkdir("copia") + "/" + Database::kFileName;
    ASSERT_TRUE(QFile::copy(arquivo, copia));
    fim.set_value();
    outra.join();
    Query q(QFileInfo(copia).path(), "SELECT COUNT(*) FROM Linhas");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 50);
}

TEST_F(DatabaseTest, AFolderThatOpenedIsCachedAndWorks)
{
    Database& db = Database::at(dir.path());
    EXPECT_EQ(&Database::at(dir.path()), &db);
    EXPECT_EQ(db.exec("CREATE TABLE Livre (Codigo INTEGER)"), 0);
    EXPECT_TRUE(db.tableExists("livre"));
}

}  // namespace

namespace {

// Names resolve without regard to letter case: a company folder named in another case is the
// same company on every engine, and no second folder is made for it.
TEST_F(DatabaseTest, AFolderNamedInAnotherLetterCaseIsTheSameCompany)
{
    const QString lower = dir.mkdir("caixa");
    Database::at(lower).exec("CREATE TABLE Avulsa (A INTEGER)");
    Database::at(lower).exec("INSERT INTO Avulsa VALUES (1)");
    for (const QString& name : {QString("CAIXA"), QString("Caixa"), QString("CAIXA/../caixa")}) {
        Database::closeAll();
        EXPECT_TRUE(Database::hasDatabase(dir.file(name))) << name.toStdString();
        Query q(dir.file(name), "SELECT COUNT(*) AS N FROM Avulsa");
        q.open();
        EXPECT_EQ(q.fieldByName("N").asInteger(), 1) << name.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"caixa"}));
}

}  // namespace
