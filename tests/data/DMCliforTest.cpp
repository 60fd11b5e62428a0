// The customer data module: the registry change log, the children's flags before post, the
// municipality's postal code and the lookups of the current customer.
#include "CompanyFolderTest.h"
#include "data/DMClifor.h"
#include "platform/db/Errors.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "support/RefusedWrites.h"

namespace plexon::test {
namespace {

using data::TDMClifor;

// Every test starts with two customers of branch 1. Customer 10 has an empty BAIRRO, NUMERO 100
// and rating 2; customer 20 has a NULL number and no rating. These are the cases the change log
// and the lookups need.
class DMCliforTest : public CompanyFolderTest {
protected:
    void SetUp() override
    {
        CompanyFolderTest::SetUp();
        db().table("Clifor");
        db().exec(
            "INSERT INTO Clifor (Filial, Cod_Clifor, NOME, CGC, BAIRRO, ENDERECO, NUMERO, Cod_Conc) VALUES "
            "(1, 10, 'ALFA LTDA', '12345678000199', '', 'RUA A', 100, 2), "
            "(1, 20, 'BETA', '12345678901', 'CENTRO', 'RUA B', NULL, NULL)");
        // Every message dialog is recorded and answered Ok, so a test can check what would have
        // been shown. TearDown removes the handler.
        ui::setDialogHandler({.message = [this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return ui::Ok;
        }});
        // TClifor is opened after the inserts so it sees both customers.
        dm.TClifor->open();
    }
    void TearDown() override { ui::setDialogHandler({}); }

    // Alters a customer as the register does: edit, arm the log, set the fields, post.
    void altera(int codigo, const QList<QPair<QString, QVariant>>& campos, bool armado = true)
    {
        // The flag is set after edit() and before post(), in the order the register uses. With
        // armado false the change is posted without arming.
        ASSERT_TRUE(dm.TClifor->locate("Cod_Clifor", codigo));
        dm.TClifor->edit();
        dm.RegistraAlteracaoClifor = armado;
        for (const auto& [campo, valor] : campos) dm.TClifor->setValue(campo, valor);
        dm.TClifor->post();
    }

    // The customer's log rows, in day order.
    QList<QVariantMap> logDe(int codigo)
    {
        // setRange({1, codigo}) limits the log to branch 1 and this customer. Each row becomes a
        // map from field name to value.
        db::Table log(pasta, "Sped_AlteraClifor");
        log.setRange({1, codigo});
        log.open();
        QList<QVariantMap> linhas;
        for (; !log.eof(); log.next()) {
            QVariantMap linha;
            for (int i = 0; i < log.fieldCount(); ++i) linha[log.field(i).name()] = log.field(i).value();
            linhas << linha;
        }
        return linhas;
    }

    // The clock is fixed at 2026-03-09 10:00, so the log's date is known and its AnoMes is
    // "2026_03".
    os::ScopedFixedClock relogio{QDateTime(QDate(2026, 3, 9), QTime(10, 0))};
    QStringList mensagens;
    TDMClifor dm;
};

TEST_F(DMCliforTest, ArmedPostWithoutChangeWritesNothingAndDisarms)
{
    // TELEFONE1 is not a logged field. The armed post writes no row, but it still clears the flag.
    altera(10, {{"TELEFONE1", "5133334444"}});
    EXPECT_TRUE(logDe(10).isEmpty());
    EXPECT_FALSE(dm.RegistraAlteracaoClifor);
}

TEST_F(DMCliforTest, UnarmedPostOfAChangeWritesNothing)
{
    altera(10, {{"NOME", "OUTRO NOME"}}, false);
    EXPECT_TRUE(logDe(10).isEmpty());
    EXPECT_FALSE(dm.RegistraAlteracaoClifor);
}

TEST_F(DMCliforTest, ChangedFieldsKeepTheirPreviousValueAndEmptyBecomesVazio)
{
    // The 16-character IE is stored directly in the database and the table refreshed, so the log
    // must cut the old value to its column's 14 characters.
    db().exec("UPDATE Clifor SET INSC_EST = '1234567890123456' WHERE Cod_Clifor = 10");
    dm.TClifor->refresh();
    // Old values are logged as text: the empty BAIRRO becomes "Vazio" and NUMERO 100 becomes
    // "100". Columns of fields that did not change stay empty.
    altera(10, {{"BAIRRO", "CENTRO"}, {"NUMERO", 101}, {"INSC_EST", "ISENTO"}});
    const auto log = logDe(10);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0]["Bairro"].toString(), "Vazio");
    EXPECT_EQ(log[0]["Numero"].toString(), "100");
    EXPECT_EQ(log[0]["Ie"].toString(), "12345678901234");  // cut to the column's width
    EXPECT_EQ(log[0]["Dt_Altera"].toDate(), QDate(2026, 3, 9));
    EXPECT_EQ(log[0]["AnoMes"].toString(), "2026_03");
    for (const char* intocado : {"Nome", "Cod_Pais", "Cnpj", "Cpf", "CodMunic", "Suframa", "Endereco"})
        EXPECT_TRUE(log[0][intocado].toString().isEmpty()) << intocado;
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(DMCliforTest, TwoChangesInADayLeaveOneRowWithTheValuesOfTheStartOfTheDay)
{
    // The first change of the day writes one row with the values before it (ALFA LTDA, RUA A).
    altera(10, {{"NOME", "ALFA S.A."}, {"ENDERECO", "RUA C"}});
    // The second change on the same day keeps the morning's Nome rather than "ALFA S.A.", and only
    // fills the newly touched Bairro, with "Vazio".
    altera(10, {{"NOME", "ALFA COMERCIO S.A."}, {"BAIRRO", "SUL"}});
    const auto log = logDe(10);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0]["Nome"].toString(), "ALFA LTDA");
    EXPECT_EQ(log[0]["Endereco"].toString(), "RUA A");
    EXPECT_EQ(log[0]["Bairro"].toString(), "Vazio");

    // On the next day a second row is written. It holds the previous day's final name, and
    // Endereco stays empty because only NOME changed that day.
    os::Clock::advanceDays(1);
    altera(10, {{"NOME", "ALFA FINAL"}});
    const auto doisDias = logDe(10);
    ASSERT_EQ(doisDias.size(), 2);
    EXPECT_EQ(doisDias[1]["Dt_Altera"].toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(doisDias[1]["Nome"].toString(), "ALFA COMERCIO S.A.");
    EXPECT_TRUE(doisDias[1]["Endereco"].toString().isEmpty());
}

TEST_F(DMCliforTest, CnpjAndCpfKeepTheOldNumberWhateverTheNewOneIs)
{
    const QString cnpj = "12345678000199", outroCnpj = "98765432000155";
    const QString cpf = "12345678901", outroCpf = "10987654321";
    const struct {
        const char* caso;
        QString antes, depois;
        // CGC goes to Cnpj when it has 14 digits and to Cpf when it has 11. The column of the old
        // kind always keeps the old number. For example, 14 -> 11 logs the old CNPJ and "Vazio" in
        // Cpf, because that customer had no CPF before.
        QString cnpjLog, cpfLog;  // empty: column untouched
    } casos[] = {
        {"14 -> 14", cnpj, outroCnpj, cnpj, ""}, {"11 -> 11", cpf, outroCpf, "", cpf},
        {"14 -> empty", cnpj, "", cnpj, ""},     {"14 -> 11", cnpj, cpf, cnpj, "Vazio"},
        {"11 -> empty", cpf, "", "", cpf},       {"empty -> 14", "", cnpj, "Vazio", ""},
        {"14 unchanged", cnpj, cnpj, "", ""},
    };
    // Codes start at 101, so each case gets its own customer and its own log rows.
    int codigo = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++codigo;
        db().exec("INSERT INTO Clifor (Filial, Cod_Clifor, NOME, CGC) VALUES (1, ?, 'X', ?)", {codigo, c.antes});
        dm.TClifor->refresh();
        altera(codigo, {{"CGC", c.depois}});
        const auto log = logDe(codigo);
        if (c.cnpjLog.isEmpty() && c.cpfLog.isEmpty()) {
            EXPECT_TRUE(log.isEmpty());
            continue;
        }
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0]["Cnpj"].toString(), c.cnpjLog);
        EXPECT_EQ(log[0]["Cpf"].toString(), c.cpfLog);
    }
}

// After customer 10 is logged, inserting customer 30 must not be compared with 10's values. No row
// is written for 30, 10's row keeps ALFA LTDA, and posting the insert still disarms the flag.
TEST_F(DMCliforTest, NewCustomerIsNotComparedWithThePreviouslyEditedOne)
{
    altera(10, {{"NOME", "ALFA S.A."}});
    ASSERT_EQ(logDe(10).size(), 1);

    dm.TClifor->insert();
    dm.RegistraAlteracaoClifor = true;
    dm.TClifor->setValue("Filial", 1);
    dm.TClifor->setValue("Cod_Clifor", 30);
    dm.TClifor->setValue("NOME", "GAMA");
    dm.TClifor->setValue("CGC", "11222333000144");
    dm.TClifor->post();

    EXPECT_TRUE(logDe(30).isEmpty());
    const auto alfa = logDe(10);
    ASSERT_EQ(alfa.size(), 1);
    EXPECT_EQ(alfa[0]["Nome"].toString(), "ALFA LTDA");
    EXPECT_FALSE(dm.RegistraAlteracaoClifor);

    // Its first alteration compares with its own stored values.
    altera(30, {{"BAIRRO", "NORTE"}});
    const auto gama = logDe(30);
    ASSERT_EQ(gama.size(), 1);
    EXPECT_EQ(gama[0]["Bairro"].toString(), "Vazio");
    EXPECT_TRUE(gama[0]["Nome"].toString().isEmpty());
}

TEST_F(DMCliforTest, LogFailureIsShownAndTheCustomerIsKept)
{
    altera(10, {{"NOME", "ALFA S.A."}});
    // Another workstation holds today's log row of the customer.
    db::Table outra(pasta, "Sped_AlteraClifor");
    outra.open();
    outra.edit();

    // The failure is shown as one message: the fixed text, a blank line, then the lock error. The
    // customer's change is still saved and the flag is cleared. Once the lock is released, the
    // existing row is still unchanged.
    altera(10, {{"ENDERECO", "RUA NOVA"}});
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], data::kFalhaLogAlteraClifor + "\n\n" + db::kRecordLocked);
    db::Query gravado(pasta, "SELECT ENDERECO FROM Clifor WHERE Cod_Clifor = 10");
    gravado.open();
    EXPECT_EQ(gravado.value("ENDERECO").toString(), "RUA NOVA");
    EXPECT_FALSE(dm.RegistraAlteracaoClifor);
    outra.cancel();
    const auto log = logDe(10);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0]["Endereco"].toString().isEmpty());
}

TEST_F(DMCliforTest, LogFailureInsideAUnitOfWorkFailsTheWholeUnit)
{
    // Every INSERT into the log table is refused with "disco cheio".
    refuseWrites(db(), {"falha_log", "Sped_AlteraClifor", "INSERT", "disco cheio"});
    {
        // Inside a unit of work the log failure is thrown instead of shown, carrying the fixed
        // text and the cause. The test expects the whole unit to be undone: customer 20's
        // TELEFONE1 and customer 10's NOME both keep their stored values. The flag stays armed for
        // a retry.
        db::WriteTransaction unidade(pasta);
        db().exec("UPDATE Clifor SET TELEFONE1 = '1' WHERE Cod_Clifor = 20");
        try {
            altera(10, {{"NOME", "ALFA S.A."}});
            FAIL() << "the post should fail";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(data::kFalhaLogAlteraClifor + "\n\n")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("disco cheio"));
        }
    }
    db::Query q(pasta, "SELECT NOME, TELEFONE1 FROM Clifor ORDER BY Cod_Clifor");
    q.open();
    EXPECT_EQ(q.value("NOME").toString(), "ALFA LTDA");
    q.next();
    EXPECT_TRUE(q.value("TELEFONE1").toString().isEmpty());
    EXPECT_TRUE(dm.RegistraAlteracaoClifor);  // still armed for the retry
    EXPECT_TRUE(mensagens.isEmpty());
}

// Each case inserts a child with a place and a church for all three sacraments and BATISMO set to
// "S". After post, a sacrament without a date has the flag " " and an empty place and church, even
// when the flag was set; with a date all three are kept.
TEST_F(DMCliforTest, ChildWithoutASacramentDateHasNoFlagPlaceOrChurch)
{
    dm.QFilhos->open();
    dm.TFilhos->open();
    const QDate data(2020, 5, 3);
    const struct {
        const char* caso;
        QDate batismo, comunhao, crisma;
    } casos[] = {
        {"no dates", {}, {}, {}},
        {"all dates", data, data, data},
        {"baptism only", data, {}, {}},
        {"confirmation only", {}, {}, data},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dm.TFilhos->insert();
        dm.TFilhos->setValue("Filial", 1);
        dm.TFilhos->setValue("Cod_Clifor", 10);
        dm.TFilhos->setValue("Numero", ++numero);
        for (const char* p : {"BT", "PC", "CR"}) {
            dm.TFilhos->setValue(QString("%1_LOCAL").arg(p), "MATRIZ");
            dm.TFilhos->setValue(QString("%1_IGREJA").arg(p), "SAO JOSE");
        }
        dm.TFilhos->setValue("BATISMO", "S");
        dm.TFilhos->setValue("BT_DATA", c.batismo);
        dm.TFilhos->setValue("PC_DATA", c.comunhao);
        dm.TFilhos->setValue("CR_DATA", c.crisma);
        dm.TFilhos->post();

        db::Query q(pasta, "SELECT * FROM FILHOS WHERE Numero = :N");
        q.bindValue("N", numero);
        q.open();
        const struct {
            const char *flag, *local, *igreja;
            bool comData;
        } sacramentos[] = {{"BATISMO", "BT_LOCAL", "BT_IGREJA", c.batismo.isValid()},
                           {"PRIM_COMUN", "PC_LOCAL", "PC_IGREJA", c.comunhao.isValid()},
                           {"CRISMA", "CR_LOCAL", "CR_IGREJA", c.crisma.isValid()}};
        for (const auto& s : sacramentos) {
            EXPECT_EQ(q.value(s.flag).toString(), s.comData ? "S" : " ") << s.flag;
            EXPECT_EQ(q.value(s.local).toString(), s.comData ? "MATRIZ" : "") << s.local;
            EXPECT_EQ(q.value(s.igreja).toString(), s.comData ? "SAO JOSE" : "") << s.igreja;
        }
    }
}

TEST_F(DMCliforTest, CalcCepPadsTheRangeSuffixToThreeCharacters)
{
    const struct {
        const char *cep, *faixa, *esperado;
    } casos[] = {
        {"90000", "1", "90000-001"},   {"90000", "", "90000-"},     {"90000", "12", "90000-012"},
        {"90000", "123", "90000-123"}, {"90000", "1234", "90000-"},
    };
    // The suffix is left-padded with zeros to three characters ("1" gives 001, "12" gives 012). An
    // empty suffix or one longer than three leaves only "cep-".
    for (const auto& c : casos) EXPECT_EQ(data::CalcCep(c.cep, c.faixa), c.esperado) << c.faixa;

    db().table("MUNIC");
    db().exec(
        "INSERT INTO MUNIC (CoMunicipio, NoMunicipio, CoCep, InFaixa) VALUES ('4314902', 'PORTO ALEGRE', "
        "'90000', '7')");
    dm.tbMunic->open();
    // The municipality table's calculated field joins CoCep and InFaixa the same way: '90000' with
    // '7' gives "90000-007".
    EXPECT_EQ(dm.tbMunic->value("CalcCep").toString(), "90000-007");
}

TEST_F(DMCliforTest, RatingNameAndChildrenFollowTheCurrentCustomer)
{
    db().table("Conceito");
    db().exec("INSERT INTO Conceito (Cod_Conc, DESC_CONC) VALUES (2, 'BOM PAGADOR')");
    db().table("FILHOS");
    db().exec(
        "INSERT INTO FILHOS (Filial, Cod_Clifor, Numero, NOME) VALUES (1, 10, 1, 'ANA'), (1, 10, 2, 'RUI'), "
        "(1, 20, 1, 'LIA')");
    // TClifor is closed and reopened after TConceito is opened, before the children's datasets are
    // opened.
    dm.TClifor->close();
    dm.TConceito->open();
    dm.TClifor->open();
    dm.QFilhos->open();
    dm.TFilhos->open();

    // On customer 10 the rating name comes from Conceito code 2, and QFilhos holds that customer's
    // two children. Moving QFilhos to the next child moves TFilhos to RUI. On customer 20, which
    // has no rating, the name is empty and only LIA is listed.
    ASSERT_TRUE(dm.TClifor->locate("Cod_Clifor", 10));
    EXPECT_EQ(dm.TClifor->value("NomeConc").toString(), "BOM PAGADOR");
    EXPECT_EQ(dm.QFilhos->recordCount(), 2);
    dm.QFilhos->next();
    EXPECT_EQ(dm.TFilhos->value("NOME").toString(), "RUI");

    ASSERT_TRUE(dm.TClifor->locate("Cod_Clifor", 20));
    EXPECT_TRUE(dm.TClifor->value("NomeConc").toString().isEmpty());
    EXPECT_EQ(dm.QFilhos->recordCount(), 1);
    EXPECT_EQ(dm.TFilhos->value("NOME").toString(), "LIA");
}

TEST_F(DMCliforTest, ProductGroupsOfTheCustomerNameTheirColumns)
{
    db().table("ESTNIV2");
    db().table("VENDEDOR");
    db().table("CLPRVEND");
    db().exec("INSERT INTO ESTNIV2 (Filial, Nivel2, Descric2) VALUES (1, '01', 'FERRAGENS'), (1, '02', 'TINTAS')");
    db().exec("INSERT INTO VENDEDOR (Filial, Cod_Vende, NOME_VENDE) VALUES (1, 5, 'JOAO'), (1, 6, 'MARIA')");
    db().exec(
        "INSERT INTO CLPRVEND (Filial, Cod_Clifor, Nivel2, Cod_Vende) VALUES (1, 10, '02', 5), "
        "(1, 10, '01', 6), (1, 20, '01', 5)");
    // QClprvend holds only customer 10's rows, in Nivel2 order: '01' (FERRAGENS, MARIA) comes
    // before '02' (JOAO). Both names are joined from their own tables, and the column list is
    // fixed.
    ASSERT_TRUE(dm.TClifor->locate("Cod_Clifor", 10));
    dm.QClprvend->open();
    QStringList colunas;
    for (int i = 0; i < dm.QClprvend->fieldCount(); ++i) colunas << dm.QClprvend->field(i).name();
    EXPECT_EQ(colunas, QStringList({"Filial", "Cod_Clifor", "Nivel2", "Cod_Vende", "Descric2", "NOME_VENDE"}));
    EXPECT_EQ(dm.QClprvend->value("Descric2").toString(), "FERRAGENS");
    EXPECT_EQ(dm.QClprvend->value("Nome_Vende").toString(), "MARIA");
    dm.QClprvend->next();
    EXPECT_EQ(dm.QClprvend->value("Nome_Vende").toString(), "JOAO");
    EXPECT_EQ(dm.QClprvend->recordCount(), 2);
}

TEST_F(DMCliforTest, TheRegisterOpensAndClosesItsDatasetsInOnePlace)
{
    db().table("VENDEDOR");
    db().exec(
        "INSERT INTO VENDEDOR (Filial, Cod_Vende, NOME_VENDE) VALUES (1, 5, 'JOAO'), (1, 150, 'INTERNO'), "
        "(2, 7, 'OUTRA LOJA')");
    db().table("Conniv3");
    db().exec("INSERT INTO Conniv3 (Filial, Nivel3, Descric3) VALUES (1, 1, 'ATIVO'), (2, 1, 'OUTRA')");
    // AbreTabelas(1) opens every child dataset except the four listed. QVende gets only JOAO,
    // neither the branch-1 code 150 nor branch 2's seller. Query4 gets only branch 1's level,
    // ATIVO.
    dm.AbreTabelas(1);
    const QList<db::Dataset*> abertos = dm.findChildren<db::Dataset*>();
    QStringList fechados;
    for (db::Dataset* ds : abertos)
        if (!ds->active()) fechados << ds->objectName();
    EXPECT_EQ(fechados, QStringList({"tSped_AlteraClifor", "tbMunic", "Query1", "Query7"}));
    EXPECT_EQ(dm.QVende->recordCount(), 1);
    EXPECT_EQ(dm.Query4->recordCount(), 1);
    EXPECT_EQ(dm.Query4->value("Descric3").toString(), "ATIVO");

    // FechaTabelas closes every dataset, including those AbreTabelas opened.
    dm.FechaTabelas();
    for (db::Dataset* ds : abertos) EXPECT_FALSE(ds->active()) << ds->objectName().toStdString();
}

}  // namespace
}  // namespace plexon::test
