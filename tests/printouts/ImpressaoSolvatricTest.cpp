// The site-service firm's three documents printed through the editor's hand-over: golden texts,
// the quote preselected, the walk-in customer, items with their references, the summary with and
// without trips, the seller's footer.
#include "WorkshopFixture.h"

#include "printouts/ImpressaoSolvatric.h"

#include <algorithm>

namespace plexon::test {
namespace {

class ImpressaoSolvatricTest : public WorkshopFixture {
protected:
    // `documento` picks which of the form's documents is printed through `item`; 0 and 1 are the
    // service-order documents and 2 is the quote.
    QString solvatric(const QString& tipo, int codigo, int documento) { return imprime(302, tipo, codigo, item(documento)); }
};

TEST_F(ImpressaoSolvatricTest, EachDocumentMatchesItsGoldenText)
{
    const struct {
        const char* tipo;
        int codigo, documento;
        const char* nome;
    } casos[] = {{"Osv", 16, 0, "RLReport1"}, {"Osv", 16, 1, "RLReport2"}, {"Orc", 15, 2, "RLReport3"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto = solvatric(c.tipo, c.codigo, c.documento);
        EXPECT_EQ(previews, 1);
        confere(texto, QStringLiteral("TfoImpressaoSolvatric_%1").arg(QLatin1String(c.nome)));
    }
}

TEST_F(ImpressaoSolvatricTest, AQuoteOpensWithTheQuoteChosenAndAServiceOrderWithTheFirstDocument)
{
    const struct {
        const char* tipo;
        int codigo, escolhido;
    } casos[] = {{"Orc", 15, 2}, {"Osv", 16, 0}, {"Osv", 18, 0}, {"Orc", 19, 2}};
    // Documents saved without a complement go by their header.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 19}, {"Cod_Clifor", 5}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        QStringList marcados;
        // Records every checked radio button as objectName=text; the check below expects exactly
        // one, so a second checked button would fail the test.
        aoMostrar = [&](printouts::FirmPrintoutFrame& f) {
            EXPECT_EQ(f.windowTitle(), "Impressão");
            for (auto* b : f.findChildren<QRadioButton*>())
                if (b->isChecked()) marcados << b->objectName() + "=" + b->text();
        };
        imprime(302, c.tipo, c.codigo);
        const char* textos[] = {"Ordem de Serviço", "Resumo Serviços/Deslocamentos", "Orçamento"};
        EXPECT_EQ(marcados, QStringList(QStringLiteral("RadioGroup1_%1=").arg(c.escolhido) + textos[c.escolhido]));
    }
}

TEST_F(ImpressaoSolvatricTest, TheWalkInCustomerPrintsTheComplementsNameAndAddressAndNoTownInEveryDocument)
{
    // Every document for walk-in order 17 must print MARIA SOUZA's name and address from the
    // complement. The customer record's street and its town BLUMENAU/SC must not appear.
    for (int documento = 0; documento < 3; ++documento) {
        SCOPED_TRACE(documento);
        const QString texto = solvatric("Osv", 17, documento);
        EXPECT_TRUE(texto.contains("MARIA SOUZA"));
        EXPECT_TRUE(texto.contains("RUA DO PORTO, 45"));
        EXPECT_FALSE(texto.contains("RUA GERAL"));
        EXPECT_FALSE(texto.contains("BLUMENAU/SC"));
    }
}

TEST_F(ImpressaoSolvatricTest, TheQuoteNamesEachPartsReferenceEvenWhenEmptyAndEndsWithTheSeller)
{
    const QString texto = solvatric("Orc", 15, 2);
    EXPECT_TRUE(texto.contains("FILTRO DE OLEO (FO-77)"));
    // A part with no reference still prints empty brackets, while a service line prints no
    // brackets at all.
    EXPECT_TRUE(linhaCom(texto, "CORREIA DENTADA").contains("CORREIA DENTADA ()"));
    EXPECT_FALSE(linhaCom(texto, "MAO DE OBRA MECANICA").contains("("));
    EXPECT_TRUE(texto.contains("A/C: Sr(a) JOSE"));
    EXPECT_TRUE(texto.contains("3. Frete: CIF"));
    EXPECT_TRUE(texto.contains("7. Validade do orçamento: 15 dias, a partir desta data."));
    EXPECT_TRUE(linhaCom(texto, "Total Orçamento:").contains("309,00"));
    EXPECT_TRUE(texto.contains("RAFAEL LIMA"));
    EXPECT_TRUE(texto.contains("Fone: 47 3322-1100 - rafael@oficina.com.br"));
    // Only a quote prints the "A/C:" line; document 2 for service order 17 leaves it out.
    EXPECT_FALSE(solvatric("Osv", 17, 2).contains("A/C:"));
}

TEST_F(ImpressaoSolvatricTest, TheSummaryListsTheTripsAndWithoutTripsPrintsTheHeaderAndAnEmptyBlock)
{
    const QString comViagens = solvatric("Osv", 16, 1);
    EXPECT_TRUE(comViagens.contains("Data: 06/03/2024"));
    EXPECT_TRUE(comViagens.contains("Técnico(s): ANA/PEDRO ALVES"));
    EXPECT_TRUE(comViagens.contains("Solução:"));
    // Order 17 has no trips, so the summary keeps its title and its empty trips block but drops
    // the technician and solution lines.
    const QString semViagens = solvatric("Osv", 17, 1);
    EXPECT_TRUE(semViagens.contains("RESUMO"));
    EXPECT_TRUE(semViagens.contains("QUILOMETRAGENS/HORÁRIOS/ASSISTENTES"));
    EXPECT_FALSE(semViagens.contains("Técnico(s)"));
    EXPECT_FALSE(semViagens.contains("Solução:"));
}

// A defect long enough to run the form on to a second sheet prints every line of it, and that
// sheet opens with the document's title block as the first does.
TEST_F(ImpressaoSolvatricTest, TheQuotesObservationsLongerThanAPagePrintEveryLineInOrder)
{
    // Document 2's observations memo must end before the parts total begins, even though it runs
    // past the first page.
    const QString texto = confereMemoDeSessentaLinhas(302, 2, "Observacoes");
    EXPECT_LT(texto.indexOf("Linha 60 do memo:"), texto.indexOf(QStringLiteral("Total Peças:")));
}

TEST_F(ImpressaoSolvatricTest, ALongDefectRunsOnToASecondSheetThatOpensWithTheDocumentsTitle)
{
    const struct {
        int documento, linhas;
        const char* titulo;
        const char* naSegunda;
    } casos[] = {{0, 10, "DE SERVIÇO", "Serviços Executados:"},
                 {0, 60, "DE SERVIÇO", "Serviços Executados:"},
                 {1, 60, "DESLOCAMENTOS", "QUILOMETRAGENS/HORÁRIOS/ASSISTENTES"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.documento).arg(c.linhas).toStdString());
        QStringList memo;
        for (int i = 1; i <= c.linhas; ++i)
            memo << QStringLiteral("Linha %1 do defeito: compressor desarma apos dez minutos de uso continuo com ruido "
                                   "no cabecote e vazamento de oleo")
                        .arg(i);
        // Lines are joined with CRLF, so the memo reaches the printout as separate lines.
        executa("UPDATE OrcaOfic SET ServSolic = ? WHERE Codigo = 16", {memo.join(QStringLiteral("\r\n"))});
        const QString texto = solvatric("Osv", 16, c.documento);
        for (int i = 1; i <= c.linhas; ++i)
            EXPECT_EQ(texto.count(QStringLiteral("Linha %1 do defeito:").arg(i)), 1) << i;
        QStringList paginas = texto.split(QLatin1Char('\f'));
        // Pages are split on form feeds, and blank pieces (such as one after the last form feed)
        // are dropped before counting.
        paginas.removeIf([](const QString& p) { return p.trimmed().isEmpty(); });
        ASSERT_GE(paginas.size(), 2);
        EXPECT_FALSE(paginas.first().contains(QString::fromUtf8(c.naSegunda)));
        EXPECT_TRUE(paginas.mid(1).join(QLatin1Char('\f')).contains(QString::fromUtf8(c.naSegunda)));
        // Every sheet, the first included, must print the title once, the branch name, and number
        // 16 in its first eight lines, either alone on a line or at the end of one.
        for (const QString& pagina : paginas) {
            EXPECT_EQ(pagina.count(QString::fromUtf8(c.titulo)), 1) << pagina.toStdString();
            EXPECT_TRUE(pagina.contains(QStringLiteral("OFICINA MODELO LTDA"))) << "the branch's name";
            const QStringList topo = pagina.split(QLatin1Char('\n')).mid(0, 8);
            const auto numero = [](const QString& l) { return l.trimmed() == "16" || l.trimmed().endsWith(" 16"); };
            EXPECT_TRUE(std::any_of(topo.begin(), topo.end(), numero)) << "the document's number at the right";
        }
    }
}

}  // namespace
}  // namespace plexon::test
