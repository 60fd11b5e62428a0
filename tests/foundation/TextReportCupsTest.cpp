// Reports printed through a real CUPS scheduler: raw text on the matrix printer's queue
// (LPT1) byte for byte as the golden spool file, and a drawn report on a PDF printer queue,
// one job per page, read back with pdftotext.
#include "CupsServer.h"
#include "PdfText.h"
#include "PrintFixture.h"

#include "platform/os/IniFile.h"

#include <QRegularExpression>

using namespace plexon;
using namespace plexon::foundation;

namespace {

class TextReportCupsTest : public test::PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        print::setPrinterSource({});  // the scheduler's queues
    }
    test::CupsServer cups;
    test::JobSink fila;
};

TEST_F(TextReportCupsTest, RawReportOnLpt1ReachesTheMatrixQueueByteForByte)
{
    PLEXON_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addRawQueue("Matricial", fila));
    ASSERT_TRUE(os::IniFile(os::Paths::programFile("ConfigBrixel.ini")).writeString("Portas", "LPT1", "Matricial"));
    configura(kDestinoImpressora, kComandoCompactado, QString());
    relatorioUmaPagina();
    ASSERT_TRUE(fila.waitForJobs(1));
    EXPECT_EQ(fila.jobs().at(0), le(QStringLiteral(PLEXON_GOLDEN_DIR "/relatorio_uma_pagina.IMP")));
}

TEST_F(TextReportCupsTest, DrawnReportPrintsEachPageAsAJobOnThePdfQueue)
{
    PLEXON_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addPdfQueue("PDF_Teste", fila));
    configura(kDestinoImpressora, kComandoNormal);
    impressao().ModoImpressao = QLatin1Char('G');
    impressao().ImpressoraGrafica = {QStringLiteral("PDF_Teste"), QString()};
    relatorioDuasPaginas();

    ASSERT_TRUE(fila.waitForJobs(2));
    QStringList paginas{test::pdfTextOf(fila.jobs().at(0)), test::pdfTextOf(fila.jobs().at(1))};
    paginas.sort();
    EXPECT_TRUE(paginas[0].contains("PAG..:0000000001")) << qPrintable(paginas[0]);
    EXPECT_TRUE(paginas[0].contains("Peça 05")) << qPrintable(paginas[0]);
    EXPECT_FALSE(paginas[0].contains("Peça 06"));
    EXPECT_TRUE(paginas[1].contains("PAG..:0000000002")) << qPrintable(paginas[1]);
    EXPECT_TRUE(paginas[1].contains("Peça 09")) << qPrintable(paginas[1]);
    EXPECT_TRUE(paginas[1].contains("DATA.:05/03/2024"));
    const QString info = test::pdfInfoOf(fila.jobs().at(0));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << qPrintable(info);
}

}  // namespace
