// The appointment report: the bookings of a range of specialists grouped by specialist in
// appointment order, the two periods, the messages on the specialist boxes, and its page read
// back from the preview's PDF.
#include "LayoutCheck.h"
#include "LongTexts.h"
#include "ServiceReportFixture.h"

#include "services/RelAgendaConsultas.h"

#include <QComboBox>
#include <QRegularExpression>

namespace plexon::test {
namespace {

using services::TfoRelAgendaConsultas;

// Seeds three specialists, two customers and six bookings. The helpers open a fresh report window,
// pick the first and last specialist by code and print, then read the booking numbers back out of
// the PDF text.
class RelAgendaConsultasTest : public ServiceReportFixture {
protected:
    void SetUp() override
    {
        ServiceReportFixture::SetUp();
        core::contexto().NumeroClienteInstalacao = 197;
        // The codes 1 to 3 are the data the specialist combo boxes carry, which imprime finds with
        // findData, so a case names its range by these codes.
        const std::tuple<int, const char*, const char*> especialistas[] = {{1, "DRA. MARIA SOUZA", "CARDIOLOGIA"},
                                                                           {2, "DR. JOÃO LIMA", "ORTOPEDIA"},
                                                                           {3, "DR. PEDRO ALVES", "CLÍNICA GERAL"}};
        for (const auto& [codigo, nome, qualificacao] : especialistas)
            insertRow("Brixel", "Resptec", {{"Codigo", codigo}, {"Nome", nome}, {"Qualificacao", qualificacao}});
        cliente(5, "ANA SILVA");
        cliente(6, "BRUNO COSTA");
        // Bookings 201 and 202 share specialist 1 and the appointment day 15/03, but 202 is at
        // 9:30 and 201 at 14:00, so appointment order lists 202 first although it was booked a day
        // later.
        marcacao(201, 1, 5, QDate(2024, 3, 2), QDate(2024, 3, 15), QTime(14, 0));
        marcacao(202, 1, 6, QDate(2024, 3, 3), QDate(2024, 3, 15), QTime(9, 30));
        marcacao(203, 2, 5, QDate(2024, 3, 4), QDate(2024, 3, 18), QTime(10, 0));
        marcacao(204, 1, 5, QDate(2024, 3, 5), QDate(2024, 3, 25), QTime(8, 0));  // appointment outside
        // Same specialist, day and period as the listed bookings, but of type "Osv", so only its
        // type keeps it off the report.
        marcacao(205, 1, 5, QDate(2024, 3, 5), QDate(2024, 3, 16), QTime(8, 0), QStringLiteral("Osv"));
        marcacao(206, 3, 6, QDate(2024, 3, 6), QDate(2024, 3, 16), QTime(16, 45));
    }
    void TearDown() override
    {
        // janela_ is a QPointer, so a window already closed and deleted inside a test is skipped
        // rather than closed twice.
        if (janela_) janela_->close();
        ServiceReportFixture::TearDown();
    }
    void marcacao(int codigo, int especialista, int cliente, const QDate& entrada, const QDate& consulta,
                  const QTime& hora, const QString& tipo = QStringLiteral("Orc"))
    {
        // The specialist, appointment date and appointment time go in as the named columns
        // Orcamentista, DataPrevSai and HoraPrevSai. The second date is the booking date that the
        // booking period filters on.
        documento({codigo,
                   cliente,
                   entrada,
                   {},
                   0,
                   0,
                   tipo,
                   {{"Orcamentista", especialista}, {"DataPrevSai", consulta}, {"HoraPrevSai", hora}}});
    }
    TfoRelAgendaConsultas& abre()
    {
        janela_ = new TfoRelAgendaConsultas;
        // Also stored in the service's global pointer, so code that reaches the form through that
        // global finds this instance.
        services::foRelAgendaConsultas = janela_;
        janela_->show();
        return *janela_;
    }
    QString imprime(int inicial, int final)
    {
        TfoRelAgendaConsultas& f = *janela_;
        // findData returns -1 for a code no item carries, and index -1 clears the box, which is
        // how the refusal cases leave a specialist blank.
        f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findData(inicial));
        f.DBLookupComboBox2->setCurrentIndex(f.DBLookupComboBox2->findData(final));
        // Returns the text of the PDF made from the preview the click opens. It is empty when no
        // preview opens, which the refusal cases expect.
        return pdfDe([&f] { f.Button3->click(); });
    }
    static QList<int> marcacoes(const QString& texto)
    {
        QList<int> numeros;
        // Matches a booking row: optional indent, a number from 200 to 299, blanks, then a
        // dd/mm/yyyy date. For example, "  202   03/03/2024 ..." yields 202. The 1000+ bookings of
        // the layout test never match.
        static const QRegularExpression linha(QStringLiteral("^\\s*(2\\d\\d)\\s+\\d\\d/\\d\\d/\\d{4}"));
        for (const QString& l : texto.split(QLatin1Char('\n'))) {
            const auto m = linha.match(l);
            if (m.hasMatch()) numeros << m.captured(1).toInt();
        }
        return numeros;
    }
    QPointer<TfoRelAgendaConsultas> janela_;
};

TEST_F(RelAgendaConsultasTest, TheWindowOpensWithoutSpecialistsAndWithTheMonthsPeriods)
{
    TfoRelAgendaConsultas& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Marcações de Consulta"));
    EXPECT_EQ(f.DBLookupComboBox1->currentIndex(), -1);
    EXPECT_EQ(f.DBLookupComboBox2->count(), 3);
    // Index 1 holds code 2's name, so the list runs in code order. Sorted by name, "DR. JOÃO LIMA"
    // would come before "DR. PEDRO ALVES" and "DRA. MARIA SOUZA".
    EXPECT_EQ(f.DBLookupComboBox2->itemText(1), QStringLiteral("DR. JOÃO LIMA"));
    // MaskEdit1 and MaskEdit2 bound the booking date, and MaskEdit3 and MaskEdit4 bound the
    // appointment date, as the period cases below show.
    for (const char* caixa : {"MaskEdit1", "MaskEdit3"})
        EXPECT_EQ(filho<QLineEdit>(&f, caixa)->text(), QStringLiteral("01/03/2024"));
    for (const char* caixa : {"MaskEdit2", "MaskEdit4"})
        EXPECT_EQ(filho<QLineEdit>(&f, caixa)->text(), QStringLiteral("20/03/2024"));
}

TEST_F(RelAgendaConsultasTest, AllSpecialistsMatchTheGoldenText)
{
    abre();
    const QString texto = imprime(1, 3);
    EXPECT_EQ(previews, 1);
    comparaComGolden(texto, QStringLiteral("RelAgendaConsultas.txt"));
}

// The report with the texts real firms type: the branch, specialists, specialities and
// customers named as long as their fields, 200 bookings over several pages.
TEST_F(RelAgendaConsultasTest, NoTextPrintsOverAnotherOrPastThePage)
{
    // Specialists cycle 1, 2, 3 and customers 5, 6. Each booking and appointment falls on day 1 to
    // 20, inside the default period. For example, n = 25 gives booking 1025 for specialist 2 and
    // customer 6 on 06/03 at 9:25.
    for (int n = 0; n < 200; ++n)
        marcacao(1000 + n, 1 + n % 3, 5 + n % 2, QDate(2024, 3, 1 + n % 20), QDate(2024, 3, 1 + n % 20),
                 QTime(8 + n % 10, n % 60));
    alongaCampos("Clifor", {"NOME"});
    alongaCampos("Resptec", {"Nome", "Qualificacao"});
    // The branch name is filled to the full size of Filial.NOME, like the fields lengthened above.
    core::contexto().NomeFilial = textoLongo(db::findTableDef(QStringLiteral("Filial"))->findField(QStringLiteral("NOME"))->size);
    // Built before the window opens, so it records the document printed below and any text placed
    // over another or past the page.
    LayoutWatch watch;
    abre();
    // "Pág. 3" proves the 200 bookings ran to at least three pages.
    EXPECT_TRUE(imprime(1, 3).contains(QStringLiteral("Pág. 3")));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(watch.documents, QStringList{QStringLiteral("Agenda de Marcação de Consultas")});
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RelAgendaConsultasTest, TheSpecialistsAndPeriodsChooseTheBookingsInAppointmentOrder)
{
    struct Case {
        const char* nome;
        int inicial, final;
        std::function<void(TfoRelAgendaConsultas&)> escolha;
        QList<int> marcacoes;
    };
    const auto nada = [](TfoRelAgendaConsultas&) {};
    // The booking period starting 04/03 drops 201 and 202, booked on 02/03 and 03/03, and keeps
    // 203 booked on 04/03, so the start is inclusive. The appointment period ending 16/03 drops
    // 203 (18/03) and keeps 206 (16/03).
    const Case cases[] = {
        {"one specialist: his bookings by appointment time, never an order, none outside", 1, 1, nada, {202, 201}},
        {"all specialists in code order", 1, 3, nada, {202, 201, 203, 206}},
        {"another single specialist", 2, 2, nada, {203}},
        {"booking period",
         1,
         3,
         [](TfoRelAgendaConsultas& f) { f.MaskEdit1->setText(QStringLiteral("04/03/2024")); },
         {203, 206}},
        {"appointment period",
         1,
         3,
         [](TfoRelAgendaConsultas& f) { f.MaskEdit4->setText(QStringLiteral("16/03/2024")); },
         {202, 201, 206}},
        {"nothing in the periods: the page header only",
         1,
         3,
         [](TfoRelAgendaConsultas& f) { f.MaskEdit2->setText(QStringLiteral("01/03/2024")); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // Each case gets a new window, so every choice starts from the default periods rather than
        // the previous case's edits.
        TfoRelAgendaConsultas& f = abre();
        c.escolha(f);
        const QString texto = imprime(c.inicial, c.final);
        EXPECT_TRUE(texto.contains(QStringLiteral("Agenda de Marcação de Consultas")));
        EXPECT_EQ(marcacoes(texto), c.marcacoes);
        EXPECT_TRUE(mensagens.isEmpty());
        f.close();
    }
}

TEST_F(RelAgendaConsultasTest, AMissingOrReversedSpecialistOrABadDateIsRefused)
{
    struct Case {
        int inicial, final;
        const char* caixa;  // a date box made invalid, or none
        const char* mensagem;
    };
    const Case cases[] = {
        {-1, 2, nullptr, "Especialista Inicial em branco!"},
        {1, -1, nullptr, "Especialista Final em branco!"},
        {3, 2, nullptr, "Código do Especialista Inicial é Menor que o Final."},
        {1, 3, "MaskEdit3", "\"32/01/2024\" não é uma data válida."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensagem);
        TfoRelAgendaConsultas& f = abre();
        // The invalid date is typed before the messages are cleared, so only a message raised by
        // the print click is counted.
        if (c.caixa) digita(&f, c.caixa, QStringLiteral("32/01/2024"));
        mensagens.clear();
        // An empty text and no preview mean the checks stop the run before anything is printed.
        EXPECT_EQ(imprime(c.inicial, c.final), QString());
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        f.close();
    }
}

}  // namespace
}  // namespace plexon::test
