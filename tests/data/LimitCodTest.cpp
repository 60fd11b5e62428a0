/*
 * Tests that codeRangesFromRow turns one LIMITCOD row, read through a column lookup, into six
 * typed code ranges. It also tests that kindOfCode tells which kind a code belongs to.
 */
#include "data/LimitCod.h"

#include <gtest/gtest.h>
#include <QHash>

using namespace plexon::data;

namespace {

// A LIMITCOD row as column -> value; columns left out read as NULL.
QList<CodeRange> rangesOf(const QHash<QString, qint64>& row)
{
    // The lambda answers each column the parser asks for, giving a null QVariant for any column
    // missing from the hash.
    return codeRangesFromRow(
        [&](const QString& column) { return row.contains(column) ? QVariant(row.value(column)) : QVariant(); });
}

// Each kind has Cod_Ini, Cod_Fim and UltCod columns under one suffix. The "Out" group, 200000 to
// 299999, is a seventh group with no typed range.
const QHash<QString, qint64> kRow = {
    {"Cod_IniCli", 1},     {"Cod_FimCli", 49999}, {"UltCod_Cli", 1500},  {"Cod_IniVen", 50000},  {"Cod_FimVen", 50999},
    {"UltCod_Ven", 50010}, {"Cod_IniFor", 60000}, {"Cod_FimFor", 69999}, {"UltCod_For", 60001},  {"Cod_IniTra", 70000},
    {"Cod_FimTra", 70999}, {"UltCod_Tra", 0},     {"Cod_IniBan", 80000}, {"Cod_FimBan", 80099},  {"UltCod_Ban", 80000},
    {"Cod_IniDiv", 90000}, {"Cod_FimDiv", 99999}, {"UltCod_Div", 90500}, {"Cod_IniOut", 200000}, {"Cod_FimOut", 299999},
    {"UltCod_Out", 0},
};

}  // namespace

TEST(LimitCodTest, ReadsTheSixTypedRangesInTestOrder)
{
    const QList<CodeRange> r = rangesOf(kRow);
    // Six ranges come back although the row has seven groups, because "Out" is not among them.
    ASSERT_EQ(r.size(), 6);
    const int tipos[] = {Clientes, Vendedores, Fornecedores, Transportadoras, Bancos, CredoresDiversos};
    const char* suffixes[] = {"Cli", "Ven", "For", "Tra", "Ban", "Div"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r[i].tipo, tipos[i]);
        EXPECT_EQ(r[i].suffix, QLatin1String(suffixes[i]));
    }
    EXPECT_EQ(r[3].first, 70000);  // carriers come fourth although stored after banks
    EXPECT_EQ(r[4].last, 80099);
    EXPECT_EQ(r[0].lastUsed, 1500);
    EXPECT_EQ(r[5].lastUsed, 90500);
}

TEST(LimitCodTest, KindOfACodeWithBothEndsIncluded)
{
    const QList<CodeRange> r = rangesOf(kRow);
    const struct {
        qint64 code;
        int tipo;
    } cases[] = {
        {1, Clientes},
        {49999, Clientes},
        {50000, Vendedores},
        {50999, Vendedores},
        {60000, Fornecedores},
        {69999, Fornecedores},
        {70000, Transportadoras},
        {70999, Transportadoras},
        {80000, Bancos},
        {80099, Bancos},
        {90000, CredoresDiversos},
        {99999, CredoresDiversos},
        {0, SemTipo},
        {51000, SemTipo},
        {80100, SemTipo},
        {250000, SemTipo},  // only the untyped range holds it
        {-5, SemTipo},
    };
    // Both ends of each range count. Code 0, the gaps at 51000 and 80100, and negative codes give
    // SemTipo.
    for (const auto& c : cases) EXPECT_EQ(kindOfCode(r, c.code), c.tipo) << "code " << c.code;
}

TEST(LimitCodTest, OverlappingRangesGiveTheLastKindInTestOrder)
{
    QHash<QString, qint64> row = kRow;
    row["Cod_IniDiv"] = 40000;  // sundry creditors overlap the end of the customers
    row["Cod_FimDiv"] = 50500;  // ... and the start of the sellers
    row["Cod_IniTra"] = 1;      // carriers overlap everything below 70999
    const QList<CodeRange> r = rangesOf(row);
    // Ranges are checked in list order and the last match wins. 100 is in Cli and Tra, so it gives
    // Tra. 45000 is in Cli, Tra and Div, so it gives Div. 50501 is past Div's end and gives Tra.
    EXPECT_EQ(kindOfCode(r, 100), Transportadoras);
    EXPECT_EQ(kindOfCode(r, 45000), CredoresDiversos);
    EXPECT_EQ(kindOfCode(r, 50500), CredoresDiversos);
    EXPECT_EQ(kindOfCode(r, 50501), Transportadoras);
    EXPECT_EQ(kindOfCode(r, 70999), Transportadoras);
}

TEST(LimitCodTest, AnEmptyRowHoldsNoCodeButZero)
{
    // Every missing column reads as 0, so each range spans 0 to 0 and code 1 falls in none of
    // them.
    const QList<CodeRange> r = rangesOf({});
    ASSERT_EQ(r.size(), 6);
    EXPECT_EQ(kindOfCode(r, 1), SemTipo);
    EXPECT_EQ(r[2].first, 0);
    EXPECT_EQ(r[2].lastUsed, 0);
}
