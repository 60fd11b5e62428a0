// The 80-column text printouts, each compared byte for byte with its golden spool file: a
// service order and a quote in the standard layout, a continuation page, the materials and
// labour layout without prices, the sub-total layout and the short two-copy work order.
#include "PrintoutFixture.h"

#include "platform/print/SpoolPreview.h"
#include "quotes/TextPrintouts.h"

#include <QApplication>

namespace plexon::test {
namespace {

using namespace quotes;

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
    linhasNoDialogo(24);
    ImprimeOSTexto(dados("Osv", 16));
    comparaComGolden(le(spool()), "os_continuacao.IMP");
    EXPECT_EQ(texto().count("CONTINUACAO"), 3);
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
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 40}, {"Cod_Clifor", 5}});
    item("Osv", 40, "Peca", 1, 101, "FILTRO DE OLEO", 2, 35.5, 35.5);
    ImprimeOSTexto(dados("Osv", 40));
    EXPECT_FALSE(texto().contains("Total Geral"));
    EXPECT_FALSE(texto().contains("Desconto"));
    // The same group with a discount: the lines' total, the discount, the document's total.
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 41}, {"Cod_Clifor", 5}});
    item("Osv", 41, "Peca", 1, 101, "FILTRO DE OLEO", 2, 35.5, 30);
    ImprimeOSTexto(dados("Osv", 41));
    EXPECT_EQ(linhaCom("FILTRO DE OLEO").mid(70), "     60,00");
    EXPECT_EQ(linhaCom("Total ------").mid(70), "     60,00");
    EXPECT_EQ(linhaCom("Desconto ---").mid(70), "     11,00");
    EXPECT_EQ(linhaCom("Total Geral").mid(70), "     60,00");
    // The sub-total layout alike.
    core::contexto().NumeroClienteInstalacao = 163;
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 42}, {"Cod_Clifor", 5}});
    item("Orc", 42, "Peca", 1, 101, "FILTRO DE OLEO", 2, 35.5, 30);
    ImprimeOrcamentoOSTexto(dados("Orc", 42));
    EXPECT_EQ(linhaCom("SUB-TOTAL").mid(70), "     60,00");
    EXPECT_EQ(linhaCom("DESCONTO").mid(70), "     11,00");
    EXPECT_EQ(linhaCom("TOTAL GERAL").mid(70), "     60,00");
}

}  // namespace
}  // namespace plexon::test
