// Printing through a real CUPS scheduler: the queue list, raw bytes to a queue, and drawn
// pages to a PDF printer queue (one job per page), read back with pdftotext.
#include "CupsServer.h"
#include "PdfText.h"

#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/print/BandedReport.h"
#include "platform/print/GraphicJob.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportOutput.h"
#include "platform/print/Printers.h"
#include "platform/print/RawOutput.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>

using namespace plexon;

namespace {

// Splits text into one single-character string per QChar, so "OS" becomes {"O", "S"}; the page
// rows given to GraphicJob::printPage are lists of these cells.
QStringList cells(const QString& text)
{
    QStringList out;
    for (QChar c : text) out.append(QString(c));
    return out;
}

// Each test gets fresh fixture members; sink collects the bytes of every job the added queues
// deliver, read back through waitForJobs and jobs().
class CupsPrintTest : public ::testing::Test {
protected:
    test::TestInstall install;
    test::CupsServer cups;
    test::JobSink sink;
};

TEST_F(CupsPrintTest, QueuesOfTheSystemAreListedWithTheirPort)
{
    PLEXON_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addRawQueue("Matricial", sink));
    ASSERT_TRUE(cups.addPdfQueue("PDF_Teste", sink));
    ASSERT_TRUE(cups.setDefault("PDF_Teste"));

    QStringList shown;
    QString defaultPort;
    for (const print::PrinterInfo& p : print::systemPrinters()) {
        shown << p.displayName();
        if (p.isDefault) defaultPort = p.port;
    }
    // Sorting makes the comparison independent of the order in which the scheduler lists its
    // queues.
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Impressora PDF de teste on PDF_Teste", "Matricial on Matricial"}));
    EXPECT_EQ(defaultPort, "PDF_Teste");
    // The lookup is given the name in lowercase, yet it must return the queue's exact name
    // "Matricial".
    EXPECT_EQ(print::findPrinterQueue("matricial"), "Matricial");
}

TEST_F(CupsPrintTest, RawTextReachesTheQueueByteForByte)
{
    PLEXON_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addRawQueue("Matricial", sink));
    // LPT1 is the matrix printer's queue.
    ASSERT_TRUE(os::IniFile(os::Paths::programFile("ConfigBrixel.ini")).writeString("Portas", "LPT1", "Matricial"));

    // The literal is split after "\x1b" because '2' is a hex digit, so "\x1b2" would read as one
    // escape. The bytes include control and non-ASCII values, so any text conversion on the way to
    // the queue would make the equality check below fail.
    const QByteArray bytes(
        "\x0f\x1b"
        "2OS:MATRIZ  \xc7\xc3O\r\n \r\n\x12");
    print::RawOutput out;
    // "LPT1" reaches the queue only through the ini entry written above, which maps that port to
    // Matricial.
    out.openPort("LPT1", "OS");
    out.write(bytes);
    out.close();
    ASSERT_TRUE(sink.waitForJobs(1));
    EXPECT_EQ(sink.jobs().at(0), bytes);
}

TEST_F(CupsPrintTest, DrawnPagesArePrintedOneJobPerPageOnAPdfQueue)
{
    PLEXON_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addPdfQueue("PDF_Teste", sink));

    print::GraphicJob job({"PDF_Teste", {}}, {false, 12, "OS"});
    job.printPage({cells("OS:MATRIZ          PAG..:0000000001"), cells("Orçamento 123")});
    job.printPage({cells("OS:MATRIZ          PAG..:0000000002")});
    job.finish();

    // Two printPage calls must give two separate jobs, so the test waits for both before reading
    // either.
    ASSERT_TRUE(sink.waitForJobs(2));
    QStringList texts{test::pdfTextOf(sink.jobs().at(0)), test::pdfTextOf(sink.jobs().at(1))};
    texts.sort();  // the scheduler may send them in either order
    EXPECT_TRUE(texts[0].contains("PAG..:0000000001")) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[0].contains("Orçamento 123")) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[1].contains("PAG..:0000000002")) << qPrintable(texts[1]);
    // The second job must hold only its own page, which shows that the pages were not merged into
    // one job.
    EXPECT_FALSE(texts[1].contains("Orçamento"));
}

TEST_F(CupsPrintTest, AReportIsPrintedOnTheDefaultQueueWithoutADialog)
{
    PLEXON_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addPdfQueue("PDF_Teste", sink));
    ASSERT_TRUE(cups.setDefault("PDF_Teste"));
    print::BandedReport report(QStringLiteral("Carta"));
    report.band(print::BandKind::Title, 10).label(QStringLiteral("PREZADOS SENHORES: orçamento 15"), 0, 0, 150);
    print::ReportDocument document(report.title());
    document.append(report);
    // printReport is given no queue name here, so the job can only reach PDF_Teste as the default
    // queue set above.
    print::printReport(document);
    ASSERT_TRUE(sink.waitForJobs(1));
    EXPECT_TRUE(test::pdfTextOf(sink.jobs().at(0)).contains("PREZADOS SENHORES: orçamento 15"));
}

TEST_F(CupsPrintTest, PrintingAReportWithoutAnyPrinterIsAnError)
{
    // With no scheduler available, printReport is expected to throw PrintError instead of
    // printing.
    test::NoCupsScheduler none;
    print::BandedReport report(QStringLiteral("Carta"));
    report.band(print::BandKind::Title, 10).label(QStringLiteral("x"), 0, 0, 10);
    print::ReportDocument document(report.title());
    document.append(report);
    try {
        print::printReport(document);
        // This is reached only if printReport returned without throwing.
        FAIL() << "printed";
    } catch (const print::PrintError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nenhuma impressora instalada."));
    }
}

}  // namespace
