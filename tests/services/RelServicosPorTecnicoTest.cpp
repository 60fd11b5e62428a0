// The services per technician: trips and workshop operations of a period per technician, with
// hours, values and kilometres, subtotals, grand total and the parts shares, read back from
// the spool; the golden spool of a run over two pages; two programs running it at once.
#include "TextReportFixture.h"

#include "services/RelServicosPorTecnico.h"
#include "support/LocalZone.h"
#include "support/Workers.h"

#include <QComboBox>

namespace plexon::test {
namespace {

using services::TfoRelServicosPorTecnico;

// Seventy-five characters fill one continuation line under a line; the 76-character text below
// takes a second one holding only its last character.
const QString kServExec75 = QString(75, QLatin1Char('A'));
const QString kServExec76 = QString(75, QLatin1Char('B')) + QLatin1Char('C');

// Seeds the technicians, a customer, an equipment and three documents. Helpers add trips
// (OrcaDesloc) and workshop operations (OperMeca), run the window through its button and read the
// written spool back by line and by 1-based column.
class RelServicosPorTecnicoTest : public TextReportFixture {
protected:
    void SetUp() override
    {
        TextReportFixture::SetUp();
        // Codes 5 and 6 share their first 20 characters, and 123 is a prefix of 1234, so grouping
        // must go by code and not by a truncated name or a text match.
        const std::pair<int, const char*> tecnicos[] = {{1, "CARLOS SOUZA"},
                                                        {2, "JOAO PEDRO"},
                                                        {3, "ANDRE LIMA"},
                                                        {5, "MARCOS ANTONIO DA SILVA"},
                                                        {6, "MARCOS ANTONIO DA SILVEIRA"},
                                                        {123, "BETO CENTO E VINTE E TRES"},
                                                        {1234, "BETO MIL DUZENTOS"}};
        for (const auto& [codigo, nome] : tecnicos)
            insertRow("Brixel", "Resptec", {{"Codigo", codigo}, {"Nome", nome}});
        cliente(5, "ANA SILVA COMERCIO DE MAQUINAS E EQUIPAM");  // the name at its field's 40 characters
        insertRow("Brixel", "Compress",
                  {{"Filial", 1}, {"Codigo", 9}, {"Descricao", "COMPRESSOR PARAFUSO 40HP MODELO INDUSTRIAL"}});
        // The sixth value is what the parts section shares out per document: 300 for 401 (which
        // also names equipment 9), -50 for 402, which shares nothing, and 90 for 403.
        documento({401, 5, QDate(2024, 3, 1), {}, 0, 300, "Osv", {{"Cod_Equipto", 9}}});
        documento({402, 5, QDate(2024, 3, 1), {}, 0, -50});
        documento({403, 5, QDate(2024, 3, 1), {}, 0, 90});
        // This row gives 403 the walk-in name CLIENTE AVULSO, which its lines print in place of
        // the register's customer.
        insertRow("Brixel", "OrcaOfic_2",
                  {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 403}, {"Nome_Clifor", "CLIENTE AVULSO"}});
    }
    // The window deletes itself when a run completes, so the QPointer may already be null here.
    void TearDown() override
    {
        if (janela_) janela_->close();
        TextReportFixture::TearDown();
    }

    // One trip row. A technician slot of 0 is empty. The lunch times default to invalid and are
    // then left out of the row.
    struct Viagem {
        int documento, seq;
        QDate data;
        std::array<int, 3> tecnicos;
        QTime quantHr, desloc, almocoInicio{}, almocoFim{};
        int km = 0;
        double valorKm = 0, valorHr = 0;
        QString servExec = {};
    };
    // Builds the trip's row. The lunch columns are added only when valid, so a trip without lunch
    // has no HrIniAlmoco or HrFimAlmoco value set.
    void viagem(const Viagem& v)
    {
        QVariantMap r{{"Filial", 1},
                      {"Tipo", "Osv"},
                      {"Codigo", v.documento},
                      {"Seq", v.seq},
                      {"Data", v.data},
                      {"Tecnico1", v.tecnicos[0]},
                      {"Tecnico2", v.tecnicos[1]},
                      {"Tecnico3", v.tecnicos[2]},
                      {"QuantHr", v.quantHr},
                      {"QuantHrDesloc", v.desloc},
                      {"QuantKm", v.km},
                      {"ValorTotKm", v.valorKm},
                      {"ValorTotHr", v.valorHr},
                      {"ServExec", v.servExec}};
        if (v.almocoInicio.isValid()) r.insert("HrIniAlmoco", v.almocoInicio);
        if (v.almocoFim.isValid()) r.insert("HrFimAlmoco", v.almocoFim);
        insertRow("Brixel", "OrcaDesloc", r);
    }
    // One operation row. TipoItem defaults to Serv; a Peca row is kept off the technician's lines
    // and value columns.
    void operacao(int documento, int item, int seq, int tecnico, const QDateTime& inicio, const QDateTime& fim,
                  double valor = 0, const QString& servExec = {}, const QString& tipoItem = QStringLiteral("Serv"))
    {
        insertRow("Brixel", "OperMeca",
                  {{"Filial", 1},
                   {"NumOS", documento},
                   {"TipoItem", tipoItem},
                   {"Item", item},
                   {"Seq", seq},
                   {"CodMecanico", tecnico},
                   {"Inicio", inicio},
                   {"Fim", fim},
                   {"ValorServico", valor},
                   {"ServExec", servExec}});
    }
    // Every operation in the shared data falls in March 2024; only day, hour and minute vary.
    static QDateTime em(int dia, int hora, int minuto) { return QDateTime(QDate(2024, 3, dia), QTime(hora, minuto)); }

    // The trips and operations most cases use.
    void servicos()
    {
        // Carlos in slots 1 and 3 of one trip gives him two identical lines. Time away 09:00 less
        // the 12:00–13:00 lunch prints 08:00.
        viagem({401,
                1,
                QDate(2024, 3, 5),
                {1, 0, 1},
                QTime(2, 30),
                QTime(9, 0),
                QTime(12, 0),
                QTime(13, 0),
                120,
                96,
                250,
                kServExec76});
        // The lunch ends before it starts (13:00 to 12:00), so nothing is deducted and the time
        // away prints 03:00.
        viagem(
            {402, 1, QDate(2024, 3, 7), {2, 0, 0}, QTime(1, 0), QTime(3, 0), QTime(13, 0), QTime(12, 0), 30, 24, 100});
        // João only in the second slot, with no lunch: time away 01:00 and worked 00:45 count as
        // they are.
        viagem({401, 2, QDate(2024, 3, 15), {0, 2, 0}, QTime(0, 45), QTime(1, 0), {}, {}, 10, 8, 50});
        // 14:10 to 15:35 is 01:25. The 75-character text gives this line one continuation line.
        operacao(401, 1, 1, 2, em(6, 14, 10), em(6, 15, 35), 85, kServExec75);
        operacao(403, 1, 1, 3, em(21, 0, 0), em(21, 1, 0), 60);   // the day after the final date, at 00:00
        operacao(403, 1, 2, 3, em(21, 0, 1), em(21, 1, 0), 999);  // a minute later: left out
        // From the 10th at 08:00 to the 11th at 09:00: 25 hours, which the line prints as 25:00
        // rather than wrapping past 24.
        operacao(402, 2, 1, 1234, em(10, 8, 0), em(11, 9, 0), 500);
        // Code 123, beside 1234 in the row above: each must land in its own group.
        operacao(402, 2, 2, 123, em(10, 8, 0), em(10, 9, 0), 70);
        operacao(402, 3, 1, 77, em(11, 8, 0), em(11, 9, 0), 40);   // a code missing from the register
        operacao(402, 4, 1, 2, em(12, 10, 0), em(12, 9, 30), 10);  // ends before it starts
        // A parts item worth 1000: it gets no line of its own, and João's value subtotal of 245,00
        // leaves it out.
        operacao(401, 5, 1, 2, em(6, 8, 0), em(6, 9, 0), 1000, {}, QStringLiteral("Peca"));
        // Codes 5 and 6, whose names match in the first 20 characters, each get their own group
        // and parts line.
        operacao(402, 6, 1, 5, em(13, 8, 0), em(13, 9, 0), 11);
        operacao(402, 6, 2, 6, em(13, 8, 0), em(13, 10, 0), 22);
    }

    // Sets the window's global pointer as the application does, because closing the window clears
    // that pointer.
    TfoRelServicosPorTecnico& abre()
    {
        janela_ = new TfoRelServicosPorTecnico;
        services::foRelServicosPorTecnico = janela_;
        janela_->show();
        return *janela_;
    }
    // Runs the report; true when the run completed (the window closed).
    bool imprime(int tecnico = 0, int ordem = 0, const QString& inicial = QStringLiteral("01/03/2024"),
                 const QString& final = QStringLiteral("20/03/2024"))
    {
        TfoRelServicosPorTecnico& f = abre();
        f.MaskEdit1->setText(inicial);
        f.MaskEdit2->setText(final);
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findData(tecnico));
        f.RadioGroup2->item(ordem)->click();
        // Discards the earlier spool so that the lines read next belong to this run alone.
        esqueceSpool();
        f.Button1->click();
        // Completing a run deletes the window later; flushing the deferred deletes nulls janela_
        // now. A run stopped by a message leaves the window open and returns false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return janela_.isNull();
    }
    // The spool's lines from the one holding `de` up to (not including) the next blank one or
    // the one holding `ate`.
    static QStringList trecho(const QString& de, const QString& ate = {})
    {
        QStringList saida;
        bool dentro = false;
        for (const QString& l : linhasSpool()) {
            // The line holding de is kept even when it also holds ate, because the stop test runs
            // only on the lines after it.
            if (!dentro && l.contains(de))
                dentro = true;
            else if (dentro && (l.trimmed().isEmpty() || (!ate.isEmpty() && l.contains(ate))))
                break;
            if (dentro) saida << l;
        }
        return saida;
    }
    // The subtotal line of a technician's group.
    static QString subtotalDe(const QString& tecnico)
    {
        // Takes the first TOTAL TECNICO after the named heading. It is padded to 136 so column
        // slices never come back short; empty when no such group exists.
        bool dentro = false;
        for (const QString& l : linhasSpool()) {
            if (l.contains(QStringLiteral("TECNICO: ") + tecnico)) dentro = true;
            if (dentro && l.contains(QStringLiteral("TOTAL TECNICO"))) return l.leftJustified(136);
        }
        return {};
    }
    static int conta(const QString& texto)
    {
        int n = 0;
        // A line counts once however often the text appears in it.
        for (const QString& l : linhasSpool()) n += l.contains(texto);
        return n;
    }
    static std::string coluna(const QString& linha, int de, int ate)
    {
        // Columns are 1-based and inclusive, as the layout gives them: coluna(l, 1, 6) is the
        // first six characters.
        return linha.mid(de - 1, ate - de + 1).toStdString();
    }

    QPointer<TfoRelServicosPorTecnico> janela_;
};

TEST_F(RelServicosPorTecnicoTest, TheWindowListsEveryTechnicianAfterTodos)
{
    TfoRelServicosPorTecnico& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Serviços por Técnico"));
    // Codes print with at least three digits, 0 as 000 and 1 as 001; 1234 keeps all four.
    EXPECT_EQ(f.ComboBox1->itemText(0), QStringLiteral("000-TODOS"));
    EXPECT_EQ(f.ComboBox1->itemText(1), QStringLiteral("001-CARLOS SOUZA"));
    EXPECT_EQ(f.ComboBox1->itemText(f.ComboBox1->count() - 1), QStringLiteral("1234-BETO MIL DUZENTOS"));
    EXPECT_EQ(f.MaskEdit1->text(), QStringLiteral("//"));
    EXPECT_FALSE(f.RadioGroup1->isVisible());
    EXPECT_EQ(f.RadioGroup2->itemText(f.RadioGroup2->itemIndex()), QStringLiteral("Nº de O.S."));
}

TEST_F(RelServicosPorTecnicoTest, ARunOverTwoPagesMatchesTheGoldenSpool)
{
    servicos();
    // With forty lines per page in the dialog, this data takes two pages, and the whole spool must
    // match the golden file.
    linhasNoDialogo(40);
    ASSERT_TRUE(imprime());
    comparaSpoolComGolden(QStringLiteral("RelServicosPorTecnico.IMP"));
}

TEST_F(RelServicosPorTecnicoTest, EachLineShowsItsHoursValuesAndKilometres)
{
    servicos();
    ASSERT_TRUE(imprime());
    struct Case {
        const char* nome;
        QString tecnico;  // the group's heading
        int linha;        // 0-based line within the group
        std::string numero, data, cliente, equipamento, tipo, trabalhadas, totais, valor, km, valorKm;
    };
    const Case cases[] = {
        {"a trip: 09:00 less a lunch of an hour is 08:00", "CARLOS SOUZA", 0, "000401", "05/03/24",
         "ANA SILVA COMERCIO DE MAQUINAS E ", "COMPRESSOR PARAFUSO 40HP ", "EXT", "02:30", "08:00", "     250,00",
         " 120", "     96,00"},
        {"a reversed lunch is not deducted", "JOAO PEDRO", 3, "000402", "07/03/24", "ANA SILVA COMERCIO DE MAQUINAS E ",
         "                         ", "EXT", "01:00", "03:00", "     100,00", "  30", "     24,00"},
        {"an operation from 14:10 to 15:35: 01:25, the rest zero", "JOAO PEDRO", 1, "000401", "06/03/24",
         "ANA SILVA COMERCIO DE MAQUINAS E ", "COMPRESSOR PARAFUSO 40HP ", "INT", "01:25", "00:00", "      85,00",
         "   0", "      0,00"},
        {"the walk-in customer's name; 00:00 on the day after the final date", "ANDRE LIMA", 0, "000403", "21/03/24",
         "CLIENTE AVULSO                   ", "                         ", "INT", "01:00", "00:00", "      60,00",
         "   0", "      0,00"},
        {"an operation of 25 hours", "BETO MIL DUZENTOS", 0, "000402", "10/03/24", "ANA SILVA COMERCIO DE MAQUINAS E ",
         "                         ", "INT", "25:00", "00:00", "     500,00", "   0", "      0,00"},
        {"an operation ending before its start shows its sign", "JOAO PEDRO", 4, "000402", "12/03/24",
         "ANA SILVA COMERCIO DE MAQUINAS E ", "                         ", "INT", "-00:30", "00:00", "      10,00",
         "   0", "      0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const QStringList grupo = trecho(QStringLiteral("TECNICO: ") + c.tecnico, QStringLiteral("TOTAL TECNICO"));
        // Entry 0 of the group is its heading, so the wanted line sits at c.linha + 1.
        ASSERT_GT(grupo.size(), c.linha + 1);
        const QString l = grupo[c.linha + 1].leftJustified(136);
        EXPECT_EQ(coluna(l, 1, 6), c.numero);
        EXPECT_EQ(coluna(l, 9, 16), c.data);
        EXPECT_EQ(coluna(l, 18, 50), c.cliente);
        EXPECT_EQ(coluna(l, 59, 83), c.equipamento);
        EXPECT_EQ(coluna(l, 90, 92), c.tipo);
        // The worked column's end follows the expected text, because a negative time such as
        // -00:30 is one character wider.
        EXPECT_EQ(coluna(l, 95, 94 + int(c.trabalhadas.size())), c.trabalhadas);
        EXPECT_EQ(coluna(l, 103, 107), c.totais);
        EXPECT_EQ(coluna(l, 109, 119), c.valor);
        EXPECT_EQ(coluna(l, 122, 125), c.km);
        EXPECT_EQ(coluna(l, 127, 136), c.valorKm);
    }
}

// In the office's zone, a period that begins on a day daylight saving began at midnight: an
// operation stored at 00:30 that day shows its date and its four hours, and one of a month
// before is not listed.
TEST_F(RelServicosPorTecnicoTest, AnOperationInADaylightSavingGapIsReportedAsStored)
{
    // Holds the office zone as the local zone for this test only.
    const LocalZone zone(kOfficeZone);
    // 00:30 to 04:30 on the day daylight saving began: four stored hours, dated that day.
    operacao(403, 1, 1, 3, QDateTime(QDate(2018, 11, 4), QTime(0, 30)), QDateTime(QDate(2018, 11, 4), QTime(4, 30)),
             60);
    // A month before the initial date, so it must not be listed anywhere.
    operacao(403, 1, 2, 3, QDateTime(QDate(2018, 10, 1), QTime(10, 0)), QDateTime(QDate(2018, 10, 1), QTime(11, 0)),
             40);
    ASSERT_TRUE(imprime(3, 0, QStringLiteral("04/11/2018"), QStringLiteral("28/02/2019")));
    const QStringList grupo = trecho(QStringLiteral("TECNICO: ANDRE LIMA"), QStringLiteral("TOTAL TECNICO"));
    // The heading plus exactly one line: only the gap-day operation.
    ASSERT_EQ(grupo.size(), 2) << grupo.join('\n').toStdString();
    const QString l = grupo[1].leftJustified(136);
    EXPECT_EQ(coluna(l, 1, 6), "000403");
    EXPECT_EQ(coluna(l, 9, 16), "04/11/18");
    EXPECT_EQ(coluna(l, 95, 99), "04:00");
    EXPECT_EQ(conta(QStringLiteral("01/10/18")), 0);
}

TEST_F(RelServicosPorTecnicoTest, TechniciansAreGroupedByCodeAndTheirSubtotalsCarryTheMinutes)
{
    servicos();
    ASSERT_TRUE(imprime());
    // One technician named in two slots of a trip: two lines with the same figures.
    const QStringList carlos = trecho(QStringLiteral("TECNICO: CARLOS SOUZA"), QStringLiteral("TOTAL TECNICO"));
    ASSERT_GE(carlos.size(), 5);
    // Entries 2 and 3 are the service text's two pieces, so entry 4 is the second slot's line.
    EXPECT_EQ(carlos[1].toStdString(), carlos[4].toStdString());
    // Each followed by its executed service: 76 characters in two pieces from column 18.
    EXPECT_EQ(carlos[2].toStdString(), (QString(17, QLatin1Char(' ')) + QString(75, QLatin1Char('B'))).toStdString());
    EXPECT_EQ(carlos[3].toStdString(), (QString(17, QLatin1Char(' ')) + QLatin1Char('C')).toStdString());
    // 75 characters take one extra line.
    EXPECT_EQ(conta(kServExec75), 1);
    // Names alike in their first 20 characters stay apart; a code missing from the register is
    // listed under its code; 1234 is not 123.
    for (const char* grupo : {"TECNICO: MARCOS ANTONIO DA SI", "TECNICO: NAO CADASTRADO 77",
                              "TECNICO: BETO MIL DUZENTOS", "TECNICO: BETO CENTO E VINTE E"})
        EXPECT_EQ(conta(QString::fromUtf8(grupo)), QString::fromUtf8(grupo).contains(QStringLiteral("MARCOS")) ? 2 : 1)
            << grupo;
    // Subtotals: worked minutes 02:30 + 02:30 = 0005:00; total 08:00 + 08:00 = 0016:00.
    const QString subtotal = subtotalDe(QStringLiteral("CARLOS SOUZA"));
    EXPECT_EQ(coluna(subtotal, 72, 91), "TOTAL TECNICO ----->");
    EXPECT_EQ(coluna(subtotal, 93, 107), "0005:00 0016:00");
    // Values 250 + 250 = 500,00, km 120 + 120 = 240, km value 96 + 96 = 192,00.
    EXPECT_EQ(coluna(subtotal, 109, 136), "     500,00   240     192,00");
    // João: 01:25 + 01:00 + 00:45, the negative one left out: 0003:10.
    const QString subtotalJoao = subtotalDe(QStringLiteral("JOAO PEDRO"));
    EXPECT_EQ(coluna(subtotalJoao, 93, 107), "0003:10 0004:00");
    EXPECT_EQ(coluna(subtotalJoao, 109, 119), "     245,00");
}

TEST_F(RelServicosPorTecnicoTest, MinutesOfASubtotalCarryIntoHours)
{
    struct Case {
        QTime primeira, segunda;
        std::string esperado;
    };
    // 40 + 21 minutes is 61, printed 0001:01; 40 + 20 is exactly 0001:00.
    const Case cases[] = {{QTime(0, 40), QTime(0, 21), "0001:01 0001:01"},
                          {QTime(0, 40), QTime(0, 20), "0001:00 0001:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.esperado);
        // Clears the shared trips so each case sums only its own two trips for André.
        linhas("DELETE FROM OrcaDesloc");
        viagem({401, 1, QDate(2024, 3, 5), {3, 0, 0}, c.primeira, c.primeira});
        viagem({401, 2, QDate(2024, 3, 6), {3, 0, 0}, c.segunda, c.segunda});
        ASSERT_TRUE(imprime(3));
        EXPECT_EQ(coluna(linhaSpool(QStringLiteral("TOTAL TECNICO")), 93, 107), c.esperado);
        EXPECT_EQ(coluna(linhaSpool(QStringLiteral("TOTAL GERAL")), 93, 107), c.esperado);
    }
}

TEST_F(RelServicosPorTecnicoTest, TheLunchBreakComesOnlyOffATimeAwayThatCoversIt)
{
    struct Case {
        const char* nome;
        QTime desloc;
        std::string totais;
    };
    // Forty minutes away against an hour's lunch prints 00:00, not a negative time; nine hours
    // less the hour prints 08:00.
    const Case cases[] = {{"no time away: nothing to take the lunch from", QTime(), "00:00"},
                          {"a time away shorter than the lunch", QTime(0, 40), "00:00"},
                          {"a time away with its lunch", QTime(9, 0), "08:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        linhas("DELETE FROM OrcaDesloc");
        viagem({401, 1, QDate(2024, 3, 5), {3, 0, 0}, QTime(2, 0), c.desloc, QTime(12, 0), QTime(13, 0)});
        ASSERT_TRUE(imprime(3));
        const QStringList grupo = trecho(QStringLiteral("TECNICO: ANDRE LIMA"), QStringLiteral("TOTAL TECNICO"));
        ASSERT_GE(grupo.size(), 2);
        EXPECT_EQ(coluna(grupo[1].leftJustified(136), 103, 107), c.totais);
        // The grand total is wider, with two more hour digits: 08:00 becomes 0008:00.
        EXPECT_EQ(coluna(linhaSpool(QStringLiteral("TOTAL GERAL")), 101, 107), "00" + c.totais);
    }
}

TEST_F(RelServicosPorTecnicoTest, TheOrderAndTheChosenTechnicianDecideTheLinesAndTheParts)
{
    servicos();
    struct Case {
        const char* nome;
        int tecnico, ordem;
        QStringList numeros;  // the lines' documents and dates, in print order
        QStringList pecas;    // the parts section's lines
    };
    const Case cases[] = {
        {"by order number: João's trip of 401 before his operation of 401",
         2,
         0,
         {"000401  15/03/24", "000401  06/03/24", "000402  07/03/24", "000402  12/03/24"},
         {"JOAO PEDRO                300,00"}},
        {"by service date",
         2,
         1,
         {"000401  06/03/24", "000402  07/03/24", "000402  12/03/24", "000401  15/03/24"},
         {"JOAO PEDRO                300,00"}},
        {"code 1234 is not 123", 1234, 0, {"000402  10/03/24"}, {"BETO MIL DUZENTOS           0,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(imprime(c.tecnico, c.ordem));
        QStringList numeros;
        for (const QString& l : linhasSpool())
            if (l.size() > 16 && l[0].isDigit() && l[7] == QLatin1Char(' ')) numeros << l.left(16);
        EXPECT_EQ(numeros, c.numeros);
        // Skips the section's heading and dashes, leaving one line per technician.
        EXPECT_EQ(trecho(QStringLiteral("VALOR DAS PECAS")).mid(2), c.pecas);
    }
}

TEST_F(RelServicosPorTecnicoTest, EveryonesPartsAreSharedAmongTheTechniciansOfEachDocument)
{
    servicos();
    // João on a third line of 401 and Carlos on two: one share each all the same.
    operacao(401, 1, 2, 2, em(8, 9, 0), em(8, 10, 0), 30);
    ASSERT_TRUE(imprime());
    // 401 (300,00): Carlos and João; 402 (negative): nothing; 403 (90,00): André.
    EXPECT_EQ(trecho(QStringLiteral("VALOR DAS PECAS")),
              (QStringList{"VALOR DAS PECAS POR TECNICO", QString(32, QLatin1Char('-')),
                           "CARLOS SOUZA              150,00", "JOAO PEDRO                150,00",
                           "ANDRE LIMA                 90,00", "MARCOS ANTONIO DA SI        0,00",
                           "MARCOS ANTONIO DA SI        0,00", "NAO CADASTRADO 77           0,00",
                           "BETO CENTO E VINTE E        0,00", "BETO MIL DUZENTOS           0,00"}));
}

TEST_F(RelServicosPorTecnicoTest, AnEmptyPeriodPrintsOnePageWithTheEmptyPartsSection)
{
    servicos();
    // A period with no trip or operation still prints one page with the parts heading. There are
    // no groups and no totals.
    ASSERT_TRUE(imprime(0, 0, QStringLiteral("01/01/2020"), QStringLiteral("02/01/2020")));
    EXPECT_EQ(conta(QStringLiteral("PAG..:")), 1);
    EXPECT_EQ(conta(QStringLiteral("PAG..:0000000001")), 1);
    EXPECT_EQ(conta(QStringLiteral("TOTAL")), 0);
    EXPECT_EQ(conta(QStringLiteral("TECNICO:")), 0);
    EXPECT_EQ(trecho(QStringLiteral("VALOR DAS PECAS")).mid(0, 2),
              (QStringList{"VALOR DAS PECAS POR TECNICO", QString(32, QLatin1Char('-'))}));
}

TEST_F(RelServicosPorTecnicoTest, ADateThatIsNotADateIsReportedAndNothingPrints)
{
    mensagens.clear();
    // An impossible date stops the run with one message; the window stays open and no spool is
    // written.
    EXPECT_FALSE(imprime(0, 0, QStringLiteral("31/02/2024")));
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("\"31/02/2024\" não é uma data válida.")});
    EXPECT_TRUE(spool().isEmpty());
}

TEST_F(RelServicosPorTecnicoTest, TwoProgramsRunningItAtOnceEachPrintTheirOwnPeriod)
{
    servicos();
    // Two worker processes share one folder, each with its own period, and each output must hold
    // only its own data.
    const QList<QByteArray> saidas =
        runWorkers(QStringLiteral(SERVICE_WORKER_PATH),
                   {{"servicos", pasta, "01/03/2024", "06/03/2024"}, {"servicos", pasta, "07/03/2024", "20/03/2024"}});
    ASSERT_EQ(saidas.size(), 2);
    const QString primeira = QString::fromUtf8(saidas[0]);
    const QString segunda = QString::fromUtf8(saidas[1]);
    EXPECT_TRUE(primeira.contains(QStringLiteral("DE: 01/03/2024 A 06/03/2024")));
    // Up to 06/03: Carlos's two trip lines, 02:30 each, plus João's 01:25 operation make 06:25,
    // with time away 08:00 + 08:00. Values 250 + 250 + 85 make 585,00; the parts item of 06/03
    // adds nothing.
    EXPECT_TRUE(primeira.contains(QStringLiteral("TOTAL GERAL -------> 0006:25 0016:00      585,00")))
        << primeira.toStdString();
    EXPECT_FALSE(primeira.contains(QStringLiteral("000402")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("DE: 07/03/2024 A 20/03/2024")));
    // The second period starts on 07/03, so the trip of 05/03 must not appear.
    EXPECT_FALSE(segunda.contains(QStringLiteral("05/03/24")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("000402")));
}

}  // namespace
}  // namespace plexon::test
