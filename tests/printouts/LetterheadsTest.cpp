// The letterhead manners over the branch row, and the walk-in customer's fields.
#include "LevelPrintoutFixture.h"

#include "printouts/Letterheads.h"

namespace plexon::test {
namespace {

using printouts::Letterhead;

// Each test edits the fixture's Filial row (METALURGICA MODELO LTDA, CEP 89010000, phone
// 4733221100) with SQL and then opens its own table on that row.
class LetterheadsTest : public LevelPrintoutFixture {};

TEST_F(LetterheadsTest, EachMannerComposesTheBranchsLines)
{
    // The fixture leaves CGC, INSCEST and FIL_FAX unset, so they are filled here. The expectations
    // show the same CGC digits formatted two ways: "12345678/0001-90" in Letter and
    // "12.345.678/0001-90" in the three-line manners.
    db::Query upd(db::aliases::kBrixel,
                  QStringLiteral("UPDATE Filial SET CGC = '12345678000190', INSCEST = '250123456', FIL_FAX = '4733221199'"));
    upd.execSql();
    // The table is opened after the update, so it reads the changed row without a refresh.
    db::Table filial(db::aliases::kBrixel, QStringLiteral("Filial"));
    filial.open();
    // Each case pairs a manner with its exact lines in order, and the number of lines varies: six
    // for Letter, two for PhoneAndFax.
    struct Case {
        Letterhead maneira;
        QStringList linhas;
    };
    // Worked example: the stored CEP 89010000 prints as "89010-000". LevelStandard adds "BAIRRO "
    // before the district, and LevelWithFax leaves out the complement "SALA 2".
    const Case cases[] = {
        {Letterhead::Letter,
         {"METALURGICA MODELO LTDA", "RUA DAS FLORES, 120 SALA 2 - CENTRO - CEP: 89010-000",
          "BLUMENAU - SC - Fone/Fax: 4733221100", "CNPJ: 12345678/0001-90", "EMAIL: contato@modelo.com.br",
          "SITE: www.modelo.com.br"}},
        {Letterhead::LevelStandard,
         {"METALURGICA MODELO LTDA", "RUA DAS FLORES, 120 SALA 2 - BAIRRO CENTRO",
          "CEP: 89010-000 - BLUMENAU/SC - Fone: 4733221100", "EMAIL: contato@modelo.com.br",
          "SITE: www.modelo.com.br"}},
        {Letterhead::LevelWithFax,
         {"METALURGICA MODELO LTDA", "RUA DAS FLORES, 120 - Bairro: CENTRO - CEP 89010-000",
          "BLUMENAU/SC - Fone/Fax: 4733221100", "EMAIL: contato@modelo.com.br", "SITE: www.modelo.com.br"}},
        {Letterhead::ThreeLine,
         {"RUA DAS FLORES, 120 SALA 2 - CENTRO", "BLUMENAU - SC - Fone: 4733221100",
          "CNPJ: 12.345.678/0001-90 - I.E.: 250123456"}},
        {Letterhead::ThreeLineEmail,
         {"RUA DAS FLORES, 120 SALA 2 - CENTRO", "BLUMENAU - SC - Fone: 4733221100",
          "CNPJ: 12.345.678/0001-90 - I.E.: 250123456", "E-mail: contato@modelo.com.br"}},
        {Letterhead::PhoneAndFax,
         {"RUA DAS FLORES, 120 SALA 2 - CENTRO - BLUMENAU/SC",
          "Fone: 4733221100 - Fax: 4733221199 - Email: vendas@modelo.com.br"}},
    };
    for (const Case& c : cases) {
        // The manner's integer value appears in a failure message, so it shows which case failed.
        SCOPED_TRACE(int(c.maneira));
        // In these cases only PhoneAndFax prints the e-mail passed here. The other manners print
        // the branch's own Email column.
        EXPECT_EQ(printouts::letterheadLines(c.maneira, filial, QStringLiteral("vendas@modelo.com.br")), c.linhas);
    }

    // Without e-mail and site the level manner with fax leaves those lines empty.
    db::Query limpa(db::aliases::kBrixel, QStringLiteral("UPDATE Filial SET Email = '', Site_HomePage = NULL"));
    limpa.execSql();
    // The table was opened before this update, so it must be refreshed to see the emptied columns.
    filial.refresh();
    const QStringList linhas = printouts::letterheadLines(Letterhead::LevelWithFax, filial);
    // mid(3) skips the name, address and town lines. The manner still returns five lines with the
    // last two empty, so the line positions stay fixed.
    EXPECT_EQ(linhas.mid(3), (QStringList{QString(), QString()}));
}

TEST_F(LetterheadsTest, ABranchWithoutCepPrintsNoCepCaption)
{
    db::Query upd(db::aliases::kBrixel, QStringLiteral("UPDATE Filial SET FIL_CEP = ''"));
    upd.execSql();
    db::Table filial(db::aliases::kBrixel, QStringLiteral("Filial"));
    filial.open();
    // value(2) returns an empty string when the list is shorter, so a missing line fails the
    // comparison instead of reading out of range. Without a CEP, the "CEP: ... - " part disappears
    // from the start of the line.
    EXPECT_EQ(printouts::letterheadLines(Letterhead::LevelStandard, filial).value(2),
              QStringLiteral("BLUMENAU/SC - Fone: 4733221100"));
    // ThreeLineCep is not covered by the first test; here its second line has no CEP caption.
    EXPECT_EQ(printouts::letterheadLines(Letterhead::ThreeLineCep, filial).value(1),
              QStringLiteral("BLUMENAU - SC - Fone: 4733221100"));
    // LevelWithFax loses its " - CEP 89010-000" tail rather than printing an empty caption.
    EXPECT_EQ(printouts::letterheadLines(Letterhead::LevelWithFax, filial).value(1),
              QStringLiteral("RUA DAS FLORES, 120 - Bairro: CENTRO"));
}

// The phone-and-fax manner leaves out a caption whose value is empty.
TEST_F(LetterheadsTest, AnEmptyFaxOrEmailTakesItsCaptionAway)
{
    db::Query upd(db::aliases::kBrixel, QStringLiteral("UPDATE Filial SET FIL_FAX = ''"));
    upd.execSql();
    db::Table filial(db::aliases::kBrixel, QStringLiteral("Filial"));
    filial.open();
    // With no fax and no e-mail argument, only the phone remains, with no " - " separator after
    // it.
    EXPECT_EQ(printouts::letterheadLines(Letterhead::PhoneAndFax, filial).value(1), QStringLiteral("Fone: 4733221100"));
    // Passing an e-mail brings back only the Email caption, still with no Fax caption.
    EXPECT_EQ(printouts::letterheadLines(Letterhead::PhoneAndFax, filial, QStringLiteral("v@m.com")).value(1),
              QStringLiteral("Fone: 4733221100 - Email: v@m.com"));
}

TEST_F(LetterheadsTest, TheWalkInCustomersFieldsComeFromTheDocumentsComplement)
{
    // Adds customer 9 alongside the fixture's customer 5 (ANA SILVA).
    insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 9}, {"SISTEMA", "0"}, {"NOME", "CONSUMIDOR"}, {"CIDADE", "X"}});
    db::Table cli(db::aliases::kBrixel, QStringLiteral("Clifor"));
    db::Table complemento(db::aliases::kBrixel, QStringLiteral("OrcaOfic_2"));
    cli.open();
    complemento.open();
    // The update has no WHERE, so every OrcaOfic_2 row gets this name and city.
    db::Query upd(db::aliases::kBrixel, QStringLiteral("UPDATE OrcaOfic_2 SET Nome_Clifor = 'JOAO DA SILVA', "
                                                       "Cidade_Clifor = 'GASPAR'"));
    upd.execSql();
    // Refresh is needed because the complement was opened before the update.
    complemento.refresh();
    // customerField reads cli's current row, so findKey decides which customer is checked.
    ASSERT_TRUE(cli.findKey({1, 9}));
    // For customer 9, the complement's values win over the register's "CONSUMIDOR" and "X".
    EXPECT_EQ(printouts::customerField(cli, complemento, "NOME", "Nome_Clifor"), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(printouts::customerField(cli, complemento, "CIDADE", "Cidade_Clifor"), QStringLiteral("GASPAR"));
    // For customer 5, the register's NOME is returned even though the complement holds JOAO DA
    // SILVA.
    ASSERT_TRUE(cli.findKey({1, 5}));
    EXPECT_EQ(printouts::customerField(cli, complemento, "NOME", "Nome_Clifor"), QStringLiteral("ANA SILVA"));
}

}  // namespace
}  // namespace plexon::test
