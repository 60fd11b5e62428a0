// The contribution-margin report: the worked example of the level editor's variant byte for
// byte, the main editor's variant and its button, and the cases around the totals.
#include "foundation/PrintFixture.h"

#include "data/DataTables.h"
#include "data/QuoteTables.h"
#include "platform/db/Table.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/LevelSalesOrder.h"
#include "quotes/LevelTree.h"
#include "quotes/MargemContribuicao.h"
#include "quotes/RecebeDadosMargem.h"
#include "support/Rows.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace plexon::test {
namespace {

using core::Currency;
using foundation::impressao;
using quotes::DocumentKey;

// The report's line width in characters.
constexpr int kLargura = 106;

// One page line as the spool holds it: texts at their columns, blanks to the report width; a
// line without text is one blank.
QByteArray linha(std::initializer_list<std::pair<int, QString>> textos)
{
    // An empty line is one blank before the line break, not a full-width row of blanks.
    if (textos.size() == 0) return " \r\n";
    QString l(kLargura, QLatin1Char(' '));
    // Columns are 1-based; a text replaces that many blanks from its column on.
    for (const auto& [coluna, texto] : textos) l.replace(coluna - 1, texto.size(), texto);
    // Text running past column 106 is cut off; the line is Latin-1 with CR LF.
    return l.left(kLargura).toLatin1() + "\r\n";
}
QByteArray traco()
{
    return QByteArray(kLargura, '-') + "\r\n";
}

// The header of page `pagina`, the column titles and their rule.
QByteArray cabecalho(int codigo, int pagina = 1)
{
    // The page number is zero-padded to ten digits, so page 1 prints as 0000000001.
    return linha({{1, "OS:MATRIZ"}, {91, "DATA.:05/03/2024"}}) +
           linha({{1, "SISTEMA: BRIXEL INFORMATICA LTDA"}, {91, "HORA.:  13:30:15"}}) +
           linha({{1, QStringLiteral("FORMACAO DE PRECO DE VENDA - ORCAMENTO: %1").arg(codigo)},
                  {91, QStringLiteral("PAG..:%1").arg(pagina, 10, 10, QLatin1Char('0'))}}) +
           traco() +
           linha({{1, "CODIGO DESCRICAO"}, {50, "QUANTIDADE  UN   CUSTO UN  CUSTO TOT  VENDA UN  VENDA TOT"}}) +
           traco();
}

// An item line: code, description, quantity, unit "UN", unit and total cost, unit and total sale.
QByteArray linhaItem(const QString& codigo, const QString& descricao, const QString& quantidade, const QString& custo,
                     const QString& custoTotal, const QString& preco, const QString& vendaTotal)
{
    return linha({{1, codigo},
                  {8, descricao},
                  {50, quantidade},
                  {62, "UN"},
                  {67, custo},
                  {77, custoTotal},
                  {88, preco},
                  {98, vendaTotal}});
}

// The totals line and what leads into the margin block.
QByteArray totais(const QString& custo, const QString& venda)
{
    // The totals line is followed by a blank line, a rule, another blank line and the margin
    // heading with a blank line after it.
    return linha({{41, "TOTAIS:"}, {76, custo}, {97, venda}}) + linha({}) + traco() + linha({}) +
           linha({{15, "FORMACAO DA MARGEM DE CONTRIBUICAO"}}) + linha({});
}

QByteArray margem(const QString& rotulo, const QString& percentual, const QString& valor)
{
    return linha({{1, rotulo}, {62, percentual}, {71, valor}});
}

// Blank lines up to the page's end.
QByteArray completa(QByteArray pagina, int linhas = 66)
{
    const QByteArray branca = linha({});
    while (pagina.count("\r\n") < linhas) pagina += branca;
    return pagina;
}

// Byte for byte; a difference is reported by its first line.
void comparaSpool(const QByteArray& obtido, const QByteArray& esperado)
{
    if (obtido == esperado) return;
    // Splitting at '\n' leaves the '\r' on each piece, so it is compared too.
    const QList<QByteArray> o = obtido.split('\n'), e = esperado.split('\n');
    for (int i = 0; i < std::max(o.size(), e.size()); ++i)
        if (o.value(i) != e.value(i)) {
            ADD_FAILURE() << "line " << i + 1 << " differs:\n  got      [" << o.value(i).toStdString()
                          << "]\n  expected [" << e.value(i).toStdString() << "]";
            return;
        }
}

class MargemContribuicaoTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        data::registerDataTables();
        localeAnterior = QLocale();
        // Brazilian Portuguese as the default locale, so amounts use decimal commas as in the
        // expected spool; TearDown restores the earlier one.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        configura(foundation::kDestinoVisualizar, QString());
        dialogs.answer = [this](const ui::MessageRequest& m) {
            // Confirmations get the test's chosen answer; every other message gets Ok.
            return m.kind == ui::MsgKind::Confirmation ? confirma : ui::Ok;
        };
        dialogs.modal = [this](QDialog& d) {
            // For the margin data dialog, it shows the dialog, counts it and records which field
            // has focus. It then types each entry into DBEdit1, DBEdit2 and so on in order, closes
            // with btFechar and returns the dialog's result.
            if (auto* dados = qobject_cast<quotes::TfoRecebeDadosMargem*>(&d)) {
                d.show();
                ++dialogosMargem;
                focoInicial = d.focusWidget() ? d.focusWidget()->objectName() : QString();
                for (int i = 0; i < digitados.size(); ++i)
                    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("DBEdit%1").arg(i + 1)), digitados[i]);
                dados->btFechar->click();
                return d.result();
            }
            // The print set-up, left with OK: the page length the user chose; the rest as the
            // fixture configured.
            impressao().LinhasPorPagina = linhasPorPagina;
            return int(QDialog::Accepted);
        };
        // Reference data for the calculation: 0 % ICMS simples and 3.65 % federal tax for the
        // branch, and 17 % ICMS for SP. Customer 20 is in SP with seller 4 at 5 % commission.
        // Payment term 5 pays 100 % at 30 days.
        insertRow("Brixel", "Filial", {{"Filial", 1}, {"PercIcmsSimples", 0}, {"Perc_MP135", 3.65}});
        insertRow("Brixel", "ESTADO", {{"ESTADO", "SP"}, {"Icms_Sai", 17}});
        insertRow("Brixel", "Clifor",
                  {{"Filial", 1}, {"Cod_Clifor", 20}, {"Sistema", "0"}, {"ESTADO", "SP"}, {"Cod_Vend1", 4}});
        insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 4}, {"COMISSAO", 5}});
        insertRow("Brixel", "Vencto", {{"Filial", 1}, {"Vct_Codigo", 5}, {"VCT_VENC1", 30}, {"VCT_PERC1", 100}});
    }
    void TearDown() override
    {
        QLocale::setDefault(localeAnterior);
        PrintFixture::TearDown();
    }

    void produto(int codigo, const QString& nome, double custo, const QString& nivel1 = "01", double margem = 0)
    {
        insertRow("Brixel", "Estproma",
                  {{"Filial", 1},
                   {"COD_REDUZ", codigo},
                   {"NOME1", nome},
                   {"UNID_PAD", "UN"},
                   {"ULTIMOCUST", custo},
                   {"Nivel1", nivel1},
                   {"Margem", margem}});
    }
    void item(int numero, int produto, const QString& descricao, double quantidade, double preco,
              const QString& tipoItem = "Peca", int codigo = 123)
    {
        insertRow("Brixel", "OrcaOfii",
                  {{"Filial", 1},
                   {"Tipo", "Orc"},
                   {"NumOrca", codigo},
                   {"TipoItem", tipoItem},
                   {"Item", numero},
                   {"Cod_Reduz", produto},
                   {"Descr_Prod", descricao},
                   {"Quantidade", quantidade},
                   {"PrecoUniLiq", preco}});
    }
    // The level editor's report with the three values typed.
    void porNiveis(QStringList valores, int vencimento = 5)
    {
        digitados = std::move(valores);
        db::Table valoresTmp("Brixel", "TMPVALORES");
        // Customer 20 with payment term `vencimento`. The table must not be left in insert state,
        // so the typed row is not left pending.
        quotes::MargemContribuicaoPorNiveis(valoresTmp, DocumentKey{1, "Orc", 123}, 20, vencimento);
        EXPECT_NE(valoresTmp.state(), db::DatasetState::Insert);
    }
    QString rotulo(const quotes::CalculoMargem& c, const QString& nome)
    {
        for (const quotes::LinhaFormacao& l : c.linhas)
            if (l.rotulo == nome)
                return l.percentual.toString(2, false, QLocale::c()) + " " + l.valor.toString(2, false, QLocale::c());
        return "(none)";
    }

    QLocale localeAnterior;
    ui::Button confirma = ui::Yes;
    QStringList digitados;
    int linhasPorPagina = 66;
    int dialogosMargem = 0;
    QString focoInicial;
};

TEST_F(MargemContribuicaoTest, TheLevelEditorsWorkedExampleByteForByte)
{
    produto(101, "PAINEL SOLAR 300W", 30);
    item(1, 101, "PAINEL SOLAR", 2, 100);
    // Cost 2 × 30 = 60 and sale 2 × 100 = 200. The margin is 100 − 30 − 17 − 3.65 − 5 − 10 − 3 =
    // 31.35 %, 62.70 of 200.
    porNiveis({"5", "10", "3"});

    EXPECT_EQ(dialogosMargem, 1);
    EXPECT_EQ(focoInicial, "DBEdit1");
    EXPECT_EQ(mensagens, QStringList({"Confirma Emissao"}));
    const QByteArray esperado = completa(
        cabecalho(123) +
        linhaItem("000101", "PAINEL SOLAR", "     2,000", "   30,00", "    60,00", "  100,00", "   200,00") +
        totais("     60,00", "    200,00") + margem("Preco de venda", "100,00%", "    200,00") +
        margem("Materia prima", " 30,00%", "     60,00") + margem("Mao-de-Obra", "  0,00%", "      0,00") +
        margem("Icms sobre preco de venda", " 17,00%", "     34,00") +
        margem("Impostos federais sobre venda", "  3,65%", "      7,30") +
        margem("Comissao representante", "  5,00%", "     10,00") + margem("Lucro desejado", " 10,00%", "     20,00") +
        margem("Juro Prazo Pagamento", "  3,00%", "      6,00") +
        margem("Margem de contribuicao", " 31,35%", "     62,70"));
    comparaSpool(le(spool()), esperado);
    // The temporary values table is empty after the report.
    EXPECT_EQ(test::readRows("Brixel", "SELECT COUNT(*) FROM TMPVALORES"), QStringList({"0"}));
}

TEST_F(MargemContribuicaoTest, AServicesCostMovesFromMaterialToLabourAndNegativePricesCountOnlyInTheMainVariant)
{
    produto(101, "PAINEL SOLAR 300W", 30);
    produto(900, "INSTALACAO", 40, "90", 12.5);
    item(1, 101, "PAINEL SOLAR", 2, 100);
    item(2, 900, "INSTALACAO", 1, 150, "Serv");
    item(3, 101, "DESCONTO", 1, -50);

    // The level editor's variant, with customer 20 and payment term 5.
    quotes::DadosMargem niveis = quotes::LeDadosMargem({1, "Orc", 123}, 20, true, 5);
    niveis.juroMensal = 0;
    const quotes::CalculoMargem n = quotes::CalculaMargem(niveis);
    // The DESCONTO row still costs 30, as one unit of product 101.
    EXPECT_EQ(n.custo, Currency(130));  // 60 + 40 + 30: unchanged by the split
    EXPECT_EQ(n.venda, Currency(350));  // the negative row does not lower it
    // The service's cost of 40 is moved to labour, leaving 130 − 40 = 90 of material: 90 / 350 =
    // 25.71 % and 40 / 350 = 11.43 %.
    EXPECT_EQ(rotulo(n, "Materia prima"), "25.71 90.00");
    EXPECT_EQ(rotulo(n, "Mao-de-Obra"), "11.43 40.00");

    const quotes::CalculoMargem p = quotes::CalculaMargem(quotes::LeDadosMargem({1, "Orc", 123}, 20, false));
    EXPECT_EQ(p.custo, Currency(130));
    // The main variant counts the −50 row: 200 + 150 − 50 = 300, and all 130 of cost is material,
    // 43.33 %.
    EXPECT_EQ(p.venda, Currency(300));
    EXPECT_EQ(rotulo(p, "Materia prima"), "43.33 130.00");
    EXPECT_EQ(rotulo(p, "Mao-de-Obra"), "(none)");
    EXPECT_EQ(rotulo(p, "Juro Prazo Pagamento"), "(none)");
    EXPECT_EQ(rotulo(p, "Comissao representante"), "5.00 15.00");  // the customer's seller
    // The margin of the product of the last row printed: the service, last in key order.
    EXPECT_EQ(rotulo(p, "Lucro desejado"), "12.50 37.50");
}

// The sheet agrees with itself: "TOTAIS" adds every row it prints under "VENDA TOT", the level
// tree's items included, read back from the spool; the document's total, its order and its
// receivables still count only group and subgroup rows.
TEST_F(MargemContribuicaoTest, TheLevelEditorsTotalsAddEveryRowTheSheetPrints)
{
    produto(101, "PAINEL SOLAR 300W", 30);
    // Rows of the level tree with their totals and levels, all of product 101.
    const auto linha = [](int numero, int nivel2, int nivel3, double quantidade, double preco) {
        insertRow("Brixel", "OrcaOfii",
                  {{"Filial", 1},         {"Tipo", "Orc"},   {"NumOrca", 123},       {"TipoItem", "Peca"},
                   {"Item", numero},      {"Cod_Reduz", 101}, {"Descr_Prod", "PAINEL"}, {"Quantidade", quantidade},
                   {"PrecoUniLiq", preco}, {"TotalItem", quantidade * preco}, {"Nivel1", 1}, {"Nivel2", nivel2},
                   {"Nivel3", nivel3}});
    };
    linha(1, 0, 0, 2, 100);  // group
    linha(2, 1, 0, 1, 50);   // subgroup
    linha(3, 1, 1, 4, 32.375);  // an item detailing the subgroup, priced
    const quotes::DocumentKey doc{1, "Orc", 123};

    porNiveis({"5", "10", "3"});
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Reads the 1-based inclusive column range of a spool line as a Brazilian amount.
    const auto numero = [&brasil](const QString& l, int de, int ate) {
        return Currency::parse(l.mid(de - 1, ate - de + 1).trimmed(), brasil);
    };
    Currency custo, venda;
    int linhas = 0;
    QString totais;
    for (const QString& l : QString::fromLatin1(le(spool())).split(QStringLiteral("\r\n"))) {
        if (l.startsWith(QLatin1String("000101"))) {
            ++linhas;
            // Columns 77–85 hold an item's total cost and 98–106 its total sale.
            custo += numero(l, 77, 85);
            venda += numero(l, 98, 106);
        } else if (l.contains(QLatin1String("TOTAIS:"))) {
            totais = l;
        }
    }
    EXPECT_EQ(linhas, 3);
    // Group 2 × 100, subgroup 50 and item 4 × 32.375 = 129.50.
    EXPECT_EQ(venda, Currency::fromDouble(379.5));  // 200 + 50 + 129,50
    EXPECT_EQ(numero(totais, 97, 106), venda) << totais.toStdString();
    EXPECT_EQ(numero(totais, 76, 85), custo) << totais.toStdString();
    // The level variant's sale value agrees with the sheet.
    EXPECT_EQ(quotes::CalculaMargem(quotes::LeDadosMargem(doc, 20, true, 5)).venda, venda);

    const Currency total = quotes::TotalizaNiveis(db::Database::at("Brixel"), doc).total();
    // The tree total counts only the group and subgroup rows, 200 + 50.
    EXPECT_EQ(total, Currency(250));
    double pedido = 0;
    for (const quotes::ItemPedido& i : quotes::itensPedidoNiveis(doc)) pedido += i.quantidade * i.preco;
    // The order's items add up to that same total, not to the sheet's 379.50.
    EXPECT_DOUBLE_EQ(pedido, total.toDouble());
}

TEST_F(MargemContribuicaoTest, TheMainEditorsButtonPrintsTheListRowWithProductNamesAndRecordValues)
{
    produto(101, "PAINEL SOLAR 300W", 30);
    produto(900, "INSTALACAO", 40, "90", 12.5);
    item(1, 101, "PAINEL SOLAR", 2, 100);
    item(2, 900, "INSTALACAO", 1, 150, "Serv");
    // The document header the button's report needs, with customer 20.
    insertRow("Brixel", "OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 123}, {"Cod_Clifor", 20}});
    quotes::TfoCadOrcamentos form;
    form.show();
    ASSERT_TRUE(form.Button7->isVisibleTo(&form));
    EXPECT_EQ(form.Button7->text(), "Margem Contribuição");
    form.Button7->click();

    // The main variant asks for no typed values.
    EXPECT_EQ(dialogosMargem, 0);
    // Cost 60 + 40 = 100 and sale 350, so material is 28.57 %. Profit is 12.5 % from product 900,
    // the last row's. The margin value is 350 − 100 − 59.50 − 12.775 − 17.50 − 43.75 = 116.475,
    // shown as 116,48.
    const QByteArray esperado = completa(
        cabecalho(123) +
        linhaItem("000101", "PAINEL SOLAR 300W", "     2,000", "   30,00", "    60,00", "  100,00", "   200,00") +
        linhaItem("000900", "INSTALACAO", "     1,000", "   40,00", "    40,00", "  150,00", "   150,00") +
        totais("    100,00", "    350,00") + margem("Preco de venda", "100,00%", "    350,00") +
        margem("Materia prima", " 28,57%", "    100,00") +
        margem("Icms sobre preco de venda", " 17,00%", "     59,50") +
        margem("Impostos federais sobre venda", "  3,65%", "     12,78") +
        margem("Comissao representante", "  5,00%", "     17,50") + margem("Lucro desejado", " 12,50%", "     43,75") +
        margem("Margem de contribuicao", " 33,28%", "    116,48"));
    comparaSpool(le(spool()), esperado);
}

TEST_F(MargemContribuicaoTest, TheButtonIsHiddenWhereTheInstallationHasNoMargin)
{
    for (const int instalacao : {0, 197, 207}) {
        core::contexto().NumeroClienteInstalacao = instalacao;
        quotes::TfoCadOrcamentos form;
        form.show();
        // Of installations 0, 197 and 207, only 0 shows the button.
        EXPECT_EQ(form.Button7->isVisibleTo(&form), instalacao == 0) << instalacao;
    }
}

TEST_F(MargemContribuicaoTest, ADocumentWithoutSaleValueIsRefusedWithAMessage)
{
    produto(101, "PAINEL SOLAR 300W", 30);
    item(1, 101, "PAINEL SOLAR", 2, 0);
    quotes::MargemContribuicao({1, "Orc", 123}, 20);
    EXPECT_EQ(mensagens, QStringList({quotes::kMensagemVendaZero}));
    // No printer port was set, so nothing was printed.
    EXPECT_TRUE(impressao().PortaImpressora.isEmpty());

    mensagens.clear();
    porNiveis({"5", "10", "3"});  // the level editor's dialog comes first, its row goes
    EXPECT_EQ(mensagens, QStringList({quotes::kMensagemVendaZero}));
}

TEST_F(MargemContribuicaoTest, AnsweringNoPrintsNothingAndMissingRecordsCountZero)
{
    produto(101, "PAINEL SOLAR 300W", 30);
    item(1, 101, "PAINEL SOLAR", 2, 100);
    confirma = ui::No;
    // The due-date code 77 has no payment term.
    porNiveis({"5", "", "abc"}, 77);  // "abc" is refused and the dialog stays open
    EXPECT_TRUE(impressao().PortaImpressora.isEmpty());
    EXPECT_EQ(quotes::foRecebeDadosMargem, nullptr);  // the next report makes a fresh dialog

    const quotes::DadosMargem d = quotes::LeDadosMargem({1, "Orc", 123}, 99, true, 77);
    // Customer 99 does not exist, so its state's ICMS is 0.
    EXPECT_EQ(d.icmsEstado, Currency(0));  // no such customer, so no state
    EXPECT_TRUE(d.parcelas.isEmpty());     // no such payment term
    quotes::DadosMargem semJuro = d;
    semJuro.juroMensal = 3;
    // Without installments, 3 % monthly interest still comes to 0.
    EXPECT_EQ(rotulo(quotes::CalculaMargem(semJuro), "Juro Prazo Pagamento"), "0.00 0.00");
}

TEST_F(MargemContribuicaoTest, TheDialogMovesOnWithEnterAndWritesTheUnsavedRowOnClosing)
{
    // The dialog's table is created here, since no report has run first.
    db::Database::at("Brixel").ensureTable(data::tabelaTmpValores());
    db::Table valores("Brixel", "TMPVALORES");
    valores.open();
    // An unsaved row for the dialog to edit.
    valores.insert();
    quotes::TfoRecebeDadosMargem dialogo(&valores);
    EXPECT_EQ(dialogo.windowTitle(), "Recebe dados para cálculo da margem de contribuição");
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    // Focus starts on the first field.
    EXPECT_EQ(QApplication::focusWidget(), dialogo.DBEdit1);
    // Typed with a decimal comma, 7,5 is stored as 7.5.
    QTest::keyClicks(dialogo.DBEdit1, "7,5");
    // Enter moves focus to the next field.
    QTest::keyClick(dialogo.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialogo.DBEdit2);
    QTest::keyClicks(dialogo.DBEdit2, "12");
    dialogo.btFechar->click();
    EXPECT_FALSE(dialogo.isVisible());
    // Closing writes the typed values into the row, but the row stays in insert state.
    EXPECT_EQ(valores.state(), db::DatasetState::Insert);
    EXPECT_DOUBLE_EQ(valores.value("Valor1").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(valores.value("Valor2").toDouble(), 12);
    EXPECT_TRUE(valores.value("Valor3").isNull());
    // Cancelling drops the row, so nothing reached the table.
    valores.cancel();
    EXPECT_EQ(test::readRows("Brixel", "SELECT COUNT(*) FROM TMPVALORES"), QStringList({"0"}));
}

TEST_F(MargemContribuicaoTest, ItemsBeyondOnePageContinueOnTheNextUnderTheHeader)
{
    // Pages of 20 lines.
    linhasPorPagina = 20;
    produto(101, "PARAFUSO", 1);
    for (int i = 1; i <= 25; ++i) item(i, 101, "PARAFUSO", 1, 2);
    quotes::MargemContribuicao({1, "Orc", 123}, 20);

    const QByteArray spoolLido = le(spool());
    const QByteArray umItem =
        linhaItem("000101", "PARAFUSO", "     1,000", "    1,00", "     1,00", "    2,00", "     2,00");
    EXPECT_EQ(spoolLido.count(umItem), 25);
    EXPECT_TRUE(spoolLido.startsWith(cabecalho(123, 1)));
    EXPECT_TRUE(spoolLido.contains(cabecalho(123, 2)));
    // 25 units cost 25 and sell for 50, so the margin is 100 − 50 − 17 − 3.65 − 5 = 24.35 %,
    // 12.175 shown as 12,18.
    EXPECT_TRUE(spoolLido.contains(margem("Margem de contribuicao", " 24,35%", "     12,18")));
    // The last page is padded, so the spool is whole pages of 20 lines.
    EXPECT_EQ(spoolLido.count("\r\n") % 20, 0);  // whole pages
}

}  // namespace
}  // namespace plexon::test
