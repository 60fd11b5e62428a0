// Receivables of an order: removal by number, the key mirror and the accounting batch.
#include "OrderFixture.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "quotes/Receivables.h"
#include "support/RefusedWrites.h"

namespace plexon::test {
namespace {

// Fixture for the receivables tests, with helpers that seed Duplicat rows, build posting batches
// and read back the posting rows.
class ReceivablesTest : public OrderFixture {
protected:
    // Inserts a receivable for a customer and number on branch 1 by default, with system "0" and
    // fixed entry and due dates; the mirror test reads these back as 01/12/2026 and 31/12/2026.
    void duplicata(int codClifor, const QString& numero, int filial = 1)
    {
        insere("Duplicat", {{"Filial", filial},
                            {"SISTEMA", "0"},
                            {"Cod_Clifor", codClifor},
                            {"DUPLICATA", numero},
                            {"DATA_ENT", QDate(2026, 12, 1)},
                            {"DATA_VEN", QDate(2026, 12, 31)}});
    }
    // Builds a batch for order 57 of customer 12 on branch 1, issued 14/12/2026, with cash account
    // 1101 and term account 1201; only the two totals vary between tests.
    quotes::LancamentosDuplicata lote(double aVista, double aPrazo)
    {
        quotes::LancamentosDuplicata l;
        l.filial = 1;
        l.numeroPedido = 57;
        l.codClifor = 12;
        l.dtEmissao = QDate(2026, 12, 14);
        l.totalAVista = core::Currency::fromDouble(aVista);
        l.totalAPrazo = core::Currency::fromDouble(aPrazo);
        l.contaAVista = 1101;
        l.contaAPrazo = 1201;
        return l;
    }
    // Reads the postings in Autoincremento order, so the tests check the order of the writes as
    // well as their content.
    QStringList lancamentos()
    {
        return linhas(
            "SELECT Num_Lote, Tipo_Lote, Cod_Reduz, VLR_CONTAB, D_C, DOCUMENTO, Num_Baixa, HISTORICO,"
            " Cod_Clifor, ANO_MES, CodNegocio FROM Loteictb ORDER BY Autoincremento");
    }
};

TEST_F(ReceivablesTest, RemovalTakesTheNumberWithAnySuffixOfThatCustomerOnly)
{
    // Among customer 5's numbers on branch 1, the expected result shows 000012, 000012A and
    // 000012-2 removed, while 000013 and 000120, which only share digits with it, stay.
    for (const char* n : {"000012", "000012A", "000012-2", "000013", "000120"}) duplicata(5, n);
    duplicata(6, "000012");
    duplicata(5, "000012", 2);

    // The result fixes the arguments as branch 1, customer 5 and number 12, zero-padded to six
    // digits; customer 6's 000012 and branch 2's 000012 stay untouched.
    quotes::ExcluiDuplicatasOrcamento(banco(), 1, 5, 12);

    EXPECT_EQ(linhas("SELECT Filial, Cod_Clifor, DUPLICATA FROM Duplicat ORDER BY Filial, Cod_Clifor, DUPLICATA"),
              QStringList({"1|5|000013", "1|5|000120", "1|6|000012", "2|5|000012"}));
}

TEST_F(ReceivablesTest, MirrorAddsTheKeyOnce)
{
    duplicata(5, "000057A");
    db::Table origem("Brixel", "Duplicat");
    origem.open();
    db::Table destino("Brixel", "duplica2");

    // The same source row is mirrored twice, and exactly one row is expected in duplica2, so the
    // second call must find the key already there and add nothing.
    quotes::LocalizaOuIncluiDuplicata(origem, destino);
    quotes::LocalizaOuIncluiDuplicata(origem, destino);

    EXPECT_EQ(linhas("SELECT Filial, Sistema, Data_Ven, Duplicata, Cod_Clifor, Data_Ent FROM duplica2"),
              QStringList({"1|0|31/12/2026|000057A|5|01/12/2026"}));
    // The destination is passed in closed and the test expects it still closed afterwards, with no
    // message shown.
    EXPECT_FALSE(destino.active());
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ReceivablesTest, CashOnlyWritesTwoPostingsAndTheDaysBatch)
{
    quotes::GravaLancamentosDuplicata(banco(), lote(150, 0));

    // The document key is order 57, customer 000012 and the issue date as yymmdd (261214); the
    // batch number is the date as yyyymmdd and ANO_MES is 202612.
    const QString doc = "000057*000012*261214";
    const QString hist = "EMISSAO DUPLICATA NUMERO: 000057";
    // With a term total of 0, only the cash pair is expected: 150 under Cod_Reduz 12 with D_C 0,
    // then 150 under account 1101 with D_C 1.
    EXPECT_EQ(lancamentos(), QStringList({"20261214|2|12|150|0|" + doc + "|1|" + hist + "|12|202612|1",
                                          "20261214|2|1101|150|1|" + doc + "|1|" + hist + "|12|202612|1"}));
    EXPECT_EQ(linhas("SELECT Filial, Num_Lote, Tipo_Lote, Dt_Movim FROM Lotectb"),
              QStringList({"1|20261214|2|14/12/2026"}));
}

TEST_F(ReceivablesTest, PostingTwiceReplacesThePostingsAndReusesTheBatch)
{
    quotes::GravaLancamentosDuplicata(banco(), lote(150, 0));
    // The second batch, 100 cash and 50.25 on term, must replace the first call's two rows rather
    // than add to them: four rows, cash pair first, and still one Lotectb row for the day.
    quotes::GravaLancamentosDuplicata(banco(), lote(100, 50.25));

    EXPECT_EQ(linhas("SELECT Cod_Reduz, VLR_CONTAB, D_C FROM Loteictb ORDER BY Autoincremento"),
              QStringList({"12|100|0", "1101|100|1", "12|50.25|0", "1201|50.25|1"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Lotectb"), 1);
}

TEST_F(ReceivablesTest, AFailingPostingLeavesTheEarlierBatchAsItWas)
{
    quotes::GravaLancamentosDuplicata(banco(), lote(150, 0));
    // Makes only the insert of the term account's counter posting (1201) fail, so the second
    // call's cash pair could already be written when it fails.
    refuseWrites(banco(), {"falha", "Loteictb", "INSERT", "falha injetada", "NEW.Cod_Reduz = 1201"});

    EXPECT_THROW(quotes::GravaLancamentosDuplicata(banco(), lote(100, 50)), db::DbError);

    // The first call's pair must be intact, so removing the old rows and writing the new cash pair
    // are both undone together with the failed insert.
    EXPECT_EQ(linhas("SELECT Cod_Reduz, VLR_CONTAB, D_C FROM Loteictb ORDER BY Autoincremento"),
              QStringList({"12|150|0", "1101|150|1"}));
}

}  // namespace
}  // namespace plexon::test
