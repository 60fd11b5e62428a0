// The items of a document as the editors write them: numbering, the size grid, and the stock a
// service order's part holds through save, alteration, deletion and bulk changes, also with
// several programs working on one product at once.
#include "QuoteFixture.h"
#include "platform/db/Errors.h"
#include "quotes/DocumentItems.h"
#include "support/RefusedWrites.h"

#include <QProcess>

namespace plexon::test {
namespace {

using core::Currency;
using quotes::DocumentItems;
using quotes::DocumentKey;
using quotes::GradeItem;
using quotes::ItemGuardado;
using quotes::VerificacaoSaldo;

// Parses with the C locale so literals like "2.9" and "1.005" read with a dot as the decimal mark,
// whatever the default locale that SetUp sets.
Currency dec(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto), QLocale::c());
}

class DocumentItemsTest : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        // The Brazilian default locale gives the comma decimals and dot thousands that
        // mensagemSaldoInsuficiente is expected to produce further down, such as "1.234,00".
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Every test works on the document items through this one table; documento narrows its
        // range to the current document.
        itens.setTableName(QStringLiteral("OrcaOfii"));
    }
    void TearDown() override
    {
        // Restored so tests outside this fixture format numbers with the C locale again.
        QLocale::setDefault(QLocale::c());
        QuoteFixture::TearDown();
    }
    // One stock row of branch 1: QTD_FIS is the physical quantity and QTD_EMP1 the reserved one,
    // so the free quantity is fisico minus reservado. A product given nivel1 "90" is never checked
    // by the stock test.
    void produto(int codigo, double fisico, double reservado, const QString& nivel1 = QStringLiteral("01"))
    {
        insere(
            "Estproma",
            {{"Filial", 1}, {"Cod_Reduz", codigo}, {"QTD_FIS", fisico}, {"QTD_EMP1", reservado}, {"Nivel1", nivel1}});
    }
    // The branch's BLOQSLDNEG flag: "S" turns the stock check on and "N" turns it off, as the
    // WhoChecksAndWhatIsReserved cases show.
    void filial(const QString& bloqueia) { insere("Filial", {{"Filial", 1}, {"BLOQSLDNEG", bloqueia}}); }
    // A missing product row yields a null value, which reads as 0.
    double reservado(int codigo)
    {
        return valor("SELECT QTD_EMP1 FROM Estproma WHERE Filial = 1 AND Cod_Reduz = ?", {codigo}).toDouble();
    }
    // Sets the fixture's doc, which novoItem reads; creates the header only if it is missing, so a
    // test can call this again with the same key. It opens itens only once and limits it to this
    // document's items.
    DocumentItems documento(const QString& tipo, int codigo = 1)
    {
        doc = {1, tipo, codigo};
        if (!conta("SELECT COUNT(*) FROM OrcaOfic WHERE Filial = 1 AND Tipo = ? AND Codigo = ?", {tipo, codigo}))
            insere("OrcaOfic", {{"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}});
        if (!itens.active()) itens.open();
        itens.setRange({doc.filial, doc.tipo, doc.codigo});
        return DocumentItems(banco(), doc);
    }
    // A new item record in insert state, as the editor's Incluir and the picker leave it.
    void novoItem(DocumentItems& d, const QString& tipoItem, int codReduz, const char* quantidade,
                  const char* preco = "10")
    {
        // Leaves the record unposted in Insert state. The item number is taken from proximoNumero
        // before the save, so it is whatever DocumentItems would hand out next.
        itens.append();
        itens.setValue("Filial", doc.filial);
        itens.setValue("Tipo", doc.tipo);
        itens.setValue("NumOrca", doc.codigo);
        itens.setValue("TipoItem", tipoItem);
        itens.setValue("Item", d.proximoNumero());
        itens.setValue("Cod_Reduz", codReduz);
        itens.setValue("Quantidade", dec(quantidade).toDouble());
        itens.setValue("PrecoUniLiq", dec(preco).toDouble());
    }
    // Snapshot of the current record's values. Callers take it after edit() and before any
    // setValue, so it holds the stored item that grava receives as the previous version.
    ItemGuardado guardado()
    {
        return {itens.value("TipoItem").toString(), itens.value("Item").toInt(), itens.value("Cod_Reduz").toInt(),
                Currency::fromDouble(itens.value("Quantidade").toDouble()),
                Currency::fromDouble(itens.value("PrecoUniLiq").toDouble())};
    }
    // Counts the rows of the whole table, not only the current document's.
    int linhas(const QString& tabela) { return conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)); }

    db::Table itens;
    DocumentKey doc;
};

// Parts and services share one sequence: Peca, Serv, Peca get 1, 2, 3 and the next is 4. Deleting
// item 3 makes 3 the next number again, and document 2 of the same type starts at 1.
TEST_F(DocumentItemsTest, ItemNumbersRunAcrossPartsAndServicesAndTheHighestIsGivenAgain)
{
    DocumentItems d = documento("Orc");
    EXPECT_EQ(d.proximoNumero(), 1);
    for (const QString& tipo : {QStringLiteral("Peca"), QStringLiteral("Serv"), QStringLiteral("Peca")}) {
        novoItem(d, tipo, 100, "1");
        d.grava(itens, std::nullopt, VerificacaoSaldo::Nenhuma);
    }
    EXPECT_EQ(d.proximoNumero(), 4);
    // The item key is branch, type, document number, item type and item number, in that order.
    ASSERT_TRUE(itens.findKey({1, "Orc", 1, "Peca", 3}));
    d.exclui(itens);
    EXPECT_EQ(d.proximoNumero(), 3);
    EXPECT_EQ(DocumentItems(banco(), {1, "Orc", 2}).proximoNumero(), 1);
}

// The grid closes only when its quantities add up to the item's exactly. 2.9 + 2.9 = 5.8 closes
// 5.8 but neither 5 nor 4. One unnamed size of 2.375 closes 2.375. An empty grid closes only a
// quantity of 0, and 5 does not close 5.5.
TEST(SizeGridTest, TheSizesFractionsIncludedMustAddUpToTheItemsQuantity)
{
    struct Caso {
        GradeItem grade;
        const char* quantidade;
        bool fecha;
    };
    const QList<Caso> casos{
        {{{"P", Currency(2)}, {"M", Currency(3)}}, "5", true},
        {{{"P", dec("2.9")}, {"M", dec("2.9")}}, "5", false},
        {{{"P", dec("2.9")}, {"M", dec("2.9")}}, "4", false},
        {{{"P", dec("2.9")}, {"M", dec("2.9")}}, "5.8", true},
        {{{"", dec("2.375")}}, "2.375", true},
        {{}, "5", false},
        {{}, "0", true},
        {{{"G", Currency(5)}}, "5.5", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DocumentItems::gradeFecha(c.grade, dec(c.quantidade)), c.fecha) << c.quantidade;
}

TEST_F(DocumentItemsTest, TheSavedGridReplacesTheStoredOneAndADeletedItemTakesItsGrid)
{
    DocumentItems d = documento("Orc");
    // Rows left behind by an earlier item of number 1 (older data) are not inherited.
    insere("GradeOS", {{"Filial", 1},
                       {"Tipo", "Orc"},
                       {"NumOrca", 1},
                       {"TipoItem", "Peca"},
                       {"Item", 1},
                       {"Tamanho", "XG"},
                       {"Quantidade", 7}});
    novoItem(d, "Peca", 100, "5");
    // The grid passed to grava replaces the stored one, so the XG row of 7 is dropped and only P 2
    // and M 3 remain.
    d.grava(itens, std::nullopt, VerificacaoSaldo::Nenhuma, GradeItem{{"P", Currency(2)}, {"M", Currency(3)}});
    const GradeItem lida = d.grade("Peca", 1);
    ASSERT_EQ(lida.size(), 2);
    // Read back with M first and P, quantity 2, second.
    EXPECT_EQ(lida[0].tamanho, "M");
    EXPECT_EQ(lida[1].quantidade, Currency(2));
    // Deleting the item also deletes its grid rows, which leaves GradeOS empty.
    d.exclui(itens);
    EXPECT_EQ(linhas("GradeOS"), 0);
    novoItem(d, "Peca", 100, "5");
    // Item 1 is given again after the deletion and starts with no grid.
    EXPECT_TRUE(d.grade("Peca", 1).isEmpty());
}

// Service order, branch blocking negative stock, product with 10 in stock and 7 reserved.
class ReservationTest : public DocumentItemsTest {
protected:
    void SetUp() override
    {
        // Free quantity of product 100: 10 - 7 = 3.
        DocumentItemsTest::SetUp();
        filial("S");
        produto(100, 10, 7);
    }
};

TEST_F(ReservationTest, SavingAPartReservesWhatTheFreeQuantityCoversAndRefusesMore)
{
    struct Caso {
        const char* quantidade;
        bool gravado;
        double reservado;
        std::optional<Currency> curto;
    };
    // "3" fits the free 3, so reserved goes 7 → 10. "4" is refused and reserved stays at 7, with
    // saldoCurto 3, the free quantity.
    for (const Caso& c : {Caso{"3", true, 10, std::nullopt}, Caso{"4", false, 7, Currency(3)}}) {
        SCOPED_TRACE(c.quantidade);
        DocumentItems d = documento("Osv");
        // Each case starts from reserved 7 and no items. The refresh keeps itens from still
        // showing a row deleted by SQL.
        banco().exec("UPDATE Estproma SET QTD_EMP1 = 7");
        banco().exec("DELETE FROM OrcaOfii");
        itens.refresh();
        novoItem(d, "Peca", 100, c.quantidade);
        const quotes::ResultadoGravacao r = d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa);
        EXPECT_EQ(r.gravado, c.gravado);
        EXPECT_EQ(r.saldoCurto, c.curto);
        EXPECT_EQ(reservado(100), c.reservado);
        EXPECT_EQ(linhas("OrcaOfii"), c.gravado ? 1 : 0);
        if (!c.gravado) {
            // A refused save leaves the record open for correction, and it must be cancelled
            // before the next append.
            EXPECT_EQ(itens.state(), db::DatasetState::Insert);  // the item stays open
            itens.cancel();
        }
    }
    // The amount is right-aligned in a fixed width after the label and formatted in the Brazilian
    // locale.
    EXPECT_EQ(quotes::mensagemSaldoInsuficiente(Currency(3)), "Saldo insuficiente:         3,00");
    EXPECT_EQ(quotes::mensagemSaldoInsuficiente(Currency(1234)), "Saldo insuficiente:     1.234,00");
}

TEST_F(ReservationTest, AlteringThreeToFourIsRefusedAndTheReservationStaysAsStored)
{
    DocumentItems d = documento("Osv");
    novoItem(d, "Peca", 100, "3");
    ASSERT_TRUE(d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa).gravado);
    // 7 reserved before plus the item's 3.
    ASSERT_EQ(reservado(100), 10);

    itens.edit();
    const ItemGuardado anterior = guardado();
    itens.setValue("Quantidade", 4.0);
    // Nothing is free (10 of 10 reserved), but the item's stored 3 count as free, so growing to 4
    // is refused.
    const quotes::ResultadoGravacao r = d.grava(itens, anterior, VerificacaoSaldo::Recusa);
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(r.saldoCurto, std::optional<Currency>(3));  // the item's own 3 count as free
    EXPECT_EQ(reservado(100), 10);
    // Cancelling the edit must not touch stock, because the refused save reserved nothing.
    itens.cancel();
    EXPECT_EQ(reservado(100), 10);

    itens.edit();
    const ItemGuardado tres = guardado();
    itens.setValue("Quantidade", 2.0);
    ASSERT_TRUE(d.grava(itens, tres, VerificacaoSaldo::Recusa).gravado);
    // Shrinking 3 → 2 releases one unit: 10 → 9.
    EXPECT_EQ(reservado(100), 9);
}

TEST_F(ReservationTest, ChangingTheProductOfAnItemMovesItsReservation)
{
    produto(200, 10, 0);
    DocumentItems d = documento("Osv");
    novoItem(d, "Peca", 100, "2");
    d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa);
    itens.edit();
    const ItemGuardado anterior = guardado();
    itens.setValue("Cod_Reduz", 200);
    // With the previous version giving product 100, the save releases its 2 there (9 → 7) and
    // reserves 2 on product 200.
    ASSERT_TRUE(d.grava(itens, anterior, VerificacaoSaldo::Recusa).gravado);
    EXPECT_EQ(reservado(100), 7);
    EXPECT_EQ(reservado(200), 2);
}

TEST_F(ReservationTest, WhoChecksAndWhatIsReserved)
{
    // Product 900 has no stock at all but nivel1 "90", so a part of it is saved and reserved
    // without a check.
    produto(900, 0, 0, "90");  // a service filed as part: never checked
    struct Caso {
        const char* tipo;
        const char* bloqueia;
        VerificacaoSaldo daInstalacao;
        int codReduz;
        bool gravado;
        double reservado;
    };
    // Each item asks for 6 of product 100, whose free quantity is 3. Where no check applies, the
    // reservation goes 7 + 6 = 13, past the physical 10. Product 555 has no stock row, so its
    // reservation reads 0.
    const QList<Caso> casos{
        {"Osv", "N", VerificacaoSaldo::Recusa, 100, true, 13},   // no check: beyond the stock
        {"Osv", "S", VerificacaoSaldo::Aviso, 100, true, 13},    // warned, saved and reserved
        {"Osv", "S", VerificacaoSaldo::Recusa, 100, false, 7},   // refused
        {"Osv", "S", VerificacaoSaldo::Nenhuma, 100, true, 13},  // month balance installation
        {"Osv", "S", VerificacaoSaldo::Recusa, 900, true, 6},
        {"Osv", "S", VerificacaoSaldo::Recusa, 555, true, 0},  // no such product: skipped
        {"Orc", "S", VerificacaoSaldo::Recusa, 100, true, 7},  // quotes never reserve
        {"Opr", "S", VerificacaoSaldo::Recusa, 100, true, 7},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.tipo << " " << c.bloqueia << " " << c.codReduz);
        banco().exec("UPDATE Estproma SET QTD_EMP1 = CASE WHEN Cod_Reduz = 100 THEN 7 ELSE 0 END");
        banco().exec("UPDATE Filial SET BLOQSLDNEG = ?", {QString::fromLatin1(c.bloqueia)});
        // A fresh document number per case, so the items of earlier cases do not collide.
        DocumentItems d = documento(c.tipo, ++numero);
        novoItem(d, "Peca", c.codReduz, "6");
        // The check actually used comes from the branch flag and the installation's setting
        // together; with "N" even Recusa saves.
        const VerificacaoSaldo v = quotes::verificacaoSaldo(banco(), doc, c.daInstalacao);
        const quotes::ResultadoGravacao r = d.grava(itens, std::nullopt, v);
        EXPECT_EQ(r.gravado, c.gravado);
        EXPECT_EQ(reservado(c.codReduz), c.reservado);
        // A warning still saves and reserves, but reports the free 3 as short.
        if (c.daInstalacao == VerificacaoSaldo::Aviso && *c.bloqueia == 'S') {
            EXPECT_EQ(r.saldoCurto, std::optional<Currency>(3));
        }
        // Only refused items are still open.
        if (!r.gravado) itens.cancel();
    }
}

// After the first item, product 100 stands at 8 reserved.
TEST_F(ReservationTest, AFailedItemPostLeavesNothingReserved)
{
    DocumentItems d = documento("Osv");
    novoItem(d, "Peca", 100, "1");
    d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa);
    novoItem(d, "Peca", 100, "2");
    // Reusing item 1's key makes the post fail with a database error.
    itens.setValue("Item", 1);  // the key of the stored item
    EXPECT_THROW(d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa, GradeItem{{"P", Currency(2)}}), db::DbError);
    // The failed post reserves nothing and writes no grid rows. Reserved stays at 8, the first
    // item's 1 over the 7, and the record stays in Insert.
    EXPECT_EQ(reservado(100), 8);
    EXPECT_EQ(linhas("GradeOS"), 0);
    EXPECT_EQ(itens.state(), db::DatasetState::Insert);
}

// An item that cannot be saved is told once: what failed, then, unless that says so already,
// that nothing was saved, before the engine's own words on their "Detalhe:" line.
TEST_F(DocumentItemsTest, AFailedItemSaveSaysOnceThatNothingWasSaved)
{
    const QString nadaGravado = "Nada foi gravado: o item e os totais do documento ficaram como estavam.";
    // From here on, inserts into OrcaOfii whose item is 2 are refused with "disco cheio".
    const RefusedWrites recusa{"recusa_item", "OrcaOfii", "INSERT", "disco cheio", "NEW.Item = 2"};
    DocumentItems d = documento("Orc");
    novoItem(d, "Serv", 900, "1");
    // Saved before the refusal is installed, so item 1 exists and the duplicate case has a key to
    // hit.
    d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa);
    const struct {
        const char* nome;
        int item;
        QString mensagem;
    } casos[] = {
        {"a duplicate item", 1, db::kKeyViolation + "\n" + nadaGravado},
        {"a refused write", 2, db::refusedMessage("disco cheio")},
    };
    refuseWrites(banco(), recusa);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        novoItem(d, "Serv", 900, "1");
        itens.setValue("Item", caso.item);
        try {
            d.gravaETotaliza(itens, std::nullopt, VerificacaoSaldo::Recusa);
            ADD_FAILURE() << "saved";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), caso.mensagem);
            // "gravado" must appear exactly once, whichever message it comes from.
            EXPECT_EQ(e.message().count("gravado", Qt::CaseInsensitive), 1);
        }
        itens.cancel();
        // After either failure only the first item is stored.
        EXPECT_EQ(linhas("OrcaOfii"), 1);
    }
    // Lifts the refusal before the test ends.
    allowWrites(banco(), recusa);
}

TEST_F(ReservationTest, DeletingReleasesAPartAndTakesAServicesLabour)
{
    DocumentItems d = documento("Osv");
    novoItem(d, "Peca", 100, "2");
    d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa);
    novoItem(d, "Serv", 900, "1");
    d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa);
    // Two labour rows for service item 2, plus one for item 3 that must survive.
    for (int seq : {1, 2})
        insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 2}, {"Seq", seq}});
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 1}, {"TipoItem", "Serv"}, {"Item", 3}, {"Seq", 1}});
    // The part's 2 on top of 7.
    ASSERT_EQ(reservado(100), 9);

    ASSERT_TRUE(itens.findKey({1, "Osv", 1, "Serv", 2}));
    // Deleting a service removes every labour row of that item and leaves the others.
    d.exclui(itens);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca WHERE Item = 2"), 0);
    EXPECT_EQ(linhas("OperMeca"), 1);
    ASSERT_TRUE(itens.findKey({1, "Osv", 1, "Peca", 1}));
    d.exclui(itens);
    // Deleting the part releases its 2: 9 → 7.
    EXPECT_EQ(reservado(100), 7);
    EXPECT_EQ(linhas("OrcaOfii"), 0);
}

TEST_F(ReservationTest, BulkQuantityChangesMoveTheReservationAndTheTotals)
{
    DocumentItems d = documento("Osv");
    // A deductible of 1, taken off the document total.
    banco().exec("UPDATE OrcaOfic SET ValorFranquia = 1");
    novoItem(d, "Peca", 100, "2", "1.005");
    d.grava(itens, std::nullopt, VerificacaoSaldo::Recusa);
    // 7 + 2. Free is 10 - 9 = 1.
    ASSERT_EQ(reservado(100), 9);

    // One unit is free: 2 may grow to 3, not to 4.
    const quotes::ResultadoGravacao recusada = d.alteraQuantidade("Peca", 1, Currency(4), VerificacaoSaldo::Recusa);
    EXPECT_FALSE(recusada.gravado);
    EXPECT_EQ(recusada.saldoCurto, std::optional<Currency>(1));
    EXPECT_EQ(reservado(100), 9);
    ASSERT_TRUE(d.alteraQuantidade("Peca", 1, Currency(3), VerificacaoSaldo::Recusa).gravado);
    EXPECT_EQ(reservado(100), 10);
    // The item total is kept unrounded: 3 × 1.005 = 3.015.
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii").toDouble(), 3.015);
    // The parts value is rounded to 3.02, and the total is 3.02 - 1 deductible = 2.02.
    EXPECT_DOUBLE_EQ(valor("SELECT ValorPecas FROM OrcaOfic").toDouble(), 3.02);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic").toDouble(), 2.02);
    // A quantity of 0 releases the whole reservation: 10 → 7.
    ASSERT_TRUE(d.alteraQuantidade("Peca", 1, Currency(0), VerificacaoSaldo::Recusa).gravado);
    EXPECT_EQ(reservado(100), 7);
    // The first delete finds the item and releases nothing, because quantity 0 held no
    // reservation. The second finds nothing and returns false.
    EXPECT_TRUE(d.excluiGuardado("Peca", 1));
    EXPECT_EQ(reservado(100), 7);  // nothing released twice
    EXPECT_FALSE(d.excluiGuardado("Peca", 1));
    // With no parts left the total is 0 - 1 deductible.
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic").toDouble(), -1);
}

TEST_F(ReservationTest, ItemsAddedTogetherAreAllAddedOrNone)
{
    produto(200, 1, 0);
    DocumentItems d = documento("Osv");
    // Fields in order: item type, product, quantity, price, unit, description.
    const QList<quotes::NovoItem> novos{{"Peca", 100, Currency(2), dec("1.5"), "UN", "FILTRO"},
                                        {"Peca", 200, Currency(2), Currency(4), "PC", "CORREIA"}};
    int curto = 0;
    // Product 200 has only 1 free and asks for 2, so the whole batch is refused. curto receives
    // that product's code and saldoCurto its free 1. Product 100's item, which would fit, is not
    // written either.
    const quotes::ResultadoGravacao r = d.incluiItens(novos, VerificacaoSaldo::Recusa, &curto);
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(curto, 200);
    EXPECT_EQ(r.saldoCurto, std::optional<Currency>(1));
    EXPECT_EQ(linhas("OrcaOfii"), 0);
    EXPECT_EQ(reservado(100), 7);

    // Without a check both are written and reserved: 7 + 2 = 9 on 100 and 2 on 200, beyond 200's
    // stock of 1.
    EXPECT_TRUE(d.incluiItens(novos, VerificacaoSaldo::Nenhuma).gravado);
    EXPECT_EQ(reservado(100), 9);
    EXPECT_EQ(reservado(200), 2);
    // The new items are numbered in order, 1 and 2.
    EXPECT_EQ(conta("SELECT MAX(Item) FROM OrcaOfii"), 2);
    // Total 2 × 1.5 = 3. The given price is stored as the gross unit price too.
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii WHERE Item = 1").toDouble(), 3);
    EXPECT_DOUBLE_EQ(valor("SELECT PrecoUniBru FROM OrcaOfii WHERE Item = 2").toDouble(), 4);
}

TEST_F(DocumentItemsTest, TheTripServiceIsAddedOnlyToADocumentWithoutServicesWhoseTripsCost)
{
    documento("Osv");
    // Nothing is added while the first amount is nonzero, nor when both amounts are zero.
    EXPECT_FALSE(quotes::incluiServicoDeslocamento(banco(), doc, Currency(5), Currency(100)));
    EXPECT_FALSE(quotes::incluiServicoDeslocamento(banco(), doc, Currency(), Currency()));
    // Added when the first amount is zero and the second is not. The result is one Serv item 1 of
    // product 9, description SERVICO, unit UN and total 150.25.
    EXPECT_TRUE(quotes::incluiServicoDeslocamento(banco(), doc, Currency(), dec("150.25")));
    EXPECT_EQ(valor("SELECT Descr_Prod FROM OrcaOfii WHERE Item = 1 AND TipoItem = 'Serv'").toString(), "SERVICO");
    EXPECT_EQ(conta("SELECT Cod_Reduz FROM OrcaOfii"), 9);
    EXPECT_EQ(valor("SELECT Unid_Pad FROM OrcaOfii").toString(), "UN");
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii").toDouble(), 150.25);
}

TEST_F(ReservationTest, FourProgramsWorkingOnOneProductLeaveTheReservationEqualToTheirStoredParts)
{
    // 40 physical and 5 reserved, so the reservation can grow by up to 35.
    banco().exec("UPDATE Estproma SET QTD_FIS = 40, QTD_EMP1 = 5");
    for (int n = 1; n <= 4; ++n) insere("OrcaOfic", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", n}});
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int n = 1; n <= 4; ++n) {
        auto p = std::make_unique<QProcess>();
        // Each worker runs the "items" command on the same database, with its own number as the
        // last argument.
        p->start(QStringLiteral(QUOTE_WORKER_PATH),
                 {"items", db::aliases::resolve("Brixel"), "150", "100", QString::number(n)});
        workers.push_back(std::move(p));
    }
    for (auto& w : workers) {
        // Up to three minutes per worker; a nonzero exit shows the worker's standard error.
        ASSERT_TRUE(w->waitForFinished(180000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    }
    const double guardados =
        valor("SELECT COALESCE(SUM(Quantidade), 0) FROM OrcaOfii WHERE Tipo = 'Osv' AND TipoItem = 'Peca'").toDouble();
    EXPECT_GT(linhas("OrcaOfii"), 0);
    // Whatever the workers saved or refused, the reservation must be the starting 5 plus exactly
    // the parts stored, and never above the physical 40.
    EXPECT_EQ(reservado(100), 5 + guardados);
    EXPECT_LE(reservado(100), 40);
}

}  // namespace
}  // namespace plexon::test
