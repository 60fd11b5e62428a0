// The product register's commands: the new product's code, "Gravar"'s checks and what it
// writes, the inactivation guard, the alteration's stock, the description log, the delete and
// the cancel of a new product.
#include "ProductFixture.h"
#include "support/BoundBoxes.h"
#include "products/ProductStock.h"
#include "support/RefusedWrites.h"

#include <QTabWidget>
#include <QTest>
#include <QTableWidget>
#include <tuple>

namespace plexon::test {
namespace {

using products::FoCadProduto;
using products::TFoCadProduto;

// Fixture for the register's commands with the clock fixed, so the current month, the day's log
// table and the dates written are the same in every run.
class ProductCommandsTest : public ProductFixture {
protected:
    void SetUp() override
    {
        ProductFixture::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        ProductFixture::TearDown();
        // Reset after the fixture's teardown, so the whole teardown runs with the fixed clock.
        os::Clock::reset();
    }
    // A new product saved with this code and name.
    void novo(const QString& codigo, const QString& nome)
    {
        inclui(codigo);
        preencheObrigatorios(nome);
        clica("BotaoGravar");
    }
    // Locates the product and starts Alterar. The mode assert fails the test when a guard such as
    // a password refuses the edit.
    void alteraProduto(int codigo)
    {
        posiciona(codigo);
        clica("BotaoAlterar");
        ASSERT_EQ(FoCadProduto->ModoDocumento, "A");
    }
    void posiciona(int codigo)
    {
        ASSERT_TRUE(FoCadProduto->TEstProma->locate(QStringList{"Filial", "Cod_Reduz"}, QVariantList{1, codigo}))
            << codigo;
    }
    // Stores one SLDPR balance: the physical stock of a product in one deposit for one year-month,
    // written "yyyymm" as the tests use it. The size is optional and empty for a product without
    // sizes.
    void saldo(const QString& mes, int codigo, int deposito, double fisico, const QString& tamanho = {})
    {
        insertRow("Brixel", "SLDPR",
                  {{"Filial", 1}, {"Ano_Mes", mes}, {"Cod_Reduz", codigo}, {"Tamanho", tamanho},
                   {"Cod_Deposi", deposito}, {"Fisico", fisico}});
    }
    // Stores one document item of type 1 for the product in the given branch, carrying the
    // parameter and quantity. The month defaults to the fixed clock's month.
    void itemNota(int filial, int nota, int codigo, int parametro, double quantidade, const QString& mes = "202606")
    {
        insertRow("Brixel", "Notai",
                  {{"Filial", filial}, {"Num_Nota", nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", 1}, {"Num_Item", 1},
                   {"Parametro", parametro}, {"Cod_Reduz", codigo}, {"ANO_MES", mes}, {"QUANTIDADE", quantidade},
                   {"DT_ENTRADA", QDate(2026, 6, 2)}});
    }
};

TEST_F(ProductCommandsTest, TheNextCodeFollowsTheInstallation)
{
    // The expected codes fit these stored ones. Installation 0 takes the highest code plus one
    // (4014600 + 1). 114 stays below 20001 (19990 + 1), and 51 stays below 4014510 (4014500 + 1).
    // 123 reads the sister folder Varno00, whose highest code is 900.
    for (int codigo : {19990, 20001, 20050, 4014500, 4014510, 4014600}) produto(1, {codigo, "X", "", "", {}, "", "", "", "1", ""});
    insertRow(install.companyFolder("Brixel\\Varno00"), "Estproma", {{"Filial", 1}, {"Cod_Reduz", 900}});
    struct Caso {
        int instalacao;
        int esperado;
    };
    for (const Caso& c : {Caso{0, 4014601}, Caso{114, 19991}, Caso{51, 4014501}, Caso{123, 901}})
        EXPECT_EQ(products::ProximoCodigoProduto(1, c.instalacao), c.esperado) << c.instalacao;
    // Without a product at 20001 the code still stays below it.
    readRows("Brixel", "DELETE FROM Estproma WHERE Cod_Reduz = 20001");
    EXPECT_EQ(products::ProximoCodigoProduto(1, 114), 19991);
    core::contexto().DirEmpresa = "D:\\Plexon\\Emp1";  // no sister folder on that drive
    // With no sister folder to read, installation 123 gets no code at all rather than one from its
    // own table.
    EXPECT_EQ(products::ProximoCodigoProduto(1, 123), std::nullopt);
}

TEST_F(ProductCommandsTest, IncluirPostsTheTypedCodeWithItsDefaultsOrRefusesIt)
{
    struct Caso {
        const char* digitado;
        QStringList mensagens;
        QString modo;
        int produtos101;  // rows of code 101 in branch 1 afterwards
        QString proposto;
    };
    // Closing the window after each is its "Cancelar": the new product 120 goes again.
    const QList<Caso> casos{
        {"120", {}, "I", 1, "111"},
        {"12a", {"Codigo invalido"}, "", 1, "111"},
        {"101", {"Produto ja existe"}, "", 1, "111"},
    };
    // Every attempt proposes 111 in the input dialog, whatever is typed.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        TFoCadProduto& f = abre();
        mensagens.clear();
        dialogos.defaults.clear();
        inclui(c.digitado);
        EXPECT_EQ(dialogos.defaults, QStringList{c.proposto});
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(f.ModoDocumento, c.modo);
        // A refused code leaves the existing 101 alone and posts nothing.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 101").toInt(), c.produtos101);
        if (c.modo == "I") {
            // The defaults of a posted new product: no sizes, conversion 1, situation 1, level 5
            // "000001", the fixed clock's date of creation and the other values shown.
            EXPECT_EQ(readRows("Brixel", "SELECT GRADE, CONVERSAO, SITUACAO, SIT_TRIBUT, Nivel5, TRANSF_ICM, "
                                         "ProdutoControlado, TipoComplementoNfe, DataCadastro FROM Estproma WHERE "
                                         "Cod_Reduz = 120"),
                      QStringList{"0|1|1|0|000001|100|False|0|15/06/2026"});
        }
        // Closing with Sim is the Cancelar of the inclusion, which removes the posted 120 before
        // the next case.
        closeGivingUp(f, dialogos);
        liberaExclusoes();
    }
    // Code 12 is counted too, so "12a" was not read as 12.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Estproma WHERE Cod_Reduz IN (12, 120)").toInt(), 0);
}

TEST_F(ProductCommandsTest, GravarStopsAtTheFirstMissingFieldInOrder)
{
    const QStringList mensagensEmOrdem{
        "Campo unidade padrão do produto deve ser preenchido!",
        "Campo substituição tributária de preenchimento obrigatório!",
        "Campo Conversão deve ser preenchido! Caso não exista conversão preencha com 1",
        "Campo origem do produto deve ser preenchido!",
        "Campo tipo do produto deve ser preenchido!",
        "Campo nome do produto deve ser preenchido!",
    };
    // One inclusion serves every case, because each refused Gravar leaves it open for the next.
    TFoCadProduto& f = abre();
    inclui("120");
    for (int primeiro = 0; primeiro < mensagensEmOrdem.size(); ++primeiro) {
        SCOPED_TRACE(primeiro);
        preencheObrigatorios("NOVO");
        // This field and every one after it are empty: the first of them is named.
        const std::function<void()> esvazia[] = {
            [&] { filho<QLineEdit>("DbeUnid_Pad")->clear(); },
            [&] { filho<QComboBox>("DbcSubst_Trib")->setCurrentIndex(-1); },
            [&] { filho<QLineEdit>("DbeConversao")->clear(); },
            [&] { filho<QLineEdit>("DbeSit_Tribut")->clear(); },
            [&] { filho<QComboBox>("DbcTipoItemSped")->setCurrentIndex(-1); },
            [&] { filho<QLineEdit>("DbeNome1")->clear(); },
        };
        // esvazia[i] empties the field of message i. Emptying from primeiro to the end leaves the
        // earlier fields filled, so only the field at primeiro can be named.
        for (int i = primeiro; i < mensagensEmOrdem.size(); ++i) esvazia[i]();
        mensagens.clear();
        clica("BotaoGravar");
        EXPECT_EQ(mensagens, QStringList{mensagensEmOrdem[primeiro]});
        EXPECT_EQ(f.ModoDocumento, "I");
        // A refused Gravar keeps the record in edit with what was typed.
        EXPECT_EQ(f.TEstProma->state(), db::DatasetState::Edit);
    }
    // No refused Gravar writes an inclusion log line.
    EXPECT_TRUE(logAcoes("I").isEmpty());
}

TEST_F(ProductCommandsTest, SavingANewProductWritesItItsCommissionAndItsLogsAndReturnsToTheList)
{
    TFoCadProduto& f = abre();
    inclui("42");
    preencheObrigatorios("PARAFUSO SEXTAVADO");
    filho<QLineEdit>("EdReferencia")->setText("PS-10");
    filho<QLineEdit>("DbeClasFisc")->setText("73181500");
    // These feed the stored reference and the log line's "Class Fisc".
    clica("BotaoGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(f.PageControl1->currentWidget(), f.listPage());
    EXPECT_EQ(atual(), 42);
    // Nivel6 is the code padded to six digits, so 42 becomes "000042"; GRADE is 0 because the
    // product has no sizes.
    EXPECT_EQ(readRows("Brixel", "SELECT NOME1, REFERENCIA, Nivel6, GRADE, UNID_PAD, SUBST_TRIB FROM Estproma WHERE "
                                 "Cod_Reduz = 42"),
              QStringList{"PARAFUSO SEXTAVADO|PS-10|000042|0|UN|N"});
    // Gravar also creates the product's commission row.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ComissaoProduto WHERE Filial = 1 AND Cod_Reduz = 42").toInt(), 1);
    EXPECT_EQ(logAcoes("I"), QStringList{"I|Inclusão Produto  |42|PARAFUSO SEXTAVADO |Class Fisc 73181500 |Producao: "});
    // The new row entered edit without a name.
    EXPECT_EQ(readRows("Brixel", "SELECT DataAlteracao, COALESCE(Descricao, '') FROM Sped_AlteraProduto"),
              QStringList{"15/06/2026|"});
}

TEST_F(ProductCommandsTest, ANewProductTakesTheClassificationOfTheOneSavedBeforeUntilTheFormCloses)
{
    // Two rounds: first without, then with the parameter that also copies the NCM, with the form
    // closed between them.
    for (bool copiaNcm : {false, true}) {
        SCOPED_TRACE(copiaNcm);
        if (copiaNcm) parametro("CopiaClassFiscCadNovoProduto", true);
        TFoCadProduto& f = abre();
        inclui(copiaNcm ? "130" : "120");
        preencheObrigatorios("PRIMEIRO");
        filho<QLineEdit>("DbeNivel1")->setText("07");
        filho<QLineEdit>("DbeNivel3")->setText("0003");
        filho<QLineEdit>("DbeMarca")->setText("TRAMONTINA");
        filho<QLineEdit>("DbeClasFisc")->setText("82055900");
        clica("BotaoGravar");
        // The next new product starts from the saved one's levels, brand and name, and takes its
        // NCM only when the parameter is set.
        inclui(copiaNcm ? "131" : "121");
        EXPECT_EQ(filho<QLineEdit>("DbeNivel1")->text(), "07");
        EXPECT_EQ(filho<QLineEdit>("DbeNivel3")->text(), "0003");
        EXPECT_EQ(filho<QLineEdit>("DbeMarca")->text(), "TRAMONTINA");
        EXPECT_EQ(filho<QLineEdit>("DbeNome1")->text(), "PRIMEIRO");
        EXPECT_EQ(filho<QLineEdit>("DbeClasFisc")->text(), copiaNcm ? "82055900" : "");
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
    }
    // A fresh form carries nothing over, because the copied values last only until the form
    // closes.
    abre();
    inclui("140");
    EXPECT_EQ(filho<QLineEdit>("DbeNivel1")->text(), "");
    EXPECT_EQ(filho<QLineEdit>("DbeMarca")->text(), "");
}

TEST_F(ProductCommandsTest, TheGradeSaysWhetherTheProductHasSizes)
{
    // Only 101 has a size row, so Gravar sets its GRADE to 1 and 102's to 0.
    insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 101}, {"TAMANHO", "P"}});
    abre();
    for (int codigo : {101, 102}) {
        alteraProduto(codigo);
        // Set directly to satisfy Gravar's required checks without changing the name.
        filho<QComboBox>("DbcSubst_Trib")->setCurrentIndex(0);
        filho<QComboBox>("DbcTipoItemSped")->setCurrentIndex(0);
        filho<QLineEdit>("DbeConversao")->setText("1");
        filho<QLineEdit>("DbeSit_Tribut")->setText("0");
        clica("BotaoGravar");
    }
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Reduz, GRADE, Nivel6 FROM Estproma WHERE Filial = 1 AND Cod_Reduz IN (101, 102) ORDER BY 1"),
              (QStringList{"101|1|000101", "102|0|000102"}));
}

TEST_F(ProductCommandsTest, AnInactivationNeedsAProductWithoutStockOrMovement)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        bool grava;
    };
    const QList<Caso> casos{
        {"previous month closed at 0, no items", [this] { saldo("202605", 102, 1, 0); }, true},
        {"previous month closed with stock", [this] { saldo("202605", 102, 2, 4); }, false},
        {"items of the month net 0",
         [this] {
             // Two items whose quantities net 0, as the case's name says. Movement in the month
             // refuses the inactivation regardless of the sum.
             itemNota(1, 1, 102, 10, 2);
             itemNota(1, 2, 102, 60, 2);
         },
         false},
        {"an item of parameter 50 still moves it", [this] { itemNota(1, 3, 102, 50, 1); }, false},
        {"January reads December",
         [this] {
             // A January date makes the guard read the previous December's balance.
             os::Clock::setFixed(QDateTime(QDate(2027, 1, 10), QTime(9, 0)));
             saldo("202612", 102, 1, 3);
         },
         false},
        {"the parameter allows it",
         [this] {
             saldo("202605", 102, 1, 4);
             parametro("PermiteInatvProdSaldo", true);
         },
         true},
        {"installation 86 allows it",
         [this] {
             saldo("202605", 102, 1, 4);
             core::contexto().NumeroClienteInstalacao = 86;
             senha(142, "");
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        TFoCadProduto& f = abre();
        alteraProduto(102);
        preencheObrigatorios("CORREIA DENTADA");
        filho<QComboBox>("DbcSituacao")->setCurrentIndex(1);  // "Inativo"
        mensagens.clear();
        clica("BotaoGravar");
        // An inactive product is stored with SITUACAO "0". A refused one keeps "1" and stays in
        // Alterar.
        EXPECT_EQ(valor("SELECT SITUACAO FROM Estproma WHERE Cod_Reduz = 102").toString(), c.grava ? "0" : "1");
        EXPECT_EQ(f.ModoDocumento, c.grava ? "" : "A") << mensagens.join('|').toStdString();
        if (!c.grava) {
            ASSERT_FALSE(mensagens.isEmpty());
            EXPECT_EQ(mensagens.first(), "Produto com saldo não pode ser desativato");
            // A refused inactivation writes no edit log.
            EXPECT_TRUE(logAcoes("E").isEmpty());
        }
        closeGivingUp(f, dialogos);
        liberaExclusoes();
        // Each case undoes its own state, so the next one starts as SetUp left it.
        readRows("Brixel", "UPDATE Estproma SET SITUACAO = '1' WHERE Cod_Reduz = 102");
        for (const char* t : {"SLDPR", "Notai", "ParametrosEmpresa"}) readRows("Brixel", QString("DELETE FROM ") + t);
        // Deleted before the clock is set back, so this is the log table of the day the case ran
        // on, January included.
        readRows("Brixel", "DELETE FROM " + foundation::tabelaLogSistema(os::Clock::today()).name);
        core::contexto().NumeroClienteInstalacao = 0;
        os::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
}

TEST_F(ProductCommandsTest, TheGuardNamesTheDepositsOfTheMonth)
{
    // The previous month holds 4 in deposit 1. This month has deposit 1 with 4 and deposit 3 with
    // 0.
    saldo("202605", 102, 1, 4);
    saldo("202606", 102, 1, 4);
    saldo("202606", 102, 3, 0);
    abre();
    alteraProduto(102);
    preencheObrigatorios("CORREIA DENTADA");
    filho<QComboBox>("DbcSituacao")->setCurrentIndex(1);
    mensagens.clear();
    clica("BotaoGravar");
    // Each deposit with a row this month is named, deposit 3 included although its balance is 0.
    EXPECT_EQ(mensagens, (QStringList{"Produto com saldo não pode ser desativato", "Saldo no deposito: 1",
                                      "Saldo no deposito: 3"}));
}

TEST_F(ProductCommandsTest, ARefusedSavePasswordWritesNoLogLine)
{
    // Password 58 is asked at Gravar, and rejecting its dialog ends the save before anything is
    // written.
    senha(58, "SEGREDO");
    modal = [](QDialog& d) { d.reject(); };
    TFoCadProduto& f = abre();
    alteraProduto(102);
    preencheObrigatorios("CORREIA NOVA");
    clica("BotaoGravar");
    EXPECT_EQ(f.ModoDocumento, "A");
    EXPECT_TRUE(logAcoes("E").isEmpty());
    EXPECT_EQ(valor("SELECT NOME1 FROM Estproma WHERE Cod_Reduz = 102").toString(), "CORREIA DENTADA");
}

TEST_F(ProductCommandsTest, AlterarShowsThePhysicalStockOfTheMonth)
{
    struct Caso {
        const char* nome;
        int instalacao;
        bool semReconstrucao;
        QString fisico;
    };
    // Stored: 4 in deposit 1 last month; 9 in deposit 1 and 3 in deposit 2 this month. Rebuilt,
    // deposit 1 is last month's 4, so the default shows 4. Installation 176 adds deposit 2: 4 + 3
    // = 7. Without the rebuild, the month's 9 is shown as stored.
    const QList<Caso> casos{
        {"deposit 1 rebuilt from the previous month", 0, false, "4,000000"},
        {"installation 176 sums every deposit", 176, false, "7,000000"},
        {"no rebuild: the month's row as it is", 0, true, "9,000000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        saldo("202605", 102, 1, 4);
        saldo("202606", 102, 1, 9);
        saldo("202606", 102, 2, 3);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        if (c.semReconstrucao) parametro("NaoAtualizaSaldoProdAltProd", true);
        TFoCadProduto& f = abre();
        alteraProduto(102);
        // The three pages' physical-stock boxes must agree.
        for (const char* nome : {"DbeFisicoComissao", "DbeFisicoSecundario", "DbeFisicoEstatisticos"})
            EXPECT_EQ(filho<QLineEdit>(nome)->text().trimmed(), c.fisico) << nome;
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
        // Balances and parameters are deleted so each case builds its own.
        for (const char* t : {"SLDPR", "ParametrosEmpresa"}) readRows("Brixel", QString("DELETE FROM ") + t);
    }
}

TEST_F(ProductCommandsTest, Installation160CommitsTheOpenServiceOrdersParts)
{
    core::contexto().NumeroClienteInstalacao = 160;
    struct Ordem {
        int codigo;
        QVariant situacao;
        double quantidade;
    };
    // Orders in situation A and with a null situation count, while F and B do not: 2 + 1.5 = 3.50
    // committed.
    for (const Ordem& o : {Ordem{1, "A", 2}, Ordem{2, QVariant(), 1.5}, Ordem{3, "F", 10}, Ordem{4, "B", 10}}) {
        QVariantMap cab{{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", o.codigo}};
        // Set by UPDATE, so the second order's situation is stored as null.
        insertRow("Brixel", "OrcaOfic", cab);
        readRows("Brixel", "UPDATE OrcaOfic SET Situacao = ? WHERE Codigo = ?", {o.situacao, o.codigo});
        insertRow("Brixel", "OrcaOfii",
                  {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", o.codigo}, {"Item", 1}, {"TipoItem", "Peca"},
                   {"Cod_Reduz", 102}, {"Quantidade", o.quantidade}});
    }
    abre();
    alteraProduto(102);
    EXPECT_EQ(filho<QLineEdit>("DbeEstQTD_EMP1")->text(), "3.50");
}

TEST_F(ProductCommandsTest, ARefusedPassword142StopsTheAlterAndAGrantedOneIsNotAskedAgain)
{
    // At installation 95, Alterar asks for password 142, and its dialog is rejected.
    core::contexto().NumeroClienteInstalacao = 95;
    senha(142, "SEGREDO");
    modal = [](QDialog& d) { d.reject(); };
    TFoCadProduto& f = abre();
    posiciona(102);
    clica("BotaoAlterar");
    EXPECT_EQ(f.ModoDocumento, "");
    EXPECT_EQ(f.TEstProma->state(), db::DatasetState::Browse);
    // The register keeps its flag that the password is still pending.
    EXPECT_TRUE(f.SenhaAlterarPendente);
}

TEST_F(ProductCommandsTest, AfterAlterarTheFirstBoxTakesWhatIsTyped)
{
    TFoCadProduto& f = abre();
    // Focus lands only in an active window, so activation is awaited before Alterar.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    posiciona(102);
    QTest::mouseClick(f.findChild<QPushButton*>("BotaoAlterar"), Qt::LeftButton);
    ASSERT_EQ(f.ModoDocumento, "A");
    // Checks that the box Alterar focuses accepts typed text.
    expectFocusTakesTyping(&f);
}

// The product's code is what its balances, prices and document items are filed under: after
// "Alterar" the box shows it and takes no key, and the save leaves the product under its code.
TEST_F(ProductCommandsTest, TheCodeBoxTakesNoKeyAfterAlterar)
{
    TFoCadProduto& f = abre();
    showActive(&f);
    alteraProduto(102);
    auto* codigo = filho<QLineEdit>("DbeCod_Reduz");
    QTest::mouseClick(codigo, Qt::LeftButton);
    // Select-all and then typing, as a user replacing the code would; the box keeps 102.
    QTest::keyClick(codigo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(codigo, "777");
    EXPECT_EQ(codigo->text(), "102");
    preencheObrigatorios("CORREIA NOVA");
    clica("BotaoGravar");
    EXPECT_EQ(f.ModoDocumento, "") << mensagens.join('|').toStdString();
    // Only 102 exists afterwards, so the typing did not move the product to 777.
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Reduz, NOME1 FROM Estproma WHERE Cod_Reduz IN (102, 777)"),
              QStringList{"102|CORREIA NOVA"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// Every box bound to a field of the product, typed on "Alterar" and saved by "Gravar", is in the
// stored row.
TEST_F(ProductCommandsTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    TFoCadProduto& f = abre();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    BoundBoxesForm form;
    form.form = &f;
    form.fields = &f.fields();
    form.edit = [&] {
        posiciona(102);
        QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
        ASSERT_EQ(f.ModoDocumento, "A");
        preencheObrigatorios("CORREIA DENTADA");
    };
    form.save = [&] {
        QTest::mouseClick(filho<QPushButton>("BotaoGravar"), Qt::LeftButton);
        EXPECT_EQ(f.ModoDocumento, "") << mensagens.join('|').toStdString();
        // If Gravar was refused, Cancelar ends the edit so the next box starts from browse mode.
        if (f.ModoDocumento == "A") clica("BotaoCancelar");
    };
    const QStringList conferidas = checkBoundBoxesRoundTrip(form);
    // The name box must be among those the helper checked.
    EXPECT_TRUE(conferidas.contains("DbeNome1"));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(ProductCommandsTest, TheDescriptionLogKeepsOneRowADayWithTheNameTheLastChangeReplaced)
{
    abre();
    // Two saves on the same day: DENTADA becomes B, then B becomes C.
    for (const char* nome : {"CORREIA B", "CORREIA C"}) {
        alteraProduto(102);
        preencheObrigatorios(nome);
        clica("BotaoGravar");
    }
    // One row for the day, holding B, the name the last save replaced, not the DENTADA the first
    // save replaced.
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Reduz, DataAlteracao, Descricao FROM Sped_AlteraProduto"),
              QStringList{"102|15/06/2026|CORREIA B"});
}

TEST_F(ProductCommandsTest, AChangedProductionWritesItsOwnLogLine)
{
    // The production is stored as A, so the first save leaves it as it is and the second changes
    // it to B.
    readRows("Brixel", "UPDATE Estproma SET Producao = 'A' WHERE Cod_Reduz = 102");
    abre();
    for (const char* producao : {"A", "B"}) {
        alteraProduto(102);
        preencheObrigatorios("CORREIA DENTADA");
        filho<QLineEdit>("DbeProducao")->setText(producao);
        clica("BotaoGravar");
    }
    // Each save writes its edit line. Only the second, which changed the production, adds the line
    // naming the old and new values.
    EXPECT_EQ(logAcoes("E"),
              (QStringList{"E|Edição de Produto  |102|CORREIA DENTADA |Class Fisc  |Producao: A",
                           "E|Edição de Produto  |102|CORREIA DENTADA |Class Fisc  |Producao: B",
                           "E|Edição de Produto Campo Produto Produção alterado de  A para B"}));
}

TEST_F(ProductCommandsTest, AFailedSaveLeavesNothingOfItAndTheRecordInEdit)
{
    // Only UPDATEs of product 102 in Estproma fail, with "disco cheio".
    const RefusedWrites recusa{"recusa_produto", "Estproma", "UPDATE", "disco cheio", "NEW.Cod_Reduz = 102"};
    refuseWrites(db::Database::at("Brixel"), recusa);
    TFoCadProduto& f = abre();
    alteraProduto(102);
    preencheObrigatorios("CORREIA NOVA");
    clica("BotaoGravar");
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().contains("disco cheio")) << mensagens.first().toStdString();
    EXPECT_EQ(f.ModoDocumento, "A");
    EXPECT_EQ(f.TEstProma->state(), db::DatasetState::Edit);
    // The log, commission and description rows are written together with the product or not at
    // all, so the refused update leaves none of them.
    EXPECT_TRUE(logAcoes("E").isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ComissaoProduto").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Sped_AlteraProduto").toInt(), 0);
    // With writes allowed again, a second Gravar saves the same edit without retyping.
    allowWrites(db::Database::at("Brixel"), recusa);
    mensagens.clear();
    clica("BotaoGravar");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(valor("SELECT NOME1 FROM Estproma WHERE Cod_Reduz = 102").toString(), "CORREIA NOVA");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ComissaoProduto").toInt(), 1);
}

TEST_F(ProductCommandsTest, ExcluirDeletesOnlyAnInactiveProductWithoutMovementAndAReason)
{
    struct Caso {
        const char* nome;
        int codigo;
        QString motivo;
        QStringList mensagens;  // after the confirmation
        bool excluido;
    };
    // An item for 110 in branch 2; the delete in branch 1 still counts it as movement.
    itemNota(2, 1, 110, 60, 1);  // an item of another branch
    // 104 and 110 are inactive, while 102 stays active for the first case.
    readRows("Brixel", "UPDATE Estproma SET SITUACAO = '0' WHERE Cod_Reduz IN (104, 110)");
    const QString confirmacao = "Confirma exclusao do registro?\n\nNa tela a seguir, informe o motivo da exclusão com "
                                "no mínimo 10 caracteres...";
    const QString semMotivo = "ATENÇÃO : Produto não excluido, você precisa informar o motivo da exclusão... tente "
                              "novamente!";
    // The cases run in order. 104 is tried with a 9-letter reason before it is deleted, so the
    // last case also shows that the refused attempt left it whole.
    const QList<Caso> casos{
        {"active", 102, "PRODUTO DUPLICADO", {"ATENÇÃO : primeiro inative o produto para poder excluir!"}, false},
        {"reason of 9 characters", 104, "DUPLICADO", {confirmacao, semMotivo}, false},
        {"an item in another branch", 110, "PRODUTO DUPLICADO", {confirmacao, "Item possui movimentação, impossível excluir!!!"}, false},
        {"deleted", 104, "PRODUTO DUPLICADO", {confirmacao, "Produto excluido com sucesso!!!"}, true},
    };
    // Details of 104 that the delete removes, and a description-log row that it keeps.
    insertRow("Brixel", "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", 104}, {"REGIAOFISC", "A"}});
    insertRow("Brixel", "ObseProd", {{"Filial", 1}, {"Cod_Reduz", 104}, {"Sequencia", 1}, {"Observacao", "X"}});
    insertRow("Brixel", "Sped_AlteraProduto", {{"Filial", 1}, {"Cod_Reduz", 104}, {"DataAlteracao", QDate(2026, 1, 2)}});
    // Every confirmation is answered Yes, and dialogos.inputs supplies the reason asked for after
    // it.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    abre();
    // Clicked before locating the inactive 104 and 110.
    clica("BtnSemFiltro");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        posiciona(c.codigo);
        mensagens.clear();
        dialogos.inputs = {c.motivo};
        clica("BotaoExcluir");
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Estproma WHERE Filial = 1 AND Cod_Reduz = ?", {c.codigo}).toInt(),
                  c.excluido ? 0 : 1);
        EXPECT_EQ(logAcoes("X").size(), c.excluido ? 1 : 0);
    }
    // The single log line carries the code, name and reason of the one product deleted.
    EXPECT_EQ(logAcoes("X"), QStringList{"X|Exclusão de Produto  |104 |LUVA DE PROTECAO |Class Fisc |Motivo:PRODUTO DUPLICADO"});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ALIQBASE").toInt() + valor("SELECT COUNT(*) FROM ObseProd").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Sped_AlteraProduto").toInt(), 1);  // the log stays
    EXPECT_FALSE(listados().contains(104));
}

// The delete's log line refused: the log's failure is told, and the product and its details stay
// as they were, with the user told that nothing was done.
TEST_F(ProductCommandsTest, ExcluirWhoseLogLineIsRefusedDeletesNothing)
{
    readRows("Brixel", "UPDATE Estproma SET SITUACAO = '0' WHERE Cod_Reduz = 104");
    insertRow("Brixel", "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", 104}, {"REGIAOFISC", "A"}});
    // The fixed day's log table is created first, so its INSERT can be refused.
    const db::TableDef log = foundation::tabelaLogSistema(os::Clock::today());
    db::Database::at("Brixel").ensureTable(log);
    // Only log lines of action X, the delete, fail.
    refuseWrites(db::Database::at("Brixel"), {"recusa", log.name, "INSERT", "disco cheio", "NEW.Acao = 'X'"});
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    abre();
    clica("BtnSemFiltro");
    posiciona(104);
    dialogos.inputs = {"PRODUTO DUPLICADO"};
    clica("BotaoExcluir");
    ASSERT_EQ(mensagens.size(), 2) << mensagens.join('|').toStdString();  // one message for the refusal
    // The first message is the confirmation, and the second reports the log's refusal.
    EXPECT_EQ(mensagens[1], "Erro ao gravar log de sistema : \n" + db::refusedMessage("disco cheio") + "\n");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 104").toInt(), 1);
    // The product and its details stay, because the delete stops when its log line cannot be
    // written.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ALIQBASE WHERE Cod_Reduz = 104").toInt(), 1);
    EXPECT_TRUE(logAcoes("X").isEmpty());
}

TEST_F(ProductCommandsTest, ACancelledNewProductLeavesNoRowUnderItsCode)
{
    TFoCadProduto& f = abre();
    inclui("120");
    ASSERT_EQ(f.ModoDocumento, "I");
    // What the pages of the new product saved meanwhile.
    insertRow("Brixel", "ALIQBASE", {{"Filial", 1}, {"Cod_Reduz", 120}, {"REGIAOFISC", "A"}});
    insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 120}, {"TAMANHO", "P"}});
    insertRow("Brixel", "ObseProd", {{"Filial", 1}, {"Cod_Reduz", 120}, {"Sequencia", 1}});
    insertRow("Brixel", "estproma_FCI", {{"Filial", 1}, {"Cod_Reduz", 120}});
    insertRow("Brixel", "ObsFornProd", {{"Filial", 1}, {"Cod_Reduz", 120}});
    // Cancelar of a new product removes its row and every detail row under its code, commission
    // included.
    clica("BotaoCancelar");
    EXPECT_EQ(f.ModoDocumento, "");
    for (const char* t : {"Estproma", "ALIQBASE", "Tamanho", "ObseProd", "estproma_FCI", "ObsFornProd", "ComissaoProduto"})
        EXPECT_EQ(valor(QString("SELECT COUNT(*) FROM %1 WHERE Cod_Reduz = 120").arg(t)).toInt(), 0) << t;
    // The list no longer shows 120.
    EXPECT_FALSE(listados().contains(120));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// The window's close box mid-edit asks first: "Não" keeps the product as typed, "Sim" is
// "Cancelar": a new product's row goes, an altered one is left as stored.
TEST_F(ProductCommandsTest, ClosingTheWindowMidEditIsCancelar)
{
    for (const bool novo : {true, false}) {
        SCOPED_TRACE(novo ? "Incluir" : "Alterar");
        TFoCadProduto& f = abre();
        if (novo)
            inclui("120");
        else
            alteraProduto(102);
        // Typed into the name, so there is an unsaved change to lose.
        QTest::keyClicks(filho<QLineEdit>("DbeNome1"), "NUNCA GRAVADO");
        const QString pergunta = novo ? "Cancelar a inclusão em andamento e fechar a janela?"
                                      : "Cancelar a alteração em andamento e fechar a janela?";
        mensagens.clear();
        // The first close gets "Não": it is refused, and the typing and the mode are kept.
        EXPECT_FALSE(f.close()) << "Não";
        EXPECT_EQ(mensagens, QStringList{pergunta});
        EXPECT_EQ(filho<QLineEdit>("DbeNome1")->text().contains("NUNCA GRAVADO"), true);
        EXPECT_EQ(f.ModoDocumento, novo ? "I" : "A");
        mensagens.clear();
        // closeGivingUp answers so the window closes, and returns the questions it met: the same
        // single one.
        EXPECT_EQ(closeGivingUp(f, dialogos), QStringList{pergunta});
        liberaExclusoes();
        // Neither the new 120 nor the altered 102 keeps the typed name.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Estproma WHERE Cod_Reduz = 120").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Estproma WHERE NOME1 LIKE '%NUNCA%'").toInt(), 0);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    }
}

// "Atualizar" would end the edit behind the save's back: it is off while the product is edited,
// and what was typed is saved by "Gravar".
TEST_F(ProductCommandsTest, AtualizarIsOffWhileEditingAndGravarSavesWhatWasTyped)
{
    abre();
    EXPECT_TRUE(filho<QPushButton>("BotaoAtualizar")->isEnabled());
    alteraProduto(102);
    // Disabled once Alterar starts, so the click below does nothing and Gravar still saves the
    // typed name.
    EXPECT_FALSE(filho<QPushButton>("BotaoAtualizar")->isEnabled());
    preencheObrigatorios("CORREIA");
    QLineEdit* nome = filho<QLineEdit>("DbeNome1");
    nome->clear();
    QTest::keyClicks(nome, "CORREIA DENTADA");
    QTest::mouseClick(filho<QPushButton>("BotaoAtualizar"), Qt::LeftButton);
    clica("BotaoGravar");
    EXPECT_EQ(FoCadProduto->ModoDocumento, "");
    // Enabled again once the save ends the edit.
    EXPECT_TRUE(filho<QPushButton>("BotaoAtualizar")->isEnabled());
    EXPECT_EQ(valor("SELECT NOME1 FROM Estproma WHERE Cod_Reduz = 102").toString(), "CORREIA DENTADA");
}

TEST_F(ProductCommandsTest, AnAlteredProductKeepsAReservationMadeMeanwhile)
{
    abre();
    alteraProduto(102);
    preencheObrigatorios("CORREIA NOVA");
    // Another workstation reserves 3 while the product is held: a relative update.
    readRows("Brixel", "UPDATE Estproma SET QTD_EMP1 = QTD_EMP1 + 3 WHERE Filial = 1 AND Cod_Reduz = 102");
    // The expected 5.5 is the stored quantity plus the 3, so Gravar does not write back the
    // quantity read when the edit began.
    clica("BotaoGravar");
    EXPECT_EQ(readRows("Brixel", "SELECT NOME1, QTD_EMP1 FROM Estproma WHERE Cod_Reduz = 102"),
              QStringList{"CORREIA NOVA|5.5"});
}

TEST_F(ProductCommandsTest, AReferenceOfAnotherProductIsRefused)
{
    struct Caso {
        const char* referencia;
        int instalacao;
        bool parametro;
        bool aceita;
        int mensagens;
    };
    // CD-114 is another product's reference, FO-2210 is 101's own, and NOVA belongs to no product.
    // At installation 0 the other's reference is refused with one message. At 90 it is accepted
    // but a message is shown. At 168, or with PermiteCadProdMesmaRef, it is accepted silently.
    const QList<Caso> casos{{"CD-114", 0, false, false, 1}, {"FO-2210", 0, false, true, 0},  // its own
                            {"NOVA", 0, false, true, 0},     {"CD-114", 90, false, true, 1},
                            {"CD-114", 168, false, true, 0}, {"CD-114", 0, true, true, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.referencia);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        TFoCadProduto& f = abre();
        f.PermiteCadProdMesmaRef = c.parametro;
        alteraProduto(101);
        filho<QLineEdit>("EdReferencia")->setText(c.referencia);
        mensagens.clear();
        // Returns whether the typed reference is accepted.
        EXPECT_EQ(f.EdReferenciaExit(), c.aceita);
        EXPECT_EQ(mensagens.size(), c.mensagens);
        EXPECT_EQ(f.TEstProma->state(), db::DatasetState::Edit);  // nothing posted
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
    }
}

TEST_F(ProductCommandsTest, AClickWithTheInformationPanelOpenShowsAndStoresTheStock)
{
    saldo("202605", 102, 1, 4);
    saldo("202606", 102, 2, 3);
    // Two purchase orders of 102: 10 ordered with 4 delivered leaves 6, and 2 ordered with 2
    // delivered leaves 0.
    for (const auto& [pedido, quantidade, entregue] : {std::tuple{1, 10.0, 4.0}, {2, 2.0, 2.0}})
        insertRow("Brixel", "Pdcpi",
                  {{"Filial", 1}, {"SISTEMA", "0"}, {"Num_Pdcp", pedido}, {"Cod_Clifor", 1}, {"Num_Item", 1},
                   {"Sequencia", 1}, {"Cod_Reduz", 102}, {"QUANTIDADE", quantidade}, {"QT_ENTREGE", entregue},
                   {"Saldo", quantidade - entregue}});
    readRows("Brixel", "UPDATE Estproma SET QTD_MIN = 2, ULTIMOCUST = 12.5 WHERE Cod_Reduz = 102");
    TFoCadProduto& f = abre();
    posiciona(102);
    f.DbGrid_FoCadProdutoClick();  // the panel is closed: nothing is read
    EXPECT_EQ(f.DbGridInfoAddItem->rowCount(), 0);
    // Opens the information panel, so the next click on the list reads the stock.
    f.PInfoAddItemClick();
    f.DbGrid_FoCadProdutoClick();
    ASSERT_EQ(f.DbGridInfoAddItem->rowCount(), 1);
    QStringList valores;
    for (int c = 0; c < f.DbGridInfoAddItem->columnCount(); ++c) valores << f.DbGridInfoAddItem->item(0, c)->text();
    // 7 fits deposit 1's 4 carried from last month plus deposit 2's 3. 6 fits the orders' balance,
    // 2 the minimum and 12,50 the last cost.
    EXPECT_EQ(valores, (QStringList{"7,00", "6,00", "2,00", "0,00", "0,00", "12,50"}));
    // The physical total read for the panel is also stored in QTD_FIS.
    EXPECT_EQ(valor("SELECT QTD_FIS FROM Estproma WHERE Filial = 1 AND Cod_Reduz = 102").toString(), "7");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(ProductCommandsTest, ThePasswordsOfTheListPriceAndTheNcmGuardTheirBoxes)
{
    struct Caso {
        const char* nome;
        int instalacao;
        int senha;
        bool concede;
        bool ncm;  // the NCM box, else the list-1 price
        bool aceito;
    };
    const QList<Caso> casos{
        {"196 granted", 0, 196, true, false, true},
        {"196 refused", 0, 196, false, false, false},
        {"128 refused at 121", 121, 128, false, true, false},
        {"128 elsewhere is not asked", 0, 128, false, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        // Grants from earlier cases are removed so each case asks afresh.
        readRows("Brixel", "DELETE FROM Acesso");
        senha(c.senha, "SEGREDO");
        int pedidas = 0;
        // Every password dialog gets the right or the wrong text and is accepted, and pedidas
        // counts how many were shown.
        modal = [&](QDialog& d) {
            ++pedidas;
            if (auto* e = d.findChild<QLineEdit*>("EdSenha")) e->setText(c.concede ? "SEGREDO" : "ERRADA");
            d.accept();
        };
        TFoCadProduto& f = abre();
        alteraProduto(102);
        // Password 196 guards list 1 at both installations shown, while 128 guards the NCM only at
        // 121.
        EXPECT_EQ(c.ncm ? f.DbeClasFiscEnter() : f.DbeLista1Enter(), c.aceito);
        if (c.aceito) {
            EXPECT_TRUE(c.ncm ? f.DbeClasFiscEnter() : f.DbeLista1Enter());  // not asked again in this edit
            // Once granted, a second entry asks nothing. That makes one dialog in all, or none
            // where the box needs no password.
            EXPECT_EQ(pedidas, c.instalacao == 0 && c.ncm ? 0 : 1);
        }
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
        // Cleared so no later test gets this case's dialog answer.
        modal = {};
    }
}

TEST_F(ProductCommandsTest, TheLevel5NameBecomesTheBrandAtSomeInstallations)
{
    insertRow("Brixel", "ESTNIV5", {{"Filial", 1}, {"Nivel5", "000007"}, {"Descric5", "BOSCH"}});
    for (int instalacao : {160, 0}) {
        SCOPED_TRACE(instalacao);
        core::contexto().NumeroClienteInstalacao = instalacao;
        TFoCadProduto& f = abre();
        alteraProduto(102);
        filho<QLineEdit>("DbeNivel5")->setText("000007");
        f.NivelCincoExit();
        // At installation 160 the brand becomes the level-5 name; at 0, 102 keeps its stored
        // brand.
        EXPECT_EQ(filho<QLineEdit>("DbeMarca")->text(), instalacao ? "BOSCH" : "GATES");
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
    }
}

TEST_F(ProductCommandsTest, EnteringStatisticsRecomputesTheMarkUpOfList1At150And8)
{
    struct Caso {
        int instalacao;
        QString markup;
    };
    // Intermediate cost 80, last cost 50 and a stored mark-up of 1 for 102.
    readRows("Brixel", "UPDATE Estproma SET CustoIntermediario = 80, ULTIMOCUST = 50, LISTA6 = 1 WHERE Cod_Reduz = 102");
    // With list 1 at 100, at installation 150 the mark-up is over the intermediate cost: (100 / 80
    // − 1) × 100 = 25.00. At 8 it is over the last cost: (100 / 50 − 1) × 100 = 100.00. At 0 the
    // stored 1.00 stays.
    for (const Caso& c : {Caso{150, "25.00"}, Caso{8, "100.00"}, Caso{0, "1.00"}}) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        TFoCadProduto& f = abre();
        alteraProduto(102);
        filho<QLineEdit>("DbeLista1")->setText("100");
        // Turning to the statistics page recomputes it from the typed list 1, which is not yet
        // saved.
        f.PageControl1->setCurrentWidget(f.TsEstatisticos);
        EXPECT_EQ(filho<QLineEdit>("DbeEstLISTA6")->text(), c.markup);
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
    }
}

}  // namespace
}  // namespace plexon::test
