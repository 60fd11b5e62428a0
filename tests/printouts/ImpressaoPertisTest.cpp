// The equipment-service firm's six documents printed through the editor's hand-over: golden
// texts, the detailed quote exported as PDF, spreadsheet, web page and RTF, the simple quote's
// collapsed items, the customer lines, the origin texts and the walk-in customer.
#include "WorkshopFixture.h"

#include "platform/print/ReportDocument.h"
#include "platform/print/ReportExport.h"
#include "platform/print/ReportOutput.h"
#include "printouts/FirmLayoutSettings.h"
#include "printouts/ImpressaoPertis.h"
#include "printouts/PertisReports.h"

#include <QProcess>
#include <QRegularExpression>

namespace plexon::test {
namespace {

class ImpressaoPertisTest : public WorkshopFixture {
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        executa("UPDATE OrcaOfic SET Origem = 'GAR'");
        executa("UPDATE OrcaOfic_2 SET Mecanico = 'JOAO', Autorizante = 'MANUTENCAO', NotaEntr = '4521'");
        QFile ini(printouts::firmLayoutFile(printouts::kPertisFormClass));
        QDir().mkpath(QFileInfo(ini).path());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write("[Layout]\nEmailServico=assistencia@oficina.com.br\n");
    }
    QString pertis(const QString& tipo, int codigo, int documento) { return imprime(8, tipo, codigo, item(documento)); }

    static QByteArray run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished();
        return p.readAllStandardOutput();
    }
};

TEST_F(ImpressaoPertisTest, EachDocumentMatchesItsGoldenText)
{
    const char* nomes[] = {"RepOSOficina", "RLReport1", "RepFichaServ", "RepComprovante", "RLOrcamentoSimples",
                           "RLOrcamentoDetalhado"};
    for (int documento = 0; documento < 6; ++documento) {
        SCOPED_TRACE(nomes[documento]);
        const QString texto = pertis("Osv", 16, documento);
        EXPECT_EQ(previews, 1);
        confere(texto, QStringLiteral("TfoImpressaoPertis_%1").arg(QLatin1String(nomes[documento])));
    }
}

TEST_F(ImpressaoPertisTest, TheDetailedQuoteExportsToEveryFormat)
{
    TempDir dir;
    imprime(8, QStringLiteral("Osv"), 16, [&dir](printouts::FirmPrintoutFrame& f) {
        auto& form = static_cast<printouts::TfoImpressaoPertis&>(f);
        form.itens[int(printouts::PertisDocument::OrcamentoDetalhado)]->click();
        const std::unique_ptr<print::ReportDocument> document = form.prepareDocument();
        print::exportReportPdf(*document, dir.file(QStringLiteral("q.pdf")));
        print::exportReportHtml(*document, dir.file(QStringLiteral("q.html")));
        print::exportReportXlsx(*document, dir.file(QStringLiteral("q.xlsx")));
        print::exportReportRtf(*document, dir.file(QStringLiteral("q.rtf")));
    });
    confere(pdfText(dir.file(QStringLiteral("q.pdf"))), QStringLiteral("TfoRLOrcamentosPertis_pdf"));
    comparaComGolden(le(dir.file(QStringLiteral("q.html"))), QStringLiteral("TfoRLOrcamentosPertis.html"));
    comparaComGolden(run(QStringLiteral("xlsx2csv"), {dir.file(QStringLiteral("q.xlsx"))}),
                     QStringLiteral("TfoRLOrcamentosPertis_xlsx.csv"));
    // unrtf writes Latin-1.
    comparaComGolden(QString::fromLatin1(run(QStringLiteral("unrtf"), {QStringLiteral("--text"), dir.file(QStringLiteral("q.rtf"))})).toUtf8(),
                     QStringLiteral("TfoRLOrcamentosPertis_rtf.txt"));
}

// The simple quote's line of each kind is what that kind's items come to, as the header keeps
// its parts' and services' totals; an item typed by hand by an earlier version, which neither of
// those totals holds, among the services it prints with; a header whose totals the items no
// longer make prints the gap on a line of its own.
TEST_F(ImpressaoPertisTest, TheSimpleQuoteCollapsesTheItemsAndPricesEachKindWithWhatItsItemsComeTo)
{
    // One line per kind whatever the number of rows of the last kind (one, two or three).
    const struct {
        const char* nome;
        const char* tipo;
        int codigo;
        std::function<void()> prepara;
        QStringList linhas;  // the item lines, code and description and total
        QString total;
        QString diferenca;  // the line between the kinds and the total, if any
    } casos[] = {
        {"servicesOnly", "Osv", 18, [this] { executa("UPDATE OrcaOfic SET ValorMO = 160, ValorTotal = 160 WHERE Codigo = 18"); },
         {"900 SERVIÇOS 160,00"}, "160,00", {}},
        {"aHeaderTheItemsNoLongerMake", "Osv", 16,
         [this] { executa("UPDATE OrcaOfic SET ValorPecas = 500, ValorMO = 20, ValorTotal = 520 WHERE Codigo = 16"); },
         {"101 MATERIAIS 189,00", "900 SERVIÇOS 120,00"}, "520,00", "211,00"},
        {"partThenTwoServices", "Osv", 17,
         [this] {
             executa("UPDATE OrcaOfic SET ValorPecas = 35.5, ValorMO = 200, ValorTotal = 235.5 WHERE Codigo = 17");
             PrintoutFixture::item("Osv", 17, "Serv", 3, 900, "MAO DE OBRA ELETRICA", 1, 80, 80);
         },
         {"101 MATERIAIS 35,50", "900 SERVIÇOS 200,00"}, "235,50", {}},
        {"partThenThreeServices", "Osv", 17,
         [this] {
             PrintoutFixture::item("Osv", 17, "Serv", 4, 900, "REVISAO", 1, 40, 40);
             totaliza("Osv", 17);
         },
         {"101 MATERIAIS 35,50", "900 SERVIÇOS 240,00"}, "275,50", {}},
        {"anItemTypedByHand", "Osv", 17,
         [this] {
             insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 17}, {"TipoItem", ""}, {"Item", 5},
                                 {"Descr_Prod", "MO TERCEIRIZADA"}, {"Quantidade", 1}, {"PrecoUniBru", 25.01},
                                 {"PrecoUniLiq", 25.01}, {"TotalItem", 25.01}});
             totaliza("Osv", 17);
         },
         {"101 MATERIAIS 35,50", "900 SERVIÇOS 265,01"}, "300,51", {}},
        {"twoPartsOnly", "Osv", 18,
         [this] {
             executa("DELETE FROM OrcaOfii WHERE NumOrca = 18");
             executa("UPDATE OrcaOfic SET ValorPecas = 207.3, ValorMO = 0, ValorTotal = 207.3 WHERE Codigo = 18");
             PrintoutFixture::item("Osv", 18, "Peca", 1, 102, "CORREIA DENTADA", 1, 120, 120);
             PrintoutFixture::item("Osv", 18, "Peca", 2, 101, "FILTRO DE OLEO", 2, 43.65, 43.65);
         },
         {"102 MATERIAIS 207,30"}, "207,30", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        const QString texto = pertis(QString::fromLatin1(c.tipo), c.codigo, int(printouts::PertisDocument::OrcamentoSimples));
        QStringList linhas;
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(QLatin1String("MATERIAIS")) || l.contains(QStringLiteral("SERVIÇOS"))) linhas << l.simplified();
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_TRUE(linhaCom(texto, QStringLiteral("Total Geral")).contains(c.total));
        EXPECT_EQ(linhaCom(texto, QStringLiteral("Diferença")).simplified(),
                  c.diferenca.isEmpty() ? QString() : QStringLiteral("Diferença ") + c.diferenca);
        EXPECT_FALSE(texto.contains(QStringLiteral("Desconto")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Vlr.Unitário")));
        EXPECT_FALSE(texto.contains(QStringLiteral("FILTRO DE OLEO")));
    }
    // The tables keep their items: the next print reads them again.
    EXPECT_TRUE(pertis("Osv", 16, int(printouts::PertisDocument::OrcamentoDetalhado)).contains("FILTRO DE OLEO"));
}

TEST_F(ImpressaoPertisTest, TheCustomerCopyPrintsTheAddressAndTheTownOnce)
{
    const QString texto = pertis("Osv", 16, int(printouts::PertisDocument::OrdemServicoCliente));
    EXPECT_EQ(texto.count(QStringLiteral("AV. BRASIL, 1500 AP 3 - VILA NOVA")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("JOINVILLE/SC")), 1);
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("Cidade:")).contains(QStringLiteral("Fone: 4799887766")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Deslocamentos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Técnico(s): ANA/PEDRO ALVES")));
    // The branch has no fax: its caption is left out with it.
    EXPECT_TRUE(linhaCom(texto, QStringLiteral("Fone: 4733221100")).endsWith(QStringLiteral("Fone: 4733221100 - Email: assistencia@oficina.com.br")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Fax:")));
}

TEST_F(ImpressaoPertisTest, TheOriginPrintsItsTextAndTicksItsBox)
{
    const struct {
        const char* codigo;
        const char* texto;
        const char* rotulo;
    } casos[] = {{"ORC", "ORÇAMENTO", "ORÇAMENTO"},
                 {"GAR", "GARANTIA", "GARANTIA"},
                 {"REV", "REVISÃO", "REVISÃO"},
                 {"CTT", "CONTRATO MANUTENÇÃO", "CONTRATO"},
                 {"PED", "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(printouts::pertisOrigin(QLatin1String(c.codigo)), QString::fromUtf8(c.texto));
        EXPECT_EQ(printouts::pertisOrigin(QLatin1String(c.codigo), true), QString::fromUtf8(c.rotulo));
        executa(QStringLiteral("UPDATE OrcaOfic SET Origem = '%1'").arg(QLatin1String(c.codigo)));
        const QString ficha = pertis("Osv", 16, int(printouts::PertisDocument::FichaServico));
        static const QRegularExpression tick(QStringLiteral("(^|\\s)X(\\s|$)"));
        EXPECT_EQ(ficha.count(tick), *c.texto ? 2 : 0);  // one in each copy
        const QString etiqueta = pertis("Osv", 16, int(printouts::PertisDocument::EntradaConserto));
        EXPECT_EQ(linhaCom(etiqueta, QStringLiteral("ORIGEM:")).simplified().startsWith(
                      (QStringLiteral("ORIGEM: ") + QString::fromUtf8(c.rotulo)).simplified()),
                  true);
    }
}

TEST_F(ImpressaoPertisTest, TheWalkInCustomerPrintsTheComplementOnEveryDocument)
{
    executa("UPDATE OrcaOfic_2 SET Fone_Clifor = '47 91234-5678', Cidade_Clifor = 'GASPAR', Email_Clifor = 'maria@mail.com'"
            " WHERE Codigo = 17");
    for (int documento = 0; documento < 6; ++documento) {
        SCOPED_TRACE(documento);
        const QString texto = pertis("Osv", 17, documento);
        EXPECT_TRUE(texto.contains("MARIA SOUZA"));
        EXPECT_FALSE(texto.contains("CONSUMIDOR"));
        EXPECT_FALSE(texto.contains("RUA GERAL"));
        if (documento != int(printouts::PertisDocument::FichaServico)) {
            EXPECT_TRUE(texto.contains("RUA DO PORTO, 45"));
            EXPECT_TRUE(texto.contains("GASPAR"));
        }
        if (documento == int(printouts::PertisDocument::OrdemServicoCliente)) {
            EXPECT_TRUE(texto.contains("47 91234-5678"));
            EXPECT_TRUE(texto.contains("maria@mail.com"));
        }
    }
}

// A memo longer than a page prints every line of it, in order, running on to the next page:
// the workshop and customer copies, both copies of the service sheet, the intake label and the
// detailed quote's defect and observations.
TEST_F(ImpressaoPertisTest, AMemoLongerThanAPagePrintsEveryLineInOrder)
{
    const struct {
        int documento;
        const char* campo;
        int copias;
        const char* seguinte;  // what prints after the memo
    } casos[] = {{0, "ServSolic", 1, "OBSERVAÇÃO:"},           {0, "Observacoes", 1, "ATENDIDO POR:"},
                 {1, "ServSolic", 1, "OBSERVAÇÃO:"},           {1, "ServExec", 1, "Código"},
                 {2, "ServSolic", 2, "HORAS TRABALHADAS:"},    {3, "ServSolic", 1, "ENTREGUE POR:"},
                 {5, "ServSolic", 1, "Observações"},           {5, "Observacoes", 1, "Código"}};
    for (const auto& c : casos) {
        const QString texto = confereMemoDeSessentaLinhas(8, c.documento, c.campo, c.copias);
        EXPECT_LT(texto.indexOf("Linha 60 do memo:"), texto.indexOf(QString::fromUtf8(c.seguinte))) << c.seguinte;
    }
}

}  // namespace
}  // namespace plexon::test
