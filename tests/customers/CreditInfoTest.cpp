// The credit information: the consultation's figures over receivables, payments and invoices,
// and the window around it.
#include "CustomerQueryFixture.h"

#include "customers/ConsultaCredito.h"
#include "customers/InfCadastrais.h"
#include "platform/db/Query.h"
#include "platform/os/IniFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace plexon;
using namespace plexon::customers;
using core::Currency;

namespace {

class CreditInfoTest : public test::CustomerQueryFixture {
protected:
    // History 1 is of kind 1 and history 2 of kind 2; the cases below rely on payments under kind
    // 2 not counting.
    void SetUp() override
    {
        CustomerQueryFixture::SetUp();
        test::insertRow("Brixel", "Histcc", {{"Cod_Histo", 1}, {"DESC_HISTO", "PAGAMENTO"}, {"TIPO_HISTO", "1"}});
        test::insertRow("Brixel", "Histcc", {{"Cod_Histo", 2}, {"DESC_HISTO", "PRORROGACAO"}, {"TIPO_HISTO", "2"}});
    }

    // A title of customer 10 entered on `entrada`, due on `vencimento`.
    static void titulo(const QString& numero, double valor, QDate vencimento, const QString& tipo = "P",
                       int nota = 0, QDate entrada = QDate(2026, 1, 5), int cliente = 10)
    {
        // TIPO_VCTO "P" is the default and "A" is used for the cash-only case; Nota links the
        // title to a row that nota() makes.
        test::insertRow("Brixel", "Duplicat",
                        {{"Filial", 1}, {"SISTEMA", "0"}, {"Cod_Clifor", cliente}, {"DUPLICATA", numero},
                         {"DATA_ENT", entrada}, {"DATA_VEN", vencimento}, {"VALOR", valor}, {"TIPO_VCTO", tipo},
                         {"Nota", nota}});
    }
    static void pagamento(const QString& numero, int seq, QDate data, double valor, int historico = 1,
                          int cliente = 10)
    {
        // DATA_ENT is fixed at 5 Jan 2026, matching titulo()'s default entry date.
        test::insertRow("Brixel", "Baixadpl",
                        {{"Filial", 1}, {"SISTEMA", "0"}, {"Cod_Clifor", cliente}, {"DUPLICATA", numero},
                         {"DATA_ENT", QDate(2026, 1, 5)}, {"Num_Seq", seq}, {"DATA_PAG", data}, {"VALOR", valor},
                         {"Cod_Histo", historico}});
    }
    // Natureza 512 and history 5 by default; natureza 499 is used in a case the test says is not
    // read.
    static void nota(int numero, double valor, QDate data, int historico = 5, int natureza = 512, int cliente = 10)
    {
        test::insertRow("Brixel", "Notas",
                        {{"Filial", 1}, {"Num_Nota", numero}, {"Tipo_Nota", 1}, {"Cod_Clifor", cliente},
                         {"DT_ENTRADA", data}, {"Nat_Oper", natureza}, {"Est_Hist", historico}, {"VLR_NOTA", valor}});
    }
    static InformacoesCredito consulta(QList<int> historicos = {}, int cliente = 10)
    {
        // Branch 1 over 1 Jan 2025 to 31 Dec 2026; an empty histories list leaves the invoices
        // unfiltered, as TheHistoriesListChoosesTheInvoices shows (3 invoices with no list).
        return ConsultaCredito({1, cliente, QDate(2025, 1, 1), QDate(2026, 12, 31), historicos, {}});
    }
};

struct CasoCredito {
    const char* nome;
    std::function<void()> dados;
    QString pagamento;
    // Pairs of {days late, titles}, in the order each delay is first met.
    QList<AtrasoPagamento> atrasos;
    // Expected open titles, payments made early and payments made on the due date.
    int abertos, antecipados, emDia;
};

TEST_F(CreditInfoTest, PaymentsGiveDelaysOpenTitlesAndHowTheCustomerPays)
{
    const QDate dia10(2026, 3, 10);
    const CasoCredito casos[] = {
        {"paid three days late", [&] { titulo("A", 100, dia10); pagamento("A", 1, QDate(2026, 3, 13), 100); },
         "Pontual", {{3, 1}}, 0, 0, 0},
        {"paid a day early", [&] { titulo("A", 100, dia10); pagamento("A", 1, QDate(2026, 3, 9), 100); },
         "Pontual", {{-1, 1}}, 0, 1, 0},
        {"delays 10, 0 and 3 average 4",
         [&] {
             // Delays 10 + 0 + 3 = 13 over 3 titles give an average of 4, which is still shown as
             // "Pontual".
             for (const char* t : {"A", "B", "C"}) titulo(t, 50, dia10);
             pagamento("A", 1, QDate(2026, 3, 20), 50);
             pagamento("B", 1, dia10, 50);
             pagamento("C", 1, QDate(2026, 3, 13), 50);
         },
         "Pontual", {{10, 1}, {0, 1}, {3, 1}}, 0, 0, 1},
        {"delays 10, 0 and 9 average 6",
         [&] {
             // Delays 10 + 0 + 9 = 19 over 3 titles give an average of 6, which is shown as "Média
             // de 6 dias de atraso".
             for (const char* t : {"A", "B", "C"}) titulo(t, 50, dia10);
             pagamento("A", 1, QDate(2026, 3, 20), 50);
             pagamento("B", 1, dia10, 50);
             pagamento("C", 1, QDate(2026, 3, 19), 50);
         },
         "Média de 6 dias de atraso", {{10, 1}, {0, 1}, {9, 1}}, 0, 0, 1},
        {"a delay repeated counts its titles in its first place",
         [&] {
             // A and C are both 2 days late, so {2, 2} holds the place that A set, ahead of B's
             // {0, 1}.
             for (const char* t : {"A", "B", "C"}) titulo(t, 50, dia10);
             pagamento("A", 1, QDate(2026, 3, 12), 50);
             pagamento("B", 1, dia10, 50);
             pagamento("C", 1, QDate(2026, 3, 12), 50);
         },
         "Pontual", {{2, 2}, {0, 1}}, 0, 0, 1},
        {"60 + 40 settle 100", [&] { titulo("A", 100, dia10); pagamento("A", 1, dia10, 60); pagamento("A", 2, dia10, 40); },
         "Pontual", {{0, 2}}, 0, 0, 2},
        {"60 leaves 100 open", [&] { titulo("A", 100, dia10); pagamento("A", 1, dia10, 60); },
         "Pontual", {{0, 1}}, 1, 0, 1},
        {"a history of kind 2 does not count",
         [&] { titulo("A", 100, dia10); pagamento("A", 1, dia10, 60); pagamento("A", 2, dia10, 40, 2); },
         "Pontual", {{0, 1}}, 1, 0, 1},
        {"a history missing from Histcc counts",
         [&] { titulo("A", 100, dia10); pagamento("A", 1, dia10, 60); pagamento("A", 2, dia10, 40, 99); },
         "Pontual", {{0, 2}}, 0, 0, 2},
        {"no title", [] {}, "A VISTA", {}, 0, 0, 0},
        {"cash titles only", [&] { titulo("A", 100, dia10, "A"); pagamento("A", 1, QDate(2026, 3, 30), 100); },
         "A VISTA", {{20, 1}}, 0, 0, 0},
        {"a title entered outside the range is left out",
         [&] {
             titulo("A", 100, dia10, "P", 0, QDate(2024, 12, 31));
             pagamento("A", 1, QDate(2026, 3, 30), 100);
         },
         "A VISTA", {}, 0, 0, 0},
        {"another customer's titles are not read",
         [&] { titulo("A", 100, dia10, "P", 0, QDate(2026, 1, 5), 11); pagamento("A", 1, dia10, 50, 1, 11); },
         "A VISTA", {}, 0, 0, 0},
    };
    // Receivables and payments are emptied before each case, so no case sees rows from another.
    for (const CasoCredito& caso : casos) {
        // A failing expectation then names the case.
        SCOPED_TRACE(caso.nome);
        for (const char* tabela : {"Duplicat", "Baixadpl"}) {
            db::Database::at("Brixel").table(tabela);
            db::Database::at("Brixel").exec(QStringLiteral("DELETE FROM %1").arg(tabela));
        }
        caso.dados();
        const InformacoesCredito info = consulta();
        EXPECT_EQ(info.pagamento(), caso.pagamento);
        EXPECT_EQ(info.atrasos, caso.atrasos);
        EXPECT_EQ(info.titulosAbertos, caso.abertos);
        EXPECT_EQ(info.antecipados, caso.antecipados);
        EXPECT_EQ(info.emDia, caso.emDia);
    }
}

TEST_F(CreditInfoTest, DelayLinesNameDaysAndTitles)
{
    InformacoesCredito info;
    info.atrasos = {{10, 1}, {0, 2}, {-3, 1}};
    EXPECT_EQ(info.linhasAtraso(), (QStringList{"10 dia(s) - 1 título(s)", "0 dia(s) - 2 título(s)",
                                                "-3 dia(s) - 1 título(s)"}));
}

TEST_F(CreditInfoTest, TheLastPaymentIsTheLatestDate)
{
    titulo("A", 100, QDate(2026, 3, 10));
    titulo("B", 100, QDate(2026, 3, 10));
    pagamento("A", 1, QDate(2026, 3, 15), 70);
    pagamento("B", 1, QDate(2026, 3, 12), 100);
    // A's second payment is inserted last and has the highest sequence, yet the latest date (15
    // March, 70) decides.
    pagamento("A", 2, QDate(2026, 3, 11), 30);
    const InformacoesCredito info = consulta();
    EXPECT_EQ(info.ultimoPagamento, QDate(2026, 3, 15));
    EXPECT_EQ(info.valorUltimoPagamento, Currency(70));
}

TEST_F(CreditInfoTest, InvoicesWithReceivablesCountAndTheHighestIsTheLargest)
{
    // Invoice 1 has no title, so it sets the first purchase without being counted among the
    // invoices.
    nota(1, 500, QDate(2025, 6, 1));   // no receivable: only the first purchase
    nota(2, 300, QDate(2025, 7, 1));
    nota(3, 900, QDate(2025, 8, 1));
    nota(4, 2000, QDate(2025, 9, 1), 5, 499);  // an entry: not read
    nota(5, 100, QDate(2024, 9, 1));            // before the range
    titulo("N2", 300, QDate(2025, 8, 1), "P", 2);
    titulo("N3", 900, QDate(2025, 9, 1), "P", 3);
    titulo("N4", 2000, QDate(2025, 9, 1), "P", 4);
    // Only invoices 2 and 3 count: invoice 4 has natureza 499 and invoice 5 falls before the
    // range.
    const InformacoesCredito info = consulta();
    EXPECT_EQ(info.primeiraCompra, QDate(2025, 6, 1));
    EXPECT_EQ(info.valorPrimeiraCompra, Currency(500));
    EXPECT_EQ(info.notasFiscais, 2);
    EXPECT_EQ(info.maiorFatura, Currency(900));
    // The date of the largest invoice is the invoice's own date (1 Aug), not its title's due date
    // (1 Sep).
    EXPECT_EQ(info.dataMaiorFatura, QDate(2025, 8, 1));

    db::Database::at("Brixel").exec("DELETE FROM Duplicat");
    const InformacoesCredito semTitulos = consulta();
    EXPECT_EQ(semTitulos.notasFiscais, 0);
    EXPECT_FALSE(semTitulos.dataMaiorFatura.isValid());
    EXPECT_EQ(semTitulos.maiorFatura, Currency(0));
    // Without receivables the count and the largest invoice are zero, yet the first purchase still
    // comes from invoice 1.
    EXPECT_EQ(semTitulos.primeiraCompra, QDate(2025, 6, 1));
}

TEST_F(CreditInfoTest, TheHistoriesListChoosesTheInvoices)
{
    nota(1, 500, QDate(2025, 6, 1), 5);
    nota(2, 700, QDate(2025, 7, 1), 7);
    nota(3, 800, QDate(2025, 8, 1), 9);
    for (int n : {1, 2, 3}) titulo(QStringLiteral("N%1").arg(n), 1, QDate(2025, 9, 1), "P", n);
    EXPECT_EQ(consulta().notasFiscais, 3);
    const InformacoesCredito so7 = consulta({7});
    EXPECT_EQ(so7.notasFiscais, 1);
    EXPECT_EQ(so7.maiorFatura, Currency(700));
    // The history filter also moves the first purchase, from invoice 1 to invoice 2.
    EXPECT_EQ(so7.primeiraCompra, QDate(2025, 7, 1));
    EXPECT_EQ(consulta({5, 9}).notasFiscais, 2);
}

// ---- the window ----------------------------------------------------------------------------

class CreditWindowTest : public CreditInfoTest {
protected:
    void SetUp() override
    {
        CreditInfoTest::SetUp();
        // Customer 10's codes point at the Conceito, Banco and Vencto rows inserted below.
        cliente(1, 10, "ANA SILVA", {{"LIMITCRED", 1000.0}, {"FANTASIA", "ANINHA"}, {"DATA_CAD", QDate(2020, 5, 4)},
                                     {"Cod_Conc", 3}, {"Cod_Banco", 41}, {"Vct_Codigo", 2}, {"VALOR_ULTC", 1234.5},
                                     {"DATA_ULTC", QDate(2026, 2, 1)}, {"TELEFONE1", "5133330000"}});
        cliente(1, 20, "BRUNO COSTA", {{"LIMITCRED", 500.0}});
        // On branch 2, so the list must show more than branch 1.
        cliente(2, 15, "CARLA DA FILIAL 2");
        test::insertRow("Brixel", "Conceito", {{"Cod_Conc", 3}, {"DESC_CONC", "BOM PAGADOR"}});
        test::insertRow("Brixel", "Banco", {{"FILIAL", 1}, {"Cod_Banco", 41}, {"NOME", "BANRISUL"}});
        test::insertRow("Brixel", "Vencto",
                        {{"Filial", 1}, {"Vct_Codigo", 2}, {"Descricao", "30/60 DIAS"}, {"VCT_VENC1", 30}, {"VCT_VENC2", 60}});
        janela = new TfoInfCadastrais;
    }
    void TearDown() override
    {
        // QPointer yields null if the window was destroyed elsewhere, and deleting null does
        // nothing.
        delete janela.data();
        CreditInfoTest::TearDown();
    }
    void abre(int codigo)
    {
        // The code is set before show(), so the window's first search uses it.
        janela->edPesq->setText(QString::number(codigo));
        janela->show();
    }
    // Looks a box up by its object name, so a renamed box makes the lookup return null.
    QString texto(const char* nome) { return janela->findChild<QLineEdit*>(nome)->text(); }

    QPointer<TfoInfCadastrais> janela;
};

TEST_F(CreditWindowTest, ListsCustomersOfEveryBranchByCodeOrName)
{
    // Code 15 is the branch-2 customer, so finding it shows that every branch is listed.
    abre(15);
    EXPECT_EQ(janela->cbOrdem->currentText(), "Código");
    EXPECT_EQ(janela->windowTitle(), "Brixel : Informações Cadastrais de Clientes");
    QAbstractItemModel* m = janela->DBGrid1->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Filial");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Fone 1");
    EXPECT_EQ(janela->qrClientes->fieldByName("NOME").asString(), "CARLA DA FILIAL 2");

    // Index 1 orders by name; the switch clears the search box.
    janela->cbOrdem->setCurrentIndex(1);
    EXPECT_TRUE(janela->edPesq->text().isEmpty());
    EXPECT_EQ(m->index(0, 2).data().toString(), "ANA SILVA");
    // Lowercase "br" still finds BRUNO COSTA by name.
    janela->edPesq->setText("br");
    EXPECT_EQ(janela->qrClientes->fieldByName("COD_CLIFOR").asInteger(), 20);
}

TEST_F(CreditWindowTest, ConsultingShowsTheCustomerAndItsCredit)
{
    titulo("A", 1250, QDate(2026, 3, 10));
    // A payment of 0 leaves the 1250 open, yet its date still counts as a delay of 2 days.
    pagamento("A", 1, QDate(2026, 3, 12), 0);
    abre(10);
    // 20/03/2023 to 20/03/2026 is 1096 days because 2024 is a leap year, and 4 more days back give
    // 16/03/2023.
    EXPECT_EQ(texto("edDataInicial"), "16/03/2023");  // today less 1100 days
    EXPECT_EQ(texto("edDataFinal"), "20/03/2026");
    janela->btConsultar->click();
    EXPECT_EQ(janela->PageControl1->currentWidget(), janela->TabInformacoes);
    EXPECT_EQ(texto("edNome"), "ANA SILVA");
    EXPECT_EQ(texto("edFantasia"), "ANINHA");
    EXPECT_EQ(texto("edClienteDesde"), "04/05/2020");
    EXPECT_EQ(texto("edCobranca"), "BANRISUL");
    EXPECT_EQ(texto("edConceito"), "BOM PAGADOR");
    EXPECT_EQ(texto("edCondPgto"), "30/60 DIAS");
    EXPECT_EQ(texto("edPrazo"), "30/60/0/0/0/0/0/0/0/0");
    EXPECT_EQ(texto("edValorUltimaCompra"), "1.234,50");
    EXPECT_EQ(texto("edPagamento"), "Pontual");
    EXPECT_EQ(texto("edTitAberto"), "1");
    EXPECT_EQ(texto("edLimiteCredito"), "1.000,00");
    // A limit of 1000 less 1250 open gives -250, shown in red.
    EXPECT_EQ(janela->lbSaldoLimite->text(), "-250,00");
    EXPECT_EQ(janela->lbSaldoLimite->palette().color(QPalette::WindowText), QColor(Qt::red));
    ASSERT_EQ(janela->lbPagamentosAtraso->count(), 1);
    EXPECT_EQ(janela->lbPagamentosAtraso->item(0)->text(), "2 dia(s) - 1 título(s)");
    // No message box was raised during the consultation.
    EXPECT_TRUE(dialogos.texts.isEmpty()) << dialogos.texts.join('\n').toStdString();
}

TEST_F(CreditWindowTest, TheLimitLeftIsBlueWhenTheOpenAmountDoesNotPassIt)
{
    titulo("A", 1000, QDate(2026, 3, 10));
    abre(10);
    janela->btConsultar->click();
    // A limit of 1000 less 1000 open gives 0, which is not over the limit, so it is shown in blue.
    EXPECT_EQ(janela->lbSaldoLimite->text(), "0,00");
    EXPECT_EQ(janela->lbSaldoLimite->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST_F(CreditWindowTest, ASecondConsultationShowsOnlyTheSecondCustomer)
{
    titulo("A", 100, QDate(2026, 3, 10));
    pagamento("A", 1, QDate(2026, 3, 20), 100);
    abre(10);
    janela->btConsultar->click();
    EXPECT_EQ(janela->lbPagamentosAtraso->count(), 1);
    janela->btVoltar->click();
    EXPECT_EQ(janela->PageControl1->currentWidget(), janela->TabClientes);
    janela->edPesq->setText("20");
    // From the list page, a search for code 20 selects the second customer.
    janela->btConsultar->click();
    EXPECT_EQ(texto("edNome"), "BRUNO COSTA");
    EXPECT_EQ(texto("edPagamento"), "A VISTA");
    EXPECT_EQ(texto("edTitAberto"), "0");
    // These boxes are emptied, not left with ANA's values, because BRUNO has no payments and no
    // fantasy name.
    EXPECT_EQ(texto("edDataUltimoPgto"), "");
    EXPECT_EQ(texto("edFantasia"), "");
    EXPECT_EQ(janela->lbPagamentosAtraso->count(), 0);
    // BRUNO's limit of 500 with nothing open leaves the full 500.
    EXPECT_EQ(janela->lbSaldoLimite->text(), "500,00");
}

TEST_F(CreditWindowTest, ABadBoxStopsTheConsultationWithAMessageNamingIt)
{
    abre(10);
    struct Caso {
        QLineEdit* caixa;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {janela->edDataInicial, "31/02/2026", "Data Inicial: 31/02/2026 não é uma data válida."},
        {janela->edDataFinal, "amanhã", "Data Final: amanhã não é uma data válida."},
        {janela->edHistoricosNotas, "5;7", "Historicos - Notas: \"5;7\" não é uma lista de números separados por vírgula."},
    };
    for (const Caso& caso : casos) {
        // The box's text is put back after each case, so every case has only one bad box.
        const QString antes = caso.caixa->text();
        dialogos.texts.clear();
        caso.caixa->setText(caso.texto);
        janela->btConsultar->click();
        // Exactly one message, naming the box's label and repeating the bad text.
        EXPECT_EQ(dialogos.texts, QStringList{QString::fromUtf8(caso.mensagem)});
        // The window stays on the customer list instead of moving to the information tab.
        EXPECT_EQ(janela->PageControl1->currentWidget(), janela->TabClientes);
        caso.caixa->setText(antes);
    }
}

TEST_F(CreditWindowTest, AModalStartConsultsAtOnce)
{
    // The payment is inserted before its title, so the result cannot depend on insertion order.
    pagamento("A", 1, QDate(2026, 3, 20), 100);
    titulo("A", 100, QDate(2026, 3, 10));
    janela->edPesq->setText("10");
    QString pagamentoVisto;
    // Runs while the modal dialog is open, so it sees the boxes as they are after the automatic
    // consultation.
    modal = [&](QDialog&) { pagamentoVisto = texto("edPagamento"); };
    janela->ExecutaConsultando();
    // One title paid 10 days late gives an average of 10.
    EXPECT_EQ(pagamentoVisto, "Média de 10 dias de atraso");
}

TEST_F(CreditWindowTest, AnEngineErrorOnTheOpenAmountShowsNoCreditFigures)
{
    titulo("A", 100, QDate(2026, 3, 10));
    abre(10);
    // Dropping this column makes the engine fail when it reads the customer's open amount.
    db::Database::at("Brixel").exec("ALTER TABLE Clifor DROP COLUMN DTINILIMAT");
    janela->btConsultar->click();
    EXPECT_EQ(texto("edLimiteCredito"), "");
    EXPECT_EQ(janela->lbSaldoLimite->text(), "");
    ASSERT_FALSE(dialogos.texts.isEmpty());
    // The message text begins with this fixed text, and further detail may follow it.
    EXPECT_TRUE(dialogos.texts.last().startsWith("Erro ao ler saldo limite crédito cliente\\fornecedor!"));
}

TEST_F(CreditWindowTest, HelpOpensOnlyAWebPageOfTheHelpSite)
{
    os::IniFile ini(install.programFile("ConfigBrixel.ini"));
    ASSERT_TRUE(ini.writeString("Ajuda", "Site", "https://ajuda.example.com"));
    janela->btAjuda->click();
    // The page path for this window is appended to the configured site.
    EXPECT_EQ(navegador.enderecos, QStringList{"https://ajuda.example.com/Help/Cadastros/Hlp_foInfCadastrais.html"});

    ASSERT_TRUE(ini.writeString("Ajuda", "Site", "file:///etc"));
    janela->btAjuda->click();
    // The file address is not opened, and one message explains that only http or https addresses
    // and files the system makes are opened.
    EXPECT_EQ(navegador.enderecos.size(), 1) << "another scheme is refused";
    ASSERT_EQ(dialogos.texts.size(), 1);
    EXPECT_TRUE(dialogos.texts[0].endsWith("só são abertos endereços http ou https e arquivos gerados pelo sistema."));
}

}  // namespace
