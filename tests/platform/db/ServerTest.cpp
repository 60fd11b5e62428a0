// The settings that point an installation at a database server, and the copy of a company's
// file into the server.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/ServerCopy.h"
#include "platform/db/ServerSettings.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "support/DatabaseServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <optional>

using namespace plexon::db;

namespace {

TEST(ServerSettingsTest, TheFileIsWrittenForItsOwnerOnlyAndReadBack)
{
    plexon::test::TempDir dir;
    ServerSettings s;
    s.host = "db.escritorio.lan";
    s.port = 5544;
    s.database = "plexon";
    s.user = "caixa";
    s.password = "s3gr3d0;=x";
    s.prefix = "loja";
    const QString path = dir.file("plexon-server.ini");
    ASSERT_TRUE(s.write(path));
    EXPECT_EQ(QFile(path).permissions() &
                  ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    const ServerSettings back = ServerSettings::read(path);
    EXPECT_EQ(back.host, s.host);
    EXPECT_EQ(back.port, s.port);
    EXPECT_EQ(back.database, s.database);
    EXPECT_EQ(back.user, s.user);
    EXPECT_EQ(back.password, s.password);
    EXPECT_EQ(back.prefix, s.prefix);
}

TEST(ServerSettingsTest, AFileOthersCanReadIsRefusedWithoutShowingThePassword)
{
    plexon::test::TempDir dir;
    const QString path = dir.file("plexon-server.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Server]\nDatabase=plexon\nPassword=segredo\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::ReadOther);
    try {
        ServerSettings::read(path);
        FAIL() << "read a settings file that others can read";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("readable by its owner only")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("segredo"));
    }
}

TEST(ServerSettingsTest, AFolderHasTheSameSchemaUnderEveryHomeAndFoldersDiffer)
{
    ServerSettings s;
    s.prefix = "plexon";
    auto schemaUnder = [&s](const QString& home, const QString& folder) {
        plexon::os::ScopedPaths paths({.home = home});
        return s.schemaOf(home + folder);
    };
    const QString a = schemaUnder("/home/caixa1/plexon", "/dados/C/Plexon/Emp1");
    EXPECT_EQ(a, schemaUnder("/srv/estacao2", "/dados/C/Plexon/Emp1"));
    EXPECT_NE(a, schemaUnder("/srv/estacao2", "/dados/C/Plexon/Emp2"));
    EXPECT_TRUE(a.startsWith("plexon_emp1_")) << a.toStdString();
    EXPECT_LE(a.size(), 63);
}

TEST(ServerSettingsTest, TheLayoutIsReadWrittenAndRefusedWhenUnknown)
{
    plexon::test::TempDir dir;
    const QString path = dir.file("plexon-server.ini");
    struct Case {
        const char* line;
        std::optional<ServerSettings::Layout> layout;  // none: refused
    };
    const Case cases[] = {
        {"", ServerSettings::Layout::Schemas},
        {"Layout=Schemas\n", ServerSettings::Layout::Schemas},
        {"Layout=Databases\n", ServerSettings::Layout::Databases},
        {"Layout=databases\n", ServerSettings::Layout::Databases},
        {"Layout=Bancos\n", std::nullopt},
    };
    for (const Case& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Server]\nDatabase=plexon\n") + c.line);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        try {
            const ServerSettings s = ServerSettings::read(path);
            ASSERT_TRUE(c.layout) << c.line;
            EXPECT_EQ(s.layout, *c.layout) << c.line;
            ASSERT_TRUE(s.write(path));
            EXPECT_EQ(ServerSettings::read(path).layout, *c.layout) << c.line;
        } catch (const DbError& e) {
            EXPECT_FALSE(c.layout) << c.line << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("\"Bancos\"; it must be Schemas or Databases"))
                << e.message().toStdString();
        }
    }
}

TEST(ServerSettingsTest, EachFolderHasADatabaseOfItsOwnOnlyInTheDatabasesLayout)
{
    plexon::os::ScopedPaths paths({.home = "/srv/plexon"});
    ServerSettings s;
    s.database = "plexon";
    EXPECT_EQ(s.databaseOf("/srv/plexon/dados/Emp1"), "plexon");
    s.layout = ServerSettings::Layout::Databases;
    EXPECT_EQ(s.databaseOf("/srv/plexon/dados/Emp1"), s.schemaOf("/srv/plexon/dados/Emp1"));
    EXPECT_NE(s.databaseOf("/srv/plexon/dados/Emp1"), s.databaseOf("/srv/plexon/dados/Emp2"));
}

// Whichever the layout, a folder is there once a program has used it, and another folder's
// tables are apart from it: in a schema of the same database, or in a database of their own.
TEST(ServerLayoutTest, AFolderIsThereOnceUsedAndApartFromTheOthers)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs the suite's database server";
    plexon::test::TempDir dir;
    const QString a = dir.mkdir("Emp1"), b = dir.mkdir("Emp2");
    EXPECT_FALSE(Database::hasDatabase(a));
    Database::at(a).exec("CREATE TABLE Avulsa (A INTEGER)");
    Database::at(b).exec("CREATE TABLE Avulsa (A INTEGER)");
    Database::at(b).exec("INSERT INTO Avulsa VALUES (2)");
    EXPECT_TRUE(Database::hasDatabase(a));
    Database::closeAll();
    EXPECT_TRUE(Database::hasDatabase(a));

    const ServerSettings s = *ServerSettings::ofInstallation();
    Query q(a,
            "SELECT (SELECT COUNT(*) FROM Avulsa) AS Linhas, current_database() AS Banco, "
            "(SELECT COUNT(*) FROM pg_namespace WHERE nspname = ?) AS Outra");
    q.addBindValue(s.schemaOf(QFileInfo(b).canonicalFilePath()));
    q.open();
    EXPECT_EQ(q.fieldByName("Linhas").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("Banco").asString(), s.databaseOf(QFileInfo(a).canonicalFilePath()));
    EXPECT_EQ(q.fieldByName("Outra").asInteger(), s.layout == ServerSettings::Layout::Schemas ? 1 : 0);
}

class ServerCopyTest : public ::testing::Test {
protected:
    void TearDown() override { Database::closeAll(); }
};

TEST_F(ServerCopyTest, ACompanysFileIsCopiedTableByTableWithItsCountsChecked)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs the suite's database server";
    registerTable(TableDef("Produto")
                      .shortInt("Filial")
                      .longInt("Codigo")
                      .text("Nome", 20)
                      .number("Preco")
                      .date("Cadastro")
                      .key({"Filial", "Codigo"})
                      .index("Nome", {"Nome"}, true));
    plexon::test::TempDir dir;
    const QByteArray server = qgetenv("PLEXON_SERVER_SETTINGS");
    {
        qunsetenv("PLEXON_SERVER_SETTINGS");  // the company as it was, in its file
        Table t(dir.path(), "Produto");
        t.open();
        for (int i = 1; i <= 30; ++i) {
            t.insert();
            t.setValue("Filial", 1);
            t.setValue("Codigo", i);
            t.setValue("Nome", QStringLiteral("Peça %1").arg(i));
            t.setValue("Preco", i * 1.25);
            t.setValue("Cadastro", QDate(2026, 1, i % 28 + 1));
            t.post();
        }
        t.close();
        Database::at(dir.path()).exec("CREATE TABLE Avulsa (A INTEGER, B VARCHAR(5))");
        Database::at(dir.path()).exec("INSERT INTO Avulsa VALUES (7, 'sete')");
        Database::closeAll();
        qputenv("PLEXON_SERVER_SETTINGS", server);
    }
    QStringList lines;
    const QList<CopiedTable> copied = copyFolderToServer(dir.path(), [&lines](const QString& l) { lines << l; });
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[1].name, "Produto");
    EXPECT_EQ(copied[1].copiedRows, 30);
    EXPECT_EQ(lines.last(), "Produto: 30 linhas copiadas, contagem conferida.");

    Table t(dir.path(), "Produto");
    t.setIndexName("Nome");
    t.open();
    ASSERT_TRUE(t.findKey({"PEÇA 12"}));
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 12);
    EXPECT_DOUBLE_EQ(t.fieldByName("Preco").asFloat(), 15.0);
    EXPECT_EQ(t.fieldByName("Cadastro").asDate(), QDate(2026, 1, 13));

    try {
        copyFolderToServer(dir.path(), [](const QString&) {});
        FAIL() << "copied a second time over the first copy";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("já tem")) << e.message().toStdString();
    }
    EXPECT_EQ(t.recordCount(), 30);
}

}  // namespace
