// The editor's banded printouts rendered to PDF from the fixture documents, their text read
// back with pdftotext and compared with golden text files; the discount lines.
#include "PrintoutFixture.h"
#include "support/AmountCheck.h"

#include "LayoutCheck.h"
#include "LongTexts.h"
#include "PdfText.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportOutput.h"
#include "quotes/QuoteReports.h"
#include "support/TempDir.h"

namespace plexon::test {
namespace {

using quotes::RelatorioEditor;

class QuoteReportsTest : public PrintoutFixture {
protected:
    QString pdf(RelatorioEditor r, const QString& tipo, int codigo, const QString& nome = QStringLiteral("relatorio"))
    {
        auto relatorio = quotes::criaRelatorio(r, dados(tipo, codigo));
        const QString arquivo = pasta.file(QStringLiteral("relatorio.pdf"));
        print::exportReportPdf(*relatorio, arquivo);
        // To look at the pages of a golden file: PLEXON_REPORT_PDF_DIR=<folder>.
        const QString guarda = qEnvironmentVariable("PLEXON_REPORT_PDF_DIR");
        if (!guarda.isEmpty()) QFile::copy(arquivo, guarda + QStringLiteral("/") + nome + QStringLiteral(".pdf"));
        return pdfText(arquivo);
    }
    TempDir pasta;
};

TEST_F(QuoteReportsTest, EveryReportMatchesItsGoldenText)
{
    struct Case {
        RelatorioEditor relatorio;
        const char* tipo;
        int codigo;
        const char* golden;
    };
    const Case cases[] = {
        {RelatorioEditor::OS_Eletronica, "Osv", 16, "RepOS_Eletronica.txt"},
        {RelatorioEditor::OrcamentoPadrao, "Orc", 15, "RLOrcamentoPadrao.txt"},
        {RelatorioEditor::Telvo, "Orc", 15, "RepTelvo.txt"},
        {RelatorioEditor::Tolmosco, "Orc", 15, "RepTolmosco.txt"},
        {RelatorioEditor::OrcBellrind, "Orc", 15, "RepOrcBellrind.txt"},
        {RelatorioEditor::OsvBellrind, "Osv", 16, "RepOsvBellrind.txt"},
        {RelatorioEditor::OsvInt, "Osv", 16, "RepOsvIntBellrind.txt"},
        {RelatorioEditor::OsvIntMeia, "Osv", 16, "RepOsvIntMeiaBellrind.txt"},
        {RelatorioEditor::OsvAlmox, "Osv", 16, "RepOsvAlmoxBellrind.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        comparaComGolden(pdf(c.relatorio, c.tipo, c.codigo, c.golden).toUtf8(), c.golden);
    }
}

// Every report laid out with the texts real firms type: memos of ten lines, names and
// addresses as long as their fields, 200 items. No two texts overlap, none passes the page, and
// every page a report runs on to names the document and its number.
TEST_F(QuoteReportsTest, NoTextOfAnyReportPrintsOverAnotherOrPastThePage)
{
    alongaCampos("Filial", {"NOME", "FIL_ENDERE", "FIL_COMPLE", "FIL_BAIRRO", "FIL_CIDADE", "Email"});
    alongaCampos("Clifor", {"NOME", "FANTASIA", "ENDERECO", "COMPLEMENTO", "BAIRRO", "CIDADE", "NOM_CONTAT"});
    alongaCampos("OrcaOfic", {"NomeCondut", "CondPgto", "Prioridade", "Descricao", "ModeloEquip", "Serie_Equipto",
                              "Observacoes", "Observacao", "ServSolic", "ServExec"});
    alongaCampos("Resptec", {"Nome"});
    alongaCampos("Marcas", {"Descricao"});
    for (const auto& [tipo, codigo] : {std::pair{"Orc", 15}, std::pair{"Osv", 16}})
        for (int n = 10; n < 210; ++n)
            item(tipo, codigo, QLatin1String(n % 3 ? "Peca" : "Serv"), n, n % 3 ? 101 : 900, textoLongo(60), 1234.5,
                 98765.43, 98765.43);
    alongaCampos("OrcaOfii", {"Descr_Prod", "Descr_Prod2", "Referencia"});
    const std::pair<RelatorioEditor, const char*> relatorios[] = {
        {RelatorioEditor::OS_Eletronica, "Osv"}, {RelatorioEditor::OrcamentoPadrao, "Orc"},
        {RelatorioEditor::Telvo, "Orc"},         {RelatorioEditor::Tolmosco, "Orc"},
        {RelatorioEditor::OrcBellrind, "Orc"},   {RelatorioEditor::OsvBellrind, "Osv"},
        {RelatorioEditor::OsvInt, "Osv"},        {RelatorioEditor::OsvIntMeia, "Osv"},
        {RelatorioEditor::OsvAlmox, "Osv"},
    };
    QStringList falhas, continuados;
    for (const auto& [relatorio, tipo] : relatorios) {
        const QString numero = QLatin1String(tipo) == "Orc" ? QStringLiteral("15") : QStringLiteral("16");
        auto r = quotes::criaRelatorio(relatorio, dados(QLatin1String(tipo), numero.toInt()));
        r->layout();
        const QString nome = QStringLiteral("%1 (%2)").arg(r->title()).arg(int(relatorio));
        falhas << layoutFaults(*r, nome);
        // Every page a document runs on to names it and its number.
        for (const QString& p : unnamedPages(*r, r->title(), numero)) falhas << nome + QStringLiteral(", ") + p;
        if (r->pageCount() > 1) continuados << nome;
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    // All but the stockroom's sheet (one page of ruled lines) and the quote whose page header
    // names it on every page run on.
    EXPECT_EQ(continuados, QStringList({"Controle de Serviços (0)", "Orçamento (1)", "Orçamento (2)", "Orçamento (3)",
                                        "Orçamento (4)", "Ordem de Serviço (5)", "Ordem de Serviço Interno (7)"}));
}

// The reports that print amounts, with fractional quantities with discounts and without, read
// back from their pages: each line its quantity times its price, each group its lines, the
// discount once and the grand total the stored one (see AmountCheck.h).
TEST_F(QuoteReportsTest, EveryReportsAmountsAddUpToTheStoredTotal)
{
    const RelatorioEditor relatorios[] = {RelatorioEditor::OrcamentoPadrao, RelatorioEditor::Telvo,
                                          RelatorioEditor::Tolmosco, RelatorioEditor::OrcBellrind,
                                          RelatorioEditor::OsvBellrind};
    int codigo = 60;
    for (bool desconto : {true, false})
        for (RelatorioEditor relatorio : relatorios) {
            ++codigo;
            SCOPED_TRACE(testing::Message() << int(relatorio) << (desconto ? " com desconto" : " sem desconto"));
            insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", codigo}, {"Cod_Clifor", 5}});
            int n = 0;
            for (const FractionalItem& i : kFractionalItems) {
                ++n;
                item("Orc", codigo, i.tipoItem, n, 101, QStringLiteral("ITEM %1").arg(n), i.quantidade, i.bruto,
                     desconto ? i.liquido : i.bruto);
            }
            totaliza("Orc", codigo);
            auto r = quotes::criaRelatorio(relatorio, dados("Orc", codigo));
            r->layout();
            const QStringList faltas = amountFaults(*r, r->title(), core::Currency::fromDouble(desconto ? kFractionalTotalWithDiscount
                                                                                   : kFractionalTotalWithoutDiscount));
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
        }
}

TEST_F(QuoteReportsTest, DiscountLinesOnlyWhenSomeNetPriceDiffersFromTheGross)
{
    const QString comDesconto = pdf(RelatorioEditor::Telvo, "Orc", 15);
    EXPECT_TRUE(comDesconto.contains("Desconto"));
    EXPECT_TRUE(comDesconto.contains("Total Geral"));

    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 40}, {"Cod_Clifor", 5}});
    item("Orc", 40, "Peca", 1, 101, "FILTRO DE OLEO", 2, 35.5, 35.5);
    totaliza("Orc", 40);
    const QString semDesconto = pdf(RelatorioEditor::Telvo, "Orc", 40);
    EXPECT_TRUE(semDesconto.contains("FILTRO DE OLEO"));
    EXPECT_FALSE(semDesconto.contains("Desconto"));
    EXPECT_FALSE(semDesconto.contains("Total Geral"));
}

TEST_F(QuoteReportsTest, SizeGridShowsTheLastItemsSizes)
{
    insere("GradeOS", {{"Filial", 1},
                       {"Tipo", "Orc"},
                       {"NumOrca", 15},
                       {"TipoItem", "Serv"},
                       {"Item", 3},
                       {"Tamanho", "38"},
                       {"Quantidade", 2.0}});
    insere("GradeOS", {{"Filial", 1},
                       {"Tipo", "Orc"},
                       {"NumOrca", 15},
                       {"TipoItem", "Serv"},
                       {"Item", 3},
                       {"Tamanho", "40"},
                       {"Quantidade", 12.6}});
    auto relatorio = quotes::criaRelatorio(RelatorioEditor::Tolmosco, dados("Orc", 15));
    QStringList textos;
    const int paginas = relatorio->layout();
    for (int p = 0; p < paginas; ++p) textos << relatorio->pageTexts(p);
    EXPECT_TRUE(textos.contains("Número:     38     40   ")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("Pares.:      2     13   ")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("Sendo o que tínhamos para o momento."));
}

TEST_F(QuoteReportsTest, EmptyItemQueryHidesTheColumnsAndTotalOfThePlainQuote)
{
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 40}, {"Cod_Clifor", 5}});
    const QString texto = pdf(RelatorioEditor::OrcamentoPadrao, "Orc", 40);
    EXPECT_TRUE(texto.contains("ORÇAMENTO: 40"));
    EXPECT_FALSE(texto.contains("Descr. Material"));
    EXPECT_FALSE(texto.contains("Total:"));
}

// The plain quote's branch CEP line: the CEP masked as everywhere else, and nothing of it
// (no stray dashes) when the branch has none.
TEST_F(QuoteReportsTest, ThePlainQuotePrintsTheBranchCepMaskedOrNothingForAnEmptyOne)
{
    const std::pair<const char*, const char*> casos[] = {
        {"89010000", "89010-000 - BLUMENAU - SC - Fone: 4733221100"},
        {"8901", "8901 - BLUMENAU - SC - Fone: 4733221100"},  // incomplete: as typed
        {"", "BLUMENAU - SC - Fone: 4733221100"},
    };
    for (const auto& [cep, linha] : casos) {
        SCOPED_TRACE(cep);
        executa(QStringLiteral("UPDATE Filial SET FIL_CEP = ?"), {QString::fromLatin1(cep)});
        auto relatorio = quotes::criaRelatorio(RelatorioEditor::OrcamentoPadrao, dados("Orc", 15));
        relatorio->layout();
        const QStringList textos = relatorio->pageTexts(0);
        EXPECT_TRUE(textos.contains(QLatin1String(linha))) << textos.join('|').toStdString();
    }
}

}  // namespace
}  // namespace plexon::test
