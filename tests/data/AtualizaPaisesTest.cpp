// The country table refreshed from the maker's remote database: a Firebird server that the
// test starts, the settings file that names it, and the local update.
#include "CompanyFolderTest.h"

#include "data/AtualizaPaises.h"
#include "platform/db/Errors.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "support/FirebirdServer.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"

#include <QFile>
#include <QMutex>

using namespace plexon;

namespace {

// Everything logged while it lives.
class LogCapture {
public:
    // Installs the handler and keeps the one it replaced so the destructor can restore it. lines()
    // is one static list shared by every capture, and nothing here clears it, so messages from
    // earlier captures in the same process stay in it.
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }

private:
    // Type and context are ignored, and the previous handler is never called, so messages are
    // stored but not printed while a capture lives. The mutex serialises appends from any thread.
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        static QMutex mutex;
        QMutexLocker lock(&mutex);
        lines() << message;
    }
    QtMessageHandler previous_;
};

class AtualizaPaisesTest : public test::CompanyFolderTest {
protected:
    // The server and its database are made once for the whole suite. If the server reports an
    // error, no database is created and banco stays empty; SetUp then fails every test with the
    // server's message. The GRANT lets the server's own user read the table.
    static void SetUpTestSuite()
    {
        servidor = new test::FirebirdServer;
        if (servidor->error().isEmpty())
            banco = servidor->createDatabase(
                "fabricante.fdb",
                {"CREATE TABLE bxl_paises (Cod_pais VARCHAR(4) NOT NULL PRIMARY KEY, Nome_pais VARCHAR(60),"
                 " Sigla VARCHAR(2))",
                 "INSERT INTO bxl_paises VALUES ('1058', 'Brasil', 'BR')",
                 "INSERT INTO bxl_paises VALUES ('0639', 'Argentina', 'AR')",
                 "INSERT INTO bxl_paises VALUES ('3611', 'Índia', 'IN')",
                 QStringLiteral("GRANT SELECT ON bxl_paises TO %1").arg(servidor->user())});
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }

    // Checks the suite state after the base setup, so a broken server fails each test with its
    // message instead of crashing on a null database.
    void SetUp() override
    {
        CompanyFolderTest::SetUp();
        ASSERT_TRUE(servidor->error().isEmpty()) << servidor->error().toStdString();
        ASSERT_FALSE(banco.isEmpty());
    }

    // The settings file of the install folder, readable by everyone as an editor leaves it.
    void configura(const QString& senha)
    {
        // Writes the five connection keys the update reads. The port and user come from the
        // running server, and the password is the argument, so a test can give a wrong one. Group
        // and others are left with read access, which the first test expects the update to narrow.
        const QString caminho = os::Paths::installFile(data::kArquivoBancoRemoto);
        os::IniFile ini(caminho);
        ini.writeString(data::kSecaoBancoRemoto, "Servidor", "127.0.0.1");
        ini.writeInteger(data::kSecaoBancoRemoto, "Porta", servidor->port());
        ini.writeString(data::kSecaoBancoRemoto, "Banco", banco);
        ini.writeString(data::kSecaoBancoRemoto, "Usuario", servidor->user());
        ini.writeString(data::kSecaoBancoRemoto, "Senha", senha);
        QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
    }

    // Rows come back as "CODIGO|NOME" strings, such as "1058|BRASIL", in code order.
    QStringList paises() { return test::readRows(pasta, "SELECT CODIGO, NOME FROM PAISES ORDER BY CODIGO"); }

    // Static inline so the static suite hooks and every test share one server and one database
    // name.
    static inline test::FirebirdServer* servidor = nullptr;
    static inline QString banco;
    test::RecordedDialogs dialogs;
};

TEST_F(AtualizaPaisesTest, AddsMissingCountriesRenamesKnownOnesAndTheSecondRunAddsNothing)
{
    test::insertRow(pasta, "PAISES", {{"CODIGO", "1058"}, {"NOME", "Brasil antigo"}});
    test::insertRow(pasta, "PAISES", {{"CODIGO", "9999"}, {"NOME", "Terra local"}});
    configura(servidor->password());
    LogCapture log;

    // First run: 0639 and 3611 exist only remotely and are added (2). 1058 is known and gets the
    // remote name (1). 9999 exists only locally and is kept. Every name comes out upper-cased,
    // local ones included.
    data::AtualizaPaises();
    EXPECT_EQ(paises(), QStringList({"0639|ARGENTINA", "1058|BRASIL", "3611|ÍNDIA", "9999|TERRA LOCAL"}));
    ASSERT_EQ(dialogs.texts.size(), 1);
    EXPECT_EQ(dialogs.texts[0], "Ok, procedimento concluído! Paises Adicionados: 2 Paises Atualizados: 1");
    EXPECT_EQ(dialogs.kinds[0], ui::MsgKind::Information);

    // Second run: nothing is added, but all three remote countries count as updated even though
    // their names already match.
    data::AtualizaPaises();
    EXPECT_EQ(paises(), QStringList({"0639|ARGENTINA", "1058|BRASIL", "3611|ÍNDIA", "9999|TERRA LOCAL"}));
    EXPECT_EQ(dialogs.texts.value(1), "Ok, procedimento concluído! Paises Adicionados: 0 Paises Atualizados: 3");

    // No captured message may contain the real password, and the settings file must end up
    // readable by its owner only. The user bits are masked out before comparing, so only the
    // owner, group and other bits are compared.
    for (const QString& linha : LogCapture::lines())
        EXPECT_FALSE(linha.contains(servidor->password())) << linha.toStdString();
    // The settings file holds a password: left readable by its owner only.
    EXPECT_EQ(QFile::permissions(os::Paths::installFile(data::kArquivoBancoRemoto)) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A rejected login must raise a DbError with the fixed prefix and no password, in both the message
// and the log. The local table must stay as it was, and no dialog may be shown.
TEST_F(AtualizaPaisesTest, AWrongPasswordFailsWithoutShowingItAndChangesNothing)
{
    test::insertRow(pasta, "PAISES", {{"CODIGO", "1058"}, {"NOME", "Brasil antigo"}});
    const QString errada = "Errada#123";
    configura(errada);
    LogCapture log;
    try {
        data::AtualizaPaises();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível conectar ao banco remoto. ")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(errada));
    }
    for (const QString& linha : LogCapture::lines()) EXPECT_FALSE(linha.contains(errada)) << linha.toStdString();
    EXPECT_EQ(paises(), QStringList({"1058|Brasil antigo"}));
    EXPECT_TRUE(dialogs.texts.isEmpty());
}

TEST_F(AtualizaPaisesTest, MissingOrIncompleteSettingsAreRefusedBeforeAnyConnection)
{
    // With no settings file the read throws. With only the server key written it throws again, so
    // incomplete settings never reach a connection.
    EXPECT_THROW(data::LeConexaoRemota(), db::DbError);
    os::IniFile(os::Paths::installFile(data::kArquivoBancoRemoto))
        .writeString(data::kSecaoBancoRemoto, "Servidor", "127.0.0.1");
    EXPECT_THROW(data::LeConexaoRemota(), db::DbError);
}

}  // namespace
