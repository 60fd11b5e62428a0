// Removing a document: what goes with it, the links cleared, the receivables of its own sales
// order, the stock its parts reserved, and a document held by another workstation.
#include "QuoteFixture.h"
#include "platform/db/Errors.h"
#include "quotes/DocumentNumbering.h"
#include "quotes/DocumentRemoval.h"
#include "support/RefusedWrites.h"

namespace plexon::test {
namespace {

using quotes::DocumentKey;
using quotes::DocumentRemoval;

class DocumentRemovalTest : public QuoteFixture {
protected:
    // Header for customer 5, with extra columns added or overriding, plus its OrcaOfic_2 row,
    // which removal must also take.
    void documento(const QString& tipo, int codigo, const QVariantMap& extra = {})
    {
        QVariantMap v{{"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}, {"Cod_Clifor", 5}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v.insert(it.key(), it.value());
        insere("OrcaOfic", v);
        insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}});
    }
    // Each item gets one grid row of size M with the item's whole quantity.
    void item(const QString& tipo, int numero, const QString& tipoItem, int item, int produto, double quantidade)
    {
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", tipo},
                            {"NumOrca", numero},
                            {"TipoItem", tipoItem},
                            {"Item", item},
                            {"Cod_Reduz", produto},
                            {"Quantidade", quantidade}});
        insere("GradeOS", {{"Filial", 1},
                           {"Tipo", tipo},
                           {"NumOrca", numero},
                           {"TipoItem", tipoItem},
                           {"Item", item},
                           {"Tamanho", "M"},
                           {"Quantidade", quantidade}});
    }
    // Labour is keyed by NumOS alone, without a document type, so a quote with the same number
    // must not take it.
    void labour(int numero, int item)
    {
        insere("OperMeca", {{"Filial", 1}, {"NumOS", numero}, {"TipoItem", "Serv"}, {"Item", item}, {"Seq", 1}});
    }
    void trip(const QString& tipo, int codigo)
    {
        insere("OrcaDesloc", {{"Filial", 1}, {"Tipo", tipo}, {"Codigo", codigo}, {"Seq", 1}});
    }
    int linhas(const QString& tabela, const QString& condicao, const QVariantList& v)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, condicao), v);
    }
    // Service order 15 made from quote 8: a part of 3 of product 100 (10 reserved), a service
    // with its labour, and a trip.
    void ordemDoOrcamento8()
    {
        insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 100}, {"QTD_EMP1", 10.0}});
        documento("Orc", 8, {{"GerouOS", true}, {"NumOS", 15}});
        documento("Osv", 15, {{"NumOrc", 8}});
        item("Osv", 15, "Peca", 1, 100, 3.0);
        item("Osv", 15, "Serv", 3, 900, 1.0);
        labour(15, 3);
        trip("Osv", 15);
    }
    // Counts rows of one document in a table, with the number read from the given column.
    int doDocumento(const QString& tabela, const QString& campoNumero, const QString& tipo, int numero)
    {
        return linhas(tabela, QStringLiteral("Filial = 1 AND Tipo = ? AND %1 = ?").arg(campoNumero), {tipo, numero});
    }
};

TEST_F(DocumentRemovalTest, DeletingAServiceOrderTakesEverythingOfItAndFreesTheQuote)
{
    ordemDoOrcamento8();
    item("Osv", 15, "Peca", 2, 100, 0.5);
    labour(16, 1);  // another order's labour
    // Same number, other type: none of its rows may go.
    documento("Orc", 15);  // a quote with the same number stays whole
    item("Orc", 15, "Peca", 1, 100, 2.0);

    // Both parts are released: 10 - 3 - 0.5 = 6.5. The service item holds no stock.
    ASSERT_TRUE(DocumentRemoval(banco()).excluiDocumento({1, "Osv", 15}));

    EXPECT_EQ(doDocumento("OrcaOfic", "Codigo", "Osv", 15), 0);
    EXPECT_EQ(doDocumento("OrcaOfic_2", "Codigo", "Osv", 15), 0);
    EXPECT_EQ(doDocumento("OrcaOfii", "NumOrca", "Osv", 15), 0);
    EXPECT_EQ(doDocumento("GradeOS", "NumOrca", "Osv", 15), 0);
    EXPECT_EQ(doDocumento("OrcaDesloc", "Codigo", "Osv", 15), 0);
    EXPECT_EQ(linhas("OperMeca", "NumOS = ?", {15}), 0);
    // Order 16's labour stays.
    EXPECT_EQ(linhas("OperMeca", "NumOS = ?", {16}), 1);
    // The quote that made the order is free again: GerouOS false and NumOS null.
    EXPECT_FALSE(valor("SELECT GerouOS FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 8").toBool());
    EXPECT_TRUE(valor("SELECT NumOS FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 8").isNull());
    EXPECT_DOUBLE_EQ(valor("SELECT QTD_EMP1 FROM Estproma WHERE Cod_Reduz = 100").toDouble(), 6.5);
    EXPECT_EQ(doDocumento("OrcaOfic", "Codigo", "Orc", 15), 1);
    EXPECT_EQ(doDocumento("OrcaOfii", "NumOrca", "Orc", 15), 1);
    EXPECT_EQ(doDocumento("GradeOS", "NumOrca", "Orc", 15), 1);
}

TEST_F(DocumentRemovalTest, AFailureAtItsLastStepRemovesNothing)
{
    ordemDoOrcamento8();
    // Refuses deleting the header row, the step that comes after the order's other rows.
    const test::RefusedWrites recusa{"recusa_exclusao", "OrcaOfic", "DELETE", "Disco cheio"};
    test::refuseWrites(banco(), recusa);

    // All removal steps happen together. Because the header delete fails, every row, the quote's
    // link and the reservation of 10 are as before.
    EXPECT_THROW(DocumentRemoval(banco()).excluiDocumento({1, "Osv", 15}), db::DbError);
    test::allowWrites(banco(), recusa);

    EXPECT_EQ(doDocumento("OrcaOfic", "Codigo", "Osv", 15), 1);
    EXPECT_EQ(doDocumento("OrcaOfic_2", "Codigo", "Osv", 15), 1);
    EXPECT_EQ(doDocumento("OrcaOfii", "NumOrca", "Osv", 15), 2);
    EXPECT_EQ(doDocumento("GradeOS", "NumOrca", "Osv", 15), 2);
    EXPECT_EQ(doDocumento("OrcaDesloc", "Codigo", "Osv", 15), 1);
    EXPECT_EQ(linhas("OperMeca", "NumOS = ?", {15}), 1);
    EXPECT_TRUE(valor("SELECT GerouOS FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 8").toBool());
    EXPECT_EQ(valor("SELECT NumOS FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 8").toInt(), 15);
    EXPECT_DOUBLE_EQ(valor("SELECT QTD_EMP1 FROM Estproma WHERE Cod_Reduz = 100").toDouble(), 10);
}

TEST_F(DocumentRemovalTest, DeletingAQuoteClearsTheOrdersThatNameItAndNeverTouchesLabourOrStock)
{
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 100}, {"QTD_EMP1", 4.0}});
    documento("Orc", 8);
    item("Orc", 8, "Peca", 1, 100, 2.0);
    documento("Osv", 20, {{"NumOrc", 8}});
    documento("Osv", 21, {{"NumOrc", 9}});
    // Labour 8 belongs to service order 8, so deleting quote 8 must keep it.
    labour(8, 1);  // labour of service order 8, which a quote 8 never owns

    ASSERT_TRUE(DocumentRemoval(banco()).excluiDocumento({1, "Orc", 8}));

    // Orders made from quote 8 lose the link; order 21, from quote 9, keeps it.
    EXPECT_TRUE(valor("SELECT NumOrc FROM OrcaOfic WHERE Tipo = 'Osv' AND Codigo = 20").isNull());
    EXPECT_EQ(conta("SELECT NumOrc FROM OrcaOfic WHERE Tipo = 'Osv' AND Codigo = 21"), 9);
    EXPECT_EQ(linhas("OperMeca", "NumOS = ?", {8}), 1);
    // A quote's parts never reserved, so deleting one leaves the reservation at 4.
    EXPECT_DOUBLE_EQ(valor("SELECT QTD_EMP1 FROM Estproma WHERE Cod_Reduz = 100").toDouble(), 4.0);
    EXPECT_EQ(doDocumento("OrcaOfii", "NumOrca", "Orc", 8), 0);
}

TEST_F(DocumentRemovalTest, OnlyTheReceivablesOfTheDocumentsOwnSalesOrderGo)
{
    // Receivables carry the sales order's number: quote 57 made sales order 12.
    // The receivables' own definition when the data library has one; these columns otherwise.
    if (!db::findTableDef("Duplicat"))
        db::registerTable(db::TableDef("Duplicat")
                              .shortInt("Filial")
                              .text("SISTEMA", 1)
                              .longInt("Cod_Clifor")
                              .text("DUPLICATA", 10)
                              .date("DATA_ENT")
                              .key({"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT"}));
    const auto duplicata = [this](int filial, int cliente, const QString& numero) {
        insere("Duplicat", {{"Filial", filial},
                            {"SISTEMA", "0"},
                            {"Cod_Clifor", cliente},
                            {"DUPLICATA", numero},
                            {"DATA_ENT", QDate(2026, 12, 1)}});
    };
    duplicata(1, 5, "000012");
    duplicata(1, 5, "000012A");
    // Numbered after the quote, not after its sales order 12, so it must stay.
    duplicata(1, 5, "000057");  // sales order 57 of the same customer: not this quote's
    duplicata(1, 5, "000013");
    duplicata(1, 6, "000012");  // another customer
    duplicata(2, 5, "000012");  // another branch
    documento("Orc", 57, {{"Num_Pdcp", 12}});
    documento("Orc", 58);  // no sales order: nothing to remove

    DocumentRemoval remocao(banco());
    // Quote 58 has no sales order, so all 6 receivables stay.
    ASSERT_TRUE(remocao.excluiDocumento({1, "Orc", 58}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Duplicat"), 6);
    // Quote 57's sales order is 12: branch 1, customer 5, numbers starting 000012 go, so 000012
    // and 000012A are both removed.
    ASSERT_TRUE(remocao.excluiDocumento({1, "Orc", 57}));

    db::Query resto(QStringLiteral("Brixel"), "SELECT Filial, Cod_Clifor, DUPLICATA FROM Duplicat ORDER BY 1, 2, 3");
    resto.open();
    QStringList ficaram;
    for (resto.first(); !resto.eof(); resto.next())
        ficaram << QStringLiteral("%1/%2/%3")
                       .arg(resto.field(0).asInteger())
                       .arg(resto.field(1).asInteger())
                       .arg(resto.field(2).asString());
    // Ordered by branch, customer and number.
    EXPECT_EQ(ficaram, (QStringList{"1/5/000013", "1/5/000057", "1/6/000012", "2/5/000012"}));
}

TEST_F(DocumentRemovalTest, CancellingANewDocumentFreesItsNumberAndItsReservations)
{
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 100}, {"QTD_EMP1", 3.0}});
    db::Table header(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    header.open();
    header.append();
    header.setValue("Filial", 1);
    header.setValue("Tipo", "Osv");
    ASSERT_EQ(quotes::postWithNewNumber(header), 1);
    item("Osv", 1, "Peca", 1, 100, 3.0);
    labour(1, 1);

    // Cancelling the inclusion removes the header, so number 1 is handed out again. It also
    // releases the part's 3 (3 → 0) and takes its labour and grid rows.
    ASSERT_TRUE(DocumentRemoval(banco()).cancelaInclusao({1, "Osv", 1}));

    EXPECT_EQ(quotes::nextDocumentNumber(banco(), 1, "Osv"), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT QTD_EMP1 FROM Estproma WHERE Cod_Reduz = 100").toDouble(), 0.0);
    EXPECT_EQ(linhas("OperMeca", "NumOS = ?", {1}), 0);
    EXPECT_EQ(doDocumento("GradeOS", "NumOrca", "Osv", 1), 0);
}

TEST_F(DocumentRemovalTest, ADocumentHeldByAnotherEditorIsNotRemoved)
{
    documento("Orc", 3);
    item("Orc", 3, "Peca", 1, 100, 1.0);
    db::Table outro(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    outro.open();
    ASSERT_TRUE(outro.findKey({1, "Orc", 3}));
    // Another table holding the header in edit keeps it locked.
    outro.edit();

    try {
        // Removal fails with a record-locked error and the items stay.
        DocumentRemoval(banco()).excluiDocumento({1, "Orc", 3});
        FAIL() << "removed while held";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isRecordLocked());
    }
    EXPECT_EQ(doDocumento("OrcaOfii", "NumOrca", "Orc", 3), 1);
    outro.cancel();
    // Once the other editor cancels, the same removal goes through.
    EXPECT_TRUE(DocumentRemoval(banco()).excluiDocumento({1, "Orc", 3}));
}

TEST_F(DocumentRemovalTest, AMissingDocumentIsReportedAndNothingElseChanges)
{
    documento("Osv", 4, {{"NumOrc", 9}});
    // A missing document returns false, and the order that names quote 9 keeps its link.
    EXPECT_FALSE(DocumentRemoval(banco()).excluiDocumento({1, "Orc", 9}));
    EXPECT_EQ(conta("SELECT NumOrc FROM OrcaOfic WHERE Codigo = 4"), 9);
}

}  // namespace
}  // namespace plexon::test
