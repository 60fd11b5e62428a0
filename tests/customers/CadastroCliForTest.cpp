// The customer register: its life cycle, the list with its search orders, situation filter and
// advanced search, the record pages of each state and the small page handlers.
#include "RegisterFixture.h"
#include "LongTexts.h"
#include "PdfText.h"
#include "TextPageCheck.h"
#include "foundation/ImpressaoTexto.h"
#include "foundation/ReportColumns.h"
#include "support/TempDir.h"
#include "customers/SearchOrders.h"
#include "foundation/PesqAvancadaClifor.h"
#include "platform/os/Clock.h"
#include "shell/FormulariosMenu.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace plexon::test {
namespace {

using customers::FoCadastroCliFor;
using customers::TFoCadastroCliFor;

// Adds nothing to RegisterFixture; abre, digita, escolheOrdem, atual and posiciona used below come
// from it.
class CadastroCliForTest : public RegisterFixture {};

TEST_F(CadastroCliForTest, MenuEntryCreatesOneRegisterAndClosingFreesIt)
{
    // The entry is looked up by its menu key; an empty one would stop the test here.
    const shell::AbreFormulario entrada = shell::FormularioMenu(shell::kCadastroCliFor);
    ASSERT_TRUE(entrada);
    entrada();
    // A QPointer, so the later isNull proves the window object was freed, not only hidden.
    QPointer<TFoCadastroCliFor> primeiro = FoCadastroCliFor;
    ASSERT_TRUE(primeiro);
    EXPECT_TRUE(primeiro->isVisible());
    EXPECT_FALSE(primeiro->isModal());
    EXPECT_EQ(primeiro->windowTitle(), "Cadastro de clientes");
    // A second call reuses the open window through FoCadastroCliFor instead of building another.
    entrada();
    EXPECT_EQ(FoCadastroCliFor, primeiro.data());  // shown again, not made twice

    // Closing clears FoCadastroCliFor at once, but the object is gone only after liberaExclusoes
    // runs.
    filho<QPushButton>("BotaoFechar")->click();
    EXPECT_EQ(FoCadastroCliFor, nullptr);
    liberaExclusoes();
    EXPECT_TRUE(primeiro.isNull());
    // Closing also closes the customer table of the data module, and the menu then builds a new
    // register.
    EXPECT_FALSE(data::DMClifor->TClifor->active());
    entrada();
    EXPECT_NE(FoCadastroCliFor, nullptr);
}

TEST_F(CadastroCliForTest, ShowingLogsTheAccessAndOpensOnNameWithTheListOnly)
{
    TFoCadastroCliFor& f = abre();
    // The log table's name depends on today's date, so it is looked up through tabelaLogSistema;
    // opening writes exactly one row.
    EXPECT_EQ(readRows("Brixel", "SELECT Janela, Acao, Usuario, Log FROM " +
                                     foundation::tabelaLogSistema(os::Clock::today()).name),
              QStringList{"FoCadastroCliFor|A|Nenhum|Acesso Cad Clifor"});
    // An empty mode is the list state, in which only page 0, the list, is visible.
    EXPECT_EQ(f.ModoCadastroClifor(), "");
    EXPECT_EQ(filho<QComboBox>("ComboBox1")->currentText(), "Nome");
    EXPECT_EQ(filho<QLabel>("Label1")->text(), "Nome");
    EXPECT_EQ(data::DMClifor->TClifor->indexName(), "Nome do Cliente/Fornecedo");
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    for (int i = 1; i < f.PageControl1->count(); ++i) EXPECT_FALSE(f.PageControl1->isTabVisible(i)) << i;
    auto* grade = filho<QTableView>("DbGrid_FoCadastroCliFor");
    EXPECT_EQ(grade->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(grade->alternatingRowColors());
    // 54 columns, with "Código" at 1 and "Conceito" at 52.
    EXPECT_EQ(grade->model()->columnCount(), 54);
    EXPECT_EQ(grade->model()->headerData(52, Qt::Horizontal).toString(), "Conceito");
    EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(atual(), 1);  // first by name
}

// Every record page fits the register's window as it opens on a screen of 1366 by 768: no page
// hides fields behind a scroll bar.
TEST_F(CadastroCliForTest, EveryPageFitsTheWindowWithoutScrolling)
{
    customers::TFoCadastroCliFor& f = abre();
    // Events are processed so the layout is applied before any size is read.
    QCoreApplication::processEvents();
    ASSERT_LE(f.frameGeometry().width(), 1366);
    ASSERT_LE(f.height(), 768);
    // The current page's size is the area every page must fit.
    const QSize area = f.PageControl1->currentWidget()->size();
    for (int i = 0; i < f.PageControl1->count(); ++i) {
        QWidget* pagina = f.PageControl1->widget(i);
        SCOPED_TRACE(f.PageControl1->tabText(i).toStdString());
        const QSize precisa = pagina->minimumSizeHint();
        EXPECT_LE(precisa.width(), area.width());
        // Content inside a scroll area must fit in both directions, or part of it would sit behind
        // a scroll bar.
        for (auto* rolagem : pagina->findChildren<QScrollArea*>()) {
            const QSize conteudo = rolagem->widget()->minimumSizeHint();
            EXPECT_LE(conteudo.width(), area.width());
            EXPECT_LE(conteudo.height(), area.height());
        }
    }
}

TEST_F(CadastroCliForTest, TypingPositionsTheListInEachOrder)
{
    abre();
    struct Caso {
        int ordem;
        QString texto;
        int codigo;
        QString rotulo;
    };
    // Fone, Bairro, Endereco and Cidade orders show "Código" as the label, and the nearest key
    // wins when no exact one exists.
    const QList<Caso> casos{
        {customers::kOrdemNome, "car", 12, "Nome"},
        {customers::kOrdemNome, "GI", 58, "Nome"},
        {customers::kOrdemCodigo, "33", 33, "Código"},
        {customers::kOrdemCodigo, "34", 47, "Código"},  // the nearest code
        // Never another branch's customer (ZULEICA, code 2): past the branch's end, its last one.
        {customers::kOrdemCodigo, "2", 5, "Código"},
        {customers::kOrdemNome, "ZU", 900001, "Nome"},
        {customers::kOrdemFantasia, "GP", 58, "Fantasia"},
        {customers::kOrdemCgc, "22233", 33, "Cgc"},
        {customers::kOrdemCgc, "3", 47, "Cgc"},
        {customers::kOrdemCgc, "112345", 1, "Cgc"},
        {customers::kOrdemVendedorCidade, "2", 47, "Vendedor"},  // seller 2, first city
        {customers::kOrdemVendedorNome, "3", 5, "Vendedor"},     // seller 3, first name
        {customers::kOrdemFone, "58", 58, "Código"},
        {customers::kOrdemBairro, "120", 120, "Código"},
        {customers::kOrdemEndereco, "300", 300, "Código"},
        // Only customers without a seller: BRUNO COSTA of CANOAS has seller 3.
        {customers::kOrdemCidade, "canoas", 33, "Código"},
        {customers::kOrdemCidade, "PEL", 12, "Código"},
    };
    // Typing "" after each case empties the box, so each search starts from an empty box.
    for (const Caso& c : casos) {
        escolheOrdem(c.ordem);
        EXPECT_EQ(filho<QLabel>("Label1")->text(), c.rotulo) << c.ordem;
        digita(c.texto);
        EXPECT_EQ(atual(), c.codigo) << c.ordem << " " << c.texto.toStdString();
        digita("");
    }
    EXPECT_TRUE(mensagens.isEmpty());
}

// A list far longer than the grid shows: typing a name far down selects that customer's row, with
// its own code and the name of its own rating.
TEST_F(CadastroCliForTest, TypingANameFarDownALongListSelectsItsRow)
{
    // Rating 1 is BOM and 2 is RUIM.
    insertRow("Brixel", "Conceito", {{"Cod_Conc", 1}, {"DESC_CONC", "BOM"}});
    insertRow("Brixel", "Conceito", {{"Cod_Conc", 2}, {"DESC_CONC", "RUIM"}});
    // Adds customers 1000 to 1299 with rating 1 + code % 2: 1251 is odd, so it gets 2 (RUIM), and
    // 1002 even gets 1 (BOM).
    for (int codigo = 1000; codigo < 1300; ++codigo) {
        cliente(1, {codigo, QString("XAVIER %1").arg(codigo), "", "CANOAS", "", 1, 0, true});
        db::Database::at("Brixel").exec("UPDATE Clifor SET Cod_Conc = ? WHERE Cod_Clifor = ?",
                                        {1 + codigo % 2, codigo});
    }
    abre();
    auto* grade = filho<QTableView>("DbGrid_FoCadastroCliFor");
    ASSERT_EQ(grade->model()->rowCount(), 312);
    // Finds a column by its header and reads it in the current row; an unknown title returns text
    // no expectation can equal, so the check fails visibly.
    const auto celula = [grade](const char* titulo) {
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                return grade->model()->index(grade->currentIndex().row(), c).data().toString();
        return QString("no column %1").arg(titulo);
    };
    // Codes far down, near the top and near the end, in that order, so each search moves the
    // selection a long way.
    for (int codigo : {1251, 1002, 1298}) {
        digita(QString("xavier %1").arg(codigo));
        ASSERT_EQ(atual(), codigo);
        EXPECT_EQ(celula("Nome"), QString("XAVIER %1").arg(codigo));
        EXPECT_EQ(celula("Código"), QString::number(codigo));
        EXPECT_EQ(celula("Conceito"), codigo % 2 ? "RUIM" : "BOM");
    }
}

TEST_F(CadastroCliForTest, TextThatCannotBeAKeyLeavesTheListWhereItIs)
{
    abre();
    struct Caso {
        int ordem;
        QString texto;
    };
    for (const Caso& c : QList<Caso>{{customers::kOrdemFone, "51-3333"},
                                     {customers::kOrdemBairro, "CENTRO"},
                                     {customers::kOrdemEndereco, "RUA A"},
                                     {customers::kOrdemCgc, "X123"},
                                     {customers::kOrdemVendedorNome, "ANA"}}) {
        // Each case starts on customer 120 by name, so any move the bad text caused would show.
        escolheOrdem(customers::kOrdemNome);
        digita("HEL");
        ASSERT_EQ(atual(), 120);
        escolheOrdem(c.ordem);
        digita(c.texto);
        // None of these texts can be a key in its order, so the list stays on 120.
        EXPECT_EQ(atual(), 120) << c.ordem;
    }
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(CadastroCliForTest, ACodeWithLettersIsRefusedAndTheNumberBeforeThemKept)
{
    abre();
    escolheOrdem(customers::kOrdemCodigo);
    // The box keeps "12", the digits before the letter, and the list stays on customer 12 after
    // the error message.
    digita("12x");
    EXPECT_EQ(mensagens, QStringList{"Codigo invalido"});
    EXPECT_EQ(dialogos.kinds.value(0), ui::MsgKind::Error);
    EXPECT_EQ(filho<QLineEdit>("EdClifor")->text(), "12");
    EXPECT_EQ(atual(), 12);
}

TEST_F(CadastroCliForTest, ChangingTheOrderKeepsTheCustomer)
{
    abre();
    digita("FAB");
    ASSERT_EQ(atual(), 47);
    // Every order keeps customer 47 and switches the table to that order's own index.
    for (int ordem = 0; ordem < customers::OrdensPesquisaClifor().size(); ++ordem) {
        escolheOrdem(ordem);
        EXPECT_EQ(atual(), 47) << ordem;
        EXPECT_EQ(data::DMClifor->TClifor->indexName(), customers::OrdemDoItem(ordem).indice) << ordem;
    }
}

TEST_F(CadastroCliForTest, SituationFilterCountsTheBranchsCustomersAndEmptyActiveBecomesActive)
{
    abre();
    // After opening no customer has a null Ativo, and customer 33 reads as active.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor WHERE Ativo IS NULL").toInt(), 0);
    EXPECT_TRUE(valor("SELECT Ativo FROM Clifor WHERE Cod_Clifor = 33").toBool());
    auto* situacao = filho<QComboBox>("CbxSituacao");
    EXPECT_EQ(situacao->currentText(), "Todos");  // the parameter is not set
    auto* grade = filho<QTableView>("DbGrid_FoCadastroCliFor");
    const QList<QPair<QString, int>> casos{{"Ativos", 11}, {"Inativos", 1}, {"Todos", 12}};
    for (const auto& [texto, linhas] : casos) {
        situacao->setCurrentText(texto);
        EXPECT_EQ(grade->model()->rowCount(), linhas) << texto.toStdString();
        EXPECT_EQ(data::DMClifor->TClifor->recordCount(), linhas) << texto.toStdString();
    }
    // The one inactive customer is 20.
    situacao->setCurrentText("Inativos");
    EXPECT_EQ(atual(), 20);
}

TEST_F(CadastroCliForTest, ActiveOnlyWhenTheCompanyParameterSaysSo)
{
    parametro("MostrarClientesAtivosCadCli", true);
    abre();
    // With the parameter set, the filter opens on "Ativos" and only the 11 active are loaded.
    EXPECT_EQ(filho<QComboBox>("CbxSituacao")->currentText(), "Ativos");
    EXPECT_EQ(data::DMClifor->TClifor->recordCount(), 11);
}

TEST_F(CadastroCliForTest, AdvancedSearchFindsByPartOfTheNameAndLandsOnTheCode)
{
    abre();
    int abertos = 0;
    QStringList nomes;
    // Collects the names in column 1 of the results, then double-clicks to take the current row.
    modal = [&](QDialog& d) {
        ++abertos;
        auto& pesquisa = static_cast<foundation::TfoPesqAvancadaClifor&>(d);
        for (int r = 0; r < pesquisa.DBGrid1->model()->rowCount(); ++r)
            nomes << pesquisa.DBGrid1->model()->index(r, 1).data().toString();
        pesquisa.DBGrid1DblClick();
    };
    // An empty box opens no dialog; only the message says why.
    digita("");
    filho<QPushButton>("Button10")->click();
    EXPECT_EQ(abertos, 0);  // an empty box searches nothing, and says why
    EXPECT_EQ(mensagens, QStringList{"Digite parte do nome na caixa de pesquisa para a Pesquisa Avançada."});
    mensagens.clear();

    // The apostrophe is matched as text, so CARLA D'AVILA is the only result; landing on her
    // switches to code order with 12 in the box.
    digita("d'avila");
    filho<QPushButton>("Button10")->click();
    EXPECT_EQ(abertos, 1);
    EXPECT_EQ(nomes, QStringList{"CARLA D'AVILA"});
    EXPECT_EQ(filho<QComboBox>("ComboBox1")->currentIndex(), customers::kOrdemCodigo);
    EXPECT_EQ(filho<QLineEdit>("EdClifor")->text(), "12");
    EXPECT_EQ(atual(), 12);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(CadastroCliForTest, CancellingTheAdvancedSearchLeavesTheList)
{
    abre();
    digita("JUL");
    ASSERT_EQ(atual(), 300);
    // Rejecting the dialog keeps the order, the typed text and the position.
    modal = [](QDialog& d) { d.reject(); };
    filho<QPushButton>("Button10")->click();
    EXPECT_EQ(atual(), 300);
    EXPECT_EQ(filho<QComboBox>("ComboBox1")->currentIndex(), customers::kOrdemNome);
    EXPECT_EQ(filho<QLineEdit>("EdClifor")->text(), "JUL");
}

TEST_F(CadastroCliForTest, ConsultShowsTheRecordPagesAndCancelReturnsToTheList)
{
    TFoCadastroCliFor& f = abre();
    digita("BRU");
    filho<QPushButton>("BotaoConsultar")->click();
    EXPECT_EQ(f.ModoCadastroClifor(), "C");
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet2);
    // The list page is hidden while a record is consulted.
    EXPECT_FALSE(f.PageControl1->isTabVisible(0));
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "BRUNO COSTA");
    EXPECT_EQ(filho<QLineEdit>("EdCidade")->text(), "CANOAS");
    EXPECT_TRUE(filho<QLineEdit>("EdNome")->isReadOnly());
    EXPECT_EQ(filho<QLabel>("LblCgcFormatado")->text(), "11.222.333/0001-81");
    // The registration date box shows today as dd/MM/yyyy.
    EXPECT_EQ(filho<QLineEdit>("MeDataCad")->text(), os::Clock::today().toString("dd/MM/yyyy"));
    EXPECT_FALSE(filho<QCheckBox>("DbcWebFactoring")->isVisibleTo(f.TabSheet4));

    filho<QPushButton>("BotaoCancelar")->click();
    EXPECT_EQ(f.ModoCadastroClifor(), "");
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    // Cancel goes back to the list on customer 5, the one consulted.
    EXPECT_EQ(atual(), 5);
    EXPECT_FALSE(filho<QLineEdit>("EdNome")->isReadOnly());
}

TEST_F(CadastroCliForTest, TheCpfOrCnpjLabelFollowsTheLengthOfTheNumber)
{
    TFoCadastroCliFor& f = abre();
    // Customer 5 shows the 14-digit mask, customer 1 the 11-digit one and customer 20 an empty
    // label.
    const QList<QPair<int, QString>> casos{{5, "11.222.333/0001-81"}, {1, "123.456.789-01"}, {20, ""}};
    for (const auto& [codigo, texto] : casos) {
        posiciona(codigo);
        f.BotaoConsultarClick();
        EXPECT_EQ(filho<QLabel>("LblCgcFormatado")->text(), texto) << codigo;
        f.BotaoCancelarClick();
    }
}

TEST_F(CadastroCliForTest, ButtonsAndPagesFollowTheStateTable)
{
    TFoCadastroCliFor& f = abre();
    // The state string reads one flag per button in this order: "11100111" means Gravar and
    // Cancelar off and the rest on.
    const char* botoes[] = {"BotaoIncluir", "BotaoAlterar", "BotaoExcluir", "BotaoGravar", "BotaoCancelar",
                            "BotaoConsultar", "BotaoFechar", "BotaoImprimir"};
    auto estado = [&] {
        QString s;
        for (const char* b : botoes) s += filho<QPushButton>(b)->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(estado(), "11100111");
    // Include leaves only Gravar and Cancelar on and shows TabSheet2 instead of the list.
    f.AplicaEstado("I");
    EXPECT_EQ(estado(), "00011000");
    EXPECT_FALSE(f.PageControl1->isTabVisible(0));
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet2);
    // Each state is applied from the list state, as the buttons would do.
    f.AplicaEstado("");
    f.AplicaEstado("A");
    EXPECT_EQ(estado(), "00011000");
    EXPECT_TRUE(f.isPageVisible(f.TabSheet4));  // "Crédito" on alter
    f.AplicaEstado("");
    f.AplicaEstado("C");
    EXPECT_EQ(estado(), "00001001");  // "Imprimir" unchanged
    EXPECT_FALSE(f.isPageVisible(f.TabSheet4));
    f.AplicaEstado("E");
    EXPECT_EQ(estado(), "00001001");  // a delete changes nothing
    EXPECT_EQ(f.ModoCadastroClifor(), "E");
    f.AplicaEstado("");
    EXPECT_EQ(estado(), "11100111");
    EXPECT_TRUE(f.PageControl1->isTabVisible(0));
    EXPECT_FALSE(f.isPageVisible(f.TabSheet2));
}

TEST_F(CadastroCliForTest, PersonalDataPagesShowWhenTheBranchKeepsThem)
{
    // Branch 1 with DADOSPESSO "S" shows TabSheet6 and TabSheet7 but not TabSheet5.
    insertRow("Brixel", "Filial", {{"Filial", 1}, {"NOME", "MATRIZ"}, {"DADOSPESSO", "S"}});
    TFoCadastroCliFor& f = abre();
    digita("ANA");
    f.BotaoConsultarClick();
    EXPECT_TRUE(f.isPageVisible(f.TabSheet6));
    EXPECT_TRUE(f.isPageVisible(f.TabSheet7));
    EXPECT_FALSE(f.isPageVisible(f.TabSheet5));
    f.PageControl1->setCurrentWidget(f.TabSheet6);
    EXPECT_EQ(filho<QLineEdit>("EdNomePessoais")->text(), "ANA SILVA");
}

TEST_F(CadastroCliForTest, PaymentTermShowsItsInstalmentDays)
{
    insertRow("Brixel", "Vencto",
              {{"Filial", 1}, {"Vct_Codigo", 4}, {"Descricao", "30/60/90"}, {"Vct_Venc1", 30}, {"Vct_Venc2", 60},
               {"Vct_Venc3", 90}});
    TFoCadastroCliFor& f = abre();
    f.AplicaEstado("A");
    auto* prazo = filho<QComboBox>("DBLCBoxVenc");
    prazo->setCurrentIndex(prazo->findData(4));
    // setCurrentIndex does not emit activated, which Qt emits only on user choice, so the signal
    // is emitted by hand.
    emit prazo->activated(prazo->currentIndex());
    // The label has ten slots; the three days of term 4 fill the first and the unset ones show 0.
    EXPECT_EQ(filho<QLabel>("StaticText1")->text(), "30/60/90/0/0/0/0/0/0/0");
}

TEST_F(CadastroCliForTest, CapitalsWhenTheParameterAsksButNotInTheEmail)
{
    parametro("CAPSAutomaticoCadClifor", true);
    TFoCadastroCliFor& f = abre();
    f.AplicaEstado("A");
    // keyClicks runs the per-key handling: the name is raised to capitals, the e-mail lowered.
    QTest::keyClicks(filho<QLineEdit>("EdNome"), "ana");
    QTest::keyClicks(filho<QLineEdit>("EdEmail"), "Ana@X.com");
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "ANA");
    EXPECT_EQ(filho<QLineEdit>("EdEmail")->text(), "ana@x.com");
}

TEST_F(CadastroCliForTest, ARefusedAccessPasswordClosesTheRegister)
{
    senha(14, "SEGREDO");
    // The password dialog is rejected, so the register is built but not released.
    modal = [](QDialog& d) { d.reject(); };
    abre();
    QPointer<TFoCadastroCliFor> f = FoCadastroCliFor;
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->AcessoCadastroLiberado);
    // The register closes itself through the event queue; once events run and liberaExclusoes
    // frees it, the customer table is closed too.
    QCoreApplication::processEvents();
    liberaExclusoes();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(FoCadastroCliFor, nullptr);
    EXPECT_FALSE(data::DMClifor->TClifor->active());
}

TEST_F(CadastroCliForTest, AnEmptyCodeRangesTableGetsTheFirstBranchRow)
{
    abre();
    // The empty table gets one row for branch 1, and reopening adds no second row.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM LIMITCOD").toInt(), 1);
    EXPECT_EQ(valor("SELECT Filial FROM LIMITCOD").toInt(), 1);
    FoCadastroCliFor->close();
    abre();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM LIMITCOD").toInt(), 1);
}

TEST_F(CadastroCliForTest, ASharedRegisterKeepsItsCodeRangesInTheHeadOffice)
{
    const QString matriz = install.companyFolder("Plexon\\Matriz");
    db::Database::at(matriz);  // a company folder with its data
    insertRow(install.installDir(), "Empresa", {{"Codigo", 2}, {"Nome", "MATRIZ"}, {"Diretorio", "Plexon\\Matriz"}});
    core::Contexto& c = core::contexto();
    // A register shared by two companies with the head office in Plexon\Matriz.
    c.ClienteUnico = true;
    c.QtdEmpresas = 2;
    c.DirMatriz = "Plexon\\Matriz";
    abre();
    EXPECT_TRUE(mensagens.isEmpty());
    // The code ranges row goes to the head office's database, none to the company's.
    EXPECT_EQ(readRows(matriz, "SELECT Filial FROM LIMITCOD"), QStringList{"1"});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM LIMITCOD").toInt(), 0);
    FoCadastroCliFor->close();
    EXPECT_EQ(data::DMClifor->TLimitCod->databaseName(), "Brixel");  // back on the company
}

TEST_F(CadastroCliForTest, AHeadOfficeFolderThatIsNoCompanyFolderOpensNothing)
{
    core::Contexto& c = core::contexto();
    c.ClienteUnico = true;
    c.QtdEmpresas = 2;
    // Each folder gives one message naming it, leaves the customer table closed and frees the
    // register.
    for (const QString& pasta : {QString("Plexon\\SemDados"), QString("..\\..\\fora")}) {
        mensagens.clear();
        c.DirMatriz = pasta;
        abre();
        ASSERT_EQ(mensagens.size(), 1) << pasta.toStdString();
        EXPECT_TRUE(mensagens[0].contains(pasta)) << mensagens[0].toStdString();
        EXPECT_FALSE(data::DMClifor->TClifor->active());
        QCoreApplication::processEvents();
        liberaExclusoes();
        EXPECT_EQ(FoCadastroCliFor, nullptr);
    }
    // No database is made for the folder without data, and no code ranges row is written.
    EXPECT_FALSE(db::Database::hasDatabase(install.companyFolder("Plexon\\SemDados")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM LIMITCOD").toInt(), 0);
}

TEST_F(CadastroCliForTest, ModalRegisterReturnsWhenClosed)
{
    bool modalAberto = false;
    // The zero timer fires inside the modal loop AbreCadastroCliForModal runs; closing there lets
    // the call return.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(FoCadastroCliFor, nullptr);
        modalAberto = FoCadastroCliFor->isModal() && FoCadastroCliFor->isVisible();
        FoCadastroCliFor->close();
    });
    customers::AbreCadastroCliForModal();
    EXPECT_TRUE(modalAberto);
    EXPECT_EQ(FoCadastroCliFor, nullptr);
}

// The register's list with its default columns and every text as long as its field, drawn on
// a portrait page: columns empty on every row go first, the page goes landscape, the widest
// columns are narrowed and named before "Confirma Emissao"; nothing passes the page and a value
// is cut ("…") only in a column the user was told about.
TEST_F(CadastroCliForTest, ThePrintedListFitsItsPageAndCutsOnlyTheColumnsItNamed)
{
    // Each named field is filled to its full length.
    alongaCampos("Clifor", {"NOME", "FANTASIA", "CIDADE", "CID_COB", "CID_ENT", "ENDERECO", "END_COB", "END_ENT",
                            "COMPLEMENTO", "COMPLCOB", "BAIRRO", "BAICOB", "BAIENT", "NOM_CONTAT", "E_Mail"});
    // The handler below writes the global print state, so it is saved here and restored after
    // printing.
    const foundation::EstadoImpressao estadoAnterior = foundation::impressao();
    TempDir pasta;
    const QString pdf = pasta.file("clientes.pdf");
    modal = [&pdf](QDialog& d) {
        // Only foTipoImpr is filled in: mode G, printer destination, orientation R, 99 lines and
        // the PDF file as the printer.
        if (d.objectName() != QLatin1String("foTipoImpr")) return;  // the column choice: as designed
        foundation::EstadoImpressao& e = foundation::impressao();
        e.ModoImpressao = u'G';
        e.DestinoImpressao = foundation::kDestinoImpressora;
        e.OrientacaoImpressao = u'R';
        e.LinhasPorPagina = 99;
        e.ImpressoraGrafica = {QString(), pdf};
        d.accept();
    };
    dialogos.answer = [](const ui::MessageRequest& r) {
        return r.kind == ui::MsgKind::Confirmation ? ui::Yes : ui::Ok;
    };
    TFoCadastroCliFor& f = abre();
    // The expected layout is computed from the same grid and pages the print uses.
    const foundation::ColunasDaPagina esperado =
        foundation::ColunasImpressas(f.DbGrid_FoCadastroCliFor, foundation::standardReportPages(u'G', u'R', u'I'));
    DrawnPageWatch watch;
    watch.context = QStringLiteral("lista de clientes");
    // Each narrowed column's horizontal range is the only place a cut text is allowed.
    for (const foundation::ColunaImpressa& c : esperado.colunas)
        if (esperado.estreitadas.contains(c.Titulo)) watch.fixed << qMakePair(c.Posicao, c.Posicao + c.Largura - 1);
    filho<QPushButton>("BotaoImprimir")->click();
    foundation::impressao() = estadoAnterior;

    EXPECT_TRUE(esperado.pagina.paisagem);
    EXPECT_FALSE(esperado.estreitadas.isEmpty());
    QStringList textos;
    for (const auto& m : dialogos.messages) textos << m.text;
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_EQ(textos.last(), "Confirma Emissao");
    // The narrowed columns are named in the order the layout lists them, joined by ", ".
    EXPECT_TRUE(textos.join('\n').contains(QStringLiteral("foram estreitadas as colunas: ") +
                                            esperado.estreitadas.join(QStringLiteral(", "))))
        << qPrintable(textos.join('\n'));
    // No fault means nothing passed the page and no value was cut outside those ranges.
    EXPECT_TRUE(watch.faults.isEmpty()) << qPrintable(watch.faults.join('\n'));
    ASSERT_FALSE(watch.pages.isEmpty());
    // Text actually reached the PDF.
    EXPECT_TRUE(pdfText(pdf).contains("RS"));
}

}  // namespace
}  // namespace plexon::test
