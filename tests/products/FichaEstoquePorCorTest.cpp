// The stock card by colour and size: the register's choice of card by installation, the colour
// and size lists, colour as deposit and size filtering the lines, the lists reset by another
// product, the columns it shows and the months it refuses.
#include "StockFixture.h"

#include "products/ConsFichaEstoque2.h"
#include "products/FichadeEstoque.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace plexon::test {
namespace {

using products::foConsFichaEstoque2;
using products::FoCadProduto;
using products::FoFichadeEstoque;
using products::TfoConsFichaEstoque2;

class FichaEstoquePorCorTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // Installation 51 is the default here; tests that need another installation set it
        // themselves.
        core::contexto().NumeroClienteInstalacao = 51;
        // Colour 1234 checks that codes longer than three digits are listed as they stand.
        for (auto [codigo, nome] : {std::pair{1, "PRETO"}, {2, "MARROM"}, {1234, "CARAMELO"}})
            insertRow("Brixel", "Cores", {{"Codigo", codigo}, {"Descricao", nome}});
        for (const char* t : {"P", "M", "G"})
            insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 101}, {"TAMANHO", t}});
        insertRow("Brixel", "Tamanho", {{"Filial", 1}, {"Cod_Reduz", 103}, {"TAMANHO", "U"}});
    }
    void TearDown() override
    {
        // Both cards are reached through global pointers; any still open is deleted here, and a
        // card with further pages waiting is first moved on with btnProximoClick.
        for (products::StockCardForm* f : {static_cast<products::StockCardForm*>(foConsFichaEstoque2),
                                           static_cast<products::StockCardForm*>(FoFichadeEstoque)}) {
            if (!f) continue;
            if (f->Aguardando()) f->btnProximoClick();
            delete f;
        }
        StockFixture::TearDown();
    }

    // The card as the register opens it on product 101 and this month.
    TfoConsFichaEstoque2& ficha()
    {
        products::AbreFichaEstoque2(101);
        // The check is not fatal, so a card that failed to open stops the test at the dereference
        // that follows.
        EXPECT_NE(foConsFichaEstoque2, nullptr);
        return *foConsFichaEstoque2;
    }
    static QString texto(QWidget& f, const QString& nome)
    {
        // A missing box fails the test and reads as empty, which lets the rest of the comparison
        // go on.
        auto* e = f.findChild<QLineEdit*>(nome);
        EXPECT_NE(e, nullptr) << nome.toStdString();
        return e ? e->text().trimmed() : QString();
    }
    // The slot's boxes as "dia|documento|cliente|hst|quantidade|custo|saldo".
    static QString slot(QWidget& f, int s)
    {
        QStringList partes;
        for (const char* prefixo : {"d", "dc", "c", "h", "q", "cm", "sf"})
            partes << texto(f, QLatin1String(prefixo) + QString::number(s));
        return partes.join('|');
    }
    // Every line of the card, page after page, then the opening and closing boxes.
    static QStringList cartao(products::StockCardForm& f, const QStringList& prefixos)
    {
        QStringList linhas;
        for (;;) {
            // Each page is read from slot 1 up to its first all-empty slot; while Aguardando
            // reports more pages, Próximo is pressed and reading goes on.
            for (int s = 1; s <= products::kLinhasFicha; ++s) {
                QStringList partes;
                for (const QString& p : prefixos) partes << texto(f, p + QString::number(s));
                if (partes.join(QString()).isEmpty()) break;
                linhas << partes.join('|');
            }
            if (!f.Aguardando()) break;
            f.btnProximoClick();
        }
        // Four boxes are appended last: sa01 holds the opening value, Edit1 the opening balance
        // and Edit15 the closing balance, as the checks below use them.
        for (const char* caixa : {"sa01", "Edit1", "Edit14", "Edit15"}) linhas << texto(f, caixa);
        return linhas;
    }
    static QStringList entradas(QComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    }
    static void escolhe(QComboBox* c, const QString& entrada)
    {
        const int i = c->findText(entrada);
        ASSERT_GE(i, 0) << entrada.toStdString();
        c->setCurrentIndex(i);
    }
    // A month of product 101 over two colours and three sizes, with balances of February.
    void mesPorCorETamanho()
    {
        // The three February balances total 130 units worth 440: 10 + 20 + 100 units, and 40 + 100
        // + 300.
        saldo("202602", 1, 10, 40, "P");
        saldo("202602", 2, 20, 100, "M");
        saldo("202602", 1, 100, 300, "G");
        int nota = 0;
        for (auto [cor, tamanho, quantidade, historico] :
             {std::tuple{1, "P", 1.0, 1}, {2, "M", 2.0, 1}, {1, "M", 4.0, 60}, {1234, "G", 8.0, 1}, {2, "P", 16.0, 51}}) {
            ++nota;
            item({.nota = nota, .data = QDate(2026, 3, nota), .quantidade = quantidade, .historico = historico,
                  .tamanho = tamanho, .deposito = cor, .vlrMedio = 2.5 * nota});
        }
    }
};

TEST_F(FichaEstoquePorCorTest, TheRegisterOpensTheColourCardAtTheInstallationsThatKeepColours)
{
    struct Caso {
        int instalacao;
        bool porCor;
    };
    // Installations 51, 132, 148 and 277 open the colour card, while installation 1 opens the
    // plain card and leaves the colour card's pointer null.
    for (const Caso& c : {Caso{51, true}, Caso{132, true}, Caso{148, true}, Caso{277, true}, Caso{1, false}}) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        abre();
        QAction* item = FoCadProduto->PopupLista->findChild<QAction*>("MnConsultaFichaEstoque");
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        products::StockCardForm* aberta = c.porCor ? static_cast<products::StockCardForm*>(foConsFichaEstoque2)
                                                   : FoFichadeEstoque;
        ASSERT_NE(aberta, nullptr);
        EXPECT_EQ(c.porCor ? FoFichadeEstoque : static_cast<products::StockCardForm*>(foConsFichaEstoque2), nullptr);
        EXPECT_TRUE(aberta->isVisible());
        EXPECT_EQ(aberta->windowTitle(), "Ficha de Estoque");
        EXPECT_EQ(aberta->MesAno(), "032026");
        EXPECT_EQ(aberta->codigoAtual(), FoCadProduto->TEstProma->value("Cod_Reduz").toInt());
        QPointer<products::StockCardForm> card = aberta;
        // A second trigger brings up the same card instead of opening another.
        item->trigger();  // one card
        EXPECT_EQ(c.porCor ? static_cast<products::StockCardForm*>(foConsFichaEstoque2) : FoFichadeEstoque,
                  card.data());
        // Closing nulls the global pointer at once; the QPointer shows the card itself is gone
        // only after liberaExclusoes runs.
        card->btnFechar->click();
        EXPECT_EQ(foConsFichaEstoque2, nullptr);
        liberaExclusoes();
        EXPECT_TRUE(card.isNull());
        FoCadProduto->close();
        liberaExclusoes();
        ASSERT_EQ(FoCadProduto, nullptr);
    }
}

TEST_F(FichaEstoquePorCorTest, ColourListHasEveryColourAfterAllAndSizeListTheProductsSizesOnEntering)
{
    TfoConsFichaEstoque2& f = ficha();
    // The colour list starts with all colours at index 0; codes are padded to three digits and
    // 1234 keeps its four.
    EXPECT_EQ(entradas(f.cbCor), (QStringList{"000 - TODAS", "001 - PRETO", "002 - MARROM", "1234 - CARAMELO"}));
    EXPECT_EQ(f.cbCor->currentIndex(), 0);
    EXPECT_EQ(entradas(f.cbTam), QStringList{"TODOS"});
    EXPECT_EQ(f.cbTam->currentText(), "TODOS");
    f.cbTamEnter();
    EXPECT_EQ(entradas(f.cbTam), (QStringList{"TODOS", "G", "M", "P"}));
    EXPECT_EQ(f.cbTam->currentIndex(), -1);
    // Entering it by the mouse or the keyboard does the same.
    f.cbTam->setCurrentIndex(2);
    f.activateWindow();
    f.cbCor->setFocus();
    QApplication::processEvents();
    // Tabbing into the list refills it as well: the count stays 4 with no duplicates, and the
    // earlier choice is cleared.
    QTest::keyClick(f.cbCor, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.cbTam);
    EXPECT_EQ(f.cbTam->currentIndex(), -1);
    EXPECT_EQ(f.cbTam->count(), 4);
}

TEST_F(FichaEstoquePorCorTest, AllColoursAndAllSizesEqualTheProductsWholeMonth)
{
    mesPorCorETamanho();
    // Nine more lines push the month past one page, so the comparison also covers Próximo.
    for (int n = 6; n <= 14; ++n)  // a second page
        item({.nota = n, .data = QDate(2026, 3, n), .quantidade = 1, .tamanho = "M", .deposito = 2, .vlrMedio = 3});
    TfoConsFichaEstoque2& f = ficha();
    f.btnIniciarClick();
    const QStringList porCor = cartao(f, {"d", "dc", "h", "q", "cm", "sf"});
    // Fourteen lines, then the four closing boxes.
    EXPECT_EQ(porCor.size(), 14 + 4);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();

    // The plain card with every deposit and every size.
    core::contexto().NumeroClienteInstalacao = 1;
    products::AbreFichaEstoque(101);
    products::TFoFichadeEstoque& todo = *FoFichadeEstoque;
    // With both deposit limits cleared, the plain card covers every deposit and size, and it
    // should match the colour card on all colours.
    todo.meDepIni->clear();
    todo.meDepFim->clear();
    todo.btnIniciarClick();
    EXPECT_EQ(porCor, cartao(todo, {"d", "dc", "h", "q", "cm", "sf"}));
    EXPECT_EQ(porCor[porCor.size() - 4], "440,0000");  // the opening value
    EXPECT_EQ(porCor[porCor.size() - 3], "130,0000");  // the opening balance
    EXPECT_EQ(porCor.last(), "130,0000");              // 130 + 1 + 2 - 4 + 8 - 16 + 9
}

TEST_F(FichaEstoquePorCorTest, ColourAsDepositAndSizeChooseTheRowsAndItems)
{
    mesPorCorETamanho();
    struct Caso {
        const char *cor, *tamanho;
        QStringList notas;  // the documents of the lines, in order
        const char *abertura, *fechamento;
    };
    const Caso casos[] = {
        // The items in the order of the month index: size, then colour.
        {"000 - TODAS", "TODOS", {"4", "3", "2", "1", "5"}, "130,0000", "121,0000"},
        {"001 - PRETO", "TODOS", {"3", "1"}, "110,0000", "107,0000"},
        {"002 - MARROM", "TODOS", {"2", "5"}, "20,0000", "6,0000"},
        {"1234 - CARAMELO", "TODOS", {"4"}, "0,0000", "8,0000"},  // a number of four digits
        {"000 - TODAS", "M", {"3", "2"}, "20,0000", "18,0000"},
        {"001 - PRETO", "P", {"1"}, "10,0000", "11,0000"},
        {"002 - MARROM", "G", {}, "0,0000", "0,0000"},
        {"000 - TODAS", "", {"4", "3", "2", "1", "5"}, "130,0000", "121,0000"},  // no size chosen
    };
    TfoConsFichaEstoque2& f = ficha();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cor) + " / " + c.tamanho);
        escolhe(f.cbCor, c.cor);
        f.cbTamEnter();
        if (*c.tamanho) escolhe(f.cbTam, c.tamanho);
        f.btnIniciarClick();
        QStringList notas;
        for (int s = 1; s <= products::kLinhasFicha && !texto(f, "dc" + QString::number(s)).isEmpty(); ++s)
            notas << texto(f, "dc" + QString::number(s));
        EXPECT_EQ(notas, c.notas);
        EXPECT_EQ(texto(f, "Edit1"), c.abertura);
        EXPECT_EQ(texto(f, "Edit15"), c.fechamento);
    }
}

TEST_F(FichaEstoquePorCorTest, LinesShowTheCustomerByNameWithoutOrderReferenceAndUnitPrice)
{
    saldo("202602", 1, 10, 50);
    item({.nota = 7, .data = QDate(2026, 3, 2), .quantidade = 4, .historico = 1, .vlrMedio = 5.25,
          .bases = {6, 0, 2}, .ordem = "OP-77"});
    item({.nota = 8, .data = QDate(2026, 3, 9), .quantidade = 3, .historico = 60, .vlrMedio = 5.5, .cliente = 999});
    TfoConsFichaEstoque2& f = ficha();
    f.btnIniciarClick();
    // Opening 10 + 4 gives a balance of 14; the order reference OP-77 is not shown anywhere on the
    // line.
    EXPECT_EQ(slot(f, 1), "02|7|FORNECEDOR ALFA|1|4,0000|5,2500|14,0000");
    // Customer 999 has no record, so the name box is blank; 14 − 3 leaves 11.
    EXPECT_EQ(slot(f, 2), "09|8||60|3,0000|5,5000|11,0000");  // a customer not registered
    EXPECT_EQ(texto(f, "Edit14"), "60,5000");
    // None of these controls of the plain card exist on this form.
    for (const char* ausente : {"op1", "pu1", "edVales", "edPedidos", "edOrdCompra", "meDepIni", "edTamanho", "CheckBox1"})
        EXPECT_EQ(f.findChild<QWidget*>(ausente), nullptr) << ausente;
    QStringList titulos;
    for (QLabel* l : f.findChildren<QLabel*>()) titulos << l->text();
    for (const char* t : {"Dia", "Documento", "Cliente", "Hst", "Quantidade", "Custo Médio", "Saldo Físico", "Cor",
                          "Tamanho", "Mês/Ano"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(f.btnProximo->text(), "Próximo");
}

TEST_F(FichaEstoquePorCorTest, AnotherProductResetsBothListsTheSameOneKeepsThem)
{
    saldo("202602", 2, 5, 10, "M");
    struct Caso {
        const char* nome;
        std::function<void(TfoConsFichaEstoque2&)> move;
        bool zera;
    };
    const Caso casos[] = {
        {"code box", [](TfoConsFichaEstoque2& f) { f.edCodReduzEnter(); f.edCodReduz->setText("103"); }, true},
        {"name box", [](TfoConsFichaEstoque2& f) { f.edProdutoEnter(); f.edProduto->setText("CORREIA"); }, true},
        {"list", [](TfoConsFichaEstoque2& f) { f.TEstproma->next(); }, true},
        {"same code", [](TfoConsFichaEstoque2& f) { f.edCodReduzEnter(); f.edCodReduz->setText("101"); }, false},
        {"a card run (the recompute writes the product)", [](TfoConsFichaEstoque2& f) { f.btnIniciarClick(); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TfoConsFichaEstoque2& f = ficha();
        escolhe(f.cbCor, "002 - MARROM");
        f.cbTamEnter();
        escolhe(f.cbTam, "M");
        c.move(f);
        if (c.zera) {
            EXPECT_NE(f.codigoAtual(), 101);
            EXPECT_EQ(f.cbCor->currentIndex(), 0);
            EXPECT_EQ(entradas(f.cbTam), QStringList{"TODOS"});
            EXPECT_EQ(f.cbTam->currentIndex(), 0);
        } else {
            EXPECT_EQ(f.cbCor->currentText(), "002 - MARROM");
            EXPECT_EQ(f.cbTam->currentText(), "M");
            EXPECT_EQ(f.cbTam->count(), 4);
        }
        delete foConsFichaEstoque2;
    }
    // The next card after a reset is the new product's whole month.
    item({.nota = 1, .data = QDate(2026, 3, 1), .quantidade = 2, .tamanho = "U", .deposito = 3, .produto = 103});
    TfoConsFichaEstoque2& f = ficha();
    // Brown is chosen before the code changes, so the reset must bring back all colours: the item
    // at deposit 3 then counts, and the closing is 2.
    escolhe(f.cbCor, "002 - MARROM");
    f.edCodReduzEnter();
    f.edCodReduz->setText("103");
    f.cbTamEnter();
    EXPECT_EQ(entradas(f.cbTam), (QStringList{"TODOS", "U"}));
    f.cbTam->setCurrentIndex(0);
    f.btnIniciarClick();
    EXPECT_EQ(texto(f, "Edit15"), "2,0000");
}

TEST_F(FichaEstoquePorCorTest, OnlyInstallation51RefusesMonthsBefore2004)
{
    item({.nota = 1, .data = QDate(2003, 12, 2), .quantidade = 4});
    struct Caso {
        int instalacao;
        const char* mes;
        bool recusa;
    };
    for (const Caso& c : {Caso{51, "122003", true}, Caso{51, "012004", false}, Caso{132, "122003", false},
                          Caso{277, "122003", false}}) {
        SCOPED_TRACE(std::to_string(c.instalacao) + " " + c.mes);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        mensagens.clear();
        TfoConsFichaEstoque2& f = ficha();
        // Edit15 is cleared first so that a refused month shows as empty, and a value left from an
        // earlier run cannot pass the check.
        f.Edit15->clear();
        f.setMesAno(c.mes);
        f.btnIniciarClick();
        // Only installation 51 refuses December 2003; January 2004 and the other installations
        // compute the card.
        EXPECT_EQ(mensagens, c.recusa ? QStringList{"Periodo Sem Acesso"} : QStringList());
        EXPECT_EQ(texto(f, "Edit15").isEmpty(), c.recusa);
    }
}

TEST_F(FichaEstoquePorCorTest, EnterMovesToTheNextControl)
{
    TfoConsFichaEstoque2& f = ficha();
    f.activateWindow();
    f.cbCor->setFocus();
    QApplication::processEvents();
    // Return moves focus from colour to size, then to the month box.
    QTest::keyClick(f.cbCor, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.cbTam);
    QTest::keyClick(f.cbTam, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.meMesAno);
}

}  // namespace
}  // namespace plexon::test
