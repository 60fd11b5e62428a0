// The printout of a material sheet, read back from its PDF: the customer's document number in
// each pattern, the address and postal lines, the items and the total, in full or only the
// items with a balance.
#include "MaterialSheetFixture.h"

#include "PdfText.h"
#include "platform/print/ReportOutput.h"
#include "services/MaterialSheetReport.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

namespace plexon::test {
namespace {

struct ImpressaoCaso {
    const char* nome;
    // The stored CGC. The cases use 14, 11 and 13 digits, one per printed pattern.
    const char* cgc;
    bool soComQuantidade;
};

class MaterialSheetReportTest : public MaterialSheetFixture, public ::testing::WithParamInterface<ImpressaoCaso> {
protected:
    void SetUp() override
    {
        MaterialSheetFixture::SetUp();
        insertRow("Brixel", "Clifor",
                  {{"Filial", 1},
                   {"Cod_Clifor", 10},
                   {"NOME", "OFICINA DO ZÉ LTDA"},
                   {"CGC", GetParam().cgc},
                   {"ENDERECO", "RUA DAS FLORES"},
                   {"NUMERO", 120},
                   {"COMPLEMENTO", "SALA 2"},
                   {"BAIRRO", "CENTRO"},
                   {"COD_CEPEND", "13010050"},
                   {"CIDADE", "CAMPINAS"},
                   {"ESTADO", "SP"},
                   {"TELEFONE1", "(19) 3232-1010"}});
        ficha(1, 7, 10, "REFORMA DO QUADRO GERAL", QDate(2026, 12, 9));
        // Balances: item 1 is 8,5, item 2 is 0, item 3 is -2, item 4 is 1200. This gives the
        // printouts a zero, a negative and a large quantity.
        item(1, 7, {.item = 1, .produto = 101, .inicial = 10, .complemento = 2.5, .retorno = 4, .unitario = 3.5,
                    .descricao = "CABO FLEXIVEL 2,5MM", .separada = 12.5, .faturado = true});
        item(1, 7, {.item = 2, .produto = 102, .inicial = 2, .retorno = 2, .unitario = 12.34,
                    .descricao = "DISJUNTOR 20A"});
        item(1, 7, {.item = 3, .produto = 103, .inicial = 1, .retorno = 3, .unitario = 4.2, .descricao = "FITA ISOLANTE"});
        item(1, 7, {.item = 4, .produto = 104, .inicial = 1200, .unitario = 0.35, .descricao = "TERMINAL OLHAL"});
    }
};

TEST_P(MaterialSheetReportTest, ThePrintoutMatchesItsGoldenText)
{
    // The last argument prints only the items with quantity. relatorioFicha gives null when the
    // sheet is not found.
    auto relatorio = services::relatorioFicha("Brixel", 1, 7, GetParam().soComQuantidade);
    ASSERT_NE(relatorio, nullptr);
    TempDir saida;
    const QString arquivo = saida.file(QStringLiteral("ficha.pdf"));
    print::exportReportPdf(*relatorio, arquivo);
    const QString texto = pdfText(arquivo);
    const QString nome = QStringLiteral("FichaMateriais_%1.txt").arg(QLatin1String(GetParam().nome));
    QFile golden(QStringLiteral(PLEXON_SERVICES_GOLDEN_DIR "/") + nome);
    // A missing golden file reads as empty text, so the comparison fails and the text obtained is
    // written out.
    const QString esperado = golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    if (texto == esperado) return;
    // Written to the working directory as the golden name plus ".obtido", to compare with the
    // golden file or to replace it.
    QFile obtido(QDir::current().filePath(nome + QStringLiteral(".obtido")));
    if (obtido.open(QIODevice::WriteOnly)) obtido.write(texto.toUtf8());
    ADD_FAILURE() << "the printout differs from its golden text; written to " << obtido.fileName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, MaterialSheetReportTest,
                         ::testing::Values(ImpressaoCaso{"Completa_CNPJ", "12345678000199", false},
                                           ImpressaoCaso{"SoComQuantidade_CPF", "12345678901", true},
                                           ImpressaoCaso{"Completa_Outro", "1234567800019", false}),
                         [](const ::testing::TestParamInfo<ImpressaoCaso>& i) { return std::string(i.param.nome); });

TEST_F(MaterialSheetFixture, AnEmptyDocumentNumberOrCepPrintsNothingForIt)
{
    // The customer has no CGC and no COD_CEPEND.
    insertRow("Brixel", "Clifor",
              {{"Filial", 1}, {"Cod_Clifor", 10}, {"NOME", "OFICINA DO ZÉ LTDA"}, {"CIDADE", "CAMPINAS"}, {"ESTADO", "SP"}});
    ficha(1, 7, 10, "REFORMA DO QUADRO GERAL", QDate(2026, 12, 9));
    auto relatorio = services::relatorioFicha("Brixel", 1, 7, false);
    ASSERT_NE(relatorio, nullptr);
    // The layout has to run before pageTexts can give the texts of page 0.
    relatorio->layout();
    const QStringList textos = relatorio->pageTexts(0);
    // The label prints with nothing after it. The CEP line goes straight on to city and state.
    EXPECT_TRUE(textos.contains(QStringLiteral("CNPJ: "))) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("CEP: CAMPINAS/SP"))) << textos.join('|').toStdString();
}

TEST_F(MaterialSheetFixture, ASheetGoneMeanwhileIsNotPrinted)
{
    // Sheet 99 was never written, so no report is built.
    EXPECT_EQ(services::relatorioFicha("Brixel", 1, 99, false), nullptr);
}

}  // namespace
}  // namespace plexon::test
