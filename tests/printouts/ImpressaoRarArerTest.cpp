// The production order printed through the editor's hand-over: the golden text, one document
// per copy (also without items), the purpose boxes, the order number, quantities to four
// decimals, long observations kept whole.
#include "WorkshopFixture.h"

#include "printouts/ImpressaoRarArer.h"

namespace plexon::test {
namespace {

class ImpressaoRarArerTest : public WorkshopFixture {
protected:
    // Document 15 of type Orc is the order most tests print; passing another code prints that
    // document instead.
    QString ordem(int codigo = 15) { return imprime(207, "Orc", codigo); }
    // Reads the page count from the `pdfInfo` output of the last PDF: the text after "Pages:", up
    // to the end of that line. If the field is missing, `toInt` yields 0 and the page checks fail.
    int paginas() { return pdfInfo(ultimoPdf).section("Pages:", 1).section('\n', 0, 0).trimmed().toInt(); }
};

TEST_F(ImpressaoRarArerTest, TheOrderMatchesItsGoldenTextOneCopyPerPage)
{
    executa("UPDATE OrcaOfii SET Descr_Prod2 = 'COM VEDACAO' WHERE Cod_Reduz = 101");
    const QString texto = ordem();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(formularios.isEmpty());  // the form itself is never shown
    // Two copies print, one per page, so every header text and every item line is counted twice.
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(texto.count("ORDEM DE PRODUÇÃO"), 2);
    EXPECT_EQ(texto.count("FILTRO DE OLEO"), 2);
    confere(texto, QStringLiteral("TfoImpressaoRarArer_RepOrdemProducao"));
}

TEST_F(ImpressaoRarArerTest, ADocumentWithoutItemsPrintsTwoCopiesOfHeaderAndFooter)
{
    // A header alone, with no item rows, still prints both copies, and its Origem EST ticks the
    // stock box.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 30}, {"Cod_Clifor", 5}, {"Origem", "EST"},
                        {"DataPrevSai", QDate(2024, 4, 1)}});
    const QString texto = ordem(30);
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(texto.count("ORDEM DE PRODUÇÃO"), 2);
    // The delivery date prints as dd/MM/yyyy, once in each copy.
    EXPECT_EQ(texto.count(QRegularExpression("Data de entrega:\\s+01/04/2024")), 2);
    EXPECT_FALSE(texto.contains("Num. Pedido:"));
}

TEST_F(ImpressaoRarArerTest, TheOriginMarksThePurposeBoxes)
{
    const struct {
        const char* origem;
        bool pedido, estoque;
    } casos[] = {{"PED", true, false}, {"EST", false, true}, {"OPR", false, false}, {"", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origem);
        EXPECT_EQ(printouts::productionOrderPurpose(c.origem), std::make_pair(c.pedido, c.estoque));
        // The origin is bound as a query parameter, so the empty string is stored as it is.
        executa("UPDATE OrcaOfic SET Origem = ? WHERE Codigo = 15", {QString::fromLatin1(c.origem)});
        const QString finalidade = linhaCom(ordem(), "Finalidade");
        EXPECT_EQ(finalidade.contains(QRegularExpression("X\\s+Pedido")), c.pedido) << qPrintable(finalidade);
        EXPECT_EQ(finalidade.contains(QRegularExpression("X\\s+Estoque")), c.estoque);
    }
}

TEST_F(ImpressaoRarArerTest, TheOrderNumberPrintsOnlyWhenThereIsOne)
{
    EXPECT_TRUE(linhaCom(ordem(), "Num. Pedido:").contains("88"));
    // A zero order number counts as none, so the whole "Num. Pedido:" caption goes away, not just
    // the number.
    executa("UPDATE OrcaOfic SET Num_Pdcp = 0 WHERE Codigo = 15");
    EXPECT_FALSE(ordem().contains("Num. Pedido:"));
}

TEST_F(ImpressaoRarArerTest, QuantitiesPrintToFourDecimalsAndLongObservationsWhole)
{
    const QString longa = QStringLiteral("MONTAR COM O EIXO DE INOX E A BUCHA DE BRONZE DE 3/4");
    // 1.23456 is rounded at the fourth decimal to 1,2346, using a comma as the decimal mark. The
    // long observation must print whole in both copies, so each of its fragments is counted twice.
    executa("UPDATE OrcaOfii SET Quantidade = 1.23456, Descr_Prod2 = ? WHERE Cod_Reduz = 102", {longa});
    const QString texto = ordem();
    EXPECT_EQ(linhaCom(texto, "CORREIA DENTADA").count("1,2346"), 1) << qPrintable(texto);
    EXPECT_EQ(texto.count("BUCHA DE BRONZE"), 2);
    EXPECT_EQ(texto.count("3/4"), 2);
    const struct {
        QVariant valor;
        const char* texto;
    } quantidades[] = {{1.23456, "1,2346"}, {2, "2,0000"}, {0.00004, "0,0000"}, {QVariant(), ""}};
    for (const auto& q : quantidades)
        EXPECT_EQ(printouts::productionOrderQuantity(q.valor), QString::fromLatin1(q.texto));
}

}  // namespace
}  // namespace plexon::test
