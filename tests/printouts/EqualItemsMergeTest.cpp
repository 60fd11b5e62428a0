// Marquel's "Juntar itens iguais": rows of one product at one net price to the cent become one,
// whatever their level, read back from this program's work table.
#include "LevelPrintoutFixture.h"

#include "platform/db/Query.h"
#include "printouts/EqualItemsMerge.h"

namespace plexon::test {
namespace {

using printouts::TfoEmiteOrcamentoNiveis;

// The key is the price times 100 with the fraction dropped toward zero, not rounded: 12.349 gives
// 1234.9 and keys to 1234, as 12.341 does; 12.35 keys to 1235; 0.999 keys to 99; -1.239 gives
// -123.9 and keys to -123, not -124.
TEST(EqualItemsMergeKeyTest, ThePriceKeyIsTheNetPriceInWholeCentsCutTowardZero)
{
    const std::pair<double, int> cases[] = {{12.349, 1234}, {12.341, 1234}, {12.34, 1234}, {12.35, 1235},
                                            {0.999, 99},    {-1.239, -123}, {0, 0}};
    for (const auto& [preco, centavos] : cases) EXPECT_EQ(printouts::mergePriceCents(preco), centavos) << preco;
}

class EqualItemsMergeTest : public LevelPrintoutFixture {
protected:
    // The rows Marquel's form prints after merging document `codigo` (no document chosen:
    // every row): product, description, quantity and total.
    QStringList juntados(int codigo)
    {
        // The hook runs while the form is shown, so this list is filled before `imprime` returns
        // and `juntados` hands it back.
        QStringList linhas;
        aoMostrar = [&linhas](TfoEmiteOrcamentoNiveis& f) {
            // The merge only happens with CheckBox5 ticked, and it must be ticked before
            // `prepareReport`, which builds `qrImpr`.
            f.CheckBox5->setChecked(true);
            f.prepareReport();
            db::Query& q = *f.qrImpr;
            // The `isEmpty` check stops the loop at once when the merge left no rows at all.
            for (q.first(); !q.eof() && !q.isEmpty(); q.next())
                linhas << QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(q.fieldByName(QStringLiteral("Cod_Reduz")).asInteger())
                              .arg(q.fieldByName(QStringLiteral("Nivel2")).asInteger())
                              .arg(q.fieldByName(QStringLiteral("Descr_Prod")).asString())
                              .arg(q.fieldByName(QStringLiteral("Quantidade")).asFloat())
                              .arg(q.fieldByName(QStringLiteral("TotalItem")).asFloat());
        };
        // The setup callback does nothing here; the rows are read by the `aoMostrar` hook set
        // above.
        imprime(224, [](TfoEmiteOrcamentoNiveis&) {}, codigo);
        return linhas;
    }
};

TEST_F(EqualItemsMergeTest, RowsOfOneProductAtOnePriceToTheCentMerge)
{
    struct Case {
        const char* nome;
        std::vector<TreeRow> linhas;
        QStringList esperado;
    };
    // In the first case both prices key to 1234, so the rows become one: quantity 2 + 3 = 5, total
    // 2 × 12.349 + 3 × 12.341 = 24.698 + 37.023 = 61.721, with the first row's product, level and
    // description. In the third, GRUPO and SUBGRUPO share product 20 and price 10, giving quantity
    // 5 and total 50 at GRUPO's level 0, while OUTRO, product 21, stays on its own.
    const Case cases[] = {
        {"12.349 and 12.341 both key to 1234 cents",
         {{1, 1, 1, 1, "PERFIL A", 2, 12.349, "", 15}, {2, 1, 1, 2, "PERFIL B", 3, 12.341, "", 15}},
         {"15 1 PERFIL A 5 61.721"}},
        {"12.34 and 12.35 stay apart",
         {{1, 1, 1, 1, "PERFIL A", 2, 12.34, "", 15}, {2, 1, 1, 2, "PERFIL B", 3, 12.35, "", 15}},
         {"15 1 PERFIL A 2 24.68", "15 1 PERFIL B 3 37.05"}},
        {"a group and a subgroup of one product and price merge, keeping the first's levels",
         {{1, 1, 0, 0, "GRUPO", 1, 10, "", 20}, {2, 1, 1, 0, "SUBGRUPO", 4, 10, "", 20},
          {3, 1, 1, 1, "OUTRO", 1, 10, "", 21}},
         {"20 0 GRUPO 5 50", "21 1 OUTRO 1 10"}},
    };
    // Each case gets a fresh document, 31 to 33, so no rows of an earlier case join the merge; the
    // count below relies on all of them being above 30.
    int codigo = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        documento(++codigo, 0, QString());
        for (const TreeRow& r : c.linhas) linha(codigo, r);
        EXPECT_EQ(juntados(codigo), c.esperado);
        EXPECT_EQ(previews, 1);
    }
    // The item table keeps its rows.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM OrcaOfii WHERE NumOrca > 30")), 7);
}

TEST_F(EqualItemsMergeTest, WithoutTheBoxTheRowsPrintAsTheyAre)
{
    documento(40, 0, QString());
    linha(40, {1, 1, 1, 1, "PERFIL A", 2, 12.349, "", 15});
    linha(40, {2, 1, 1, 2, "PERFIL B", 3, 12.341, "", 15});
    // The same two rows that merge in the first case above print as two lines when CheckBox5 is
    // left as it is.
    const QString texto = imprime(224, [](TfoEmiteOrcamentoNiveis&) {}, 40);
    EXPECT_TRUE(texto.contains(QStringLiteral("PERFIL A")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PERFIL B")));
}

}  // namespace
}  // namespace plexon::test
