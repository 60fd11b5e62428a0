// The site-service firm's three documents printed through the editor's hand-over: golden texts,
// the quote preselected, the walk-in customer, items with their references, the summary with and
// without trips, the seller's footer.
#include "WorkshopFixture.h"

#include "printouts/ImpressaoSolvatric.h"

namespace plexon::test {
namespace {

class ImpressaoSolvatricTest : public WorkshopFixture {
protected:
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
    EXPECT_TRUE(linhaCom(texto, "CORREIA DENTADA").contains("CORREIA DENTADA ()"));
    EXPECT_FALSE(linhaCom(texto, "MAO DE OBRA MECANICA").contains("("));
    EXPECT_TRUE(texto.contains("A/C: Sr(a) JOSE"));
    EXPECT_TRUE(texto.contains("3. Frete: CIF"));
    EXPECT_TRUE(texto.contains("7. Validade do orçamento: 15 dias, a partir desta data."));
    EXPECT_TRUE(linhaCom(texto, "Total Orçamento:").contains("309,00"));
    EXPECT_TRUE(texto.contains("RAFAEL LIMA"));
    EXPECT_TRUE(texto.contains("Fone: 47 3322-1100 - rafael@oficina.com.br"));
    EXPECT_FALSE(solvatric("Osv", 17, 2).contains("A/C:"));
}

TEST_F(ImpressaoSolvatricTest, TheSummaryListsTheTripsAndWithoutTripsPrintsTheHeaderAndAnEmptyBlock)
{
    const QString comViagens = solvatric("Osv", 16, 1);
    EXPECT_TRUE(comViagens.contains("Data: 06/03/2024"));
    EXPECT_TRUE(comViagens.contains("Técnico(s): ANA/PEDRO ALVES"));
    EXPECT_TRUE(comViagens.contains("Solução:"));
    const QString semViagens = solvatric("Osv", 17, 1);
    EXPECT_TRUE(semViagens.contains("RESUMO"));
    EXPECT_TRUE(semViagens.contains("QUILOMETRAGENS/HORÁRIOS/ASSISTENTES"));
    EXPECT_FALSE(semViagens.contains("Técnico(s)"));
    EXPECT_FALSE(semViagens.contains("Solução:"));
}

}  // namespace
}  // namespace plexon::test
