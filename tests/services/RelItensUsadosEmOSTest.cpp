// The parts-used text report: the spool of a run over two pages against its golden file, the
// product lines (quantity, value as quantity times net price, average), the period, and the
// messages on an empty period and on dates that are not dates.
#include "TextReportFixture.h"

#include "services/RelItensUsadosEmOS.h"

#include <QProgressBar>

namespace plexon::test {
namespace {

using services::TfoRelItensUsadosEmOS;

// Seeds customer 5 and documents 301 to 304. Only 301, closed on 05/03, and 302, closed on 12/03,
// close inside the default period of 01.03 to 20.03. imprime runs the report in a fresh window and
// reports whether it completed.
class RelItensUsadosEmOSTest : public TextReportFixture {
protected:
    void SetUp() override
    {
        TextReportFixture::SetUp();
        cliente(5, "ANA SILVA");
        documento({301, 5, QDate(2024, 3, 1), QDate(2024, 3, 5)});
        // 302 is of type "Orc", and its parts still count, as the totals test shows with 1 + 2 =
        // 3.
        documento({302, 5, QDate(2024, 3, 2), QDate(2024, 3, 12), 0, 0, QStringLiteral("Orc")});
        documento({303, 5, QDate(2024, 3, 2), {}});                  // open
        documento({304, 5, QDate(2024, 2, 2), QDate(2024, 2, 20)});  // closed before the period
    }
    void TearDown() override
    {
        if (janela_) janela_->close();
        TextReportFixture::TearDown();
    }
    TfoRelItensUsadosEmOS& abre()
    {
        janela_ = new TfoRelItensUsadosEmOS;
        services::foRelItensUsadosEmOS = janela_;
        janela_->show();
        return *janela_;
    }
    // Runs the report on the period; true when the window closed (a completed run).
    bool imprime(const QString& inicial = QStringLiteral("01.03.2024"),
                 const QString& final = QStringLiteral("20.03.2024"))
    {
        TfoRelItensUsadosEmOS& f = abre();
        f.MaskEdit1->setText(inicial);
        f.MaskEdit2->setText(final);
        // Clears any earlier spool, so a run that prints nothing leaves spool() empty.
        esqueceSpool();
        f.Button1->click();
        // Flushes pending deferred deletions, so a window the run closed and scheduled for
        // deletion is destroyed and janela_ turns null. Without this, the return value would stay
        // false after a completed run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return janela_.isNull();
    }
    QPointer<TfoRelItensUsadosEmOS> janela_;
};

TEST_F(RelItensUsadosEmOSTest, TwoPagesOfPartsMatchTheGoldenSpool)
{
    linhasNoDialogo(12);  // product lines 7 and 8 on each page
    // Product 11's three rows across documents 301 and 302 merge into one line. The "Serv" row of
    // product 900 stays off the report.
    item("Osv", 301, 1, 1, 10, 10, QStringLiteral("Peca"), QStringLiteral("FILTRO DE AR"), 11);
    item("Osv", 301, 2, 2, 10, 10, QStringLiteral("Peca"), QStringLiteral("FILTRO DE AR"), 11);
    item("Orc", 302, 1, 3, 12, 12, QStringLiteral("Peca"), QStringLiteral("FILTRO DE AR"), 11);
    item("Osv", 301, 3, 1.5, 1250.5, 1200, QStringLiteral("Peca"), QStringLiteral("CORREIA DENTADA"), 12);
    item("Osv", 301, 4, 4, 8, 7.25, QStringLiteral("Peca"), QStringLiteral("ÓLEO DE MOTOR 5W30"), 13);
    item("Orc", 302, 2, 1, 30, 30, QStringLiteral("Peca"), QStringLiteral("VELA DE IGNIÇÃO"), 14);
    item("Osv", 301, 5, 2, 80, 80, QStringLiteral("Serv"), QStringLiteral("MAO DE OBRA"), 900);
    ASSERT_TRUE(imprime());
    comparaSpoolComGolden(QStringLiteral("RelItensUsadosEmOS.IMP"));
}

TEST_F(RelItensUsadosEmOSTest, EachProductLineSumsItsRowsAndAveragesWhenItsQuantityIsAboveZero)
{
    struct Linha {
        int item;
        double quantidade, liquido;
        const char* descricao;
        int produto;
    };
    struct Case {
        const char* nome;
        std::vector<Linha> linhas;
        QStringList esperadas;  // the product lines, as printed without trailing blanks
    };
    // 1×10 + 2×10 + 3×12 = 66 over a quantity of 6 gives an average of 11. In the third case BUCHA
    // nets 2 − 2 = 0 and ARRUELA −1, so neither has an average. ARRUELA prints first despite its
    // higher code 9, so lines follow the description.
    const Case cases[] = {
        {"1, 2 and 3 at 10, 10 and 12: 6, 66 and 11",
         {{1, 1, 10, "FILTRO", 7}, {2, 2, 10, "FILTRO", 7}, {3, 3, 12, "FILTRO", 7}},
         {"000007 FILTRO                              UN       6,000        66,00     11,00"}},
        {"one code with two descriptions: two lines",
         {{1, 1, 10, "FILTRO", 7}, {2, 1, 20, "FILTRO DE OLEO", 7}},
         {"000007 FILTRO                              UN       1,000        10,00     10,00",
          "000007 FILTRO DE OLEO                      UN       1,000        20,00     20,00"}},
        {"quantity zero or below: no average",
         {{1, 2, 10, "BUCHA", 8}, {2, -2, 10, "BUCHA", 8}, {3, -1, 5, "ARRUELA", 9}},
         {"000009 ARRUELA                             UN      -1,000        -5,00",
          "000008 BUCHA                               UN       0,000         0,00"}},
        {"description cut at 35",
         {{1, 1, 10, "PASTILHA DE FREIO DIANTEIRA CERAMICA ORIGINAL", 5}},
         {"000005 PASTILHA DE FREIO DIANTEIRA CERAMIC UN       1,000        10,00     10,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // Empties the item table, so each case's lines are the only items in the run.
        linhas("DELETE FROM OrcaOfii");
        for (const Linha& l : c.linhas)
            item("Osv", 301, l.item, l.quantidade, l.liquido, l.liquido, QStringLiteral("Peca"),
                 QString::fromUtf8(l.descricao), l.produto);
        ASSERT_TRUE(imprime());
        const QStringList spool = linhasSpool();
        const qsizetype primeira = spool.indexOf(QString(80, QLatin1Char('-')), 4) + 1;
        EXPECT_EQ(spool.mid(primeira, c.esperadas.size()).join(QLatin1Char('\n')).toStdString(),
                  c.esperadas.join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(RelItensUsadosEmOSTest, OnlyPartsOfDocumentsClosedInThePeriodCountAndTheTotalsFollow)
{
    item("Osv", 301, 1, 1, 10, 10, QStringLiteral("Peca"), QStringLiteral("FILTRO"), 7);
    item("Orc", 302, 1, 2, 10, 10, QStringLiteral("Peca"), QStringLiteral("FILTRO"), 7);
    item("Osv", 303, 1, 5, 10, 10, QStringLiteral("Peca"), QStringLiteral("FILTRO"), 7);  // open
    item("Osv", 304, 1, 7, 10, 10, QStringLiteral("Peca"), QStringLiteral("FILTRO"), 7);  // closed before
    item("Osv", 301, 2, 9, 10, 10, QStringLiteral("Serv"), QStringLiteral("FILTRO"), 7);  // a service
    ASSERT_TRUE(imprime());
    // Only 301 and 302 count: 1 + 2 = 3 at 10 gives 30 and an average of 10. The open 303, the
    // February-closed 304 and the service row are left out.
    EXPECT_EQ(linhaSpool(QStringLiteral("000007")).toStdString(),
              "000007 FILTRO                              UN       3,000        30,00     10,00");
    // The totals line repeats the summed quantity and value but carries no average.
    EXPECT_EQ(linhaSpool(QStringLiteral("TOTAIS:")).toStdString(),
              "                                       TOTAIS:      3,000        30,00");
    EXPECT_EQ(linhaSpool(QStringLiteral("ITENS USADOS")).left(48).toStdString(),
              "ITENS USADOS EM O.S. DE: 01.03.2024 A 20.03.2024");
}

TEST_F(RelItensUsadosEmOSTest, AnEmptyPeriodOrADateThatIsNotADateIsReportedAndNothingPrints)
{
    item("Osv", 301, 1, 1, 10, 10, QStringLiteral("Peca"), QStringLiteral("FILTRO"), 7);
    struct Case {
        QString inicial, final;
        QString mensagem;
    };
    // Nothing closes between 06.03 and 10.03, since 301 closes on 05.03 and 302 on 12.03. The
    // 31.02 date fails validation, and a blank final date gets its own message.
    const Case cases[] = {
        {QStringLiteral("06.03.2024"), QStringLiteral("10.03.2024"), services::kSemItensUsados},
        {QStringLiteral("31.02.2024"), QStringLiteral("10.03.2024"),
         QStringLiteral("\"31.02.2024\" não é uma data válida.")},
        {QStringLiteral("01.03.2024"), QString(), QStringLiteral("Data em branco!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.mensagem));
        mensagens.clear();
        EXPECT_FALSE(imprime(c.inicial, c.final));
        EXPECT_EQ(mensagens.last(), c.mensagem);
        // A bad or blank date is reported alone, so dates are checked before the confirmation
        // question.
        EXPECT_EQ(mensagens.size(), c.mensagem == services::kSemItensUsados ? 2 : 1);  // after "Confirma Emissão"
        EXPECT_TRUE(spool().isEmpty());
        // The run did not complete, so the window is still open and is closed before the next case
        // opens its own.
        janela_->close();
    }
}

TEST_F(RelItensUsadosEmOSTest, AnsweringNoLeavesTheWindowOpenAndPrintsNothing)
{
    item("Osv", 301, 1, 1, 10, 10, QStringLiteral("Peca"), QStringLiteral("FILTRO"), 7);
    // Every question, the confirmation included, is answered No. The run stops, and TearDown
    // closes the window left open.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::No; };
    EXPECT_FALSE(imprime());
    EXPECT_TRUE(spool().isEmpty());
}

}  // namespace
}  // namespace plexon::test
