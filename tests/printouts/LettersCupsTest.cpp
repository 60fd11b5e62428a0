// A letter answered Yes to "Desejas Imprimir?" goes to the default queue of a private CUPS
// scheduler, as the preview showed it. Apart from the other letter tests: the print support
// keeps the printers it found first for the rest of the process.
#include "CupsServer.h"
#include "LettersFixture.h"

namespace plexon::test {
namespace {

TEST_F(LettersTest, DesejasImprimirYesPrintsTheLetterOnTheDefaultQueue)
{
    CupsServer cups;
    PLEXON_REQUIRE_CUPS(cups);
    JobSink sink;
    ASSERT_TRUE(cups.addPdfQueue(QStringLiteral("Cartas"), sink));
    ASSERT_TRUE(cups.setDefault(QStringLiteral("Cartas")));
    respostaImprimir = ui::Yes;
    const QString preview = carta();
    ASSERT_TRUE(sink.waitForJobs(1));
    const QString impresso = pdfTextOf(sink.jobs().at(0));
    EXPECT_TRUE(impresso.contains(QStringLiteral("VALOR TOTAL DOS PRODUTOS"))) << impresso.toStdString();
    // The letter as the preview showed it: the same words in the same order. The text is read
    // back from two PDFs made apart (the queue's and the preview's), whose layout reading may
    // put a column's blanks one apart.
    EXPECT_EQ(impresso.simplified(), preview.simplified());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Desejas Imprimir?")});
}

}  // namespace
}  // namespace plexon::test
