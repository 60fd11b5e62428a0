// The 80-column text printouts, each compared byte for byte with its golden spool file: a
// service order and a quote in the standard layout, a continuation page, the materials and
// labour layout without prices, the sub-total layout and the short two-copy work order.
#include "PrintoutFixture.h"

#include "core/Arredonda.h"
#include "LongTexts.h"
#include "PdfText.h"
#include "TextPageCheck.h"
#include "platform/print/SpoolPreview.h"
#include "quotes/TextPrintouts.h"
#include "support/AmountCheck.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

#include <algorithm>

namespace plexon::test {
namespace {

using namespace quotes;
using core::Currency;

// The graphic choices the print set-up offers, with the lines per page it proposes for each.
struct EscolhaGrafica {
    const char* passo;
    const char* orientacao;
    int linhas;
};
const EscolhaGrafica kEscolhasGraficas[] = {{"rbNormal", "rbRetrato", 70},
                                            {"rbNormal", "rbPaisagem", 50},
                                            {"rbCompacta", "rbRetrato", 99},
                                            {"rbCompacta", "rbPaisagem", 73}};

const QString kEnderecoEmail = QStringLiteral("manutencao.preventiva.industrial@oficinamodelodeblumenau-santacatarina.com.br");

class TextPrintoutsTest : public PrintoutFixture {
protected:
    QString texto() { return QString::fromLatin1(le(spool())); }
    // The line of the spool that holds `trecho`.
    QString linhaCom(const QString& trecho)
    {
        for (const QString& l : texto().split(QStringLiteral("\r\n")))
            if (l.contains(trecho)) return l;
        return {};
    }

    // The worst data a firm types on the document: every text as long as its field, with
    // accents; memos of ten lines, one with CR LF and an e-mail address of one unbroken word;
    // 60 items at 9.999.999,99, two parts to a service.
    void piorDocumento(const QString& tipo, int codigo)
    {
        alongaCampos("Filial", {"NOME", "FIL_ENDERE", "FIL_COMPLE", "FIL_BAIRRO", "FIL_CIDADE"});
        alongaCampos("Clifor", {"NOME", "FANTASIA", "ENDERECO", "COMPLEMENTO", "BAIRRO", "CIDADE", "TELEFONE1", "TELEFONE2"});
        alongaCampos("OrcaOfic", {"NomeCondut", "CondPgto", "Prioridade", "Observacoes", "ServSolic", "ServExec"});
        executa("UPDATE OrcaOfic SET Observacoes = ?", {QStringLiteral("Cliente pede retorno.\r\nEnviar o laudo para ") +
                                                            kEnderecoEmail + QStringLiteral("\r\n") + memoLongo()});
        executa("DELETE FROM OrcaOfii WHERE Tipo = ? AND NumOrca = ?", {tipo, codigo});
        for (int n = 1; n <= 60; ++n)
            item(tipo, codigo, n % 3 ? "Peca" : "Serv", n, 101,
                 QStringLiteral("ITEM %1 ").arg(n, 2, 10, QLatin1Char('0')) + textoLongo(52), 1, 9999999.99, 9999999.99);
        executa("UPDATE OrcaOfic SET ValorTotal = 599999999.4 WHERE Tipo = ? AND Codigo = ?", {tipo, codigo});
    }

    // Prints with `imprime`, the print set-up answered with graphic mode in `escolha` and the
    // system print dialog with a PDF file: the set-up proposed its lines for the choice, no drawn
    // page fails the layout check; returns the PDF's text, `paginas` the pages drawn.
    QString desenha(const EscolhaGrafica& escolha, const std::function<void()>& imprime, qsizetype& paginas)
    {
        TempDir pasta;
        const QString pdf = pasta.file("impressao.pdf");
        int linhasPropostas = 0;
        modal = [&escolha, pdf, &linhasPropostas](QDialog& d) {
            if (auto* sistema = qobject_cast<QPrintDialog*>(&d)) {  // "Grafico" opens it: a PDF file
                sistema->printer()->setOutputFileName(pdf);
                d.setResult(QDialog::Accepted);
                return;
            }
            d.findChild<QRadioButton*>("rbGrafico")->click();
            d.findChild<QRadioButton*>(escolha.passo)->click();
            d.findChild<QRadioButton*>(escolha.orientacao)->click();
            linhasPropostas = d.findChild<QLineEdit*>("MaskEdit1")->text().toInt();
            d.findChild<QPushButton*>("Button1")->click();
        };
        DrawnPageWatch watch;
        watch.context = QStringLiteral("%1 %2").arg(escolha.passo, escolha.orientacao);
        imprime();
        EXPECT_EQ(linhasPropostas, escolha.linhas);
        EXPECT_TRUE(watch.faults.isEmpty()) << qPrintable(watch.faults.join('\n'));
        paginas = watch.pages.size();
        // No page ends with a group's caption and the rule under its column captions, the row
        // gone to the next page.
        for (qsizetype p = 0; p < watch.pages.size(); ++p) {
            QString ultima;
            for (const QStringList& celulas : watch.pages[p].lines)
                if (!celulas.join(QString()).trimmed().isEmpty()) ultima = celulas.join(QString()).trimmed();
            EXPECT_FALSE(ultima.size() > 10 && ultima.count(QLatin1Char('-')) == ultima.size())
                << watch.context.toStdString() << ", page " << p + 1 << " ends with the rule under the captions";
        }
        // Kept where PLEXON_REPORT_PDF_DIR asks, to look at the pages.
        const QString guarda = qEnvironmentVariable("PLEXON_REPORT_PDF_DIR");
        if (!guarda.isEmpty())
            QFile::copy(pdf, QStringLiteral("%1/%2-%3-%4.pdf")
                                 .arg(guarda, QString::fromStdString(testing::UnitTest::GetInstance()->current_test_info()->name()),
                                      escolha.passo, escolha.orientacao));
        return pdfText(pdf);
    }

    // Every one of the 60 items of piorDocumento is in `lido`.
    static void temTodosOsItens(const QString& lido)
    {
        for (int n = 1; n <= 60; ++n)
            EXPECT_TRUE(lido.contains(QStringLiteral("ITEM %1 ").arg(n, 2, 10, QLatin1Char('0')))) << n;
    }
};

TEST_F(TextPrintoutsTest, ServiceOrderMatchesItsGoldenSpoolFile)
{
    ImprimeOSTexto(dados("Osv", 16));
    comparaComGolden(le(spool()), "os_padrao.IMP");
    // Technicians of the service joined by one slash, at column 42.
    EXPECT_EQ(linhaCom("MAO DE OBRA MECANICA").mid(41, 4), "3/7 ");
    EXPECT_EQ(mensagens, QStringList{"Confirma Emissao"});
}

TEST_F(TextPrintoutsTest, QuoteMatchesItsGoldenSpoolFile)
{
    ImprimeOSTexto(dados("Orc", 15));
    comparaComGolden(le(spool()), "orcamento_padrao.IMP");
}

TEST_F(TextPrintoutsTest, ThePreviewIsTitledWithTheDocument)
{
    const auto titulos = [] {
        QStringList t;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<print::SpoolPreview*>(w) && w->isVisible()) t << w->windowTitle();
        return t;
    };
    const QStringList antes = titulos();
    ImprimeOSTexto(dados("Orc", 15));
    ImprimeOSTexto(dados("Osv", 16));
    QStringList novos = titulos();
    for (const QString& t : antes) novos.removeOne(t);
    novos.sort();
    EXPECT_EQ(novos, (QStringList{"Ordem de Serviço Nº 000016", "Orçamento Nº 000015"}));
}

TEST_F(TextPrintoutsTest, LongListContinuesOnAPageWithoutTheCustomerBlock)
{
    for (int i = 10; i < 22; ++i) item("Osv", 16, "Peca", i, 101, QStringLiteral("PARAFUSO %1").arg(i), 1, 2, 2);
    totaliza("Osv", 16);
    linhasNoDialogo(24);
    ImprimeOSTexto(dados("Osv", 16));
    comparaComGolden(le(spool()), "os_continuacao.IMP");
    // The grand total and the closing lines, with no room left on their pages, start pages of
    // their own.
    EXPECT_EQ(texto().count("CONTINUACAO"), 4);
    EXPECT_EQ(texto().count("Cliente.: "), 1);
}

TEST_F(TextPrintoutsTest, MaterialsAndLabourWithoutPricesKeepsQuantitiesOnly)
{
    core::contexto().NumeroClienteInstalacao = 173;
    resposta = [](const ui::MessageRequest& r) { return r.text == "Imprimir Preço?" ? ui::No : ui::Yes; };
    ImprimeOSMaoObraTexto(dados("Osv", 16));
    comparaComGolden(le(spool()), "os_173_sem_precos.IMP");
    EXPECT_FALSE(texto().contains("Total --------------------->"));
    EXPECT_TRUE(texto().contains("Executante:"));
    EXPECT_EQ(mensagens, (QStringList{"Confirma Emissao", "Imprimir Preço?"}));
}

TEST_F(TextPrintoutsTest, SubTotalLayoutMatchesItsGoldenSpoolFile)
{
    core::contexto().NumeroClienteInstalacao = 163;
    ImprimeOrcamentoOSTexto(dados("Orc", 15));
    comparaComGolden(le(spool()), "orcamento_163.IMP");
}

TEST_F(TextPrintoutsTest, ShortWorkOrderPrintsTwoCopiesAndRestoresTheLineSpacing)
{
    core::contexto().NumeroClienteInstalacao = 163;
    ImprimeOSCurtaTexto(dados("Osv", 16));
    const QByteArray spoolFile = le(spool());
    comparaComGolden(spoolFile, "os_curta_163.IMP");
    EXPECT_EQ(texto().count("ORDEM DE SERVICO Nr.: 000016 - 05/03/2024"), 2);
    EXPECT_TRUE(
        spoolFile.contains("\x1b"
                           "0"));
    EXPECT_LT(spoolFile.indexOf("\x1b"
                                "0"),
              spoolFile.lastIndexOf("\x1b"
                                    "2"));
}

TEST_F(TextPrintoutsTest, NoToTheConfirmationOrACancelledSetUpStartsNoJob)
{
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    ImprimeOSTexto(dados("Osv", 16));
    EXPECT_EQ(mensagens, QStringList{"Confirma Emissao"});
    EXPECT_FALSE(foundation::ImpressaoEmAndamento());

    mensagens.clear();
    modal = [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->click(); };
    ImprimeOSTexto(dados("Osv", 16));
    EXPECT_TRUE(mensagens.isEmpty()) << "nothing more is asked";
    EXPECT_FALSE(foundation::ImpressaoEmAndamento());
    EXPECT_TRUE(QDir(os::Paths::localPath("C:\\")).entryList({"TMP*.IMP"}).isEmpty());
}

TEST_F(TextPrintoutsTest, TotalsAreThoseOfThePrintedLinesAndADiscountHasItsOwnLine)
{
    // One group without discount: no grand total.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 40}, {"Cod_Clifor", 5}, {"ValorTotal", 71}});
    item("Osv", 40, "Peca", 1, 101, "FILTRO DE OLEO", 2, 35.5, 35.5);
    ImprimeOSTexto(dados("Osv", 40));
    EXPECT_FALSE(texto().contains("Total Geral"));
    EXPECT_FALSE(texto().contains("Desconto"));
    // The same group with a discount: the lines' total, the discount, the document's total.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 41}, {"Cod_Clifor", 5}, {"ValorTotal", 60}});
    item("Osv", 41, "Peca", 1, 101, "FILTRO DE OLEO", 2, 35.5, 30);
    ImprimeOSTexto(dados("Osv", 41));
    EXPECT_EQ(linhaCom("FILTRO DE OLEO").mid(54), "  2,00   35,500      71,00");
    EXPECT_EQ(linhaCom("Total ------").mid(70), "     71,00");
    EXPECT_EQ(linhaCom("Desconto ---").mid(70), "     11,00");
    EXPECT_EQ(linhaCom("Total Geral").mid(70), "     60,00");
    // The sub-total layout alike.
    core::contexto().NumeroClienteInstalacao = 163;
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 42}, {"Cod_Clifor", 5}, {"ValorTotal", 60}});
    item("Orc", 42, "Peca", 1, 101, "FILTRO DE OLEO", 2, 35.5, 30);
    ImprimeOrcamentoOSTexto(dados("Orc", 42));
    EXPECT_EQ(linhaCom("FILTRO DE OLEO").mid(49), "   2,000 UN    35,50      71,00");
    EXPECT_EQ(linhaCom("SUB-TOTAL").mid(70), "     71,00");
    EXPECT_EQ(linhaCom("DESCONTO").mid(70), "     11,00");
    EXPECT_EQ(linhaCom("TOTAL GERAL").mid(70), "     60,00");
}

// A service order as a workshop fills it: oil sold in fractions, percentage discounts that leave
// net prices of four decimals, parts and labour. Read back from the spool, every figure comes
// from the ones printed above it: the line from its quantity and price (the quantity with all its
// decimals), each group total from its lines, the grand total from the groups less the discount,
// and that total is the document's own.
TEST_F(TextPrintoutsTest, ThePrintedFiguresAddUpToTheDocumentsTotal)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 43}, {"Cod_Clifor", 5}});
    struct Item {
        const char* tipo;
        const char* descricao;
        double quantidade, bruto, liquido;
    };
    const Item itens[] = {
        {"Peca", "OLEO 15W40", 2.375, 125.5, 112.95},     // 10 % off
        {"Peca", "FILTRO DE AR", 3, 33.9, 31.527},        // 7 % off
        {"Peca", "ARRUELA", 7, 0.4167, 0.4167},           // a price of four decimals
        {"Serv", "MAO DE OBRA MECANICA", 2.5, 120, 111.6},
        {"Serv", "LIMPEZA", 1, 98.333, 98.333},
    };
    Currency liquido;
    int n = 0;
    for (const Item& i : itens) {
        item("Osv", 43, i.tipo, ++n, 101, i.descricao, i.quantidade, i.bruto, i.liquido);
        liquido += Currency::fromDouble(i.quantidade) * Currency::fromDouble(i.liquido);
    }
    const Currency totalDoDocumento = core::Arredonda(liquido, 2);
    executa("UPDATE OrcaOfic SET ValorTotal = ? WHERE Codigo = 43", {totalDoDocumento.toDouble()});
    const auto numero = [&brasil](const QString& t) { return Currency::parse(t.trimmed(), brasil); };
    struct Layout {
        int instalacao;
        std::function<void()> imprime;
        const char *total, *desconto, *totalGeral;
        QStringList quantidades;  // the decimals they have, at least the layout's
    };
    const Layout layouts[] = {
        {0, [this] { ImprimeOSTexto(dados("Osv", 43)); }, "Total ------", "Desconto ---", "Total Geral",
         {"2,375", "3,00", "7,00", "2,50", "1,00"}},
        {163, [this] { ImprimeOrcamentoOSTexto(dados("Osv", 43)); }, "SUB-TOTAL", "DESCONTO", "TOTAL GERAL",
         {"2,375", "3,000", "7,000", "2,500", "1,000"}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.instalacao);
        core::contexto().NumeroClienteInstalacao = layout.instalacao;
        layout.imprime();
        Currency grupo, grupos;
        QStringList quantidades;
        for (const QString& l : texto().split(QStringLiteral("\r\n"))) {
            const QStringList partes = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (std::any_of(std::begin(itens), std::end(itens), [&l](const Item& i) { return l.contains(i.descricao); })) {
                const Currency valor = numero(partes.last()), preco = numero(partes[partes.size() - 2]);
                const QString quantidade = partes[partes.size() - (layout.instalacao == 163 ? 4 : 3)];
                quantidades << quantidade;
                EXPECT_EQ(valor, core::Arredonda(numero(quantidade) * preco, 2)) << l.toStdString();
                grupo += valor;
            } else if (l.contains(layout.total)) {
                EXPECT_EQ(numero(partes.last()), grupo) << l.toStdString();
                grupos += grupo;
                grupo = 0;
            }
        }
        EXPECT_EQ(quantidades, layout.quantidades);
        const Currency desconto = numero(linhaCom(layout.desconto).mid(70));
        EXPECT_GT(desconto, 0);
        EXPECT_EQ(numero(linhaCom(layout.totalGeral).mid(70)), grupos - desconto);
        EXPECT_EQ(grupos - desconto, totalDoDocumento);
    }
}

// The text layouts with fractional quantities, with discounts and without, read back as a
// customer adds them up (see AmountCheck.h): no line, group or total a cent off, the discount
// once, "Total Geral" the stored total; where the lines' rounding leaves a cent, it prints on a
// line of its own.
TEST_F(TextPrintoutsTest, EveryTextLayoutAddsUpToTheStoredTotal)
{
    const struct {
        const char* caso;
        bool desconto;
        const char* ajuste;  // the line between the lines and the total
        const char* totalGeral;
    } casos[] = {{"com desconto", true, "Desconto ---", "181,95"}, {"sem desconto", false, "Arredondamento", "185,08"}};
    const struct {
        int instalacao;
        const char* tipo;
        std::function<void(DocumentPrintData&)> imprime;
    } layouts[] = {
        {0, "Osv", [](DocumentPrintData& d) { ImprimeOSTexto(d); }},
        {0, "Orc", [](DocumentPrintData& d) { ImprimeOSTexto(d); }},
        {0, "Osv", [](DocumentPrintData& d) { ImprimeOSMaoObraTexto(d); }},
        {163, "Orc", [](DocumentPrintData& d) { ImprimeOrcamentoOSTexto(d); }},
    };
    int codigo = 50;
    for (const auto& c : casos)
        for (const auto& l : layouts) {
            SCOPED_TRACE(QStringLiteral("%1, %2 %3").arg(QLatin1String(c.caso)).arg(l.instalacao).arg(++codigo).toStdString());
            core::contexto().NumeroClienteInstalacao = l.instalacao;
            insere("OrcaOfic", {{"Filial", 1},
                                {"Tipo", l.tipo},
                                {"Codigo", codigo},
                                {"Cod_Clifor", 5},
                                {"ValorTotal", QString::fromLatin1(c.totalGeral).replace(',', '.').toDouble()}});
            int n = 0;
            for (const FractionalItem& i : kFractionalItems) {
                ++n;
                item(l.tipo, codigo, i.tipoItem, n, 101, QStringLiteral("ITEM %1").arg(n), i.quantidade, i.bruto,
                     c.desconto ? i.liquido : i.bruto);
            }
            l.imprime(dados(l.tipo, codigo));
            const QStringList faltas = amountFaults(texto().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                                    QStringLiteral("texto"), Currency::parse(c.totalGeral, QLocale(QLocale::Portuguese, QLocale::Brazil)));
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << texto().toStdString();
            const bool subTotal = l.instalacao == 163;
            EXPECT_FALSE(linhaCom(subTotal ? QString::fromLatin1(c.ajuste).toUpper().left(8) : c.ajuste).isEmpty())
                << texto().toStdString();
            EXPECT_TRUE(linhaCom(subTotal ? "TOTAL GERAL" : "Total Geral").endsWith(c.totalGeral)) << texto().toStdString();
        }
}

// The quote of two lines that each round down: "Total" adds the lines, a cent of rounding prints
// on its own line, and "Total Geral" is the stored 10,21.
TEST_F(TextPrintoutsTest, ACentOfRoundingPrintsOnItsOwnLine)
{
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 44}, {"Cod_Clifor", 5}, {"ValorTotal", 10.21}});
    item("Orc", 44, "Peca", 1, 101, "FILTRO DE OLEO", 0.125, 42.75, 42.75);
    item("Orc", 44, "Peca", 2, 102, "CORREIA DENTADA", 0.125, 38.9, 38.9);
    ImprimeOSTexto(dados("Orc", 44));
    EXPECT_EQ(linhaCom("FILTRO DE OLEO").mid(70), "      5,34");
    EXPECT_EQ(linhaCom("CORREIA DENTADA").mid(70), "      4,86");
    EXPECT_EQ(linhaCom("Total ------").mid(70), "     10,20");
    EXPECT_EQ(linhaCom("Arredondamento --").mid(70), "      0,01");
    EXPECT_EQ(linhaCom("Total Geral").mid(70), "     10,21");
    EXPECT_FALSE(texto().contains("Desconto"));
}

// Installation 0's service order with the worst data a firm types (every text as long as its
// field, with accents; memos of ten lines, one with CR LF and an address of one unbroken word;
// 60 items at 9.999.999,99), drawn in every choice the print set-up offers with the lines it
// proposes: every line on a page, every amount whole in its column, nothing cut.
TEST_F(TextPrintoutsTest, ADrawnServiceOrderPutsEveryLineOnItsPageAndEveryAmountInItsColumn)
{
    piorDocumento("Osv", 16);
    for (const EscolhaGrafica& escolha : kEscolhasGraficas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(escolha.passo, escolha.orientacao).toStdString());
        qsizetype paginas = 0;
        const QString lido = desenha(escolha, [this] { ImprimeOSTexto(dados("Osv", 16)); }, paginas);
        ASSERT_GE(paginas, 2);
        temTodosOsItens(lido);
        EXPECT_EQ(lido.count(QStringLiteral("9.999.999,990")), 60) << "every unit price whole";
        EXPECT_TRUE(lido.contains(QRegularExpression("Total -+> +399\\.999\\.999,60"))) << qPrintable(lido);
        EXPECT_TRUE(lido.contains(QRegularExpression("Total -+> +199\\.999\\.999,80")));
        EXPECT_TRUE(lido.contains(QRegularExpression("Total Geral -+> +599\\.999\\.999,40")));
        EXPECT_TRUE(lido.contains(kEnderecoEmail.left(40))) << "the unbroken address is wrapped, not lost";
        EXPECT_TRUE(lido.contains(QStringLiteral("10. MANUTENÇÃO")));
        EXPECT_TRUE(lido.contains("Usuario"));
    }
}

// The quote of the same worst data, drawn in every choice: every page after the first names the
// quote and its number in the line that says it continues, and no page ends with a group's
// captions without a row under them (the layout check of desenha), wherever they fall.
TEST_F(TextPrintoutsTest, ADrawnQuoteNamesEveryPageItRunsOnTo)
{
    piorDocumento("Orc", 15);
    for (const EscolhaGrafica& escolha : kEscolhasGraficas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(escolha.passo, escolha.orientacao).toStdString());
        qsizetype paginas = 0;
        const QString lido = desenha(escolha, [this] { ImprimeOSTexto(dados("Orc", 15)); }, paginas);
        ASSERT_GE(paginas, 2);
        temTodosOsItens(lido);
        EXPECT_EQ(lido.count(QStringLiteral("ORCAMENTO Nr.: 000015 - CONTINUACAO")), paginas - 1);
        EXPECT_EQ(lido.count(QStringLiteral("CONTINUACAO")), paginas - 1);
    }
    // The services' captions land on every line near a page's end as the parts grow one by one.
    for (int partes = 18; partes < 25; ++partes) {
        SCOPED_TRACE(partes);
        executa("DELETE FROM OrcaOfii WHERE Tipo = 'Orc' AND NumOrca = 15");
        for (int n = 1; n <= partes + 3; ++n)
            item("Orc", 15, n <= partes ? "Peca" : "Serv", n, 101, QStringLiteral("ITEM %1").arg(n), 1, 10, 10);
        qsizetype paginas = 0;
        const QString lido = desenha(kEscolhasGraficas[1], [this] { ImprimeOSTexto(dados("Orc", 15)); }, paginas);
        EXPECT_TRUE(lido.contains(QStringLiteral("ITEM %1").arg(partes + 3)));
    }
}

// A memo line too long for the page's width prints on two lines, and those two never part at a
// page's end, wherever the memo meets it; the caption keeps its first line beside it.
TEST_F(TextPrintoutsTest, AWrappedMemoLineStaysWholeOnItsPage)
{
    alongaCampos("OrcaOfic", {"Observacoes"});
    QStringList memo;
    for (int n = 1; n <= 10; ++n)
        memo << QStringLiteral("Observacao linha %1: equipamento entregue com acessorios, cabo de forca, manual e "
                               "nota fiscal de compra FIM%1")
                    .arg(n);
    executa("UPDATE OrcaOfic SET Observacoes = ?", {memo.join(QStringLiteral("\r\n"))});
    for (int paginaDe = 24; paginaDe <= 40; ++paginaDe) {
        SCOPED_TRACE(paginaDe);
        linhasNoDialogo(paginaDe);
        ImprimeOSTexto(dados("Osv", 16));
        const QStringList linhas = texto().split(QStringLiteral("\r\n"));
        for (int n = 1; n <= 10; ++n) {
            const auto fim = std::find_if(linhas.begin(), linhas.end(), [n](const QString& l) {
                return l.contains(QStringLiteral("FIM%1").arg(n));
            });
            ASSERT_NE(fim, linhas.end()) << n;
            ASSERT_NE(fim, linhas.begin());
            EXPECT_TRUE(std::prev(fim)->contains(QStringLiteral("Observacao linha %1:").arg(n)))
                << n << ": " << qPrintable(*std::prev(fim)) << " / " << qPrintable(*fim);
        }
        EXPECT_EQ(linhaCom(QStringLiteral("Observacao linha 1:")).left(13), QStringLiteral("Observacoes: "));
    }
}

// The raw-text printout of the same worst data loses no line at a page's end either: the
// closing lines start a page of their own when the page has no room for them, and a page wider
// than 80 columns goes out condensed.
TEST_F(TextPrintoutsTest, TheClosingLinesNeverRunPastThePage)
{
    alongaCampos("OrcaOfic", {"Observacoes"});
    executa("DELETE FROM OrcaOfii WHERE NumOrca = 16");
    for (int n = 1; n <= 60; ++n) item("Osv", 16, "Peca", n, 101, QStringLiteral("PECA %1").arg(n), 1, 9999999.99, 9999999.99);
    linhasNoDialogo(66);
    ImprimeOSTexto(dados("Osv", 16));
    const QByteArray bytes = le(spool());
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x0f\x1b" "2"))) << bytes.left(3).toHex().toStdString();
    const QStringList linhas = texto().split(QStringLiteral("\r\n"));
    for (const QString& fim : {QStringLiteral("Cond.Pagto: "), QStringLiteral("Executante:"), QStringLiteral("Usuario")})
        EXPECT_EQ(texto().count(fim), 1) << fim.toStdString();
    EXPECT_TRUE(texto().contains(QRegularExpression("Total -+> +599\\.999\\.999,40")));
    EXPECT_EQ((linhas.size() - 1) % 66, 0) << "whole pages";
}

// Installation 163's layouts with the same worst data: the customer's city, second phone and
// requester at their fields' full size, told apart from the other texts.
class WorstSubTotalTest : public TextPrintoutsTest {
protected:
    void SetUp() override
    {
        TextPrintoutsTest::SetUp();
        core::contexto().NumeroClienteInstalacao = 163;
        piorDocumento("Orc", 15);
        executa("UPDATE Clifor SET CIDADE = ?, ESTADO = 'SC', TELEFONE2 = ?", {kCidade, kFone2});
    }

    // The address as the layout composes it, and the lines that hold it on the page (the spool's
    // text or the PDF's), joined.
    QString enderecoCompleto()
    {
        db::Query c(db::aliases::kBrixel, QStringLiteral("SELECT ENDERECO, NUMERO, COMPLEMENTO, BAIRRO FROM Clifor"
                                                         " WHERE Cod_Clifor = 5"));
        c.open();
        return QStringLiteral("Endereco: %1, %2 %3 - %4 - %5/SC")
            .arg(c.field(0).asString(), c.field(1).asString(), c.field(2).asString(), c.field(3).asString(), kCidade);
    }
    static QString enderecoImpresso(const QString& pagina)
    {
        const QStringList linhas = pagina.split(QRegularExpression(QStringLiteral("\r?\n")));
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (linhas[i].trimmed().startsWith(QStringLiteral("Endereco: "))) {
                QStringList partes;
                for (qsizetype j = i; j < linhas.size() && !linhas[j].trimmed().startsWith(QStringLiteral("Fone")); ++j)
                    partes << linhas[j].trimmed();
                return partes.join(QLatin1Char(' '));
            }
        return {};
    }

    const QString kCidade = QStringLiteral("SÃO JOÃO BATISTA DA SERRA GAÚCHA NORTE");
    const QString kFone2 = QStringLiteral("(047)99999-8888");
};

// The sub-total layout drawn in every choice of the print set-up: every line on its page, every
// amount whole in its column with a gap, the totals whole, the customer's lines whole.
TEST_F(WorstSubTotalTest, DrawnEveryAmountPrintsWholeInItsColumn)
{
    for (const EscolhaGrafica& escolha : kEscolhasGraficas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(escolha.passo, escolha.orientacao).toStdString());
        qsizetype paginas = 0;
        const QString lido = desenha(escolha, [this] { ImprimeOrcamentoOSTexto(dados("Orc", 15)); }, paginas);
        ASSERT_GE(paginas, 2);
        temTodosOsItens(lido);
        EXPECT_EQ(lido.count(QRegularExpression("1,000 UN +9\\.999\\.999,99 +9\\.999\\.999,99")), 60) << qPrintable(lido);
        EXPECT_TRUE(lido.contains(QRegularExpression("SUB-TOTAL +399\\.999\\.999,60")));
        EXPECT_TRUE(lido.contains(QRegularExpression("SUB-TOTAL +199\\.999\\.999,80")));
        EXPECT_TRUE(lido.contains(QRegularExpression("TOTAL GERAL +599\\.999\\.999,40")));
        EXPECT_EQ(enderecoImpresso(lido), enderecoCompleto());
        EXPECT_TRUE(lido.contains(QStringLiteral(" / ") + kFone2));
        EXPECT_TRUE(lido.contains(QStringLiteral("Solicitante: ") + textoLongo(40)));
        EXPECT_EQ(lido.count(QStringLiteral("10. MANUTENÇÃO")), 3) << "the last line of every memo";
        EXPECT_TRUE(lido.contains(kEnderecoEmail.left(40)));
    }
}

// In raw text, whatever the page length: every page whole, none ending with a group's title
// or the column captions, every item, total and memo line printed once, condensed past 80
// columns, nothing cut.
TEST_F(WorstSubTotalTest, RawTextLosesNothingAtAPagesEnd)
{
    for (int linhas = 40; linhas <= 66; ++linhas) {
        SCOPED_TRACE(linhas);
        linhasNoDialogo(linhas);
        ImprimeOrcamentoOSTexto(dados("Orc", 15));
        const QByteArray bytes = le(spool());
        ASSERT_TRUE(bytes.startsWith(QByteArray("\x0f\x1b" "2"))) << bytes.left(3).toHex().toStdString();
        const QString t = texto();
        EXPECT_FALSE(t.contains(QChar(0x85))) << "nothing cut at the page's width";
        QStringList todas = t.split(QStringLiteral("\r\n"));
        ASSERT_EQ((todas.size() - 1) % linhas, 0) << "whole pages";
        for (qsizetype inicio = 0; inicio + linhas < todas.size(); inicio += linhas) {
            QString ultima;
            for (qsizetype i = inicio; i < inicio + linhas; ++i)
                if (!todas[i].trimmed().isEmpty()) ultima = todas[i].trimmed();
            for (const char* sozinha : {"MATERIAL--", "SERVICOS--", "IT CODIGO DESCRICAO", "-----"})
                EXPECT_FALSE(ultima.startsWith(QLatin1String(sozinha))) << "page " << inicio / linhas + 1 << ": " << ultima.toStdString();
        }
        for (int n = 1; n <= 60; ++n) EXPECT_EQ(t.count(QStringLiteral("ITEM %1 ").arg(n, 2, 10, QLatin1Char('0'))), 1) << n;
        // The values end at the page's last column.
        EXPECT_EQ(t.count(QRegularExpression("1,000 UN +9\\.999\\.999,99 +9\\.999\\.999,99\r")), 60);
        EXPECT_EQ(t.count(QRegularExpression("SUB-TOTAL +(399\\.999\\.999,60|199\\.999\\.999,80)\r")), 2);
        EXPECT_EQ(t.count(QRegularExpression("TOTAL GERAL +599\\.999\\.999,40\r")), 1);
        EXPECT_EQ(enderecoImpresso(t), enderecoCompleto());
        EXPECT_EQ(t.count(QStringLiteral("10. MANUTENÇÃO")), 3);
    }
}

// The short work order with the worst data, drawn in every choice and in raw text: both copies
// on the one page with every line of their memos and the customer's lines whole. Drawn, the
// page's 133 lines pass a sheet even in the least type (6 points): the lines past it go on to a
// second sheet.
TEST_F(WorstSubTotalTest, TheShortWorkOrderKeepsBothCopiesWholeOnItsPage)
{
    executa("DELETE FROM OrcaOfii");
    const auto confere = [this](const QString& lido) {
        EXPECT_EQ(lido.count(QStringLiteral("ORDEM DE SERVICO Nr.: 000016")), 2);
        EXPECT_EQ(lido.count(QStringLiteral("10. MANUTENÇÃO")), 4) << "the last lines of both memos, twice";
        EXPECT_EQ(lido.count(kEnderecoEmail.left(40)), 2);
        EXPECT_EQ(lido.count(QStringLiteral(" / ") + kFone2), 2);
        EXPECT_EQ(lido.count(QStringLiteral("Solicitante: ") + textoLongo(40)), 2);
        EXPECT_EQ(enderecoImpresso(lido), enderecoCompleto());
        EXPECT_EQ(lido.count(QStringLiteral("Executante:")), 1);
        EXPECT_EQ(lido.count(QStringLiteral("VLR.TOTAL")), 1);
        EXPECT_TRUE(lido.contains(QRegularExpression("VLR\\.TOTAL\\s+\\.{80}"))) << "a row to fill in under the captions";
    };
    for (const EscolhaGrafica& escolha : kEscolhasGraficas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(escolha.passo, escolha.orientacao).toStdString());
        qsizetype paginas = 0;
        confere(desenha(escolha, [this] { ImprimeOSCurtaTexto(dados("Osv", 16)); }, paginas));
        EXPECT_EQ(paginas, 2);
    }
    linhasNoDialogo(88);
    ImprimeOSCurtaTexto(dados("Osv", 16));
    const QString t = texto();
    EXPECT_FALSE(t.contains(QChar(0x85))) << "nothing cut at the page's width";
    EXPECT_TRUE(le(spool()).startsWith(QByteArray("\x0f\x1b" "2")));
    confere(t);
}

}  // namespace
}  // namespace plexon::test
