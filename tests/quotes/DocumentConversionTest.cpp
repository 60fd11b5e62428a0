// Quote into service order and back: numbering, the fields copied and left empty, the links,
// the reservation of converted parts, all or nothing, and two programs converting one quote.
#include "QuoteFixture.h"
#include "platform/db/Errors.h"
#include "platform/os/Clock.h"
#include "quotes/DocumentConversion.h"
#include "quotes/DocumentRemoval.h"
#include "support/RefusedWrites.h"

namespace plexon::test {
namespace {

using namespace quotes;
using Resultado = Conversao::Resultado;

// Calls geraOrdemServico and copiaDocumento straight on the database, with no form, and checks the
// rows they write: header fields copied or left empty, items and size grids, the links between
// quote and order, and the reserved quantity of product 100. SetUp stocks product 100 with 10 on
// hand and 1 reserved, so whatever reservado() shows above 1 was reserved by a conversion.
// orcamento() and item() write a header or an item of either type with fixed values, which the
// tests look for on the copy; campo() reads one header field by type and code. The fixed clock
// gives the new document its entry date and time. Refused writes, a row locked by another session
// and parallel workers cover the failure paths.
class DocumentConversionTest : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 100}, {"Qtd_Fis", 10}, {"Qtd_Emp1", 1}});
    }
    void orcamento(int codigo, const QVariantMap& extra = {}, const char* tipo = "Orc")
    {
        QVariantMap v{{"Filial", 1},
                      {"Tipo", tipo},
                      {"Codigo", codigo},
                      {"Cod_Clifor", 5},
                      {"Placa", "ABC1234"},
                      {"DataEntrada", QDate(2024, 3, 1)},
                      {"DataPrevSai", QDate(2024, 3, 9)},
                      {"Descricao", "descrição do orçamento"},
                      {"ValorTotal", 250.5},
                      {"CheCapo", true},
                      {"ServSolic", "trocar peça"},
                      {"Situacao", "A"}};
        // Entries in `extra` replace the defaults of the same name, for instance Situacao "E".
        for (auto it = extra.begin(); it != extra.end(); ++it) v.insert(it.key(), it.value());
        insere("OrcaOfic", v);
    }
    // Price 10, so TotalItem is ten times the quantity. Referencia "REF-1" shows which conversions
    // keep it.
    void item(int codigo, int numero, const char* tipoItem, int produto, double quantidade, const char* tipo = "Orc")
    {
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", tipo},
                            {"NumOrca", codigo},
                            {"TipoItem", tipoItem},
                            {"Item", numero},
                            {"Cod_Reduz", produto},
                            {"Quantidade", quantidade},
                            {"PrecoUniLiq", 10},
                            {"TotalItem", 10 * quantidade},
                            {"Descr_Prod", "PRODUTO"},
                            {"Referencia", "REF-1"}});
    }
    QVariant campo(const char* nome, const char* tipo, int codigo)
    {
        // The field name is spliced into the SQL; type and code are bound values.
        return valor(QStringLiteral("SELECT %1 FROM OrcaOfic WHERE Filial = 1 AND Tipo = ? AND Codigo = ?").arg(nome),
                     {tipo, codigo});
    }
    double reservado() { return valor("SELECT Qtd_Emp1 FROM Estproma WHERE Cod_Reduz = 100").toDouble(); }
    os::ScopedFixedClock relogio{QDateTime(QDate(2024, 3, 10), QTime(14, 35, 27))};
};

TEST_F(DocumentConversionTest, GerarOSCopiesTheFixedFieldsAndMarksTheQuote)
{
    orcamento(7);
    item(7, 1, "Peca", 100, 3);
    item(7, 4, "Serv", 200, 1);
    const Conversao c = geraOrdemServico(banco(), {1, "Orc", 7});
    ASSERT_EQ(c.resultado, Resultado::Gerado);
    // No order exists yet, so numbering starts at 1.
    EXPECT_EQ(c.numero, 1);

    EXPECT_EQ(campo("Cod_Clifor", "Osv", 1).toInt(), 5);
    EXPECT_EQ(campo("Placa", "Osv", 1).toString(), "ABC1234");
    EXPECT_EQ(campo("DataEntrada", "Osv", 1).toDate(), QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(campo("ValorTotal", "Osv", 1).toDouble(), 250.5);
    EXPECT_EQ(campo("CheCapo", "Osv", 1).toBool(), true);
    EXPECT_EQ(campo("ServSolic", "Osv", 1).toString(), "trocar peça");
    EXPECT_EQ(campo("Origem", "Osv", 1).toString(), "Orc");
    EXPECT_EQ(campo("NumOrc", "Osv", 1).toInt(), 7);
    EXPECT_EQ(campo("Situacao", "Osv", 1).toString(), "A");
    EXPECT_EQ(campo("DataEntrOS", "Osv", 1).toDate(), QDate(2024, 3, 10));
    // Entry date and time come from the clock, with the time cut to minutes.
    EXPECT_EQ(campo("HoraEntrOS", "Osv", 1).toTime(), QTime(14, 35));
    // Left empty on the new order.
    EXPECT_TRUE(campo("DataPrevSai", "Osv", 1).isNull());
    EXPECT_TRUE(campo("Descricao", "Osv", 1).toString().isEmpty());
    EXPECT_TRUE(campo("DataFimOS", "Osv", 1).isNull());

    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Tipo = 'Osv' AND NumOrca = 1"), 2);
    // Item numbers are kept as they were (1 and 4), not renumbered.
    EXPECT_EQ(conta("SELECT MAX(Item) FROM OrcaOfii WHERE Tipo = 'Osv' AND NumOrca = 1"), 4);
    EXPECT_DOUBLE_EQ(valor("SELECT Quantidade FROM OrcaOfii WHERE Tipo = 'Osv' AND Item = 1").toDouble(), 3);
    // Gerar OS leaves the reference empty; the copy at the end of the next tests keeps it.
    EXPECT_TRUE(valor("SELECT Referencia FROM OrcaOfii WHERE Tipo = 'Osv' AND Item = 1").toString().isEmpty());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Tipo = 'Orc'"), 2);

    EXPECT_TRUE(campo("GerouOS", "Orc", 7).toBool());
    EXPECT_EQ(campo("NumOS", "Orc", 7).toInt(), 1);
    // The converted part holds its quantity; deleting the order gives back exactly that.
    EXPECT_DOUBLE_EQ(reservado(), 4);
    DocumentRemoval(banco()).excluiDocumento({1, "Osv", 1});
    // Deleting the order takes off exactly the 3 it added.
    EXPECT_DOUBLE_EQ(reservado(), 1);
}

TEST_F(DocumentConversionTest, GerarOSOnAConvertedQuoteWritesNothing)
{
    orcamento(7, {{"GerouOS", true}, {"NumOS", 3}});
    const Conversao c = geraOrdemServico(banco(), {1, "Orc", 7});
    EXPECT_EQ(c.resultado, Resultado::JaConvertido);
    // Reports the order already linked, 3, without writing.
    EXPECT_EQ(c.numero, 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv'"), 0);
    EXPECT_EQ(geraOrdemServico(banco(), {1, "Orc", 8}).resultado, Resultado::NaoEncontrado);
}

TEST_F(DocumentConversionTest, GerarOSIgnoresNumbersFromTheBoundUpAndTheCopyDoesNot)
{
    orcamento(7);
    orcamento(8);
    orcamento(5, {}, "Osv");
    orcamento(100000000, {}, "Osv");
    // Orders 5 and 100000000 exist. Gerar OS skips the one at the bound and gives 6; the copy
    // counts it and gives 100000001.
    EXPECT_EQ(geraOrdemServico(banco(), {1, "Orc", 7}).numero, 6);
    EXPECT_EQ(copiaDocumento(banco(), {1, "Orc", 8}).numero, 100000001);
}

TEST_F(DocumentConversionTest, ATypedNumberThatExistsWritesNothing)
{
    orcamento(7);
    orcamento(12, {}, "Osv");
    const Conversao c = geraOrdemServico(banco(), {1, "Orc", 7}, 12);
    // The quote stays unmarked, so a second try with 13 goes through and links it.
    EXPECT_EQ(c.resultado, Resultado::NumeroExiste);
    EXPECT_FALSE(campo("GerouOS", "Orc", 7).toBool());
    EXPECT_EQ(geraOrdemServico(banco(), {1, "Orc", 7}, 13).numero, 13);
    EXPECT_EQ(campo("NumOS", "Orc", 7).toInt(), 13);
}

TEST_F(DocumentConversionTest, AFailureAfterTheNewHeaderLeavesNoHalfDocumentAndTheQuoteUnmarked)
{
    orcamento(7);
    item(7, 1, "Peca", 100, 3);
    // The item table refuses rows: the copy of the items fails after the header was written.
    const RefusedWrites recusa{"recusa", "OrcaOfii", "INSERT", "disk full"};
    refuseWrites(banco(), recusa);
    // Both paths throw, and each writes its header before the items fail.
    EXPECT_THROW(geraOrdemServico(banco(), {1, "Orc", 7}), db::DbError);
    EXPECT_THROW(copiaDocumento(banco(), {1, "Orc", 7}), db::DbError);
    allowWrites(banco(), recusa);
    // After both failures there is no order header, no mark or link on the quote, and no
    // reservation.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv'"), 0);
    EXPECT_FALSE(campo("GerouOS", "Orc", 7).toBool());
    EXPECT_EQ(campo("NumOS", "Orc", 7).toInt(), 0);
    EXPECT_DOUBLE_EQ(reservado(), 1);
}

TEST_F(DocumentConversionTest, CopyOfAClosedOrderIntoAQuoteCarriesEverythingAndLinksBoth)
{
    orcamento(4, {{"Situacao", "E"}, {"DataFimOS", QDate(2024, 3, 5)}, {"Num_Pdcp", 88}}, "Osv");
    item(4, 2, "Peca", 100, 2, "Osv");
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 4}, {"Obra", "OBRA X"}});
    insere("OperMeca", {{"Filial", 1}, {"NumOS", 4}, {"TipoItem", "Serv"}, {"Item", 1}, {"Seq", 1}});
    insere("OrcaDesloc", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 4}, {"Seq", 1}});
    const Conversao c = copiaDocumento(banco(), {1, "Osv", 4});
    ASSERT_EQ(c.resultado, Resultado::Gerado);
    EXPECT_EQ(c.numero, 1);
    // Unlike Gerar OS, the copy keeps the situation, closing date, sales order link and
    // description.
    EXPECT_EQ(campo("Situacao", "Orc", 1).toString(), "E");
    EXPECT_EQ(campo("DataFimOS", "Orc", 1).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(campo("Num_Pdcp", "Orc", 1).toInt(), 88);
    EXPECT_EQ(campo("Descricao", "Orc", 1).toString(), "descrição do orçamento");
    EXPECT_EQ(campo("NumOS", "Orc", 1).toInt(), 4);
    EXPECT_EQ(campo("DataEntrOS", "Orc", 1).toDate(), QDate(2024, 3, 10));
    EXPECT_TRUE(campo("DataPrevSai", "Orc", 1).isNull());
    EXPECT_EQ(campo("NumOrc", "Osv", 4).toInt(), 1);
    // A copy links through NumOrc and NumOS only; it never sets GerouOS.
    EXPECT_FALSE(campo("GerouOS", "Osv", 4).toBool());
    EXPECT_EQ(valor("SELECT Obra FROM OrcaOfic_2 WHERE Tipo = 'Orc' AND Codigo = 1").toString(), "OBRA X");
    EXPECT_EQ(valor("SELECT Referencia FROM OrcaOfii WHERE Tipo = 'Orc' AND NumOrca = 1").toString(), "REF-1");
    // Still the one row each inserted above: the copy adds none to these tables.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaDesloc"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 1);
    // A quote reserves nothing.
    EXPECT_DOUBLE_EQ(reservado(), 1);
    // Copied once in each direction.
    EXPECT_EQ(copiaDocumento(banco(), {1, "Osv", 4}).resultado, Resultado::JaConvertido);
}

TEST_F(DocumentConversionTest, CopyOfAQuoteIntoAnOrderReservesItsPartsAndWaitsForTheSourcesEditor)
{
    orcamento(7);
    item(7, 1, "Peca", 100, 2);
    db::Table outro(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    outro.open();
    // A second session edits quote 7, holding it locked.
    ASSERT_TRUE(outro.findKey({1, "Orc", 7}));
    outro.edit();
    try {
        copiaDocumento(banco(), {1, "Orc", 7});
        FAIL() << "copied while another program edits the source";
    } catch (const db::DbError& e) {
        // The copy fails on the lock, with no order left behind.
        EXPECT_TRUE(e.isRecordLocked());
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv'"), 0);
    outro.cancel();
    const Conversao c = copiaDocumento(banco(), {1, "Orc", 7});
    ASSERT_EQ(c.resultado, Resultado::Gerado);
    EXPECT_EQ(campo("NumOrc", "Osv", 1).toInt(), 7);
    EXPECT_EQ(campo("NumOS", "Orc", 7).toInt(), 1);
    EXPECT_FALSE(campo("GerouOS", "Orc", 7).toBool());
    // 1 plus the copied part's 2: a copy into an order reserves as Gerar OS does.
    EXPECT_DOUBLE_EQ(reservado(), 3);
}

TEST_F(DocumentConversionTest, EveryConversionCarriesTheItemsSizeGrids)
{
    const struct {
        const char* origem;
        bool gerarOS;  // "Gerar OS", else the pop-up copy
        const char* destino;
    } casos[] = {{"Orc", true, "Osv"}, {"Orc", false, "Osv"}, {"Osv", false, "Orc"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + (c.gerarOS ? " Gerar OS" : " copy"));
        for (const char* tabela : {"OrcaOfic", "OrcaOfii", "GradeOS"}) {
            const QString apaga = QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela));
            // The tables must exist before the DELETE runs on them.
            banco().ensureTablesOf(apaga);
            banco().exec(apaga);
        }
        orcamento(7, {}, c.origem);
        item(7, 2, "Peca", 100, 2.375, c.origem);
        // Two grid rows, blank size 2.0 and "G" 0.375, add up to the item's 2.375.
        for (const auto& [tamanho, quantidade] : {std::pair{"", 2.0}, std::pair{"G", 0.375}})
            insere("GradeOS", {{"Filial", 1},
                               {"Tipo", c.origem},
                               {"NumOrca", 7},
                               {"TipoItem", "Peca"},
                               {"Item", 2},
                               {"Tamanho", tamanho},
                               {"Quantidade", quantidade}});
        const DocumentKey origem{1, c.origem, 7};
        // Each case runs on an empty database, so the new document's number is read from the
        // result.
        const Conversao feita = c.gerarOS ? geraOrdemServico(banco(), origem) : copiaDocumento(banco(), origem);
        ASSERT_EQ(feita.resultado, Resultado::Gerado);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM GradeOS WHERE Tipo = ? AND NumOrca = ? AND TipoItem = 'Peca'"
                        " AND Item = 2",
                        {c.destino, feita.numero}),
                  2);
        EXPECT_DOUBLE_EQ(valor("SELECT SUM(Quantidade) FROM GradeOS WHERE Tipo = ? AND NumOrca = ?",
                               {c.destino, feita.numero})
                             .toDouble(),
                         2.375);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM GradeOS WHERE Tipo = ?", {c.origem}), 2);  // the source keeps its own
    }
}

TEST_F(DocumentConversionTest, TwoProgramsConvertingOneQuoteMakeOneServiceOrder)
{
    orcamento(7);
    item(7, 1, "Peca", 100, 2);
    const int programas = 4;
    int feitas = 0, recusadas = 0;
    // Four workers report twelve lines in all (programas * 3). Exactly one is "made"; the other
    // eleven are "already 1", naming the one order.
    for (const QByteArray& linha : rodaWorkers(programas, "convert", {"3", "7"})) {
        if (linha.startsWith("made")) ++feitas;
        if (linha.startsWith("already")) {
            ++recusadas;
            EXPECT_EQ(linha, "already 1");
        }
    }
    EXPECT_EQ(feitas, 1);
    EXPECT_EQ(recusadas, programas * 3 - 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Tipo = 'Osv'"), 1);
    // 1 plus 2, reserved once, however many workers tried.
    EXPECT_DOUBLE_EQ(reservado(), 3);
}

}  // namespace
}  // namespace plexon::test
