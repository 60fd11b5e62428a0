// The level editor through its controls: include with its defaults and bounded number, save,
// cancel, alter with the closed-order password, delete with its password and refusal, the
// header discounts, and its release on close.
#include "LevelEditorFixture.h"
#include "support/BoundBoxes.h"
#include "platform/os/Clock.h"
#include "quotes/CadOrcamentosPorNiveis.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace plexon::test {
namespace {

// Tests drive the level editor's buttons and boxes through the fixture's clica, digita and
// posicionaNaLista helpers. They read the results back from the tables with conta and valor.
class CadOrcamentosPorNiveisTest : public LevelEditorFixture {
protected:
    // Document 3 altered through the boxes: both header discounts typed 0, then `texto` in
    // `caixa`, "Gravar". Refused with `mensagem` (its box focused, the document cancelled) or,
    // without one, saved.
    void gravaComDesconto(QLineEdit* TfoCadOrcamentosPorNiveis::*caixa, const char* texto, const char* mensagem)
    {
        // The list is cleared first so that the expected messages are only those of this save.
        mensagens.clear();
        posicionaNaLista(3);
        clica(form->btnAltOrca);
        // Both discounts are set to zero before the tested box is typed, so only that box carries
        // a discount. The editor refuses a value discount and a percentage together, and a
        // discount left by an earlier case would otherwise collide with this one.
        for (QLineEdit* e : {form->edValDesc, form->edPerDesc}) digita(e, "0");
        digita(form->*caixa, QString::fromUtf8(texto));
        clica(form->btGravar);
        if (mensagem) {
            EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(mensagem)});
            EXPECT_EQ(pagina(), form->TabSheet2);
            EXPECT_EQ(form->focusWidget(), form->*caixa);
            // The refused document is cancelled so the next call starts again from the list.
            clica(form->btCancelar);
        } else {
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
            EXPECT_EQ(pagina(), form->listPage());
        }
    }
};

TEST_F(CadOrcamentosPorNiveisTest, IncludeAsksTheTypeNumbersBelowTheLimitAndFillsItsDefaults)
{
    // With the clock fixed at 10:05:59, the header's entry time is stored as 10:05, without its
    // seconds.
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 12, 14), QTime(10, 5, 59)));
    documento("Osv", 7);
    // Service order 100000000 does not raise the next number. Include gives 8, one past 7, and
    // quote 30, being of another type, is not counted.
    documento("Osv", 100000000);
    documento("Orc", 30);
    abre();
    form->btnIncOrca->click();

    ASSERT_EQ(pagina(), form->TabSheet2);
    EXPECT_FALSE(form->PageControl1->isTabVisible(0));
    EXPECT_EQ(form->ModoDocumento, "I");
    EXPECT_EQ(campo("DBEdit1")->text(), "8");
    EXPECT_EQ(campo("DBEdit4")->text(), "Segurado");
    EXPECT_EQ(campo("DBEdit3")->text(), "14/12/2026");
    EXPECT_EQ(form->DBLookupComboBox2->currentData(), QVariant());  // no customer taken from the list
    const QString cabecalho = "SELECT %1 FROM OrcaOfic WHERE Tipo = 'Osv' AND Codigo = 8";
    // The header row is written when the document is included, so its defaults can be read from
    // the table before any save.
    EXPECT_EQ(conta(cabecalho.arg("Seguradora")), 700000);
    EXPECT_EQ(conta(cabecalho.arg("Ativo")), 1);
    EXPECT_EQ(conta(cabecalho.arg("Garantia")), 0);
    EXPECT_EQ(conta(cabecalho.arg("CheCapo")), 0);
    EXPECT_EQ(valor(cabecalho.arg("Situacao")).toString(), "A");
    EXPECT_EQ(valor(cabecalho.arg("HoraEntrada")).toTime(), QTime(10, 5));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2"), 0);  // the complement comes with Gravar

    form->btGravar->click();
    // A save with no customer is refused and leaves the document page open.
    EXPECT_EQ(mensagens, QStringList{"Cliente em branco!"});
    EXPECT_EQ(pagina(), form->TabSheet2);

    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(5));
    // Choosing customer 5 fills its phone label at once.
    EXPECT_EQ(form->lbFone1->text(), "3333-1111");
    form->DBLookupComboBox1->setCurrentIndex(form->DBLookupComboBox1->findData(2));
    EXPECT_EQ(form->DBLookupComboBox1->currentText(), "CARLOS - TÉCNICO");
    campo("DBEdit2")->setText("JOÃO");
    form->btGravar->click();
    // mensagens was not cleared after the first save, so a size of one means the second save added
    // no message.
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 8);
    EXPECT_EQ(form->qrOrc->fieldByName("Tipo").asString(), "Osv");
    EXPECT_EQ(conta(cabecalho.arg("Cod_Clifor")), 5);
    EXPECT_EQ(conta(cabecalho.arg("Orcamentista")), 2);
    EXPECT_EQ(valor(cabecalho.arg("NomeCondut")).toString(), "JOÃO");
    // Only the save that went through wrote the complement row.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2 WHERE Tipo = 'Osv' AND Codigo = 8"), 1);
}

TEST_F(CadOrcamentosPorNiveisTest, TheChooserCancelledIncludesNothing)
{
    abre();
    // The fixture's chooser answer names no type, so the chooser closes without one.
    tipoEscolhido = "nenhum";
    form->btnIncOrca->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
    EXPECT_EQ(pagina(), form->listPage());
}

TEST_F(CadOrcamentosPorNiveisTest, CancelAfterIncludeLeavesNothingBehindAndFreesTheNumber)
{
    abre();
    tipoEscolhido = "rbOrcamento";
    form->btnIncOrca->click();
    ASSERT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
    // A row is placed under the new document, so the cancel has to remove items as well as the
    // header and the complement.
    linha({.tipo = "Orc", .numero = 1, .item = 1, .nivel1 = 1});
    form->btCancelar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    EXPECT_EQ(pagina(), form->listPage());
    // The freed number 1 is offered again.
    form->btnIncOrca->click();
    EXPECT_EQ(campo("DBEdit1")->text(), "1");
}

TEST_F(CadOrcamentosPorNiveisTest, SavingWithAHeaderDiscountSpreadsItOverTheTree)
{
    documento("Orc", 3);
    // Item 1 is a level-one row of 2 × 100. Item 2 sits three levels deep at 1 × 50.
    linha({.tipo = "Orc", .numero = 3, .item = 1, .nivel1 = 1, .quantidade = 2, .precoUniBru = 100, .totalItem = 200});
    linha({.tipo = "Orc",
           .numero = 3,
           .item = 2,
           .nivel1 = 1,
           .nivel2 = 1,
           .nivel3 = 1,
           .quantidade = 1,
           .precoUniBru = 50,
           .totalItem = 50});
    abre();
    posicionaNaLista(3);
    form->btnAltOrca->click();
    ASSERT_EQ(pagina(), form->TabSheet2);
    // The percentage is typed in the running locale's number format, which is the format the box
    // reads.
    form->edPerDesc->setText(QLocale().toString(10.0));
    // Ten percent off item 1's gross 100 gives a net 90 and a total of 180. Item 2 keeps its 50,
    // and the header total of 180 is item 1's alone.
    form->btGravar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_DOUBLE_EQ(valor("SELECT PrecoUniLiq FROM OrcaOfii WHERE Item = 1").toDouble(), 90);
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii WHERE Item = 1").toDouble(), 180);
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii WHERE Item = 2").toDouble(), 50);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic WHERE Codigo = 3").toDouble(), 180);
}

TEST_F(CadOrcamentosPorNiveisTest, AfterAlterarTheFirstBoxTakesWhatIsTyped)
{
    documento("Orc", 3);
    abre();
    // Activating the window and waiting for it lets real mouse clicks and the keyboard focus reach
    // the form.
    QApplication::setActiveWindow(form.data());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.data()));
    posicionaNaLista(3);
    QTest::mouseClick(form->btnAltOrca, Qt::LeftButton);
    ASSERT_EQ(form->ModoDocumento, "A");
    // The helper checks that the box holding the focus after Alterar takes typed text.
    test::expectFocusTakesTyping(form.data());
}

// A key typed by mistake after "Alterar", in the box the focus is in or in the number clicked,
// never changes the document's number: its items and its complement stay under it. The header's
// every kept box (the number, the figures it computes) takes no key either.
TEST_F(CadOrcamentosPorNiveisTest, AStrayKeyAfterAlterarLeavesTheNumberAndTheRowsUnderIt)
{
    documento("Orc", 1);
    // A complement row is added for document 1, so any renumbering would show as rows left behind
    // under the old number.
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 1}});
    linha({.tipo = "Orc", .numero = 1, .item = 1, .nivel1 = 1, .quantidade = 2, .precoUniBru = 100, .totalItem = 200});
    linha({.tipo = "Orc", .numero = 1, .item = 2, .nivel1 = 1, .nivel2 = 1, .nivel3 = 1, .quantidade = 1,
           .precoUniBru = 50, .totalItem = 50});
    abre();
    test::showActive(form.data());
    const auto edita = [&] {
        posicionaNaLista(1);
        QTest::mouseClick(form->btnAltOrca, Qt::LeftButton);
        ASSERT_EQ(form->ModoDocumento, "A");
    };
    const auto grava = [&] {
        QTest::mouseClick(form->btGravar, Qt::LeftButton);
        EXPECT_EQ(form->ModoDocumento, "") << mensagens.join('|').toStdString();
    };
    edita();
    // A key typed straight after Alterar goes to whatever box holds the focus.
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::mouseClick(campo("DBEdit1"), Qt::LeftButton);
    QTest::keyClick(campo("DBEdit1"), Qt::Key_End);
    QTest::keyClicks(campo("DBEdit1"), "5");
    // Clicked, moved to its end and typed into, the number box still reads 1.
    EXPECT_EQ(campo("DBEdit1")->text(), "1");
    grava();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 1"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo <> 1"), 0);
    // After the save, both item rows and the complement are still found under number 1.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE NumOrca = 1"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2 WHERE Codigo = 1"), 1);

    // The edita and grava lambdas let the helper open and save the document by itself for each box
    // it tries.
    test::expectBoxesChecked(
        test::checkKeptBoxesUnchanged({.form = form.data(), .fields = &form->fields(), .edit = edita, .save = grava}),
        {"DBEdit1"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CadOrcamentosPorNiveisTest, BothHeaderDiscountsAreRefusedAndTheOneLeftGoesBackToZero)
{
    // Document 3 is stored with a 5 % discount.
    documento("Orc", 3, {{"PerDesc", 5.0}});
    abre();
    posicionaNaLista(3);
    form->btnAltOrca->click();
    form->edValDesc->setText(QLocale().toString(20.0));
    // A value discount typed over the stored percentage is refused when its box is left. The value
    // goes back to 0 and the 5 % stays, after which leaving the percentage box is accepted.
    EXPECT_FALSE(form->edValDescExit());
    EXPECT_EQ(mensagens, QStringList{"Não é permitido informar desconto em valor e percentual ao mesmo tempo."});
    EXPECT_EQ(form->tbOrca->fieldByName("ValDesc").asFloat(), 0);
    EXPECT_EQ(form->tbOrca->fieldByName("PerDesc").asFloat(), 5);
    EXPECT_TRUE(form->edPerDescExit());
}

TEST_F(CadOrcamentosPorNiveisTest, AClosedServiceOrderIsSavedOnlyWithPassword154)
{
    // Password 154 is registered as ABRE. senhaDigitada sets the password given when the editor
    // asks for one.
    senha(154, "ABRE");
    documento("Osv", 4, {{"DataFimOS", QDate(2026, 12, 1)}});
    abre();
    posicionaNaLista(4);
    senhaDigitada = "ERRADA";
    form->btnAltOrca->click();
    ASSERT_EQ(pagina(), form->TabSheet2);
    // A wrong password still opens the document page, but with Gravar off.
    EXPECT_FALSE(form->btGravar->isEnabled());
    form->btCancelar->click();
    // The editor is left through Cancelar, so the next Alterar starts from the list.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 4"), 1);  // cancelling an alteration removes nothing

    senhaDigitada = "ABRE";
    form->btnAltOrca->click();
    EXPECT_TRUE(form->btGravar->isEnabled());
    // The single Senha invalida comes from the first, wrong attempt. The right password adds no
    // message.
    EXPECT_EQ(mensagens, QStringList{"Senha invalida"});
}

TEST_F(CadOrcamentosPorNiveisTest, DeleteIsRefusedOnceASalesOrderWasGenerated)
{
    // A stored sales-order number marks the quote as already ordered.
    documento("Orc", 2, {{"Num_Pdcp", 40}});
    abre();
    posicionaNaLista(2);
    form->btnExcOrca->click();
    EXPECT_EQ(mensagens, QStringList{"Impossível excluir. Já foi gerado pedido."});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
}

TEST_F(CadOrcamentosPorNiveisTest, DeletingAServiceOrderFreesItsQuoteAndReleasesItsParts)
{
    senha(153, "APAGA");
    // Product 20 is the part on the service order's line of 3 units. Its reserved quantity must be
    // 0 after the delete.
    produto(20, "PECA", "001", 10, 3);
    // Quote 1 and service order 6 point at each other through GerouOS, NumOS and NumOrc.
    documento("Orc", 1, {{"GerouOS", true}, {"NumOS", 6}});
    documento("Osv", 6, {{"NumOrc", 1}});
    linha({.tipo = "Osv", .numero = 6, .item = 1, .nivel1 = 1, .quantidade = 3, .codReduz = 20});
    abre();
    form->ComboBox2->setCurrentIndex(1);  // "O. Serviço"
    // ComboBox2Change reloads the list with service orders only, so that 6 can be found.
    form->ComboBox2Change();
    posicionaNaLista(6);

    senhaDigitada = "NAO";
    form->btnExcOrca->click();
    EXPECT_EQ(mensagens, QStringList{"Senha invalida"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv'"), 1);

    senhaDigitada = "APAGA";
    // This answers Yes to the confirmation and Ok to any other message.
    resposta = [](const ui::MessageRequest& r) { return r.buttons & ui::Yes ? ui::Yes : ui::Ok; };
    form->btnExcOrca->click();
    EXPECT_TRUE(mensagens.contains("Confirma exclusão do registro?"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv'"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    // The quote that generated the order is freed: GerouOS is cleared and NumOS is empty or 0.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Orc' AND GerouOS = 1"), 0);
    EXPECT_EQ(conta("SELECT COALESCE(NumOS, 0) FROM OrcaOfic WHERE Tipo = 'Orc'"), 0);
    EXPECT_EQ(reservado(20), 0);
    // The list shows service orders only, so it is empty once 6 is gone.
    EXPECT_TRUE(form->qrOrc->isEmpty());
}

TEST_F(CadOrcamentosPorNiveisTest, TheSearchBoxFollowsTheChosenOrder)
{
    documento("Orc", 1, {{"DataEntrada", QDate(2026, 3, 5)}});
    documento("Orc", 2, {{"DataEntrada", QDate(2026, 1, 2)}});
    abre();
    form->ComboBox1->setCurrentIndex(1);  // "Data"
    form->ComboBox1Change();
    // Starting on document 2 shows that an incomplete date leaves the row where it was.
    posicionaNaLista(2);
    form->Edit1->setText("05/03/202");  // nine characters: still typing
    form->Edit1Change();
    EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 2);
    form->Edit1->setText("05/03/2026");
    form->Edit1Change();
    // Only the complete date moves the list, to document 1.
    EXPECT_EQ(form->qrOrc->fieldByName("Codigo").asInteger(), 1);
}

TEST_F(CadOrcamentosPorNiveisTest, ClosingReleasesTheEditorAndDropsADocumentBeingIncluded)
{
    abre();
    form->btnIncOrca->click();
    ASSERT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
    // Button4 closes the editor, whose deletion is posted for later. Sending the posted deferred
    // deletes lets the QPointer become null within the test.
    form->Button4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    // The form's global pointer is cleared when the form is destroyed.
    EXPECT_EQ(quotes::foCadOrcamentosPorNiveis, nullptr);
    // The close drops the document that was left in include.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
}

// The printout looks the complement of its document up in the editor's own table: the next
// document altered and saved keeps to its own complement row, however often.
TEST_F(CadOrcamentosPorNiveisTest, AfterPrintingADocumentOthersAreIncludedAndAlteredWithTheirComplement)
{
    documento("Orc", 1);
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 1}, {"Vlr_Frete", 7.0}});
    documento("Orc", 2);
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 2}, {"Vlr_Frete", 3.0}});
    abre();
    QApplication::setActiveWindow(form);
    posicionaNaLista(1);
    clica(form->btImprimir);  // the printout's chooser closed without a choice
    // The loop alters document 2 twice and then document 1. Each alteration must show and keep its
    // own freight, 3,00 for 2 and 7,00 for 1, not the freight last printed or saved.
    for (int codigo : {2, 2, 1}) {
        SCOPED_TRACE(codigo);
        posicionaNaLista(codigo);
        clica(form->btnAltOrca);
        ASSERT_EQ(pagina(), form->TabSheet2);
        // DBEdit7 shows the complement's freight with two decimals in the running locale.
        EXPECT_EQ(campo("DBEdit7")->text(), QLocale().toString(codigo == 1 ? 7.0 : 3.0, 'f', 2));
        clica(form->btGravar);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(pagina(), form->listPage());
    }
    tipoEscolhido = "rbOrcamento";
    clica(form->btnIncOrca);
    form->DBLookupComboBox2->setFocus();
    // The customer is typed into the lookup box, which must hold the focus for the keys to reach
    // it.
    QTest::keyClicks(form->DBLookupComboBox2, "ANA");
    clica(form->btGravar);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    // Saving the new quote adds a third complement row and leaves the other two freights as they
    // were.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2"), 3);
    EXPECT_DOUBLE_EQ(valor("SELECT Vlr_Frete FROM OrcaOfic_2 WHERE Codigo = 1").toDouble(), 7);
    EXPECT_DOUBLE_EQ(valor("SELECT Vlr_Frete FROM OrcaOfic_2 WHERE Codigo = 2").toDouble(), 3);
}

// A header discount that would take the rows below zero is refused as a row's own is: named,
// its box focused, nothing spread or saved; up to the whole of the gross sum is taken.
TEST_F(CadOrcamentosPorNiveisTest, AHeaderDiscountPastTheGrossSumIsRefused)
{
    // A Brazilian locale object is kept for the whole test, so the boxes take amounts such as
    // 200,01 with a decimal comma.
    const LocaleBrasileiro brasil;
    documento("Orc", 3, {{"ValorTotal", 200.0}});
    linha({.tipo = "Orc", .numero = 3, .item = 1, .nivel1 = 1, .quantidade = 2, .precoUniBru = 100, .totalItem = 200});
    // The cases run in order on the same document. 150 % and 200,01 against a gross of 200,00 are
    // refused, and the totals stay at 200. A value of 200 and a percentage of 100 each equal the
    // whole gross and bring the totals to 0.
    const struct {
        QLineEdit* TfoCadOrcamentosPorNiveis::*caixa;
        const char* texto;
        const char* mensagem;  // none: saved
        double total;
    } casos[] = {
        {&TfoCadOrcamentosPorNiveis::edPerDesc, "150", "O Desconto % não pode passar de 100.", 200},
        {&TfoCadOrcamentosPorNiveis::edValDesc, "200,01",
         "O Desconto R$ não pode passar do valor bruto dos itens (200,00).", 200},
        {&TfoCadOrcamentosPorNiveis::edValDesc, "200", nullptr, 0},
        {&TfoCadOrcamentosPorNiveis::edPerDesc, "100", nullptr, 0},
    };
    abre();
    QApplication::setActiveWindow(form);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        gravaComDesconto(c.caixa, c.texto, c.mensagem);
        EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic WHERE Codigo = 3").toDouble(), c.total);
        EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii WHERE Item = 1").toDouble(), c.total);
        // No accepted case leaves the net price below zero.
        EXPECT_GE(valor("SELECT PrecoUniLiq FROM OrcaOfii WHERE Item = 1").toDouble(), 0);
    }
}

// A row's own discount and the header's together never take a net price below zero: the
// header's save refuses the combination naming the row, with nothing spread or saved; a
// discount cleared gives every row its own price back, also over prices an earlier version
// left below zero.
TEST_F(CadOrcamentosPorNiveisTest, TheHeaderDiscountWithARowsOwnNeverTakesANetPriceBelowZero)
{
    const LocaleBrasileiro brasil;
    // Item 1 is a group row with a gross of 1000 and its own 60 %, so its net is 400. Item 2 below
    // it has a gross of 1000 and no discount of its own. The header total is 1400.
    documento("Orc", 3, {{"ValorTotal", 1400.0}});
    linha({.tipo = "Orc",
           .numero = 3,
           .item = 1,
           .nivel1 = 1,
           .quantidade = 1,
           .precoUniBru = 1000,
           .perDesc = 60,
           .totalItem = 400,
           .descricao = "PAINEL ELÉTRICO"});
    linha({.tipo = "Orc",
           .numero = 3,
           .item = 2,
           .nivel1 = 1,
           .nivel2 = 1,
           .quantidade = 1,
           .precoUniBru = 1000,
           .totalItem = 1000,
           .descricao = "   QUADRO"});
    // The group's net price is set to 400 directly, so the starting net prices are the rows' own.
    executa("UPDATE OrcaOfii SET PrecoUniLiq = 400 WHERE Item = 1");
    // Each case is worked out as follows. 50 % takes 600 + 500 off the group's 1000, giving −100,
    // and is refused. 1200 of a gross 2000 is 60 %, giving −200. 40 % gives 1000 − 600 − 400 = 0
    // for the group and 600 for item 2. Refused cases leave 400 and 1000.
    const struct {
        QLineEdit* TfoCadOrcamentosPorNiveis::*caixa;
        const char* texto;
        const char* mensagem;    // none: saved
        double grupo, subgrupo;  // net prices stored afterwards
    } casos[] = {
        {&TfoCadOrcamentosPorNiveis::edPerDesc, "50",
         "O desconto do grupo \"PAINEL ELÉTRICO\" com o Desconto % da página Geral leva o Preço Un.Líquido do grupo "
         "abaixo de zero (-100,00). Diminua um dos dois descontos.",
         400, 1000},
        // 1.200,00 of a gross 2.000,00 is 60 % of each row's gross price.
        {&TfoCadOrcamentosPorNiveis::edValDesc, "1200",
         "O desconto do grupo \"PAINEL ELÉTRICO\" com o Desconto R$ da página Geral leva o Preço Un.Líquido do grupo "
         "abaixo de zero (-200,00). Diminua um dos dois descontos.",
         400, 1000},
        {&TfoCadOrcamentosPorNiveis::edPerDesc, "40", nullptr, 0, 600},
        // Cleared: each row's own price again.
        {&TfoCadOrcamentosPorNiveis::edPerDesc, "0", nullptr, 400, 1000},
    };
    abre();
    QApplication::setActiveWindow(form);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        gravaComDesconto(c.caixa, c.texto, c.mensagem);
        EXPECT_DOUBLE_EQ(valor("SELECT PrecoUniLiq FROM OrcaOfii WHERE Item = 1").toDouble(), c.grupo);
        EXPECT_DOUBLE_EQ(valor("SELECT PrecoUniLiq FROM OrcaOfii WHERE Item = 2").toDouble(), c.subgrupo);
        // In every case the header total is the sum of both rows' net prices.
        EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic WHERE Codigo = 3").toDouble(), c.grupo + c.subgrupo);
    }

    // A quote an earlier version saved below zero: clearing its discount prices it again.
    executa("UPDATE OrcaOfic SET PerDesc = 50, ValorTotal = -100 WHERE Codigo = 3");
    // These are negative prices as stored, with 50 % on the header, for a clear to 0 to recompute.
    executa("UPDATE OrcaOfii SET PrecoUniLiq = -100, TotalItem = -100 WHERE Item = 1");
    executa("UPDATE OrcaOfii SET PrecoUniLiq = 0, TotalItem = 0 WHERE Item = 2");
    mensagens.clear();
    posicionaNaLista(3);
    clica(form->btnAltOrca);
    digita(form->edPerDesc, "0");
    clica(form->btGravar);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_DOUBLE_EQ(valor("SELECT TotalItem FROM OrcaOfii WHERE Item = 1").toDouble(), 400);
    // Once the discount is cleared, item 1 returns to 400 from its own 60 %, and the document
    // total returns to 1400.
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotal FROM OrcaOfic WHERE Codigo = 3").toDouble(), 1400);
}

}  // namespace
}  // namespace plexon::test
