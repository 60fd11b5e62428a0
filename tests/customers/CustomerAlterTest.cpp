// "Alterar", "Consultar", "Excluir" and "Cancelar" of the customer register: rights and
// passwords, the record held in edit, the delete with its reason as one unit, and the code of
// an abandoned insert given back to its range.
#include "RegisterFixture.h"
#include "foundation/LogSistema.h"
#include "platform/os/Clock.h"

#include "support/ControlledPermissions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace plexon::test {
namespace {

using customers::FoCadastroCliFor;
using customers::TFoCadastroCliFor;

// The exact warning shown when a delete reason is refused; DeleteNeedsAReasonOfTenCharacters
// compares the last message of each refused case with it.
const QString kMotivoCurto = QStringLiteral(
    "ATENÇÃO : Cliente\\Fornecedor não excluido, você precisa informar o motivo da exclusão... tente novamente!");

// Fixture for the alter, consult, delete and cancel tests: its helpers press the form's buttons by
// object name and read the outcome back from the "Brixel" database.
class CustomerAlterTest : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        limites();
    }
    // Clicks the button programmatically rather than with a mouse event, so the form needs no
    // active window or focus for it to work.
    void clica(const char* botao) { filho<QPushButton>(botao)->click(); }
    // Opens the form, moves to the customer and presses "Alterar", returning the form so callers
    // can check its mode and close it; whether the record really reaches Edit depends on passwords
    // and rights, so callers check estadoClifor() themselves.
    TFoCadastroCliFor& alteraPeloBotao(int codigo)
    {
        TFoCadastroCliFor& f = abre();
        posiciona(codigo);
        clica("BotaoAlterar");
        return f;
    }
    // Only rows with Acao 'X' are read from the log table that tabelaLogSistema names for today,
    // so each row is one logged delete, returned as "Acao|Janela|Log".
    QStringList logsExclusao()
    {
        return readRows("Brixel", "SELECT Acao, Janela, Log FROM " +
                                      foundation::tabelaLogSistema(os::Clock::today()).name + " WHERE Acao = 'X'");
    }
    // Counts a table's rows for branch 1 and the given code; the table must have Filial and
    // Cod_Clifor columns, and its name is pasted into the SQL while the code is bound.
    int linhas(const QString& tabela, int codigo)
    {
        return valor("SELECT COUNT(*) FROM " + tabela + " WHERE Filial = 1 AND Cod_Clifor = ?", {codigo}).toInt();
    }
    // "Excluir" on the customer, the question answered Yes and the reason typed.
    void exclui(int codigo, const QString& motivo)
    {
        posiciona(codigo);
        // Every message box during the delete is answered Yes, including the confirmation
        // question.
        dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
        // Queued as the answer to the reason prompt that follows the confirmation.
        dialogos.inputs = {motivo};
        clica("BotaoExcluir");
        // Cleared so later message boxes of the test are not answered Yes; with no answer set, the
        // confirmation is refused, as DeleteWithoutPersonalDataAndARefusedQuestion relies on.
        dialogos.answer = nullptr;
    }
};

// After "Alterar" the first box of the page shown has the focus: what the user types goes there,
// after what the box holds (nothing selected for the first key to replace).
TEST_F(CustomerAlterTest, AfterAlterTheFirstBoxOfThePageTakesWhatIsTyped)
{
    TFoCadastroCliFor& f = abre();
    // The form must be the active window for QApplication::focusWidget() to report the box the
    // form focused.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    posiciona(5);
    // A real mouse click, unlike clica(), goes through the same focus handling a user's click
    // does.
    QTest::mouseClick(filho<QPushButton>("BotaoAlterar"), Qt::LeftButton);
    ASSERT_EQ(f.ModoCadastroClifor(), "A");
    auto* foco = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(foco, nullptr);
    EXPECT_EQ(foco->objectName(), "EdNome");
    // Typing " ME" yields "BRUNO COSTA ME": the cursor sits after the stored name and nothing is
    // selected.
    QTest::keyClicks(foco, " ME");
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "BRUNO COSTA ME");
}

// The search beside the accounting code lists the accounts of the branch (of branch 3 at
// installation 78); the account picked goes into the box and "Gravar" stores it.
TEST_F(CustomerAlterTest, TheAccountSearchListsTheBranchsAccountsAndThePickIsStored)
{
    // Two accounts of branch 1 and one of branch 3, so each installation's list can be told apart.
    for (const auto& [filial, codigo, nome] : {std::tuple{1, 101, "CAIXA"}, {1, 102, "BANCOS"}, {3, 301, "FILIAL TRES"}})
        insertRow("Brixel", "Contas", {{"Filial", filial}, {"Cod_Reduz", codigo}, {"NOME", nome}});
    struct Caso {
        int instalacao;
        QStringList listadas;
        QString escolhida;
    };
    // Installation 0 lists branch 1's accounts 101 and 102 and picks 102; installation 78 lists
    // only branch 3's 301 and picks it.
    for (const Caso& c : {Caso{0, {"101", "102"}, "102"}, Caso{78, {"301"}, "301"}}) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        QStringList listadas;
        // Any dialog without the DbgLista table is rejected; the list dialog is shown first so
        // visualRect gives real positions, each row's first column is collected, and the row of
        // the wanted code is clicked.
        modal = [&](QDialog& d) {
            auto* lista = d.findChild<QTableView*>("DbgLista");
            if (!lista) return d.reject();
            d.show();
            for (int r = 0; r < lista->model()->rowCount(); ++r) {
                listadas << lista->model()->index(r, 0).data().toString();
                if (listadas.last() == c.escolhida)
                    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                      lista->visualRect(lista->model()->index(r, 0)).center());
            }
            QTest::mouseClick(d.findChild<QAbstractButton*>("BtnSel"), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QAbstractButton*>("Btn_sel"), Qt::LeftButton);
        };
        // The form is reopened in each case so the account list is built under that case's
        // installation number.
        TFoCadastroCliFor& f = alteraPeloBotao(5);
        // The tab holding the account search is made current so its button is visible for the
        // mouse click.
        f.PageControl1->setCurrentWidget(f.TabSheet3);
        QTest::mouseClick(filho<QPushButton>("BtnPesqConta"), Qt::LeftButton);
        EXPECT_EQ(listadas, c.listadas);
        // The search and the pick must raise no message at all.
        EXPECT_EQ(dialogos.texts, QStringList{});
        EXPECT_EQ(filho<QLineEdit>("DbeCodContabil2")->text(), c.escolhida);
        // What every save asks for besides: the country and the sex.
        auto* pais = filho<QLineEdit>("edCodPais");
        // Cleared first so the typed 1058 replaces the stored country instead of being appended.
        pais->clear();
        QTest::keyClicks(pais, "1058");
        QComboBox* sexo = filho<QComboBox>("DBRGSexo");
        // Selects the item whose data, not text, is "F".
        sexo->setCurrentIndex(sexo->findData("F"));
        clica("BotaoGravar");
        EXPECT_EQ(dialogos.texts, QStringList{});
        // The picked code is what the save writes into CODCONTABI of customer 5 of branch 1.
        EXPECT_EQ(valor("SELECT CODCONTABI FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 5").toString(), c.escolhida);
    }
}

// Customer 5 starts with no Clifor2 row, so entering edit must insert one with Sexo M and Casa P;
// both datasets stay in Edit and only Incluir is disabled among the three buttons checked.
TEST_F(CustomerAlterTest, AlterHoldsTheRecordAndAddsAMissingPersonalDataRow)
{
    TFoCadastroCliFor& f = alteraPeloBotao(5);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(f.ModoCadastroClifor(), "A");
    EXPECT_EQ(estadoClifor(), db::DatasetState::Edit);
    EXPECT_EQ(data::DMClifor->TCliFor2->state(), db::DatasetState::Edit);
    EXPECT_EQ(readRows("Brixel", "SELECT Filial, Cod_Clifor, Sexo, Casa FROM Clifor2"), QStringList{"1|5|M|P"});
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "BRUNO COSTA");
    EXPECT_FALSE(filho<QPushButton>("BotaoIncluir")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>("BotaoGravar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>("BotaoCancelar")->isEnabled());
}

// Country and sex are set because the save asks for them; afterwards the mode is empty, the table
// is back in Browse on customer 5, and exactly one Sped_AlteraClifor row records the change.
TEST_F(CustomerAlterTest, AnAlterationIsSavedAndLogged)
{
    TFoCadastroCliFor& f = alteraPeloBotao(5);
    filho<QLineEdit>("EdNome")->setText("BRUNO C. COSTA");
    filho<QLineEdit>("edCodPais")->setText("1058");
    QComboBox* sexo = filho<QComboBox>("DBRGSexo");
    sexo->setCurrentIndex(sexo->findData("F"));
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(f.ModoCadastroClifor(), "");
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO C. COSTA"});
    EXPECT_EQ(readRows("Brixel", "SELECT Sexo, Casa FROM Clifor2 WHERE Cod_Clifor = 5"), QStringList{"F|P"});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Sped_AlteraClifor WHERE Cod_Clifor = 5").toInt(), 1);
    EXPECT_EQ(atual(), 5);
}

TEST_F(CustomerAlterTest, AReservedCodeAsksItsPasswordAndInstallation19AsksTheAccessPassword)
{
    // Customers just below and at 950000: only 950000 asks for password 131 before the alteration
    // goes on, as the cases show.
    cliente(1, {949999, "ABAIXO", "", "", "", 5, 0, true});
    cliente(1, {950000, "RESERVADO", "", "", "", 5, 0, true});
    senha(131, "RESERVA");
    senha(14, "ACESSO");
    struct Caso {
        int instalacao;
        int codigo;
        std::optional<QString> senhaDigitada;
        db::DatasetState estado;
    };
    // Without a typed password the reserved code and installation 19 stay in Browse; with RESERVA
    // or ACESSO they reach Edit, and 949999 reaches Edit with no password.
    const QList<Caso> casos{
        {0, 950000, std::nullopt, db::DatasetState::Browse}, {0, 950000, "RESERVA", db::DatasetState::Edit},
        {0, 949999, std::nullopt, db::DatasetState::Edit},   {19, 5, std::nullopt, db::DatasetState::Browse},
        {19, 5, "ACESSO", db::DatasetState::Edit},
    };
    for (const Caso& c : casos) {
        // Installation and code are traced together since the same code appears in several cases.
        SCOPED_TRACE(QString("%1 %2").arg(c.instalacao).arg(c.codigo).toStdString());
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        respondeDialogos(c.senhaDigitada);
        TFoCadastroCliFor& f = alteraPeloBotao(c.codigo);
        EXPECT_EQ(estadoClifor(), c.estado);
        // Cancel is pressed only when the alteration began, and either way the table must end in
        // Browse.
        if (estadoClifor() == db::DatasetState::Edit) clica("BotaoCancelar");
        EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
        // The form is closed and liberaExclusoes() runs before the next case, which opens a new
        // form.
        f.close();
        liberaExclusoes();
    }
}

TEST_F(CustomerAlterTest, ALockedSellerBoxKeepsItsSellerAndTheButtonBesideItFollows)
{
    // Seller 3 exists so customer 5's seller is kept by the save that follows.
    insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 3}, {"NOME_VENDE", "CARLOS"}});
    senha(103, "VENDEDOR");
    const struct {
        const char* nome;
        int instalacao;
        // The second case holds both the edit right and the right that blocks the seller change.
        QStringList direitos;  // empty: no parent program controlling them
    } casos[] = {
        {"sellerPasswordRefusedAt121", 121, {}},
        {"blockingRightHeld", 0, {"EditarCliente", "Bloqueia(o)AltVendedorCliFor"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        // Rights are put under control only when the case lists them; the installation 121 case
        // relies on the refused seller password instead.
        if (!c.direitos.isEmpty()) controlledPermissions(c.direitos);
        // With std::nullopt no seller password is given.
        respondeDialogos(std::nullopt);
        TFoCadastroCliFor& f = alteraPeloBotao(5);
        ASSERT_EQ(estadoClifor(), db::DatasetState::Edit);
        QWidget* vendedor = f.DBLCBoxVendedor;
        // Makes current the tab page holding the seller box so it can try to take focus like a
        // user's click.
        for (QTabWidget* abas : f.findChildren<QTabWidget*>())
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i)->isAncestorOf(vendedor)) abas->setCurrentIndex(i);
        QApplication::setActiveWindow(&f);
        vendedor->setFocus(Qt::MouseFocusReason);
        // Lets the focus events run before the box's enabled state is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(vendedor->isEnabled());
        auto* limpa = filho<QPushButton>("BtnLimpaVendedor");
        EXPECT_FALSE(limpa->isEnabled());
        // Clicking the disabled clear button must change nothing: the save below still stores
        // seller 3 and leaves NumRadio empty.
        QTest::mouseClick(limpa, Qt::LeftButton);
        preencheObrigatorios("BRUNO COSTA");
        grava();
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_Vend1, NumRadio FROM Clifor WHERE Filial = 1 AND Cod_Clifor = 5"),
                  QStringList{"3|"});
        f.close();
        liberaExclusoes();
    }
}

// Installation 19 with access password 14 set, yet "Consultar" asks no password: it shows customer
// 12 read only, stays in Browse, disables every button checked and creates no Clifor2 row.
TEST_F(CustomerAlterTest, ConsultAsksNoPasswordAndHoldsNothing)
{
    core::contexto().NumeroClienteInstalacao = 19;
    senha(14, "ACESSO");
    respondeDialogos(std::nullopt);
    TFoCadastroCliFor& f = abre();
    posiciona(12);
    clica("BotaoConsultar");
    EXPECT_EQ(f.ModoCadastroClifor(), "C");
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "CARLA D'AVILA");
    EXPECT_TRUE(filho<QLineEdit>("EdNome")->isReadOnly());
    for (const char* b : {"BotaoIncluir", "BotaoAlterar", "BotaoExcluir", "BotaoGravar", "BotaoConsultar", "BotaoFechar"})
        EXPECT_FALSE(filho<QPushButton>(b)->isEnabled()) << b;
    clica("BotaoCancelar");
    EXPECT_EQ(f.ModoCadastroClifor(), "");
    EXPECT_EQ(atual(), 12);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), 0);
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 12"), QStringList{"CARLA D'AVILA"});
}

// At installation 51 a USU user has the name, trade name and CGC boxes disabled; ADM and SUP keep
// them enabled.
TEST_F(CustomerAlterTest, AtInstallation51OnlyAdministratorsChangeNameAndDocument)
{
    core::contexto().NumeroClienteInstalacao = 51;
    for (const QString nivel : {"USU", "ADM", "SUP"}) {
        SCOPED_TRACE(nivel.toStdString());
        core::contexto().NivelUsuario = nivel;
        TFoCadastroCliFor& f = alteraPeloBotao(5);
        ASSERT_EQ(estadoClifor(), db::DatasetState::Edit);
        for (const char* caixa : {"EdNome", "EdFantasia", "MeCgc"})
            EXPECT_EQ(filho<QLineEdit>(caixa)->isEnabled(), nivel != "USU") << caixa;
        clica("BotaoCancelar");
        // A new customer's name box is enabled even for USU.
        inclui("451");  // a new customer is always named
        EXPECT_TRUE(filho<QLineEdit>("EdNome")->isEnabled());
        clica("BotaoCancelar");
        f.close();
        liberaExclusoes();
    }
}

TEST_F(CustomerAlterTest, CancellingAnAlterationRestoresTheCustomerAndItsPersonalData)
{
    // A Clifor2 row with Sexo F and Casa A, so the cancel must bring back those values after the
    // dataset is set to M.
    insertRow("Brixel", "Clifor2", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Sexo", "F"}, {"Casa", "A"}});
    TFoCadastroCliFor& f = alteraPeloBotao(5);
    ASSERT_EQ(estadoClifor(), db::DatasetState::Edit);
    // Both datasets and the name box are changed; "Cancelar" must discard all three.
    data::DMClifor->TClifor->setValue("NOME", "OUTRO NOME");
    data::DMClifor->TCliFor2->setValue("Sexo", "M");
    filho<QLineEdit>("EdNome")->setText("OUTRO NOME");
    clica("BotaoCancelar");
    EXPECT_EQ(f.ModoCadastroClifor(), "");
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
    EXPECT_EQ(atual(), 5);
    // The in-memory field is back as well as the stored row.
    EXPECT_EQ(data::DMClifor->TClifor->value("NOME").toString(), "BRUNO COSTA");
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO COSTA"});
    EXPECT_EQ(readRows("Brixel", "SELECT Sexo, Casa FROM Clifor2 WHERE Cod_Clifor = 5"), QStringList{"F|A"});
}

TEST_F(CustomerAlterTest, DeleteNeedsAReasonOfTenCharacters)
{
    // Rows in every detail table for customer 5, and for customer 12 as a control that must
    // survive each attempt.
    insertRow("Brixel", "Clifor2", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Sexo", "F"}});
    insertRow("Brixel", "ObserCli", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Observacoes", "PAGA EM DIA"}});
    insertRow("Brixel", "ObserCli", {{"Filial", 1}, {"Cod_Clifor", 12}, {"Observacoes", "OUTRO CLIENTE"}});
    for (int cliente : {5, 12}) {
        insertRow("Brixel", "Nfe_email_clientes", {{"Filial", 1}, {"Cliente", cliente}, {"Ordem", 1}, {"Tipo", "1"}});
        insertRow("Brixel", "Clifor_MedidasConfec", {{"Filial", 1}, {"Cod_clifor", cliente}, {"Numero", 1}});
        insertRow("Brixel", "CttCliFo", {{"Filial", 1}, {"Cod_CliFor", cliente}, {"Sequencia", 1}, {"Nome", "ANA"}});
        insertRow("Brixel", "FILHOS", {{"Filial", 1}, {"Cod_Clifor", cliente}, {"Numero", 1}, {"NOME", "LIA"}});
        insertRow("Brixel", "CLPRVEND", {{"Filial", 1}, {"Cod_Clifor", cliente}, {"Nivel2", "A01"}, {"Cod_Vende", 3}});
    }
    // Every table whose rows belong to the customer, by the field that holds its code.
    const QList<QPair<QString, QString>> detalhes{{"ObserCli", "Cod_Clifor"}, {"CttCliFo", "Cod_CliFor"},
                                                  {"FILHOS", "Cod_Clifor"}, {"CLPRVEND", "Cod_Clifor"},
                                                  {"Nfe_email_clientes", "Cliente"},
                                                  {"Clifor_MedidasConfec", "Cod_clifor"}};
    abre();
    struct Caso {
        QString motivo;
        bool excluido;
    };
    // Empty, nine characters and ten blanks are refused, though the blanks are ten characters
    // long; exactly ten digits is accepted.
    const QList<Caso> casos{{"", false}, {"123456789", false}, {"          ", false}, {"1234567890", true}};
    // Cases run in order on the same customer, so each refused attempt must leave every row in
    // place for the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.motivo.toStdString());
        // Cleared so mensagens.last() comes from this attempt.
        mensagens.clear();
        exclui(5, c.motivo);
        EXPECT_EQ(linhas("Clifor", 5), c.excluido ? 0 : 1);
        EXPECT_EQ(linhas("Clifor2", 5), c.excluido ? 0 : 1);
        EXPECT_EQ(linhas("ObserCli", 5), c.excluido ? 0 : 1);
        // A log row is written only for the accepted delete, together with the rows removed.
        EXPECT_EQ(logsExclusao().size(), c.excluido ? 1 : 0);
        EXPECT_EQ(readRows("Brixel", "SELECT Cliente FROM Nfe_email_clientes ORDER BY Cliente").join(','),
                  c.excluido ? "12" : "5,12");
        EXPECT_EQ(readRows("Brixel", "SELECT Cod_clifor FROM Clifor_MedidasConfec ORDER BY Cod_clifor").join(','),
                  c.excluido ? "12" : "5,12");
        // Each detail table reads "5,12" while customer 5 exists and "12" after the delete.
        for (const auto& [tabela, campo] : detalhes)
            EXPECT_EQ(readRows("Brixel", QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(campo, tabela)).join(','),
                      c.excluido ? "12" : "5,12")
                << tabela.toStdString();
        if (!c.excluido) {
            EXPECT_EQ(mensagens.last(), kMotivoCurto);
        }
    }
    // The single delete log carries the code, name, CGC and reason of the deleted customer.
    EXPECT_EQ(logsExclusao(), QStringList{"X|FoCadastroCliFor|Exclusão de Cliente |5 | BRUNO COSTA |Cgc "
                                          "11222333000181|Motivo:1234567890"});
    // The form stays in mode "E" after the delete.
    EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "E");
    // Customer 1 still exists after customer 5 was deleted.
    EXPECT_EQ(linhas("Clifor", 1), 1);  // no other customer touched
}

// Customer 12 has no Clifor2 row; a refused question deletes nothing and never asks the reason,
// while the accepted one deletes it with one prompt and one log.
TEST_F(CustomerAlterTest, DeleteWithoutPersonalDataAndARefusedQuestion)
{
    abre();
    posiciona(12);
    dialogos.inputs = {"MOTIVO SUFICIENTE"};
    clica("BotaoExcluir");  // the question is answered No
    EXPECT_EQ(linhas("Clifor", 12), 1);
    EXPECT_TRUE(dialogos.prompts.isEmpty());
    exclui(12, "CLIENTE DUPLICADO");
    EXPECT_EQ(linhas("Clifor", 12), 0);
    EXPECT_EQ(logsExclusao().size(), 1);
    EXPECT_EQ(dialogos.prompts, QStringList{"Informe o motivo da exclusão :/Motivo :"});
}

TEST_F(CustomerAlterTest, ACustomerHeldInEditIsNotDeletedNorLogged)
{
    // A second table holds customer 5 in edit, as another user would.
    db::Table outro(QStringLiteral("Brixel"), QStringLiteral("Clifor"));
    outro.open();
    ASSERT_TRUE(outro.locate("Cod_Clifor", 5));
    outro.edit();
    abre();
    posiciona(5);
    // The "outro usuário" warning is cancelled and every other question answered Yes, so only the
    // lock stops the delete.
    dialogos.answer = [](const ui::MessageRequest& m) {
        return m.text.contains("outro usuário") ? ui::Cancel : ui::Yes;
    };
    dialogos.inputs = {"MOTIVO SUFICIENTE"};
    clica("BotaoExcluir");
    EXPECT_TRUE(mensagens.contains("Existe outro usuário alterando este registro")) << mensagens.join('|').toStdString();
    // Releases the hold before the counts are read.
    outro.cancel();
    EXPECT_EQ(linhas("Clifor", 5), 1);
    EXPECT_EQ(logsExclusao().size(), 0);
}

TEST_F(CustomerAlterTest, CancellingAnInsertGivesTheCodeBackOnlyWhileItIsTheLastUsed)
{
    struct Caso {
        QString codigo;
        // Written straight into LIMITCOD after the insert reserved its code.
        int outroTomou;  // a code another workstation takes meanwhile (0: none)
        QString ultimos;
    };
    const QList<Caso> casos{
        {"451", 0, "450;1000;20005;3000;940000;950"},    // the last used: lowered back
        {"100", 0, "450;1000;20005;3000;940000;950"},    // below the last used: nothing changes
        {"451", 452, "452;1000;20005;3000;940000;950"},  // overtaken: stays
        {"30000", 0, "450;1000;20005;3000;940000;950"},  // raised nothing, lowers nothing
        {"950", 0, "949;1000;20005;3000;940000;949"},    // every range ending at it offers it again
    };
    // For "451" the insert raises UltCod_Cli from 450 to 451 and the cancel lowers it back to 450;
    // for "452" taken meanwhile, 452 is kept.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        TFoCadastroCliFor& f = abre();
        inclui(c.codigo);
        ASSERT_EQ(estadoClifor(), db::DatasetState::Insert);
        if (c.outroTomou)
            db::Database::at("Brixel").exec("UPDATE LIMITCOD SET UltCod_Cli = ? WHERE Filial = 1", {c.outroTomou});
        clica("BotaoCancelar");
        EXPECT_EQ(f.ModoCadastroClifor(), "");
        EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
        // ultimos() reads six values; the first is the last customer code, 450 at the start of
        // every case.
        EXPECT_EQ(ultimos(), c.ultimos);
        // No Clifor2 row and no customer row remain for the cancelled code.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor WHERE Cod_Clifor = ?", {c.codigo.toInt()}).toInt(), 0);
        f.close();
        liberaExclusoes();
        // Restores UltCod_Cli and UltCod_Div so each case starts from 450 and 950.
        db::Database::at("Brixel").exec("UPDATE LIMITCOD SET UltCod_Cli = 450, UltCod_Div = 950 WHERE Filial = 1");
    }
}

// Codes the lists do not hold, and number boxes left empty, are stored as they were: only what
// the user typed changes (and the registration date, which the save writes from its box).
TEST_F(CustomerAlterTest, ASaveKeepsWhatTheUserDidNotTouch)
{
    // Fields the user does not touch: list codes and number boxes.
    const QString campos = "Cod_Vend2, Cod_Regiao, Cod_Conc, Cod_Transp, Vct_Codigo, NUM_COB, NUM_ENT, NUMERO";
    // Known values written beforehand, including 0 for Cod_Vend2, with the three number fields
    // left empty.
    db::Database::at("Brixel").exec("UPDATE Clifor SET Cod_Vend2 = 0, Cod_Regiao = 7, Cod_Conc = 4, Cod_Transp = 5, "
                                    "Vct_Codigo = 9, Cod_Pais = '1058' WHERE Cod_Clifor = 5");
    const QStringList antes = readRows("Brixel", "SELECT " + campos + " FROM Clifor WHERE Cod_Clifor = 5");
    ASSERT_EQ(antes, QStringList{"0|7|4|5|9|||"});
    alteraPeloBotao(5);
    QLineEdit* fantasia = filho<QLineEdit>("EdFantasia");
    // Only the trade name is typed, after clearing it so the new text replaces the old.
    fantasia->clear();
    QTest::keyClicks(fantasia, "BC DECORACOES");
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();  // no rating password asked
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
    EXPECT_EQ(readRows("Brixel", "SELECT FANTASIA FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BC DECORACOES"});
    EXPECT_EQ(readRows("Brixel", "SELECT " + campos + " FROM Clifor WHERE Cod_Clifor = 5"), antes);
    // The registration date comes out as today's date after the save.
    EXPECT_EQ(valor("SELECT DATA_CAD FROM Clifor WHERE Cod_Clifor = 5").toDate(), os::Clock::today());
}

TEST_F(CustomerAlterTest, AnInsertKeepsTheDefaultSellerItsListLacks)
{
    abre();
    inclui("451");
    ASSERT_EQ(estadoClifor(), db::DatasetState::Insert);
    // Fills what the save requires without choosing a seller.
    preencheObrigatorios();
    grava();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    // The default seller 0 is kept; a new customer's empty billing number is stored 0.
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Vend1, NUM_COB FROM Clifor WHERE Cod_Clifor = 451"), QStringList{"0|0"});
}

TEST_F(CustomerAlterTest, ClosingTheFormMidInsertCancelsIt)
{
    TFoCadastroCliFor& f = abre();
    inclui("451");
    // The insert of 451 has already raised the last customer code from 450.
    ASSERT_EQ(ultimos(), "451;1000;20005;3000;940000;950");
    // Closing mid-insert asks this one question; giving up cancels the insert, so the code returns
    // to 450 and no Clifor2 row is left.
    EXPECT_EQ(closeGivingUp(f, dialogos), QStringList{"Cancelar a inclusão em andamento e fechar a janela?"});
    EXPECT_EQ(ultimos(), "450;1000;20005;3000;940000;950");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), 0);
}

}  // namespace
}  // namespace plexon::test
