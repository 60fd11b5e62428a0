// The stock card: opening and closing values, the lines and their balance, the filters, the price
// block, the open order quantities, the pages and the refusals.
#include "StockFixture.h"

#include "foundation/Permissoes.h"
#include "products/FichadeEstoque.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>

namespace plexon::test {
namespace {

using products::FoCadProduto;
using products::FoFichadeEstoque;
using products::TFoFichadeEstoque;

// Tests the stock card form for product 101. Each test seeds previous-month balance rows and
// invoice items through the fixture's helpers, then sets the month/year, deposit bounds and size
// boxes. It then starts the card and reads each box back by object name, where slot boxes are a
// prefix plus the slot number. The open card lives in the global FoFichadeEstoque pointer, which
// the register, AbreFichaEstoque and Fechar set and clear. When more lines come than fit on a
// page, the card waits with only btnProximo enabled until it is pressed.
class FichaEstoqueTest : public StockFixture {
protected:
    // Runs before the fixture's own teardown so the card is gone before the shared stock state is
    // released.
    void TearDown() override
    {
        if (FoFichadeEstoque) {
            // A card left waiting on a full page is moved past it first, so it is not deleted
            // while still waiting for the next page.
            if (FoFichadeEstoque->Aguardando()) FoFichadeEstoque->btnProximoClick();
            delete FoFichadeEstoque;
        }
        StockFixture::TearDown();
    }

    // The card as the register opens it on product 101 and this month.
    TFoFichadeEstoque& ficha()
    {
        // Goes through the same entry point the register uses. A card that is already open is
        // reused rather than rebuilt, so settings from an earlier case in the same test stay on
        // it.
        products::AbreFichaEstoque(101);
        EXPECT_NE(FoFichadeEstoque, nullptr);
        return *FoFichadeEstoque;
    }
    // The defaults pick March 2026 on deposit 1 only, so the opening comes from the February
    // balance row written as "202602".
    TFoFichadeEstoque& inicia(const QString& mesAno = "032026", const QString& depIni = "1",
                              const QString& depFim = "1")
    {
        TFoFichadeEstoque& f = ficha();
        f.setMesAno(mesAno);
        f.meDepIni->setText(depIni);
        f.meDepFim->setText(depFim);
        f.btnIniciar->click();
        return f;
    }
    // Line edits are trimmed, but labels come back untouched, so any padding the card puts on a
    // label stays part of the expected text.
    static QString texto(TFoFichadeEstoque& f, const char* nome)
    {
        auto* e = f.findChild<QLineEdit*>(QLatin1String(nome));
        if (!e) {
            auto* l = f.findChild<QLabel*>(QLatin1String(nome));
            EXPECT_NE(l, nullptr) << nome;
            return l ? l->text() : QString();
        }
        return e->text().trimmed();
    }
    // The slot's boxes as "dia|nota|cliente|hst|op|quant|preço|custo|saldo".
    static QString slot(TFoFichadeEstoque& f, int s)
    {
        // Nine boxes in the order the slot comment gives. An empty slot therefore reads as eight
        // bars with nothing between them.
        QStringList partes;
        for (const char* prefixo : {"d", "dc", "c", "h", "op", "q", "pu", "cm", "sf"})
            partes << texto(f, (QByteArray(prefixo) + QByteArray::number(s)).constData());
        return partes.join('|');
    }
    static QString saldoSlot(TFoFichadeEstoque& f, int s) { return texto(f, ("sf" + QByteArray::number(s)).constData()); }
};

// Trace: the opening is 10 units valued 50. Note 7 has history 1 and adds 4, giving 14, with a
// unit price of (6+0+2)/4 = 2,00. Note 8 has history 60 and subtracts 3, giving 11, and has no
// bases, so its price is 0,00.
TEST_F(FichaEstoqueTest, ShowsTheMonthsLinesWithTheRunningBalanceBetweenOpeningAndClosing)
{
    saldo("202602", 1, 10, 50);
    item({.nota = 7, .data = QDate(2026, 3, 2), .quantidade = 4, .historico = 1, .vlrMedio = 5.25,
          .bases = {6, 0, 2}, .ordem = "OP-77"});
    item({.nota = 8, .data = QDate(2026, 3, 9), .quantidade = 3, .historico = 60, .vlrMedio = 5.5, .cliente = 501});
    TFoFichadeEstoque& f = inicia();
    EXPECT_EQ(f.windowTitle(), "Ficha de Estoque");
    EXPECT_EQ(texto(f, "sa01"), "50,0000");
    EXPECT_EQ(texto(f, "Edit1"), "10,0000");
    EXPECT_EQ(slot(f, 1), "02|7|500 FORNECEDOR ALFA|1|OP-77|4,0000|2,00|5,2500|14,0000");
    EXPECT_EQ(slot(f, 2), "09|8|501 FORNECEDOR BETA|60||3,0000|0,00|5,5000|11,0000");
    EXPECT_EQ(slot(f, 3), "||||||||");
    EXPECT_EQ(texto(f, "Edit15"), "11,0000");
    EXPECT_EQ(texto(f, "Edit14"), "60,5000");  // 11 × the last line's average cost
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    // All lines fit on the first page, so there is nothing to page to.
    EXPECT_FALSE(f.btnProximo->isEnabled());
}

// The opening row is looked up one month back, and this wraps across the year: 01/2026 opens from
// "202512".
TEST_F(FichaEstoqueTest, JanuaryOpensFromDecemberOfThePreviousYear)
{
    saldo("202512", 1, 7, 21);
    saldo("202601", 1, 99, 99);  // the month itself is not the opening
    TFoFichadeEstoque& f = inicia("012026");
    EXPECT_EQ(texto(f, "Edit1"), "7,0000");
    EXPECT_EQ(texto(f, "sa01"), "21,0000");
}

TEST_F(FichaEstoqueTest, DepositBoundsAndSizeChooseTheRowsAndItems)
{
    const int depositos[] = {1, 3, 5};
    for (int k = 0; k < 3; ++k) {
        // Bases 1, 10 and 100 put each deposit in its own digit of the sums. Deposit k gets 2×base
        // opening and base moved, so every case's totals show which deposits were counted.
        const double base = std::pow(10.0, k);
        saldo("202602", depositos[k], 2 * base, 0);
        item({.nota = 10 + k, .data = QDate(2026, 3, 3), .quantidade = base, .deposito = depositos[k]});
    }
    saldo("202602", 1, 1000, 0, "G");
    item({.nota = 20, .data = QDate(2026, 3, 4), .quantidade = 5000, .tamanho = "G"});
    struct Caso {
        const char *ini, *fim, *tamanho;
        const char *abertura, *fechamento;
    };
    // Trace for deposit 1 with every size: the opening is 2 + 1000 (size G) = 1002, and the
    // closing is 1002 + 1 + 5000 = 6003. The range 1–3 adds deposit 3's 20 and 10, giving 1022 and
    // 6033.
    const Caso casos[] = {
        {"1", "1", "", "1002,0000", "6003,0000"},     // deposit 1 only, every size
        {"", "", "", "1222,0000", "6333,0000"},       // empty lower bound: every deposit
        {"0", "3", "", "1222,0000", "6333,0000"},     // 0 lower bound: every deposit
        {"5", "", "", "200,0000", "300,0000"},        // empty upper bound takes the lower one
        {"5", "3", "", "200,0000", "300,0000"},       // an upper bound below the lower one too
        {"1", "3", "", "1022,0000", "6033,0000"},     // a range
        {"", "", "G", "1000,0000", "6000,0000"},      // one size
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ini) + "/" + c.fim + "/" + c.tamanho);
        // The same card is reused across cases, and each case starts it again with its own bounds
        // and size.
        TFoFichadeEstoque& f = ficha();
        f.edTamanho->setText(c.tamanho);
        f.meDepIni->setText(c.ini);
        f.meDepFim->setText(c.fim);
        f.btnIniciar->click();
        EXPECT_EQ(texto(f, "Edit1"), c.abertura);
        EXPECT_EQ(texto(f, "Edit15"), c.fechamento);
    }
}

// Trace from an opening of 10: history 49 adds 5 (15), history 50 leaves the balance at 15, and
// history 51 takes 5 off (10).
TEST_F(FichaEstoqueTest, HistoryParameterBelowFiftyAddsFiftyKeepsAboveSubtracts)
{
    saldo("202602", 1, 10, 0);
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 5, .historico = 49});
    item({.nota = 2, .data = QDate(2026, 3, 2), .quantidade = 5, .historico = 50});
    item({.nota = 3, .data = QDate(2026, 3, 3), .quantidade = 5, .historico = 51});
    TFoFichadeEstoque& f = inicia();
    EXPECT_EQ(saldoSlot(f, 1), "15,0000");
    EXPECT_EQ(saldoSlot(f, 2), "15,0000");
    EXPECT_EQ(saldoSlot(f, 3), "10,0000");
}

// Trace: item 1 gives 10/3 = 3,33. Item 2 has quantity 0, so its price is 0,00 and the division is
// never made. Item 3's quantity rounds to zero at four places and is treated the same way.
TEST_F(FichaEstoqueTest, UnitPriceIsTheBasesOverTheQuantityAndZeroForQuantityZero)
{
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 3, .bases = {10, 0, 0}});
    item({.nota = 2, .data = QDate(2026, 3, 2), .quantidade = 0, .bases = {10, 5, 1}});
    item({.nota = 3, .data = QDate(2026, 3, 3), .quantidade = 0.00001, .bases = {10, 0, 0}});  // 0 at 4 decimals
    TFoFichadeEstoque& f = inicia();
    EXPECT_EQ(texto(f, "pu1"), "3,33");
    EXPECT_EQ(texto(f, "pu2"), "0,00");
    EXPECT_EQ(texto(f, "pu3"), "0,00");
}

// With the second-unit box checked, the opening is the 100 given as the second physical figure,
// not 10. The line moves 20 from quantidade2, giving 120.
TEST_F(FichaEstoqueTest, SecondUnitTakesFisico2AndQuantidade2)
{
    saldo("202602", 1, 10, 40, {}, 100);
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 2, .quantidade2 = 20});
    TFoFichadeEstoque& f = ficha();
    f.CheckBox1->setChecked(true);
    f.btnIniciar->click();
    EXPECT_EQ(texto(f, "Edit1"), "100,0000");
    EXPECT_EQ(texto(f, "q1"), "20,0000");
    EXPECT_EQ(texto(f, "sf1"), "120,0000");
    EXPECT_EQ(texto(f, "Edit15"), "120,0000");
}

TEST_F(FichaEstoqueTest, WithoutItemsTheClosingValueFollowsTheOpening)
{
    struct Caso {
        double fisico, medio;
        const char* fechamento;
    };
    // Trace: with 4 units and an opening value of 10, the closing value is 10. It drops to 0 when
    // either the physical or the value figure is 0.
    for (const Caso& c : {Caso{4, 10, "10,0000"}, Caso{0, 10, "0,0000"}, Caso{4, 0, "0,0000"}}) {
        SCOPED_TRACE(c.fisico);
        // The balance table is emptied each round so only this case's row can feed the opening.
        executa("DELETE FROM SLDPR");
        saldo("202602", 1, c.fisico, c.medio);
        TFoFichadeEstoque& f = inicia();
        EXPECT_EQ(texto(f, "Edit14"), c.fechamento);
        EXPECT_EQ(texto(f, "Edit15"), QString::number(c.fisico) + ",0000");
        EXPECT_EQ(slot(f, 1), "||||||||");
    }
}

// Each installation fills the five labels its own way. Installation 8 uses grouped two-place
// lists, 113 uses cost/increase/sale, 191 shows four ungrouped lists, and installation 1 leaves
// the values blank.
TEST_F(FichaEstoqueTest, PriceBlockByInstallation)
{
    executa("UPDATE Estproma SET LISTA1 = 1234.5, LISTA2 = 2, LISTA3 = 3, LISTA4 = 4, LISTA5 = 5, ULTIMOCUST = 0"
            " WHERE Cod_Reduz = 101");
    struct Caso {
        int instalacao;
        QStringList captions, valores;
    };
    const Caso casos[] = {
        {8,
         {"Lista 1", "Lista 2", "Lista 3", "Lista 4", "Lista 5"},
         {"  1.234,50", "      2,00", "      3,00", "      4,00", "      5,00"}},
        {113, {"Pr.Custo", "% Aumento", "Pr.vda", "", ""}, {"    0,0000", " 1234,5000", "", "", ""}},
        {191,
         {"Lista 1", "Lista 2", "Lista 3", "Lista 4", "Lista 5"},
         {"   1234,50", "      2,00", "      3,00", "      4,00", ""}},
        {1, {"Lista 1", "Lista 2", "Lista 3", "Lista 4", "Lista 5"}, {"", "", "", "", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        // The current card is dropped so the next start builds a new one under the new
        // installation number.
        delete FoFichadeEstoque;
        TFoFichadeEstoque& f = inicia();
        QStringList captions, valores;
        for (int i = 0; i < 5; ++i) {
            captions << f.findChild<QLabel*>(QStringLiteral("Label%1").arg(20 + i))->text();
            valores << f.findChild<QLabel*>(QStringLiteral("Label%1").arg(15 + i))->text();
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(valores, c.valores);
    }
    // Installation 113 with a cost: the third label is cost over list 1.
    executa("UPDATE Estproma SET ULTIMOCUST = 617.25 WHERE Cod_Reduz = 101");
    core::contexto().NumeroClienteInstalacao = 113;
    delete FoFichadeEstoque;
    // Trace: 617.25 / 1234.5 = 0.5, written with four places in a width of ten.
    EXPECT_EQ(inicia().findChild<QLabel*>("Label17")->text(), "    0,5000");
}

TEST_F(FichaEstoqueTest, LastSlotShowsThreeDecimals)
{
    // Eleven lines of 1.2345 each, one per day, from a zero opening.
    for (int n = 1; n <= 11; ++n) item({.nota = n, .data = QDate(2026, 3, n), .quantidade = 1.2345});
    TFoFichadeEstoque& f = inicia();
    EXPECT_EQ(saldoSlot(f, 10), "12,3450");
    // Slot 10 shows 10 × 1.2345 = 12,3450. The last slot rounds 11 × 1.2345 = 13.5795 to three
    // places, giving 13,580.
    EXPECT_EQ(saldoSlot(f, 11), "13,580");
}

TEST_F(FichaEstoqueTest, ALineWithoutItsInvoiceGivesBothMessagesAndStillCounts)
{
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 2});
    // The item with comNota false is stored without its invoice header, which is why its customer
    // shows as the bare code 999.
    item({.nota = 7, .data = QDate(2026, 3, 10), .quantidade = 3, .cliente = 999, .comNota = false});
    item({.nota = 9, .data = QDate(2026, 3, 11), .quantidade = 1});
    TFoFichadeEstoque& f = inicia();
    EXPECT_EQ(mensagens, (QStringList{"Nota nao cadastrada: 7-1 999 10/03/2026", "Saldo incorreto"}));
    // Neither history nor order reference nor direction is known: the balance stays.
    EXPECT_EQ(slot(f, 2), "10|7|999|||3,0000|0,00|0,0000|2,0000");
    // After the unknown line the balance is still 2, so note 9 adds 1 to give 3.
    EXPECT_EQ(saldoSlot(f, 3), "3,0000");
}

TEST_F(FichaEstoqueTest, OpenQuantitiesOfVouchersSalesOrdersAndPurchaseOrders)
{
    struct Pedido {
        const char* sistema;
        int numero;
        const char* tipo;
        double quantidade, entregue;
    };
    // Trace: voucher 5−1 = 4. System "0" orders are 4 + 7 = 11. System "1" orders are 11−2 = 9,
    // plus 1−3, which counts as 0 rather than −2.
    for (const Pedido& p : {Pedido{"0", 1, "VAL", 5, 1}, Pedido{"0", 2, "PED", 7, 0}, Pedido{"1", 3, "", 11, 2},
                            Pedido{"1", 4, "", 1, 3}}) {
        insertRow("Brixel", "Pdcps",
                  {{"Filial", 1}, {"SISTEMA", p.sistema}, {"Num_Pdcp", p.numero}, {"Cod_Clifor", 500}, {"Tipo", p.tipo}});
        insertRow("Brixel", "Pdcpi",
                  {{"Filial", 1}, {"SISTEMA", p.sistema}, {"Num_Pdcp", p.numero}, {"Cod_Clifor", 500}, {"Num_Item", 1},
                   {"Sequencia", 1}, {"Cod_Reduz", 101}, {"Quantidade", p.quantidade}, {"Qt_Entrege", p.entregue},
                   {"Qt_Cancela", 0}});
    }
    TFoFichadeEstoque& f = inicia();
    EXPECT_EQ(texto(f, "edVales"), "4,0000");
    EXPECT_EQ(texto(f, "edPedidos"), "11,0000");    // vouchers and orders of system "0"
    EXPECT_EQ(texto(f, "edOrdCompra"), "9,0000");   // an over-delivered item counts 0
}

TEST_F(FichaEstoqueTest, AMonthBeforeTheProcessingDateIsShownWithoutRecompute)
{
    saldo("202603", 1, 0, 0);  // the month's balance row that a recompute would rewrite
    item({.nota = 1, .data = QDate(2026, 3, 2), .quantidade = 4, .vlrMedio = 9, .vlrCusto = 10});
    // A processing date after March makes March a closed month. The card shows the stored figures
    // and leaves the balance row alone.
    insertRow("Brixel", "Estoqcfg", {{"Filial", 1}, {"Data", QDate(2026, 4, 1)}});
    TFoFichadeEstoque& f = inicia();
    EXPECT_EQ(mensagens, QStringList{"Lançamento no estoque menor que a data de processamento"});
    EXPECT_EQ(texto(f, "cm1"), "9,0000");  // as stored
    EXPECT_EQ(texto(f, "q1"), "4,0000");
    EXPECT_EQ(readRows("Brixel", "SELECT Fisico FROM SLDPR WHERE Ano_Mes = '202603'"), QStringList{"0"});

    // Without the processing date the same start recomputes. It rewrites the March row to 4 units
    // and a cost of 10, and the line's average becomes 10/4.
    executa("DELETE FROM Estoqcfg");
    mensagens.clear();
    f.btnIniciar->click();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(texto(f, "cm1"), "2,5000");  // recomputed: cost 10 over 4
    EXPECT_EQ(readRows("Brixel", "SELECT Fisico, Medio FROM SLDPR WHERE Ano_Mes = '202603'"), QStringList{"4|10"});
}

TEST_F(FichaEstoqueTest, InstallationsRefuseEarlyMonths)
{
    struct Caso {
        int instalacao;
        const char* mes;
        bool recusa;
    };
    item({.nota = 1, .data = QDate(2003, 12, 2), .quantidade = 4});
    item({.nota = 2, .data = QDate(2007, 12, 2), .quantidade = 4});
    // Installation 177 refuses December 2003 but not January 2004, and 160 refuses December 2007
    // but not January 2008. Installation 1 refuses neither.
    for (const Caso& c : {Caso{177, "122003", true}, Caso{177, "012004", false}, Caso{160, "122007", true},
                          Caso{160, "012008", false}, Caso{1, "122003", false}}) {
        SCOPED_TRACE(std::to_string(c.instalacao) + " " + c.mes);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        mensagens.clear();
        TFoFichadeEstoque& f = inicia(c.mes);
        EXPECT_EQ(mensagens, c.recusa ? QStringList{"Periodo Sem Acesso"} : QStringList());
        EXPECT_EQ(texto(f, "Edit15").isEmpty(), c.recusa);
        // The box is emptied so a refused start in the next round cannot pass by showing this
        // round's closing value.
        f.Edit15->clear();
    }
}

TEST_F(FichaEstoqueTest, TextThatIsNotAMonthOrNumberGivesTheConversionMessage)
{
    TFoFichadeEstoque& f = ficha();
    struct Caso {
        const char *mes, *depIni, *codigo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"132026", "1", nullptr, "Mes/Ano: 13/2026 não é uma data válida."},
        {"", "1", nullptr, "Mes/Ano: / não é uma data válida."},
        {"032026", "x1", nullptr, "Deposito: x1 não é um número inteiro válido."},
        {"032026", "1", "12a", "Codigo: 12a não é um número inteiro válido."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        mensagens.clear();
        f.Edit15->clear();
        f.setMesAno(c.mes);
        f.meDepIni->setText(c.depIni);
        // The code box is checked as soon as its text changes, so that case gives its message
        // without a start.
        if (c.codigo)
            f.edCodReduz->setText(c.codigo);
        else
            f.btnIniciar->click();
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        // A refused conversion leaves the card without a closing value.
        EXPECT_TRUE(f.Edit15->text().isEmpty());
    }
}

// Eleven lines fill the page exactly. Since no twelfth line comes, the card ends without waiting
// and Próximo stays off.
TEST_F(FichaEstoqueTest, ElevenItemsFillOnePageWithoutWaiting)
{
    for (int n = 1; n <= 11; ++n) item({.nota = n, .data = QDate(2026, 3, n), .quantidade = 1});
    TFoFichadeEstoque& f = inicia();
    EXPECT_FALSE(f.Aguardando());
    EXPECT_TRUE(f.btnIniciar->isEnabled());
    EXPECT_TRUE(f.btnFechar->isEnabled());
    EXPECT_FALSE(f.btnProximo->isEnabled());
    EXPECT_EQ(texto(f, "dc11"), "11");
    EXPECT_EQ(texto(f, "Edit15"), "11,0000");
}

TEST_F(FichaEstoqueTest, TwelveItemsWaitBeforeTheTwelfthWhichOpensTheNextPage)
{
    // An opening of 100 shows that the twelfth line's balance carries over the page break.
    saldo("202602", 1, 100, 0);
    for (int n = 1; n <= 12; ++n) item({.nota = n, .data = QDate(2026, 3, n), .quantidade = 1});
    TFoFichadeEstoque& f = inicia();
    ASSERT_TRUE(f.Aguardando());
    EXPECT_FALSE(f.btnIniciar->isEnabled());
    EXPECT_FALSE(f.btnFechar->isEnabled());
    EXPECT_TRUE(f.btnProximo->isEnabled());
    EXPECT_EQ(texto(f, "dc11"), "11");
    // The last slot uses three places: 100 + 11 = 111,000.
    EXPECT_EQ(saldoSlot(f, 11), "111,000");
    EXPECT_TRUE(texto(f, "Edit15").isEmpty());  // the card has not ended
    // Waiting, the card cannot be closed, and the list and boxes stay usable.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.edProduto->isEnabled());

    f.btnProximo->click();
    EXPECT_FALSE(f.Aguardando());
    EXPECT_TRUE(f.btnIniciar->isEnabled());
    EXPECT_TRUE(f.btnFechar->isEnabled());
    EXPECT_FALSE(f.btnProximo->isEnabled());
    // The next page starts at slot 1 with note 12, and the balance continues from 111 to 112.
    EXPECT_EQ(slot(f, 1), "12|12|500 FORNECEDOR ALFA|1||1,0000|0,00|0,0000|112,0000");
    EXPECT_EQ(slot(f, 2), "||||||||");
    EXPECT_EQ(texto(f, "Edit15"), "112,0000");
}

TEST_F(FichaEstoqueTest, SearchBoxesMoveTheProductListAndTheCardFollowsIt)
{
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 2, .produto = 103});
    TFoFichadeEstoque& f = ficha();
    EXPECT_EQ(f.TEstproma->value("Cod_Reduz").toInt(), 101);
    // Entering the name box switches the product list to the "Nome" index and empties the box.
    f.edProdutoEnter();
    EXPECT_EQ(f.TEstproma->indexName(), "Nome");
    EXPECT_TRUE(f.edProduto->text().isEmpty());
    f.edProduto->setText("OLEO L");
    EXPECT_EQ(f.TEstproma->value("Cod_Reduz").toInt(), 103);
    f.edReferenciaEnter();
    EXPECT_EQ(f.edProduto->text(), "OLEO L");  // entering a box empties that box only
    f.edReferencia->setText("CD");
    EXPECT_EQ(f.TEstproma->value("Cod_Reduz").toInt(), 102);
    // Entering the code box drops the index, so the list is searched by code.
    f.edCodReduzEnter();
    EXPECT_TRUE(f.TEstproma->indexName().isEmpty());
    f.edCodReduz->setText("103");
    EXPECT_EQ(f.TEstproma->value("Cod_Reduz").toInt(), 103);
    f.edCodReduz->setText("101");  // another branch's 101 is not in the list
    EXPECT_EQ(f.TEstproma->value("Filial").toInt(), 1);
    f.edCodReduz->setText("103");
    f.btnIniciar->click();
    // The card follows the list, so it starts on 103 and closes on that product's single line of
    // 2.
    EXPECT_EQ(texto(f, "Edit15"), "2,0000");
}

TEST_F(FichaEstoqueTest, TheRegisterOpensOneCardBehindItsPermissionAndClosingFreesIt)
{
    abre();
    QAction* item = FoCadProduto->PopupLista->findChild<QAction*>("MnConsultaFichaEstoque");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // The card is opened through the register's popup menu item, so the register's permission
    // check and current product are used.
    item->trigger();
    QPointer<TFoFichadeEstoque> card = FoFichadeEstoque;
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    // The card has no title-bar close button, so it is closed only through Fechar.
    EXPECT_FALSE(card->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(card->MesAno(), "032026");
    EXPECT_EQ(card->TEstproma->value("Cod_Reduz").toInt(), FoCadProduto->TEstProma->value("Cod_Reduz").toInt());
    item->trigger();
    // A second trigger reuses the open card instead of making another.
    EXPECT_EQ(FoFichadeEstoque, card.data());
    card->meDepIni->setText("2");
    card->meDepFim->setText("4");
    card->btnFechar->click();
    EXPECT_EQ(FoFichadeEstoque, nullptr);
    // After Fechar, the global pointer is cleared at once. The object itself is gone only once the
    // fixture releases pending deletions.
    liberaExclusoes();
    EXPECT_TRUE(card.isNull());
    // The deposit bounds are kept for the next card.
    TFoFichadeEstoque& f = ficha();
    EXPECT_EQ(f.meDepIni->text(), "2");
    EXPECT_EQ(f.meDepFim->text(), "4");
}

TEST_F(FichaEstoqueTest, WithoutThePermissionNoCardOpens)
{
    // From here on the login's permissions are controlled by the test. The card stays refused
    // until the permission is granted and the permission cache is dropped.
    LoginBase base = controlledPermissions();
    products::AbreFichaEstoque(101);
    EXPECT_EQ(FoFichadeEstoque, nullptr);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("AcessoConsultaFichaEstoque"));
    base.permissao(1, "AcessoConsultaFichaEstoque");
    foundation::FechaCachePermissoes();
    products::AbreFichaEstoque(101);
    EXPECT_NE(FoFichadeEstoque, nullptr);
}

// Another workstation posts invoices (each header with its item in one transaction) while the
// card is started again and again: every card shows whole invoices, never an item without its
// header, and its closing balance is the sum of the lines it shows.
TEST_F(FichaEstoqueTest, InvoicesPostedMeanwhileAreWhollyInTheCardOrNot)
{
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 1});
    QProcess outra;
    // A separate worker process posts invoices into the same company folder while this test
    // restarts the card in a loop.
    outra.start(QStringLiteral(STOCK_WORKER_PATH), {"posta", install.companyFolder("Plexon\\Emp1"), "1000", "60"});
    ASSERT_TRUE(outra.waitForStarted());
    TFoFichadeEstoque& f = ficha();
    int maior = 0;
    for (bool ultimo = false; !ultimo;) {
        // This waits at most one millisecond. It checks whether the worker is done without holding
        // up the restarts.
        outra.waitForFinished(1);
        ultimo = outra.state() == QProcess::NotRunning;  // this card starts after the last post
        f.btnIniciar->click();
        int linhas = 0;
        for (;;) {
            // The slots of every page are counted, following Próximo until the card stops waiting.
            for (int s = 1; s <= products::kLinhasFicha; ++s) {
                if (texto(f, ("dc" + QByteArray::number(s)).constData()).isEmpty()) break;
                ++linhas;
                EXPECT_EQ(texto(f, ("h" + QByteArray::number(s)).constData()), "1");
            }
            if (!f.Aguardando()) break;
            f.btnProximo->click();
        }
        EXPECT_EQ(texto(f, "Edit15"), QString::number(linhas) + ",0000");
        ASSERT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        // Postings only add invoices, so a later start never shows fewer lines than the one
        // before.
        EXPECT_GE(linhas, maior);
        maior = linhas;
    }
    EXPECT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    EXPECT_EQ(outra.readAllStandardOutput().trimmed(), "postado");
    EXPECT_EQ(maior, 61);
}

// The card's numbers are C's "%<width>.<places>f" with the decimal comma: halves of the binary
// value as printf rounds them, a minus zero kept, a number wider than its width kept whole.
TEST(NumeroFichaTest, WritesAsPrintfWithTheDecimalComma)
{
    struct Case {
        double value;
        int width, places;
        const char* expected;
    };
    const Case cases[] = {
        {1234.5, 12, 4, "   1234,5000"},
        {14, 12, 3, "      14,000"},
        {-12.25, 12, 4, "    -12,2500"},
        {-0.00004, 12, 4, "     -0,0000"},
        {0.125, 12, 2, "        0,12"},   // an exact half goes to the even digit
        {0.375, 12, 2, "        0,38"},
        {2.675, 12, 2, "        2,67"},   // stored a little below the half
        {0.5, 10, 0, "         0"},
        {123456789012.5, 12, 4, "123456789012,5000"},
        {1e20, 4, 1, "100000000000000000000,0"},
    };
    // The default locale is saved and restored so the Brazilian Portuguese setting does not leak
    // into other tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const Case& c : cases)
        EXPECT_EQ(products::numeroFicha(c.value, c.width, c.places), c.expected) << c.value;
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace plexon::test
