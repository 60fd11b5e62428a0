// Labour entries of a service item: worked time in both editors, the refusals of Gravar, the
// item's sums, and the numbering of new entries, also with several programs adding at once.
#include "QuoteFixture.h"
#include "platform/os/Clock.h"
#include "quotes/LabourHours.h"
#include "support/Workers.h"

#include <QProcess>

namespace plexon::test {
namespace {

using core::Currency;
using namespace quotes;

// Parses "dd/MM/yyyy hh:mm" text into a date-time. Text that does not match gives an invalid
// QDateTime, which the tests use as "no date".
QDateTime em(const char* texto)
{
    return QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Each case checks one span in both editors. The main editor gets a time of day, and the level
// editor gets decimal hours. The raw Currency values count ten-thousandths of an hour: 08:15 to
// 12:45 is 4h30, so 45000, and 08:00 to 09:20 is 80 minutes, so 80/60 gives 13333.
TEST(LabourHours, WorkedTimeInBothEditors)
{
    struct Caso {
        const char* inicio;
        const char* fim;
        QTime hora;                        // main editor
        // std::nullopt means nothing is written, so the decimal field keeps whatever it held.
        std::optional<Currency> decimais;  // level editor
    };
    const QList<Caso> casos{
        {"10/03/2024 08:15", "10/03/2024 12:45", QTime(4, 30), Currency::fromRaw(45000)},
        {"10/03/2024 08:00", "10/03/2024 09:20", QTime(1, 20), Currency::fromRaw(13333)},
        {"10/03/2024 22:00", "11/03/2024 01:30", QTime(3, 30), Currency::fromRaw(35000)},
        // End before start, or no span: 00:00, and the decimal field keeps its value.
        {"10/03/2024 12:45", "10/03/2024 08:15", QTime(0, 0), std::nullopt},
        {"10/03/2024 08:15", "10/03/2024 08:15", QTime(0, 0), std::nullopt},
        // A day or more is not cut to its part below 24 hours; decimal hours hold it.
        {"10/03/2024 08:00", "11/03/2024 10:00", QTime(0, 0), Currency(26)},
    };
    for (const Caso& c : casos) {
        // Labels any failure with its span, since the loop runs every case under a single test.
        SCOPED_TRACE(c.inicio + std::string(" - ") + c.fim);
        EXPECT_EQ(horasTrabalhadas(em(c.inicio), em(c.fim)), c.hora);
        EXPECT_EQ(horasTrabalhadasDecimais(em(c.inicio), em(c.fim)), c.decimais);
    }
    // An invalid start or end gives 00:00, not an invalid time.
    EXPECT_EQ(horasTrabalhadas(QDateTime(), em("10/03/2024 12:45")), QTime(0, 0));
    EXPECT_EQ(horasTrabalhadas(em("10/03/2024 08:15"), QDateTime()), QTime(0, 0));
    // The start of a new entry carries seconds; the span counts the minutes as shown.
    EXPECT_EQ(horasTrabalhadas(QDateTime(QDate(2024, 3, 10), QTime(8, 15, 40)), em("10/03/2024 12:45")), QTime(4, 30));
}

// Charged hours are typed as h:mm or h:mm:ss. Surrounding spaces are ignored, and the hour may
// have one digit but the minutes need two, so "1:5" is refused. An hour of 24 or minutes of 60 are
// out of range, and a bare number or decimal comma is refused. Empty text is accepted as a null
// QTime, unlike refused text, which gives std::nullopt.
TEST(LabourHours, ChargedHoursAreATimeOfDayAsTyped)
{
    struct Caso {
        const char* texto;
        std::optional<QTime> hora;
    };
    const Caso casos[] = {
        {"1:30", QTime(1, 30)},   {"01:30", QTime(1, 30)}, {" 23:59 ", QTime(23, 59)}, {"0:05:10", QTime(0, 5, 10)},
        {"", QTime()},            {"90", std::nullopt},    {"1,5", std::nullopt},      {"24:00", std::nullopt},
        {"1:60", std::nullopt},   {"1:5", std::nullopt},   {"abc", std::nullopt},
    };
    for (const Caso& c : casos) EXPECT_EQ(horaDigitada(QString::fromLatin1(c.texto)), c.hora) << c.texto;
}

// validaPeriodo returns the message Gravar shows, or an empty string when the period is accepted.
// The third argument selects the main editor.
TEST(LabourHours, GravarRefusesAnEndBeforeTheStartAndADayInTheMainEditor)
{
    EXPECT_EQ(validaPeriodo(em("10/03/2024 12:45"), em("10/03/2024 08:15"), true),
              "Data e hora de fim menor que início");
    EXPECT_EQ(validaPeriodo(em("10/03/2024 12:45"), em("10/03/2024 08:15"), false),
              "Data e hora de fim menor que início");
    // A missing end is accepted, so an entry can be saved while still open.
    EXPECT_EQ(validaPeriodo(em("10/03/2024 08:15"), QDateTime(), true), "");
    EXPECT_EQ(validaPeriodo(em("10/03/2024 08:15"), em("10/03/2024 12:45"), true), "");
    // Exactly 24 hours is refused in the main editor, because its time-of-day field cannot show
    // it. 23h59 passes, and the level editor accepts the full day.
    EXPECT_EQ(validaPeriodo(em("10/03/2024 08:00"), em("11/03/2024 08:00"), true),
              "O período entre início e fim deve ser menor que 24 horas.");
    EXPECT_EQ(validaPeriodo(em("10/03/2024 08:00"), em("11/03/2024 07:59"), true), "");
    EXPECT_EQ(validaPeriodo(em("10/03/2024 08:00"), em("11/03/2024 08:00"), false), "");
}

// Minutes carry into hours, and hours are not wrapped at 24. Three times 0:50 is 150 minutes,
// which is 2h30. Three times 23:59 is 69 hours plus 177 minutes, which is 71h57. A null QTime
// counts as zero.
TEST(LabourHours, HoursAndMinutesAreSummedWithTheCarry)
{
    const HorasMinutos tres = somaHorasMinutos({QTime(0, 50), QTime(0, 50), QTime(0, 50)});
    EXPECT_EQ(tres.horas, 2);
    EXPECT_EQ(tres.minutos, 30);
    const HorasMinutos duas = somaHorasMinutos({QTime(1, 40), QTime(2, 35), QTime()});
    EXPECT_EQ(duas.horas, 4);
    EXPECT_EQ(duas.minutos, 15);
    const HorasMinutos muitas = somaHorasMinutos({QTime(23, 59), QTime(23, 59), QTime(23, 59)});
    EXPECT_EQ(muitas.horas, 71);
    EXPECT_EQ(muitas.minutos, 57);
}

// Two item rows differ only in Tipo, so a sum written to the wrong quote type shows up on the
// "Orc" row.
class LabourItemTest : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 9}, {"TipoItem", "Serv"}, {"Item", 2}});
        // The same item number in a quote of the same number is another item.
        insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Orc"}, {"NumOrca", 9}, {"TipoItem", "Serv"}, {"Item", 2}});
    }
    // Adds an entry to the item with Seq as given, filling both the time-of-day and the decimal
    // columns. The entry's NumOS matches the quote's NumOrca of 9.
    void entrada(int seq, QTime trab, QTime cobr, double hTrab = 0, double hCobr = 0)
    {
        insere("OperMeca", {{"Filial", 1},
                            {"NumOS", 9},
                            {"TipoItem", "Serv"},
                            {"Item", 2},
                            {"Seq", seq},
                            {"HorasTrab", trab},
                            {"HorasCobr", cobr},
                            {"HorasTrabalhadas", hTrab},
                            {"HorasCobradas", hCobr}});
    }
    // Reads one column of the item row picked by Tipo. Only one row per Tipo exists in this
    // fixture.
    QVariant doItem(const char* campo, const char* tipo = "Osv")
    {
        return valor(QStringLiteral("SELECT %1 FROM OrcaOfii WHERE Tipo = ?").arg(campo), {tipo});
    }
    const ItemKey item{1, "Osv", 9, "Serv", 2};
};

// Worked time is 3 × 0:50 = 2h30, and charged time is 3 × 1:00 = 3h00. The "Orc" item with the
// same number stays untouched.
TEST_F(LabourItemTest, MainEditorWritesHoursAndMinutesOfTheItem)
{
    for (int s = 1; s <= 3; ++s) entrada(s, QTime(0, 50), QTime(1, 0));
    AtualizaHorasItem(banco(), item);
    EXPECT_EQ(doItem("HrTrab").toInt(), 2);
    EXPECT_EQ(doItem("MnTrab").toInt(), 30);
    EXPECT_EQ(doItem("HrCobr").toInt(), 3);
    EXPECT_EQ(doItem("MnCobr").toInt(), 0);
    EXPECT_TRUE(doItem("HrTrab", "Orc").isNull());

    // With no entries left, the item gets zeros rather than NULL.
    banco().exec("DELETE FROM OperMeca");
    AtualizaHorasItem(banco(), item);
    EXPECT_EQ(doItem("HrTrab").toInt(), 0);
    EXPECT_EQ(doItem("MnTrab").toInt(), 0);
    EXPECT_FALSE(doItem("HrTrab").isNull());
}

TEST_F(LabourItemTest, LevelEditorWritesTheDecimalSums)
{
    // The decimal sums are 4.5 + 1.3333 = 5.8333 worked and 4 + 1.5 = 5.5 charged.
    entrada(1, QTime(), QTime(), 4.5, 4);
    entrada(2, QTime(), QTime(), 1.3333, 1.5);
    AtualizaHorasItemDecimais(banco(), item);
    EXPECT_DOUBLE_EQ(doItem("HorasTrabalhadas").toDouble(), 5.8333);
    EXPECT_DOUBLE_EQ(doItem("HorasCobradas").toDouble(), 5.5);

    banco().exec("DELETE FROM OperMeca");
    AtualizaHorasItemDecimais(banco(), item);
    EXPECT_EQ(doItem("HorasTrabalhadas").toDouble(), 0);
    EXPECT_FALSE(doItem("HorasTrabalhadas").isNull());
}

TEST_F(LabourItemTest, IncluirPostsTheNextSeqOfTheItemWithTheStartNow)
{
    // Fixes the clock so the Inicio written by incluiOperacao can be compared exactly.
    os::ScopedFixedClock relogio(QDateTime(QDate(2024, 3, 10), QTime(8, 15, 0)));
    db::Table operacoes(QStringLiteral("Brixel"), QStringLiteral("OperMeca"));
    operacoes.open();
    // Each entry is held in edit from its post until its "Gravar".
    const auto inclui = [&](const ItemKey& i) {
        // Returns the Seq it assigned and leaves the table in edit, as an open editor would.
        const int seq = incluiOperacao(operacoes, i);
        EXPECT_EQ(operacoes.state(), db::DatasetState::Edit);
        const db::Table::RecordSave gravar(operacoes);
        operacoes.post();
        return seq;
    };
    EXPECT_EQ(inclui(item), 1);
    EXPECT_EQ(inclui(item), 2);
    // Numbering is per item, so item 3 starts again at 1.
    EXPECT_EQ(inclui({1, "Osv", 9, "Serv", 3}), 1);
    EXPECT_EQ(operacoes.state(), db::DatasetState::Browse);
    EXPECT_EQ(valor("SELECT Inicio FROM OperMeca WHERE Item = 2 AND Seq = 2").toDateTime(),
              QDateTime(QDate(2024, 3, 10), QTime(8, 15)));
    // Item 2 now holds only Seq 2. The next entry gets 3, which shows the number follows the
    // highest Seq, not the count of rows.
    banco().exec("DELETE FROM OperMeca WHERE Seq = 1");
    EXPECT_EQ(inclui(item), 3);
}

// An entry another workstation was typing when it was killed: while it lives its Seq is its own;
// once it is gone the next "Incluir" takes it over and numbers its Seq again.
TEST_F(LabourItemTest, TheEntryOfAWorkstationKilledBeforeItsGravarGivesItsSeqBack)
{
    QProcess outra;
    // The worker adds an entry for item 1 of quote 9, prints its Seq, and then stays alive without
    // saving.
    outra.start(QStringLiteral(QUOTE_WORKER_PATH), {"labourabandon", db::aliases::resolve("Brixel"), "9", "1"});
    ASSERT_TRUE(outra.waitForReadyRead(60000)) << outra.readAllStandardError().toStdString();
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "1") << outra.readAllStandardError().toStdString();
    const ItemKey primeiro{1, "Osv", 9, "Serv", 1};
    // Lists the provisional marks as Kind|RowKey. The key reads Filial, NumOS, TipoItem, Item,
    // Seq.
    const auto marcas = [this] {
        QStringList m;
        db::Query q(QStringLiteral("Brixel"), QStringLiteral("SELECT Kind, RowKey FROM ProvisionalMark"));
        q.open();
        for (q.first(); !q.eof(); q.next()) m << q.field(0).asString() + '|' + q.field(1).asString();
        return m;
    };
    EXPECT_EQ(marcas(), QStringList{"OPERMECA|[1,9,\"Serv\",1,1]"});
    db::Table operacoes(QStringLiteral("Brixel"), QStringLiteral("OperMeca"));
    operacoes.open();
    EXPECT_EQ(incluiOperacao(operacoes, primeiro), 2) << "its holder lives";
    // Discards the entry numbered 2, so that the final count sees only the reclaimed entry.
    operacoes.cancel();  // its "Cancelar"
    operacoes.deleteRecord();

    // Once the holder process is gone, its mark no longer reserves Seq 1.
    ASSERT_TRUE(killHolder(outra, "Brixel", "OperMeca", {1, 9, "Serv", 1, 1}));
    EXPECT_EQ(incluiOperacao(operacoes, primeiro), 1);
    const db::Table::RecordSave gravar(operacoes);
    operacoes.post();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OperMeca").toInt(), 1);
    // Saving the reclaimed entry clears the mark that was left behind.
    EXPECT_TRUE(marcas().isEmpty());
}

TEST_F(LabourItemTest, ProgramsAddingEntriesAtOnceGetDistinctSeqs)
{
    const int programas = 4, cada = 10;
    QList<int> seqs;
    // Each output line is one Seq that a worker got for quote 9.
    for (const QByteArray& linha : rodaWorkers(programas, "labour", {QString::number(cada), "9"}))
        seqs << linha.toInt();
    std::sort(seqs.begin(), seqs.end());
    ASSERT_EQ(seqs.size(), programas * cada);
    // After sorting, the 40 numbers must be exactly 1 to 40, with no duplicate and no gap.
    for (int i = 0; i < seqs.size(); ++i) EXPECT_EQ(seqs[i], i + 1);
}

}  // namespace
}  // namespace plexon::test
