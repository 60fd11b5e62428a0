// The municipality codes of the customers: the tables refreshed from the maker's Firebird
// server, and the codes matched from city and state, in one unit that skips held customers.
#include "customers/AtualizaCodMunicipio.h"
#include "customers/CodigosMunicipio.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "support/FirebirdServer.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QPushButton>

using namespace plexon;
using namespace plexon::customers;

namespace {

// Suite fixture. The Firebird server and its database are created once and shared by all tests in
// this suite. Each test gets its own install and company folder, with the Brixel alias pointing at
// it.
class MunicipalityCodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        servidor = new test::FirebirdServer;
        // The database is created only when the server started. Tests that need it assert
        // `error()` is empty first, and the other tests use only the local folder.
        if (servidor->error().isEmpty())
            banco = servidor->createDatabase(
                "municipios.fdb",
                {"CREATE TABLE BXL_MUNICIPIOS (NOME_MUNIC VARCHAR(60), COD_MUNIC VARCHAR(10), COD_MUNIC_GIA_RS "
                 "VARCHAR(10), COD_MUNIC_DIPJ VARCHAR(4), IN_FAIXA VARCHAR(1), CO_CEP VARCHAR(8))",
                 "CREATE TABLE BXL_UF (SGUF VARCHAR(2), COUF VARCHAR(2), NOUF VARCHAR(60))",
                 "INSERT INTO BXL_MUNICIPIOS VALUES (' Porto Alegre ', '4314902 ', '467', '8801', 'S', '90000123')",
                 "INSERT INTO BXL_MUNICIPIOS VALUES ('Canoas', '4304606', '97', '8589', 'N', '92000')",
                 "INSERT INTO BXL_MUNICIPIOS VALUES ('Um nome de municipio muito comprido que passa dos quarenta',"
                 " '4399999', '1', '1', 'N', '99999')",
                 "INSERT INTO BXL_UF VALUES ('RS', '43', ' Rio Grande do Sul ')",
                 "INSERT INTO BXL_UF VALUES ('SC', '42', 'Santa Catarina')",
                 QStringLiteral("GRANT SELECT ON BXL_MUNICIPIOS TO %1").arg(servidor->user()),
                 QStringLiteral("GRANT SELECT ON BXL_UF TO %1").arg(servidor->user())});
    }
    static void TearDownTestSuite()
    {
        // Freed once, after the last test of the suite.
        delete servidor;
        servidor = nullptr;
    }

    void SetUp() override
    {
        data::registerDataTables();
        pasta = install.companyFolder("Plexon\\Alfa");
        // Every local table helper below writes through this alias, so it must be set before any
        // row is inserted.
        db::aliases::set(db::aliases::kBrixel, pasta);
    }

    void configura(int porta)
    {
        // Writes the connection settings into the install's remote-database file. Passing 1 as the
        // port makes the connection fail.
        const QString caminho = os::Paths::installFile(data::kArquivoBancoRemoto);
        os::IniFile ini(caminho);
        ini.writeString(data::kSecaoBancoRemoto, "Servidor", "127.0.0.1");
        ini.writeInteger(data::kSecaoBancoRemoto, "Porta", porta);
        ini.writeString(data::kSecaoBancoRemoto, "Banco", banco);
        ini.writeString(data::kSecaoBancoRemoto, "Usuario", servidor->user());
        ini.writeString(data::kSecaoBancoRemoto, "Senha", servidor->password());
    }

    void municipio(const QString& codigo, const QString& nome)
    {
        test::insertRow(pasta, "MUNIC", {{"CoMunicipio", codigo}, {"NoMunicipio", nome}});
    }
    void uf(const QString& sigla, const QString& codigo)
    {
        test::insertRow(pasta, "UF", {{"SgUf", sigla}, {"CoUf", codigo}, {"NoUf", sigla}});
    }
    void cliente(int filial, int codigo, const QString& estado, const QString& cidade, const QString& estEnt = {},
                 const QString& cidEnt = {}, const QString& codMunic = {}, const QString& codMuniEnt = {})
    {
        test::insertRow(pasta, "Clifor",
                        {{"Filial", filial}, {"Cod_Clifor", codigo}, {"Nome", QStringLiteral("CLIENTE %1").arg(codigo)},
                         {"Estado", estado}, {"Cidade", cidade}, {"EST_ENT", estEnt}, {"CID_ENT", cidEnt},
                         {"CodMunicipio", codMunic}, {"CodMuniEnt", codMuniEnt}});
    }
    // Rows come out as "Filial|Cod_Clifor|CodMunicipio|CodMuniEnt", with null shown as empty, e.g.
    // "1|2|9999999|".
    QStringList codigos()
    {
        return test::readRows(pasta, "SELECT Filial, Cod_Clifor, CodMunicipio, CodMuniEnt FROM Clifor ORDER BY Filial, "
                                     "Cod_Clifor");
    }

    // Static inline members share one server and one database name across all the fixture's tests.
    static inline test::FirebirdServer* servidor = nullptr;
    static inline QString banco;
    test::TestInstall install;
    QString pasta;
    // Records each message box text in `dialogs.texts`, so tests can check what the user would
    // see.
    test::RecordedDialogs dialogs;
};

TEST_F(MunicipalityCodeTest, TheDownloadAddsAndUpdatesTrimmedAndCutRows)
{
    ASSERT_TRUE(servidor->error().isEmpty()) << servidor->error().toStdString();
    // Local row 4314902 is replaced by the remote one. Row 1100015 is not on the server and stays,
    // with its other columns still empty.
    municipio("4314902", "PORTO ALEGRE ANTIGO");
    municipio("1100015", "ALTA FLORESTA D'OESTE");
    uf("RS", "43");
    configura(servidor->port());
    // Reads every remote row and writes them locally in one pass.
    GravaMunicipios(LeMunicipiosRemotos(data::LeConexaoRemota()));
    const QStringList linhas = test::readRows(pasta, "SELECT CoMunicipio, NoMunicipio, CodMunRsGiaB, CodMunicDIPJ, "
                                                     "InFaixa, CoCep FROM MUNIC ORDER BY CoMunicipio");
    // Expected: names trimmed, the long name cut to 40 characters, and CEP "90000123" cut to its
    // first 5 characters, "90000". Trailing spaces in "4314902 " are also gone.
    EXPECT_EQ(linhas,
              QStringList({"1100015|ALTA FLORESTA D'OESTE||||", "4304606|Canoas|97|8589|N|92000",
                           "4314902|Porto Alegre|467|8801|S|90000",
                           "4399999|Um nome de municipio muito comprido que |1|1|N|99999"}))
        << linhas.join('\n').toStdString();
    // UF is ordered by CoUf, so SC (42) comes before RS (43). RS keeps code 43 and takes the
    // trimmed remote name.
    EXPECT_EQ(test::readRows(pasta, "SELECT SgUf, CoUf, NoUf FROM UF ORDER BY CoUf"),
              QStringList({"SC|42|Santa Catarina", "RS|43|Rio Grande do Sul"}));
}

TEST_F(MunicipalityCodeTest, AnUnreachableServerChangesNothing)
{
    ASSERT_TRUE(servidor->error().isEmpty()) << servidor->error().toStdString();
    municipio("4314902", "PORTO ALEGRE");
    cliente(1, 1, "RS", "Porto Alegre");
    uf("RS", "43");
    configura(1);  // nothing listens there
    TfoAtualizaCodMunicipio* form = new TfoAtualizaCodMunicipio;
    form->CbxImportar->setChecked(true);
    // With import checked, the download runs first. Its failure shows one message with the
    // connection detail, and the correction never starts.
    form->BtnCorrigir->click();
    ASSERT_EQ(dialogs.texts.size(), 1);
    EXPECT_TRUE(dialogs.texts[0].startsWith("Não foi possível conectar ao banco remoto. ")) << dialogs.texts[0].toStdString();
    EXPECT_TRUE(dialogs.texts[0].contains("\nDetalhe: ")) << dialogs.texts[0].toStdString();
    EXPECT_EQ(test::readRows(pasta, "SELECT CoMunicipio, NoMunicipio FROM MUNIC"), QStringList({"4314902|PORTO ALEGRE"}));
    EXPECT_EQ(codigos(), QStringList({"1|1||"})) << "the correction does not run either";
    delete form;
}

TEST_F(MunicipalityCodeTest, CitiesAndStatesMatchAsTheRulesSay)
{
    municipio("4314902", "PORTO ALEGRE");
    municipio("4304606", "CANOAS");
    municipio("4305108", "CAXIAS DO SUL");
    municipio("4216602", "SÃO JOSÉ");
    municipio("4217204", "BOM JESUS");
    municipio("5203203", "BOM JESUS");
    uf("RS", "43");
    uf("SC", "42");
    uf("GO", "52");
    cliente(1, 1, "RS", "Porto Alegre", "RS", "canoas");          // mixed case: both addresses
    cliente(1, 2, "rs", "Porto Alegre", {}, {}, "9999999");      // lower-case state: unchanged
    cliente(1, 3, "SC", "Sao jose");                             // case and accents do not count
    cliente(1, 4, "SC", "SÃO JOSÉ", "GO", "Bom Jesus");          // one name in two states
    // Another branch; the delivery address, in an unknown state, matches nothing and keeps its code.
    cliente(2, 1, "SC", "bom jesus", "XX", "Canoas", "1111111", "4399999");
    cliente(3, 9, "RS", "Caxias do Sul", {}, {}, "4300000");     // a code already there is overwritten
    // Five customers are corrected: 1/1, 1/3, 1/4, 2/1 and 3/9. Customer 1/2 has a lower-case
    // state, so its row stays unchanged and is not counted.
    const ResultadoCorrecao r = CorrigeCodMunicipios();
    EXPECT_EQ(codigos(), QStringList({"1|1|4314902|4304606", "1|2|9999999|", "1|3|4216602|", "1|4|4216602|5203203",
                                      "2|1|4217204|4399999", "3|9|4305108|"}));
    EXPECT_EQ(r.corrigidos, 5);
    EXPECT_TRUE(r.bloqueados.isEmpty());
}

TEST_F(MunicipalityCodeTest, ACustomerHeldElsewhereIsSkippedAndNamedAtTheEnd)
{
    municipio("4314902", "PORTO ALEGRE");
    uf("RS", "43");
    cliente(1, 1, "RS", "Porto Alegre");
    cliente(1, 2, "RS", "Porto Alegre");
    cliente(1, 3, "RS", "Porto Alegre");
    // Another workstation (here another cursor) edits customer 2.
    db::Table outro(pasta, "Clifor");
    outro.open();
    ASSERT_TRUE(outro.locate(QStringList{"Filial", "Cod_Clifor"}, QVariantList{1, 2}));
    outro.edit();
    TfoAtualizaCodMunicipio* form = new TfoAtualizaCodMunicipio;
    QPointer<TfoAtualizaCodMunicipio> vivo(form);
    form->BtnCorrigir->click();
    // The edit is cancelled only after the click returns, so the lock lasts for the whole run.
    outro.cancel();
    ASSERT_EQ(dialogs.texts.size(), 1);
    EXPECT_EQ(dialogs.texts[0],
              "Os cadastros abaixo estavam em uso por outro usuário e não foram corrigidos:\n2 - CLIENTE 2");
    EXPECT_EQ(codigos(), QStringList({"1|1|4314902|", "1|2||", "1|3|4314902|"}));
    // The form is freed through deleteLater, so the pointer goes null only once the deferred
    // deletes are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull()) << "the run closes and frees the form";
}

// A large register in one unit: on the database server too, whose lock table holds a few
// thousand locks only.
TEST_F(MunicipalityCodeTest, FiftyThousandCustomersAreCorrectedInOneUnit)
{
    constexpr int kClientes = 50000;
    municipio("4314902", "PORTO ALEGRE");
    uf("RS", "43");
    {
        db::Database::at(pasta).table("Clifor");
        db::WriteTransaction transacao(pasta);
        // One statement: row by row, a server would spend the test's time on round trips.
        transacao.database().exec(QStringLiteral(
            "INSERT INTO Clifor (Filial, Cod_Clifor, Nome, Estado, Cidade) WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL "
            "SELECT c + 1 FROM n WHERE c < %1) SELECT 1 + c % 2, c, 'X', 'RS', 'Porto Alegre' FROM n").arg(kClientes));
        transacao.commit();
    }
    // Every customer is in RS/Porto Alegre, so all 50000 must be corrected.
    EXPECT_EQ(CorrigeCodMunicipios().corrigidos, kClientes);
    EXPECT_EQ(test::readRows(pasta, "SELECT COUNT(*) FROM Clifor WHERE CodMunicipio = '4314902'"),
              QStringList({QString::number(kClientes)}));
}

TEST_F(MunicipalityCodeTest, AStateCodeThatIsNoNumberStopsBeforeAnyChange)
{
    municipio("4314902", "PORTO ALEGRE");
    // The state code "4X" is not a number. The correction throws before it writes any customer, so
    // the code stays empty.
    uf("RS", "4X");
    cliente(1, 1, "RS", "Porto Alegre");
    EXPECT_THROW(CorrigeCodMunicipios(), db::DbError);
    EXPECT_EQ(codigos(), QStringList({"1|1||"}));
}

}  // namespace
