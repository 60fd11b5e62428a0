// The settings that point an installation at a database server, and the copy of a company's
// file into the server.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ProvisionalRows.h"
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
#include <QSet>
#include <optional>

using namespace plexon::db;

namespace {

// Writes a settings file readable by its owner only.
void writeSettings(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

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
        EXPECT_TRUE(e.message().contains("Deixe-o legível só pelo dono (chmod 600 " + path + ")"))
            << e.message().toStdString();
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

// Names of up to 63 bytes keep all of their distinguishing hash on the server: folders that differ
// only at the end of long or non-ASCII names have schemas (and databases) of their own.
TEST(ServerSettingsTest, FoldersThatDifferOnlyAtTheEndHaveDistinctAsciiNamesWithinTheServersLimit)
{
    plexon::os::ScopedPaths paths({.home = "/srv/plexon"});
    ServerSettings s;
    s.prefix = QString(30, 'p');
    const QString digits = QString(19, QChar(0xFF11));  // full-width "1"
    const QStringList folders = {"/srv/plexon/dados/" + digits + QChar(0xFF12), "/srv/plexon/dados/" + digits + QChar(0xFF13),
                                 "/srv/plexon/dados/" + QString(80, 'a') + "1", "/srv/plexon/dados/" + QString(80, 'a') + "2"};
    QSet<QString> names;
    for (const QString& folder : folders) {
        const QString schema = s.schemaOf(folder);
        EXPECT_LE(schema.toUtf8().size(), 63) << schema.toStdString();
        for (QChar c : schema) EXPECT_LT(c.unicode(), 0x80) << schema.toStdString();
        names.insert(schema);
    }
    EXPECT_EQ(names.size(), folders.size());
}

// On the server itself: two companies whose folder names differ only in their last full-width
// digit read and write rows of their own.
TEST(ServerLayoutTest, FoldersThatDifferOnlyInTheLastOfManyWideDigitsKeepTheirRowsApart)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs the suite's database server";
    plexon::test::TempDir dir;
    const QString digits = QString(19, QChar(0xFF11));
    const QString a = dir.mkdir(digits + QChar(0xFF12)), b = dir.mkdir(digits + QChar(0xFF13));
    Database::at(a).exec("CREATE TABLE Avulsa (A INTEGER)");
    Database::at(a).exec("INSERT INTO Avulsa VALUES (1)");
    Database::at(b).exec("CREATE TABLE Avulsa (A INTEGER)");
    Database::at(b).exec("INSERT INTO Avulsa VALUES (2)");
    for (const auto& [folder, value] : {std::pair{a, 1}, std::pair{b, 2}}) {
        Query q(folder, "SELECT A FROM Avulsa");
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldByName("A").asInteger(), value);
        q.next();
        EXPECT_TRUE(q.eof());
    }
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
        writeSettings(path, QByteArray("[Server]\nHost=db\nDatabase=plexon\n") + c.line);
        try {
            const ServerSettings s = ServerSettings::read(path);
            ASSERT_TRUE(c.layout) << c.line;
            EXPECT_EQ(s.layout, *c.layout) << c.line;
            ASSERT_TRUE(s.write(path));
            EXPECT_EQ(ServerSettings::read(path).layout, *c.layout) << c.line;
        } catch (const DbError& e) {
            EXPECT_FALSE(c.layout) << c.line << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("traz Layout=Bancos, que não é um arranjo conhecido. Escreva nessa linha "
                                             "Schemas"))
                << e.message().toStdString();
        }
    }
}

// A value that does not read whole is refused naming its key, never read as a part or a default.
TEST(ServerSettingsTest, WhatDoesNotParseIsRefusedNamingTheKey)
{
    plexon::test::TempDir dir;
    const QString path = dir.file("plexon-server.ini");
    struct Case {
        const char* lines;
        const char* refusal;  // null: read
    };
    const Case cases[] = {
        {"Host=db\nPort=55432\nStatementTimeout=15\n", nullptr},
        {"Host=db\nPort=55432x\n", "Port=55432x"},
        {"Host=db\nPort=\n", "Port="},
        {"Host=db\nPort=70000\n", "Port=70000"},
        {"Host=db\nStatementTimeout=0\n", "StatementTimeout=0"},
        {"Host=db\nStatementTimeout=30s\n", "StatementTimeout=30s"},
        {"Port=5432\n", "falta a linha Host="},
        {"Host= \n", "falta a linha Host="},
    };
    for (const Case& c : cases) {
        writeSettings(path, QByteArray("[Server]\nDatabase=plexon\n") + c.lines);
        try {
            const ServerSettings s = ServerSettings::read(path);
            EXPECT_FALSE(c.refusal) << c.lines;
            EXPECT_EQ(s.port, 55432);
            EXPECT_EQ(s.statementTimeout, 15);
        } catch (const DbError& e) {
            ASSERT_TRUE(c.refusal) << c.lines << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
}

// The file as an editor of today writes it (UTF-8, with or without its mark) or as the program
// and older editors write it (Windows-1252): the same settings.
TEST(ServerSettingsTest, AFileInUtf8OrInWindows1252ReadsTheSame)
{
    plexon::test::TempDir dir;
    const QString path = dir.file("plexon-server.ini");
    const QString lines = QStringLiteral("[Server]\nHost=db\nDatabase=plexon\nPassword=Senha-ção\nPrefix=Ação\n");
    const QList<QByteArray> files = {lines.toUtf8(), "\xEF\xBB\xBF" + lines.toUtf8(), lines.toLatin1()};
    for (const QByteArray& bytes : files) {
        writeSettings(path, bytes);
        const ServerSettings s = ServerSettings::read(path);
        EXPECT_EQ(s.password, "Senha-ção") << bytes.toStdString();
        EXPECT_EQ(s.prefixAsWritten, "Ação") << bytes.toStdString();
    }
}

// A database is named, and a prefix must make schema names the server takes; the refusal names the
// line as the file writes it.
TEST(ServerSettingsTest, AMissingDatabaseOrAPrefixTheServerCannotTakeIsRefusedNamingTheLine)
{
    plexon::test::TempDir dir;
    const QString path = dir.file("plexon-server.ini");
    struct Case {
        QString database, prefix;
        QString refusal;  // empty: read
    };
    const Case cases[] = {
        {"plexon", "Ação", {}},
        {"plexon", "pgloja", {}},
        {"", "loja", "não diz qual banco de dados usar: falta a linha Database="},
        {"plexon", "pg", "traz Prefix=pg, mas o servidor de dados não aceita nomes que comecem com \"pg_\""},
        {"plexon", "PG_Loja", "traz Prefix=PG_Loja, mas"},
        {"plexon", "Pg-ação", "traz Prefix=Pg-ação, mas"},
    };
    for (const Case& c : cases) {
        const QString lines = "[Server]\nHost=db\nDatabase=" + c.database + "\nPrefix=" + c.prefix + "\n";
        writeSettings(path, lines.toLatin1());  // as a Windows editor writes it
        try {
            const ServerSettings s = ServerSettings::read(path);
            EXPECT_TRUE(c.refusal.isEmpty()) << c.prefix.toStdString();
            EXPECT_EQ(s.prefixAsWritten, c.prefix);
        } catch (const DbError& e) {
            ASSERT_FALSE(c.refusal.isEmpty()) << c.prefix.toStdString() << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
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

// Workstations must agree on the layout and the prefix: the first program records them on the
// server, and a workstation whose file says otherwise is refused, with both values named.
TEST(ServerLayoutTest, AWorkstationWhoseLayoutOrPrefixDiffersFromTheServersIsRefused)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs the suite's database server";
    plexon::test::TempDir dir;
    const QByteArray own = qgetenv("PLEXON_SERVER_SETTINGS");
    const ServerSettings recorded = *ServerSettings::ofInstallation();
    Database::at(dir.mkdir("Emp1")).exec("CREATE TABLE Avulsa (A INTEGER)");
    Database::closeAll();

    ServerSettings otherPrefix = recorded;
    otherPrefix.prefix = "outra";
    ServerSettings otherLayout = recorded;
    otherLayout.layout = recorded.layout == ServerSettings::Layout::Schemas ? ServerSettings::Layout::Databases
                                                                             : ServerSettings::Layout::Schemas;
    struct Case {
        ServerSettings settings;
        QString recordedLine, ownLine;
    };
    const Case cases[] = {
        {otherPrefix, "Prefix=" + recorded.prefix, "Prefix=outra"},
        {otherLayout, "Layout=" + recorded.layoutName(), "Layout=" + otherLayout.layoutName()},
    };
    for (const Case& c : cases) {
        const QString path = dir.file("outra-estacao.ini");
        ASSERT_TRUE(c.settings.write(path));
        qputenv("PLEXON_SERVER_SETTINGS", path.toLocal8Bit());
        try {
            Database::at(dir.mkdir("Emp2"));
            ADD_FAILURE() << "opened with " << c.ownLine.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("O servidor de dados guarda as empresas com " + c.recordedLine))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path + " desta estação diz " + c.ownLine)) << e.message().toStdString();
        }
        qputenv("PLEXON_SERVER_SETTINGS", own);
        Database::closeAll();
    }
    EXPECT_FALSE(Database::hasDatabase(dir.file("Emp2")));
    EXPECT_TRUE(Database::hasDatabase(dir.file("Emp1")));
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
    EXPECT_EQ(lines.last(), "Produto: 30 linhas copiadas, contagem e conteúdo conferidos.");

    Table t(dir.path(), "Produto");
    t.setIndexName("Nome");
    t.open();
    ASSERT_TRUE(t.findKey({"PEÇA 12"}));
    EXPECT_EQ(t.fieldByName("Codigo").asInteger(), 12);
    EXPECT_DOUBLE_EQ(t.fieldByName("Preco").asFloat(), 15.0);
    EXPECT_EQ(t.fieldByName("Cadastro").asDate(), QDate(2026, 1, 13));

    // A second run finds both tables as the file has them and keeps them: nothing is doubled.
    lines.clear();
    copyFolderToServer(dir.path(), [&lines](const QString& l) { lines << l; });
    EXPECT_EQ(lines.last(), "Produto: já estava no servidor, igual à pasta (30 linhas conferidas); mantida.");
    EXPECT_EQ(t.recordCount(), 30);
    // Rows the server has that the file has not (the company in use there) are never written over.
    Database::at(dir.path()).exec("UPDATE Produto SET Nome = 'Mudado' WHERE Codigo = 1");
    try {
        copyFolderToServer(dir.path(), [](const QString&) {});
        ADD_FAILURE() << "copied over rows that differ";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("A tabela Produto já tem 30 linhas no servidor, diferentes das da pasta"))
            << e.message().toStdString();
    }
    EXPECT_EQ(t.recordCount(), 30);
}

// A row of the file still provisional (its workstation gone before its "Gravar") is copied with
// its mark: on the server nobody holds it, so the first sweep there takes it over, as it would
// have on the file; the saved row beside it stays.
TEST_F(ServerCopyTest, AProvisionalRowOfTheFileIsTakenOverOnTheServer)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs the suite's database server";
    registerTable(TableDef("Reserva").shortInt("Filial").longInt("Codigo").date("Dia").key({"Filial", "Codigo", "Dia"}));
    const ProvisionalRows reservas{"Reserva", {"Filial", "Codigo", "Dia"}, {}, {}};
    plexon::test::TempDir dir;
    const QByteArray server = qgetenv("PLEXON_SERVER_SETTINGS");
    {
        qunsetenv("PLEXON_SERVER_SETTINGS");
        Table t(dir.path(), "Reserva");
        t.open();
        for (int codigo : {1, 2}) {
            t.insert();
            t.setValue("Filial", 1);
            t.setValue("Codigo", codigo);
            t.setValue("Dia", QDate(2026, 3, codigo));
            t.postProvisional(reservas);
            if (codigo == 1)
                t.cancel();  // left unsaved, as a workstation that died leaves it
            else {
                const Table::RecordSave gravar(t);  // saved
                t.post();
            }
        }
        t.close();
        Database::closeAll();
        qputenv("PLEXON_SERVER_SETTINGS", server);
    }
    QStringList tables;
    for (const CopiedTable& c : copyFolderToServer(dir.path(), [](const QString&) {})) tables << c.name;
    EXPECT_TRUE(tables.contains("ProvisionalMark")) << tables.join(',').toStdString();
    Database& banco = Database::at(dir.path());
    EXPECT_EQ(abandonedRows(banco, reservas), (QList<QVariantList>{{1, 1, QDate(2026, 3, 1)}}));
    EXPECT_EQ(sweepAbandoned(banco, reservas), 1);
    Query q(dir.path(), "SELECT Codigo FROM Reserva");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("Codigo").asInteger(), 2);
    Query marcas(dir.path(), "SELECT COUNT(*) AS N FROM ProvisionalMark");
    marcas.open();
    EXPECT_EQ(marcas.fieldByName("N").asInteger(), 0);
}

// A value the server would store otherwise stops the copy of its table, named by table, row, field
// and value; nothing of that table is copied, the tables before it stay copied, and a run after
// the value is mended keeps those and copies the rest, saying so.
TEST_F(ServerCopyTest, AValueTheServerWouldStoreOtherwiseStopsItsTableAndARerunFinishesTheCopy)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs the suite's database server";
    registerTable(TableDef("Aaa").longInt("Codigo").text("Nome", 5).key({"Codigo"}));
    registerTable(TableDef("Bbb").longInt("Codigo").text("Nome", 5).date("Data").key({"Codigo"}));
    const QByteArray server = qgetenv("PLEXON_SERVER_SETTINGS");
    struct Case {
        QString nome;  // as SQL of the file's engine: some texts cannot be bound
        QString data;
        QString refusal;      // empty: copied
        QString stored = {};  // when copied
    };
    const Case cases[] = {
        {"'Bom'", "2024-02-30", "na linha 2 (Codigo=7), o campo Data traz \"2024-02-30\", que não é uma data"},
        {"'Bom'", "2024-13-01", "o campo Data traz \"2024-13-01\", que não é uma data"},
        {"'Bom'", "31/12/2024", "o campo Data traz \"31/12/2024\", que não é uma data ou hora no formato guardado"},
        {"'Longo demais'", "2024-12-31", "o campo Nome traz \"Longo demais\", que tem 12 caracteres, mais que os 5"},
        {"CAST(X'610062' AS TEXT)", "2024-12-31", "o campo Nome traz \"a\uFFFDb\", que contém um caractere nulo"},
        // Accents as letter + mark: stored composed, and measured so (six code points, four characters).
        {"'Jose' || char(769)", "2024-12-31", {}, "José"},
        {"'Ac' || char(807) || 'a' || char(771) || 'o'", "2024-12-31", {}, "Ação"},
    };
    for (const Case& c : cases) {
        plexon::test::TempDir dir;
        qunsetenv("PLEXON_SERVER_SETTINGS");
        Database& file = Database::at(dir.path());
        file.ensureTable(*findTableDef("Aaa"));
        file.ensureTable(*findTableDef("Bbb"));
        for (int codigo : {1, 2, 3}) file.exec("INSERT INTO Aaa (Codigo, Nome) VALUES (?, 'a')", {codigo});
        file.exec("INSERT INTO Bbb (Codigo, Nome, Data) VALUES (1, 'ok', '2024-01-01')");
        // Written as by a program that did not check a text's size: a file of before the check.
        file.exec("PRAGMA ignore_check_constraints = ON");
        file.exec("INSERT INTO Bbb (Codigo, Nome, Data) VALUES (7, " + c.nome + ", ?)", {c.data});
        file.exec("PRAGMA ignore_check_constraints = OFF");
        Database::closeAll();
        qputenv("PLEXON_SERVER_SETTINGS", server);

        QStringList lines;
        try {
            copyFolderToServer(dir.path(), [&lines](const QString& l) { lines << l; });
            EXPECT_TRUE(c.refusal.isEmpty()) << c.data.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith("A tabela Bbb não foi copiada: ")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            EXPECT_EQ(lines, QStringList({"Aaa: 3 linhas copiadas, contagem e conteúdo conferidos."}));
            Query bbb(dir.path(), "SELECT COUNT(*) AS N FROM Bbb");
            bbb.open();
            EXPECT_EQ(bbb.fieldByName("N").asInteger(), 0) << "a part of the table was copied";
            Database::closeAll();
            qunsetenv("PLEXON_SERVER_SETTINGS");  // the value mended in the file
            Database::at(dir.path()).exec("UPDATE Bbb SET Nome = 'Bom', Data = '2024-12-31' WHERE Codigo = 7");
            Database::closeAll();
            qputenv("PLEXON_SERVER_SETTINGS", server);
            lines.clear();
            copyFolderToServer(dir.path(), [&lines](const QString& l) { lines << l; });
            EXPECT_EQ(lines, QStringList({"Aaa: já estava no servidor, igual à pasta (3 linhas conferidas); mantida.",
                                          "Bbb: 2 linhas copiadas, contagem e conteúdo conferidos."}));
        }
        Table bbb(dir.path(), "Bbb");
        bbb.open();
        ASSERT_TRUE(bbb.findKey({7}));
        EXPECT_EQ(bbb.fieldByName("Nome").asString(), c.refusal.isEmpty() ? c.stored : "Bom");
        EXPECT_EQ(bbb.fieldByName("Data").asDate(), QDate(2024, 12, 31));
        bbb.close();
        Database::closeAll();
    }
}

// The copy compares what the server holds with the file row by row: a table that reads otherwise
// on the server (here a trigger there changes the names) is rolled back and named.
TEST_F(ServerCopyTest, ATableThatDoesNotReadTheSameOnTheServerIsNotCopied)
{
    if (!plexon::test::onDatabaseServer()) GTEST_SKIP() << "needs the suite's database server";
    plexon::test::TempDir dir;
    const QByteArray server = qgetenv("PLEXON_SERVER_SETTINGS");
    qunsetenv("PLEXON_SERVER_SETTINGS");
    Database::at(dir.path()).exec("CREATE TABLE Avulsa (A INTEGER, B VARCHAR(5))");
    Database::at(dir.path()).exec("INSERT INTO Avulsa VALUES (7, 'sete')");
    Database::closeAll();
    qputenv("PLEXON_SERVER_SETTINGS", server);
    Database& there = Database::at(dir.path());
    there.exec("CREATE TABLE Avulsa (A INTEGER, B VARCHAR(5))");
    there.exec("CREATE FUNCTION muda() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW.b := upper(NEW.b); "
               "RETURN NEW; END$$");
    there.exec("CREATE TRIGGER muda BEFORE INSERT ON Avulsa FOR EACH ROW EXECUTE FUNCTION muda()");
    try {
        copyFolderToServer(dir.path(), [](const QString&) {});
        ADD_FAILURE() << "copied a table that reads otherwise on the server";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "A tabela Avulsa não ficou no servidor igual à da pasta: há linhas que diferem. Nada foi "
                               "copiado dela.");
    }
    Query q(dir.path(), "SELECT COUNT(*) AS N FROM Avulsa");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0);
}

}  // namespace
