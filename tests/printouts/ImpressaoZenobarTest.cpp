// The workshop's eight documents printed through the editor's hand-over and read back from the
// preview's PDF: golden texts, the walk-in customer, the discount line, trips and technicians,
// the filled-in sheet's parts and totals, the repair sheets' status, the dialog.
#include "WorkshopFixture.h"

#include "core/Arredonda.h"

#include "printouts/ImpressaoZenobar.h"
#include "printouts/WorkshopBlocks.h"
#include "printouts/ZenobarReports.h"

#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

namespace plexon::test {
namespace {

using printouts::FirmPrintoutFrame;

class ImpressaoZenobarTest : public WorkshopFixture {
protected:
    // `aprovado` is the approver's name passed to `item` with the document index; it defaults to
    // empty.
    QString zenobar(const QString& tipo, int codigo, int documento, const QString& aprovado = {})
    {
        return imprime(7, tipo, codigo, item(documento, aprovado));
    }
    // Takes a snapshot of every OrcaOfii row, so a test can show that printing left the items
    // table unchanged.
    static QStringList itens() { return linhasDaTabela(QStringLiteral("OrcaOfii")); }
};

// The position in this list is the document index passed to `zenobar`: 2 is the filled-in sheet, 3
// and 4 the repair sheets, 5 the quote, 6 the service order and 7 the requisition.
const char* const kDocumentos[] = {"RepComprovante", "RepFichaAssist", "RLReport1", "RepFicha",
                                   "RepFichaCompleta", "RepOrc", "RepOsv", "RepRequisicao"};

TEST_F(ImpressaoZenobarTest, EachDocumentOfTheServiceOrderMatchesItsGoldenText)
{
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kDocumentos[i]);
        const QString texto = zenobar("Osv", 16, i, "SR. GERENTE");
        EXPECT_EQ(previews, 1);
        confere(texto, QStringLiteral("TfoImpressaoZenobar_%1").arg(QLatin1String(kDocumentos[i])));
    }
}

TEST_F(ImpressaoZenobarTest, TheWalkInCustomerPrintsTheComplementsNameAndAddressAndNoTownInEveryDocument)
{
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kDocumentos[i]);
        const QString texto = zenobar("Osv", 17, i);
        EXPECT_TRUE(texto.contains("MARIA SOUZA")) << qPrintable(texto);
        EXPECT_TRUE(texto.contains("RUA DO PORTO, 45"));
        EXPECT_FALSE(texto.contains("RUA GERAL"));
        EXPECT_FALSE(texto.contains("BLUMENAU/SC"));
        EXPECT_FALSE(texto.contains("CONSUMIDOR - 6"));
    }
}

TEST_F(ImpressaoZenobarTest, TheDiscountLinePrintsOnlyWhenSomeNetPriceDiffersFromItsGrossPrice)
{
    struct Caso {
        const char* tipo;
        int codigo, documento;
        int descontos;  // "Desconto" captions in the text
    };
    // Order 16 has a net price below its gross price and order 18 does not, so only order 16
    // prints a "Desconto" caption, once per document.
    const Caso casos[] = {
        {"Osv", 16, 5, 1},  // quote: once, after the groups, which add their lines
        {"Osv", 18, 5, 0},  // services only, no discount: no "Desconto 0,00"
        {"Osv", 16, 6, 1},  // service order: the summary line
        {"Osv", 18, 6, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.codigo << " " << kDocumentos[c.documento]);
        const QString texto = zenobar(c.tipo, c.codigo, c.documento);
        EXPECT_EQ(texto.count("Desconto"), c.descontos) << qPrintable(texto);
    }
    // Order 16's discount line shows 12,00.
    EXPECT_TRUE(linhaCom(zenobar("Osv", 16, 5), "Desconto").contains("12,00"));
}

// The service order read back from its PDF: every line at its quantity (all its decimals) times
// its gross price to the cent, each group's "Total" the sum of its lines, and "Total Geral" the
// groups less the discount printed between them, which is the document's own total.
TEST_F(ImpressaoZenobarTest, TheServiceOrdersLinesGroupTotalsDiscountAndTotalAddUp)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Document 44 is new, so its three items are its only lines, and `totaliza` below fills its
    // header totals from them.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 44}, {"Cod_Clifor", 5}, {"Orcamentista", 2},
                        {"DataEntrada", QDate(2024, 3, 5)}});
    struct Item {
        const char* tipo;
        const char* descricao;
        double quantidade, bruto, liquido;
    };
    const Item itens[] = {
        {"Peca", "OLEO 15W40", 2.375, 125.5, 112.95},
        {"Peca", "FILTRO DE AR", 3, 33.9, 31.527},
        {"Serv", "MAO DE OBRA MECANICA", 2.5, 120, 111.6},
    };
    core::Currency liquido;
    int n = 0;
    for (const Item& i : itens) {
        PrintoutFixture::item("Osv", 44, i.tipo, ++n, 101, i.descricao, i.quantidade, i.bruto, i.liquido);
        // The expected net total adds the unrounded products and rounds once at the end: 2.375 ×
        // 112.95 = 268.25625, plus 3 × 31.527 = 94.581, plus 2.5 × 111.6 = 279 gives 641.83725,
        // which rounds to 641.84.
        liquido += core::Currency::fromDouble(i.quantidade) * core::Currency::fromDouble(i.liquido);
    }
    totaliza("Osv", 44);
    const QString texto = zenobar("Osv", 44, 6);
    const auto numero = [&brasil](const QString& t) { return core::Currency::parse(t.trimmed(), brasil); };
    core::Currency grupo, grupos;
    QStringList quantidades;
    for (const QString& l : texto.split(QLatin1Char('\n'))) {
        const QStringList partes = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // On an item line the last token is the line total, the one before it the gross unit price
        // and the third from last the quantity. The total must equal their product rounded to the
        // cent: 2.375 × 125.5 = 298.0625 prints as 298,06.
        if (std::any_of(std::begin(itens), std::end(itens), [&l](const Item& i) { return l.contains(i.descricao); })) {
            const core::Currency valor = numero(partes.last());
            quantidades << partes[partes.size() - 3];
            EXPECT_EQ(valor, core::Arredonda(numero(partes[partes.size() - 3]) * numero(partes[partes.size() - 2]), 2))
                << l.toStdString();
            grupo += valor;
        } else if (partes.size() == 2 && partes[0] == QLatin1String("Total")) {
            EXPECT_EQ(numero(partes[1]), grupo) << l.toStdString();
            grupos += grupo;
            grupo = 0;
        }
    }
    // The quantities are expected in the order FILTRO DE AR, OLEO, MAO DE OBRA. They keep at least
    // two decimals, and more only when needed: 3 prints as 3,00 but 2.375 keeps all three.
    EXPECT_EQ(quantidades, (QStringList{"3,00", "2,375", "2,50"})) << qPrintable(texto);
    const core::Currency desconto = numero(linhaCom(texto, "Desconto").section("Desconto", 1));
    EXPECT_GT(desconto, 0);
    // Here the groups come to 101.70 + 298.06 = 399.76 for parts and 300.00 for services, 699.76
    // in all. Less the net 641.84, that leaves a discount of 57.92, and "Total Geral" must be
    // 641.84.
    EXPECT_EQ(numero(linhaCom(texto, "Total Geral").section("Total Geral", 1)), grupos - desconto);
    EXPECT_EQ(grupos - desconto, core::Arredonda(liquido, 2));
}

TEST_F(ImpressaoZenobarTest, TheQuotesGrandTotalAddsTheTripsAndAQuoteWithoutTripsPrintsNoServicesLine)
{
    // Quote 15 has no trips, so no "Serviços Realizados" line prints and its grand total is
    // 309,00.
    const QString semViagens = zenobar("Orc", 15, 5);
    EXPECT_FALSE(semViagens.contains("Serviços Realizados"));
    EXPECT_TRUE(linhaCom(semViagens, "Total Geral").contains("309,00")) << qPrintable(semViagens);
    const QString comViagens = zenobar("Osv", 16, 5);
    // Order 16 prints its trips' services as 591,00 and a grand total of 900,00. Its trip note
    // must print before the closing phrase.
    EXPECT_TRUE(linhaCom(comViagens, "Serviços Realizados").contains("591,00"));
    EXPECT_TRUE(linhaCom(comViagens, "Total Geral").contains("900,00"));
    EXPECT_TRUE(linhaCom(comViagens, "Prazo de Entrega:").contains("10 DIAS"));
    EXPECT_TRUE(comViagens.contains("CASO SEJA NECESSÁRIO A UTILIZAÇÃO DE OUTRAS PEÇAS"));
    EXPECT_TRUE(comViagens.contains("Ligar antes de ir."));
    EXPECT_TRUE(comViagens.indexOf("Ligar antes de ir.") < comViagens.indexOf("Sendo o que tínhamos para o momento."));
}

TEST_F(ImpressaoZenobarTest, TheFilledInSheetListsPartsOnlyAndCountsTheServicesThroughTheirTotal)
{
    // The items are read before and after printing to show that the filled-in sheet only reads
    // them.
    const QStringList antes = itens();
    const QString texto = zenobar("Osv", 16, 2, "SR. GERENTE");
    EXPECT_TRUE(texto.contains("FILTRO DE OLEO"));
    EXPECT_TRUE(texto.contains("CORREIA DENTADA"));
    EXPECT_FALSE(texto.contains("MAO DE OBRA MECANICA"));
    // An item with no product counts as a part, so it is listed with the parts, while the service
    // line is left out and shows only through the "Serviços:" total.
    EXPECT_TRUE(texto.contains("ITEM SEM PRODUTO"));  // a part without a product is a part
    EXPECT_TRUE(linhaCom(texto, "TOTAL DAS PEÇAS").contains("189,00"));
    EXPECT_TRUE(linhaCom(texto, "Serviços:").contains("120,00"));
    EXPECT_TRUE(linhaCom(texto, "Despesas: PEDAGIO/ALMOCO").contains("45,00"));
    EXPECT_TRUE(linhaCom(texto, "TOTAL      ").contains("711,00")) << qPrintable(texto);
    EXPECT_TRUE(linhaCom(texto, "Aprovado por: SR. GERENTE").contains("Data: 05/03/2024"));
    EXPECT_EQ(itens(), antes);

    // With services only, the parts total prints 0,00 and the services line still shows their
    // 160,00.
    const QString soServicos = zenobar("Osv", 18, 2);
    EXPECT_TRUE(linhaCom(soServicos, "TOTAL DAS PEÇAS").contains("0,00"));
    EXPECT_TRUE(linhaCom(soServicos, "Serviços:").contains("160,00"));
    // Once quote 15 has no service items, its "Serviços:" total line is gone, but the "Serviços
    // realizados:" block still prints.
    executa("DELETE FROM OrcaOfii WHERE Tipo = 'Orc' AND NumOrca = 15 AND TipoItem = 'Serv'");
    const QString semServicos = zenobar("Orc", 15, 2);
    EXPECT_TRUE(semServicos.contains("Serviços realizados:"));
    EXPECT_FALSE(semServicos.contains("Serviços: "));
}

TEST_F(ImpressaoZenobarTest, TripsPrintTheirTechniciansAndLunchAndTheTitleListsEachTechnicianOnce)
{
    const QString texto = zenobar("Osv", 16, 2);
    // The title lists each technician of all trips once, in order of first appearance.
    EXPECT_TRUE(linhaCom(texto, "ASSISTENTE(S) TÉCNICO(S) RESPONSÁVEL(IS):").contains("JULIANA/ANA/PEDRO ALVES"))
        << qPrintable(texto);
    EXPECT_TRUE(linhaCom(texto, "Almoço: 01:15 H").contains("Técnico(s): JULIANA/ANA"));
    // The second trip's lunch ends before it starts: no time.
    EXPECT_TRUE(linhaCom(texto, "Técnico(s): ANA/PEDRO ALVES").contains(QRegularExpression("Almoço:\\s+Técnico")));
    EXPECT_TRUE(linhaCom(texto, "Km Saída Empresa: 10.500").contains("Km Chegada Empresa: 10.620"));
}

TEST_F(ImpressaoZenobarTest, TechniciansAreTakenOncePerCodeAndUnknownCodesAddNothing)
{
    struct Caso {
        std::vector<std::array<int, 3>> viagens;
        const char* esperado;
    };
    // Trip codes 3, 7 and 9 name JULIANA, ANA and PEDRO ALVES; 0 and 44 add nothing. {7, 3, 7}
    // gives ANA/JULIANA: code 7 counts once, at its first place.
    const Caso casos[] = {
        {{{3, 7, 0}, {7, 9, 44}}, "JULIANA/ANA/PEDRO ALVES"},
        {{{7, 3, 7}}, "ANA/JULIANA"},
        {{{44, 0, 0}}, ""},
        {{}, ""},
    };
    int codigo = 40;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        // Each case uses a new document, 41 to 44, so trips inserted for earlier cases are left
        // out of the range.
        ++codigo;
        int seq = 0;
        for (const auto& t : c.viagens)
            insere("OrcaDesloc", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", codigo}, {"Seq", ++seq},
                                  {"Tecnico1", t[0]}, {"Tecnico2", t[1]}, {"Tecnico3", t[2]}});
        db::Table viagens(db::aliases::kBrixel, QStringLiteral("OrcaDesloc"));
        viagens.open();
        // The range is branch, type and code, so only this document's trips are read.
        viagens.setRange({1, QStringLiteral("Osv"), codigo});
        db::Table tecnicos(db::aliases::kBrixel, QStringLiteral("Resptec"));
        EXPECT_EQ(printouts::techniciansOfAllTrips(viagens, tecnicos), QString::fromUtf8(c.esperado));
    }
}

TEST_F(ImpressaoZenobarTest, LunchPrintsOnlyWhenBothTimesAreFilledAndTheEndIsAfterTheStart)
{
    const struct {
        QVariant inicio, fim;
        const char* esperado;
    } casos[] = {
        {QTime(12, 0), QTime(13, 15), "01:15 H"},
        {QTime(13, 0), QTime(12, 0), ""},
        {QTime(12, 0), QTime(12, 0), ""},
        {QVariant(), QTime(13, 0), ""},
        {QTime(12, 0), QVariant(), ""},
    };
    for (const auto& c : casos) EXPECT_EQ(printouts::lunchDuration(c.inicio, c.fim), QString::fromUtf8(c.esperado));
}

TEST_F(ImpressaoZenobarTest, TheRequisitionOfAServicesOnlyDocumentPrintsTheTitleAndNoLines)
{
    // Order 18 has services only, so the requisition prints its title and column headers but no
    // item lines.
    const QString texto = zenobar("Osv", 18, 7);
    EXPECT_TRUE(texto.contains("REQUIS. DE MATERIAIS"));
    EXPECT_TRUE(texto.contains("Referência"));
    EXPECT_FALSE(texto.contains("MAO DE OBRA"));
    const QString comPecas = zenobar("Osv", 16, 7);
    EXPECT_TRUE(linhaCom(comPecas, "FILTRO DE OLEO").contains("FO-77"));
    EXPECT_FALSE(comPecas.contains("MAO DE OBRA"));
}

TEST_F(ImpressaoZenobarTest, RepairSheetsPrintTheServiceOrdersStatusAndAQuoteNone)
{
    const struct {
        int status;
        const char* texto;
    } textos[] = {{1, "Fazer Orçamento"}, {2, "Aguardando Aprovação"}, {3, "Aprovado"}, {4, "Não Aprovado"},
                  {5, "Pedido Gerado"}, {0, ""},  {6, ""}, {7, ""}};
    for (const auto& c : textos) EXPECT_EQ(printouts::repairStatusText(c.status), QString::fromUtf8(c.texto));

    for (int documento : {3, 4}) {
        SCOPED_TRACE(documento);
        // Document 3 prints "Status: Aprovado" twice for order 16 and document 4 once. Order 17
        // keeps the caption with an empty value, and quote 15 prints no status caption at all.
        EXPECT_EQ(zenobar("Osv", 16, documento).count(QRegularExpression("Status:\\s+Aprovado")), documento == 3 ? 2 : 1);
        const QString fora = zenobar("Osv", 17, documento);
        EXPECT_TRUE(fora.contains("Status:"));
        EXPECT_EQ(linhaCom(fora, "Status:").trimmed().section("Status:", 1).trimmed(), QString());
        EXPECT_FALSE(zenobar("Orc", 15, documento).contains("Status:"));
    }
}

TEST_F(ImpressaoZenobarTest, ApprovedByShowsOnlyWithTheFilledInSheetAndASecondPrintStartsFromDesignValues)
{
    QList<bool> aprovadoVisivel;
    QStringList estado;
    // Each time the form is shown, this hook records whether document 0 is selected and what Edit1
    // holds. It also records whether the approver field and its label are visible at first, and
    // whether the field is visible after clicking documents 2, 5 and 2 again. That is five entries
    // per showing.
    aoMostrar = [&](FirmPrintoutFrame& f) {
        auto* edit = f.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* label = f.findChild<QLabel*>(QStringLiteral("Label1"));
        auto* grupo = f.findChild<QGroupBox*>(QStringLiteral("RadioGroup1"));
        EXPECT_EQ(f.windowTitle(), "Impressão");
        EXPECT_EQ(grupo->title(), " Formulário ");
        estado << QStringLiteral("%1|%2").arg(f.findChild<QRadioButton*>("RadioGroup1_0")->isChecked()).arg(edit->text());
        aprovadoVisivel << edit->isVisibleTo(&f) << label->isVisibleTo(&f);
        for (int i : {2, 5, 2}) {
            f.findChild<QRadioButton*>(QStringLiteral("RadioGroup1_%1").arg(i))->click();
            aprovadoVisivel << edit->isVisibleTo(&f);
        }
        // Document 2 was clicked last, so the first print is the filled-in sheet with FULANO as
        // approver.
        edit->setText("FULANO");
    };
    const QString primeira = imprime(7, "Osv", 16);
    EXPECT_TRUE(primeira.contains("Aprovado por: FULANO"));
    imprime(7, "Osv", 16);
    // "1|" both times: the second showing has document 0 selected again and an empty field, so
    // nothing from the first print carries over.
    EXPECT_EQ(estado, (QStringList{"1|", "1|"}));
    // The field is visible only while document 2, the filled-in sheet, is selected; the same five
    // values repeat for the second showing.
    EXPECT_EQ(aprovadoVisivel, (QList<bool>{false, false, true, false, true, false, false, true, false, true}));
    EXPECT_EQ(formularios.size(), 2);
    // A new form is shown each time: either the first is already gone or it is a different object.
    EXPECT_TRUE(formularios[0].isNull() || formularios[0] != formularios[1]);
}

// A memo longer than a page prints every line of it, in order, running on to the next page,
// in each copy of the receipt, in the blank sheet (the blocks to fill in by hand after its last
// line) and in the filled-in sheet.
TEST_F(ImpressaoZenobarTest, AMemoLongerThanAPagePrintsEveryLineInOrder)
{
    // The receipt prints two copies, so each copy must carry the whole 60-line memo.
    confereMemoDeSessentaLinhas(7, 0, "Observacoes", 2);
    const QString branca = confereMemoDeSessentaLinhas(7, 1, "Observacoes");
    EXPECT_LT(branca.indexOf("Linha 60 do memo:"), branca.indexOf("Solicitante:"));
    // On the blank sheet the fill-in blocks follow the memo's last line, in order: Solicitante
    // before the credit approval.
    EXPECT_LT(branca.indexOf("Solicitante:"), branca.indexOf("Crédito aprovado por:"));
    confereMemoDeSessentaLinhas(7, 2, "ServExec");
    confereMemoDeSessentaLinhas(7, 5, "Observacoes");
    confereMemoDeSessentaLinhas(7, 6, "ServExec");
    const QString texto = confereMemoDeSessentaLinhas(7, 2, "Observacoes");
    EXPECT_LT(texto.indexOf("Linha 60 do memo:"), texto.indexOf("Solicitante:"));
    // The search starts at "Serviços realizados:", so it finds the executed-services copy of the
    // memo. That copy must end before the parts list.
    EXPECT_LT(texto.indexOf("Linha 60 do memo:", texto.indexOf("Serviços realizados:")), texto.indexOf("PEÇAS UTILIZADAS"));
}

}  // namespace
}  // namespace plexon::test
