// Numbers of new documents: per branch and type, from 1, and consecutive when several
// workstations include at the same moment.
#include "QuoteFixture.h"
#include "platform/db/Errors.h"
#include "quotes/DocumentNumbering.h"

namespace plexon::test {
namespace {

class DocumentNumberingTest : public QuoteFixture {
protected:
    // Posts a header carrying only branch and type; postWithNewNumber fills in the number and
    // returns it. A limite of 0 means no limit.
    int inclui(int filial, const QString& tipo, int limite = 0)
    {
        db::Table header(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
        header.open();
        header.append();
        header.setValue("Filial", filial);
        header.setValue("Tipo", tipo);
        return quotes::postWithNewNumber(header, limite);
    }
    // Runs that many programs including `cada` documents of the type at once; the numbers got.
    QList<int> incluiEmParalelo(int programas, int cada, const QString& tipo, int limite = 0)
    {
        // Called only for its effect of creating the database folder before any worker opens it.
        banco();  // the folder exists before the programs start
        QStringList args{"include", db::aliases::resolve("Brixel"), QString::number(cada), tipo};
        if (limite > 0) args << QString::number(limite);
        QList<int> numeros;
        // Each worker prints one number per line. They are gathered and sorted so they can be
        // compared with 1, 2, 3, ….
        for (const QByteArray& saida : rodaWorkers(programas, args))
            for (const QByteArray& linha : saida.split('\n'))
                if (!linha.isEmpty()) numeros << linha.toInt();
        std::sort(numeros.begin(), numeros.end());
        return numeros;
    }
};

TEST_F(DocumentNumberingTest, NumbersRunFromOnePerBranchAndType)
{
    EXPECT_EQ(inclui(1, "Orc"), 1);
    // Counted per branch and type: a second Orc gets 2, while Osv and branch 2 start again at 1.
    EXPECT_EQ(inclui(1, "Orc"), 2);
    EXPECT_EQ(inclui(1, "Osv"), 1);
    EXPECT_EQ(inclui(2, "Orc"), 1);
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 40}});
    // The next number is the highest stored plus one, so after 40 comes 41, whatever the gaps.
    EXPECT_EQ(inclui(1, "Orc"), 41);
}

TEST_F(DocumentNumberingTest, AFailedPostOtherThanADuplicateKeyWritesNothing)
{
    db::Table header(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    header.open();
    // A failure other than a duplicate key must not be retried with another number. It reaches the
    // caller unchanged, the header stays in Insert, and nothing is written.
    header.beforePost = [](db::Dataset&) { throw db::DbError(QStringLiteral("disk full")); };
    header.append();
    header.setValue("Filial", 1);
    header.setValue("Tipo", "Orc");
    try {
        quotes::postWithNewNumber(header);
        FAIL() << "the error was swallowed";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "disk full");
    }
    EXPECT_EQ(header.state(), db::DatasetState::Insert);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
}

TEST_F(DocumentNumberingTest, EightProgramsIncludingAtOnceGetConsecutiveNumbersAndNoMessage)
{
    const int programas = 8, cada = 15;
    const QList<int> numeros = incluiEmParalelo(programas, cada, "Osv");
    ASSERT_EQ(numeros.size(), programas * cada);
    // 8 × 15 = 120 numbers, exactly 1 to 120: no gaps and no duplicates.
    for (int i = 0; i < numeros.size(); ++i) EXPECT_EQ(numeros[i], i + 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv'"), programas * cada);
    EXPECT_EQ(conta("SELECT MAX(Codigo) FROM OrcaOfic WHERE Tipo = 'Osv'"), programas * cada);
}

TEST_F(DocumentNumberingTest, NumbersFromTheLimitUpDoNotCountWhenALimitIsGiven)
{
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 100000000}});
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 100000007}});
    // With a limit, codes at or above it are ignored; 100000000 and 100000007 do not count, so
    // numbering starts at 1.
    EXPECT_EQ(inclui(1, "Osv", 100000000), 1);
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 99999998}});
    // 99999998 is below the limit, so the next is 99999999.
    EXPECT_EQ(inclui(1, "Osv", 100000000), 99999999);
    EXPECT_EQ(inclui(1, "Osv"), 100000008);  // without a limit every number counts
}

TEST_F(DocumentNumberingTest, ProgramsIncludingAtOnceBelowTheLimitGetConsecutiveNumbers)
{
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 100000000}});
    const int programas = 4, cada = 10;
    // The code 100000000 is at the limit, so parallel numbers still run 1 to 40.
    const QList<int> numeros = incluiEmParalelo(programas, cada, "Orc", 100000000);
    ASSERT_EQ(numeros.size(), programas * cada);
    for (int i = 0; i < numeros.size(); ++i) EXPECT_EQ(numeros[i], i + 1);
}

TEST_F(DocumentNumberingTest, BranchNumbersRunOverEveryTypeOfTheBranch)
{
    db::Table header(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    header.open();
    const auto inclui = [&](int filial, const QString& tipo) {
        header.append();
        header.setValue("Filial", filial);
        header.setValue("Tipo", tipo);
        // One sequence over every type of the branch.
        return quotes::postWithNewBranchNumber(header);
    };
    EXPECT_EQ(inclui(1, "Con"), 1);
    EXPECT_EQ(inclui(1, "Ins"), 2);
    insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 9}});
    insere("OrcaOfic", {{"Filial", 2}, {"Tipo", "Con"}, {"Codigo", 50}});
    // The Osv 9 counts for a Con of branch 1, giving 10.
    EXPECT_EQ(inclui(1, "Con"), 10);
    // Branch 2's highest is the Con 50, so its Ins gets 51; branch 3 has none and starts at 1.
    EXPECT_EQ(inclui(2, "Ins"), 51);
    EXPECT_EQ(quotes::nextBranchDocumentNumber(banco(), 3), 1);
}

TEST_F(DocumentNumberingTest, ProgramsIncludingBothFirmTypesAtOnceNeverShareANumber)
{
    const int programas = 4, cada = 10;
    banco();
    QList<int> numeros;
    for (const QByteArray& linha :
         rodaWorkers(programas, "include-branch", {QString::number(cada), QStringLiteral("-")}))
        numeros << linha.toInt();
    std::sort(numeros.begin(), numeros.end());
    ASSERT_EQ(numeros.size(), programas * cada);
    for (int i = 0; i < numeros.size(); ++i) EXPECT_EQ(numeros[i], i + 1);
    // 4 × 10 = 40 numbers, 1 to 40, each held by a single branch-1 header whatever its type.
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT Codigo) FROM OrcaOfic WHERE Filial = 1"), programas * cada);
}

}  // namespace
}  // namespace plexon::test
