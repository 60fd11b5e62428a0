// The main quote editor through its controls: the list and its search box, include, save,
// cancel, alter and consult, delete, and what another workstation can do meanwhile.
#include "EditorFixture.h"
#include "support/BoundBoxes.h"
#include "support/ControlledPermissions.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/PesquisaCliFor.h"
#include "foundation/TabelasAcesso.h"
#include "platform/os/Clock.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/EscolheDocumento.h"
#include "quotes/ItemsPage.h"
#include "platform/db/WriteWait.h"
#include "support/DatabaseServer.h"
#include "support/HeldWriteLock.h"
#include "support/ModalSession.h"
#include "support/RefusedWrites.h"
#include "support/Rows.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QElapsedTimer>
#include <QTest>

namespace plexon::test {
namespace {

using quotes::TfoCadOrcamentos;

// Each test seeds documents with documento, opens the editor with abre, drives its buttons and
// reads the stored rows back through conta, valor and readRows.
class CadOrcamentosTest : public EditorFixture {
protected:
    // The deletes' lines of the action log.
    QStringList exclusoesNoLog()
    {
        // The log table is named after today's date. ensureTable makes sure it exists, so the
        // query works even before any line was written. Rows come back as fields joined by '|', in
        // the form X|OrcaOfic|text.
        const db::TableDef log = foundation::tabelaLogSistema(os::Clock::today());
        db::Database::at("Brixel").ensureTable(log);
        return readRows("Brixel", "SELECT Acao, Tabela, Log FROM " + log.name + " WHERE Acao = 'X'");
    }
};

TEST_F(CadOrcamentosTest, IncludeNumbersFillsTheDefaultsAndSaveShowsTheDocumentInTheList)
{
    // With the clock fixed at 9:41:27, the new header's entry time is kept as 9:41.
    os::ScopedFixedClock relogio(QDateTime(QDate(2026, 12, 14), QTime(9, 41, 27)));
    // Service order 4, for customer 6, is the list's row. A new quote still gets number 1, since
    // quotes are numbered apart from service orders, and it takes its customer from that row.
    documento("Osv", 4, 6, QDate(2026, 12, 1));
    abre();
    // escolheTipo sets which type is chosen when Incluir asks for one.
    escolheTipo("rbOrcamento");
    form->btnIncOrca->click();

    ASSERT_EQ(pagina(), form->TabSheet2);
    EXPECT_FALSE(form->PageControl1->isTabVisible(0));
    EXPECT_EQ(form->ModoDocumento, "I");
    // The header already holds number 1 before any save.
    EXPECT_EQ(form->tbOrca->fieldByName("Codigo").asInteger(), 1);
    EXPECT_EQ(form->findChild<QLineEdit*>("DBEdit1")->text(), "1");
    EXPECT_EQ(form->findChild<QLineEdit*>("DBEdit3")->text(), "14/12/2026");
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), "BRUNO COSTA");  // taken from the list row
    EXPECT_EQ(form->tbOrca->fieldByName("HoraEntrada").asTime(), QTime(9, 41));
    EXPECT_EQ(form->tbOrca->fieldByName("Situacao").asString(), "A");

    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(5));
    form->findChild<QLineEdit*>("DBEdit4")->setText("JOSÉ");
    // The same save stores customer 5 and the name typed in DBEdit4 on the quote, and writes its
    // complement row.
    form->btGravar->click();

    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_EQ(codigoAtual(), 1);
    EXPECT_EQ(form->qrOrc->fieldByName("Tipo").asString(), "Orc");
    EXPECT_EQ(conta("SELECT Cod_Clifor FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 1"), 5);
    EXPECT_EQ(valor("SELECT NomeCondut FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 1").toString(), "JOSÉ");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2 WHERE Tipo = 'Orc' AND Codigo = 1"), 1);
}

TEST_F(CadOrcamentosTest, TheListShowsMoneyWithTwoDecimalsAndPortugueseSeparators)
{
    const QLocale antes;
    // The default locale is shared by the whole process, so it is put back before the checks.
    // Later tests then see the locale that was in use before.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    documento("Orc", 1, 5, QDate(2026, 3, 5), {{"ValorPecas", 330}, {"ValorMO", 124.25}, {"ValorTotal", 1454.25}});
    abre();
    const QAbstractItemModel* modelo = form->DBG_CONSULTA->model();
    QStringList valores;
    // Columns are found by their header text, so their order in the grid does not matter.
    for (const char* titulo : {"Valor Peças", "Valor M.O.", "Valor Total"})
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                valores << modelo->index(0, c).data().toString();
    QLocale::setDefault(antes);
    EXPECT_EQ(valores, QStringList({"330,00", "124,25", "1.454,25"}));
}

TEST_F(CadOrcamentosTest, ClosingTheWindowOnADocumentBeingTypedAsksFirst)
{
    abre();
    escolheTipo("rbOrcamento");
    form->btnIncOrca->click();
    ASSERT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
    // Answering No keeps the window open in include, with the new row still stored.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    form->close();
    EXPECT_EQ(mensagens, QStringList{"Cancelar a inclusão em andamento e fechar a janela?"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ModoDocumento, "I");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);

    mensagens.clear();
    resposta = {};  // Yes: closed as "Cancelar" would, the new document dropped
    form->close();
    EXPECT_EQ(mensagens, QStringList{"Cancelar a inclusão em andamento e fechar a janela?"});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);

    mensagens.clear();
    form->show();
    form->close();  // nothing being typed: no question
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(CadOrcamentosTest, SaveWithoutCustomerIsRefused)
{
    abre();
    escolheTipo("rbOrdemServico");
    form->btnIncOrca->click();
    // Without a customer, Gravar is refused and the page stays open.
    form->btGravar->click();
    EXPECT_EQ(mensagens, QStringList{"Cliente em branco!"});
    EXPECT_EQ(pagina(), form->TabSheet2);
}

TEST_F(CadOrcamentosTest, CancellingAnIncludedDocumentFreesItsNumber)
{
    abre();
    escolheTipo("rbOrdemServico");
    form->btnIncOrca->click();
    ASSERT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
    form->btCancelar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
    EXPECT_EQ(pagina(), form->listPage());
    // The freed number 1 is offered again.
    form->btnIncOrca->click();
    EXPECT_EQ(form->tbOrca->fieldByName("Codigo").asInteger(), 1);
}

TEST_F(CadOrcamentosTest, ChooserCancelledIncludesNothing)
{
    abre();
    // BitBtn2 closes the chooser without a type.
    modal = [](QDialog& d) { d.findChild<QPushButton*>("BitBtn2")->click(); };
    form->btnIncOrca->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
    EXPECT_EQ(pagina(), form->listPage());
}

TEST_F(CadOrcamentosTest, SearchBoxFollowsTheChosenOrder)
{
    // Documents 1 and 2 are quotes for customers 6 and 5. Document 3 is a service order for
    // customer 6 on another date.
    documento("Orc", 1, 6, QDate(2026, 3, 5));
    documento("Orc", 2, 5, QDate(2026, 1, 2));
    documento("Osv", 3, 6, QDate(2026, 2, 1));
    abre();
    posicionaNaLista(2);

    form->ComboBox1->setCurrentText("Data");
    form->ComboBox1Change();
    form->Edit1->setText("05/03/2026");
    form->Edit1Change();
    ASSERT_EQ(codigoAtual(), 1);
    // Dates typed with a one-digit day or month do not move the list off document 1.
    for (const char* incompleta : {"2/1/2026", "02/1/2026", "1/02/2026"}) {
        form->Edit1->setText(incompleta);
        form->Edit1Change();
        EXPECT_EQ(codigoAtual(), 1) << incompleta;
    }
    form->Edit1->setText("01/02/2026");
    form->Edit1Change();
    // The full date moves the list to service order 3.
    EXPECT_EQ(codigoAtual(), 3);

    // The search now works by customer name, and the text typed finds document 2, whose customer
    // is 5.
    form->ComboBox1->setCurrentText("Cliente - Cad");
    form->ComboBox1Change();
    form->Edit1->setText("ana");
    form->Edit1Change();
    EXPECT_EQ(codigoAtual(), 2);

    // Listing service orders only leaves one row.
    form->ComboBox2->setCurrentText("O. Serviço");
    form->ComboBox2Change();
    EXPECT_EQ(form->qrOrc->recordCount(), 1);
}

TEST_F(CadOrcamentosTest, F5ReadsTheListAgain)
{
    abre();
    EXPECT_EQ(form->qrOrc->recordCount(), 0);
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    // F5 on the grid reads the list again and picks up a document written after the editor opened.
    QTest::keyClick(form->DBG_CONSULTA, Qt::Key_F5);
    EXPECT_EQ(form->qrOrc->recordCount(), 1);
}

// The focus after "Alterar" is in the first box the user may change: past the document's number,
// and on the header's model the installation shows (the generic one's boxes come first and are
// hidden when it uses the electronics one).
TEST_F(CadOrcamentosTest, AfterAlterarTheFirstBoxTakesWhatIsTyped)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    struct Caso {
        int instalacao;
        const char* modelo;
        const char* caixa;
    };
    // Installations 0 and 302, both with the generic model, put the focus on DBLookupComboBox1.
    // The electronics model puts it on DBLookupComboBoxEle1.
    for (const Caso& c : {Caso{0, "", "DBLookupComboBox1"}, Caso{302, "", "DBLookupComboBox1"},
                          Caso{0, "Eletrônica", "DBLookupComboBoxEle1"}}) {
        SCOPED_TRACE(std::to_string(c.instalacao) + " " + c.modelo);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        // The model parameter is written before abre, so each new editor reads it as it opens.
        foundation::GravaParametro("Brixel", 1, "ModeloOs_Orcam", 1, false, 0, QString::fromUtf8(c.modelo));
        abre();
        test::showActive(form.get());
        posicionaNaLista(1);
        QTest::mouseClick(form->btnAltOrca, Qt::LeftButton);
        ASSERT_EQ(form->ModoDocumento, "A");
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.caixa);
        test::expectFocusTakesTyping(form.get());
        // Cancel leaves the list page ready for the next case.
        QTest::mouseClick(form->btCancelar, Qt::LeftButton);
    }
}

// A key typed by mistake after "Alterar", wherever the focus is or the user clicks, never goes
// into the document's number: the quote keeps its number, its items and its complement.
TEST_F(CadOrcamentosTest, AStrayKeyAfterAlterarLeavesTheNumberAndTheRowsUnderIt)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 1}});
    // Three items are placed under quote 1, with quantities 1 to 3.
    for (int item = 1; item <= 3; ++item)
        insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Orc"}, {"NumOrca", 1}, {"Item", item}, {"Quantidade", item}});
    for (int instalacao : {0, 302}) {
        SCOPED_TRACE(instalacao);
        core::contexto().NumeroClienteInstalacao = instalacao;
        abre();
        test::showActive(form.get());
        posicionaNaLista(1);
        QTest::mouseClick(form->btnAltOrca, Qt::LeftButton);
        ASSERT_EQ(form->ModoDocumento, "A");
        // The key goes to the box holding the focus after Alterar.
        QTest::keyClicks(QApplication::focusWidget(), "5");
        auto* numero = form->findChild<QLineEdit*>("DBEdit1");
        QTest::mouseClick(numero, Qt::LeftButton);
        QTest::keyClick(numero, Qt::Key_End);
        QTest::keyClicks(numero, "5");
        // Clicked, moved to its end and typed into, the number still reads 1.
        EXPECT_EQ(numero->text(), "1");
        QTest::mouseClick(form->btGravar, Qt::LeftButton);
        // An empty ModoDocumento means the save went through.
        EXPECT_EQ(form->ModoDocumento, "") << mensagens.join('|').toStdString();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo = 1"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Codigo <> 1"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE NumOrca = 1"), 3);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2 WHERE Codigo = 1"), 1);
        EXPECT_EQ(codigoAtual(), 1);
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// Every box of the header, the common ones and those of the installation's variant, typed on
// "Alterar" and saved by "Gravar", is in the stored row of the document or of its complement.
TEST_F(CadOrcamentosTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Orc"}, {"Codigo", 1}});
    abre();
    test::showActive(form.get());
    const auto edita = [&] {
        posicionaNaLista(1);
        QTest::mouseClick(form->btnAltOrca, Qt::LeftButton);
        ASSERT_EQ(form->ModoDocumento, "A");
    };
    const auto grava = [&] {
        QTest::mouseClick(form->btGravar, Qt::LeftButton);
        EXPECT_EQ(form->ModoDocumento, "") << mensagens.join('|').toStdString();
        // A failed save is cancelled, so the next box starts again from the list.
        if (!form->ModoDocumento.isEmpty()) QTest::mouseClick(form->btCancelar, Qt::LeftButton);
    };
    // The common boxes are checked first, then the variant's. Each helper calls edita and grava
    // itself for every box it types into.
    test::expectBoxesChecked(
        test::checkBoundBoxesRoundTrip({.form = form.get(), .fields = &form->fields(), .edit = edita, .save = grava}),
        {"DBEditC1", "DBEditD3g"});
    test::expectBoxesChecked(
        test::checkBoundBoxesRoundTrip({.form = form.get(), .fields = &form->variante(), .edit = edita, .save = grava}),
        {"DBLookupComboBox2", "DBEdit3", "DBEdit4", "DBEdit10", "DBEdit9", "DBEdit17", "DBEdit12", "DBMemo1"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CadOrcamentosTest, ClosedServiceOrderOpensReadOnlyWithoutPassword154)
{
    // Password 154 is stored as a row of Acesso.
    insere("Acesso",
           {{"Codigo", 154}, {"Descricao", "Altera OS encerrada"}, {"Conteudo", "SEGREDO"}, {"Inf_Usuario", "N"}});
    // Service order 9 has a DataFimOS and Situacao E.
    documento("Osv", 9, 5, QDate(2026, 3, 5), {{"DataFimOS", QDate(2026, 3, 9)}, {"Situacao", "E"}});
    abre();
    posicionaNaLista(9);
    modal = [](QDialog& d) { d.reject(); };  // the password dialog is left with Cancel
    form->btnAltOrca->click();

    EXPECT_EQ(pagina(), form->TabSheet2);
    // When the password is cancelled, the document opens for reading only: Editavel is false,
    // Gravar is off and the boxes are read-only, while TabSheet8 is shown.
    EXPECT_FALSE(form->Editavel());
    EXPECT_FALSE(form->btGravar->isEnabled());
    EXPECT_TRUE(form->findChild<QLineEdit*>("DBEdit4")->isReadOnly());
    EXPECT_TRUE(form->isPageVisible(form->TabSheet8));
    form->btCancelar->click();
    EXPECT_EQ(pagina(), form->listPage());
    // Leaving through Cancelar turns Gravar on again for the next document.
    EXPECT_TRUE(form->btGravar->isEnabled());
}

TEST_F(CadOrcamentosTest, ADateTypedAsBareDigitsIsStored)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    abre();
    posicionaNaLista(1);
    form->btnAltOrca->click();
    QApplication::setActiveWindow(form.get());
    auto* data = form->findChild<QLineEdit*>("DBEdit3");
    // The date box is emptied and the cursor is put at its start before the digits are typed.
    data->setFocus();
    data->selectAll();
    QTest::keyClick(data, Qt::Key_Delete);
    QTest::keyClick(data, Qt::Key_Home);
    QTest::keyClicks(data, "20122026");
    // The eight digits typed appear as the date with its separators.
    EXPECT_EQ(data->text(), "20/12/2026");
    // Tab leaves the box before Gravar, so the date is taken from it.
    QTest::keyClick(data, Qt::Key_Tab);
    form->btGravar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(valor("SELECT DataEntrada FROM OrcaOfic WHERE Codigo = 1").toDate(), QDate(2026, 12, 20));
}

TEST_F(CadOrcamentosTest, AlteringARowAnotherProgramDeletedSaysSoAndReadsTheListAgain)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    documento("Orc", 2, 5, QDate(2026, 3, 6));
    abre();
    posicionaNaLista(2);
    // Another connection deletes row 2 behind the editor's list.
    db::Query(QStringLiteral("Brixel"), "DELETE FROM OrcaOfic WHERE Codigo = 2").execSql();
    form->btnAltOrca->click();
    EXPECT_EQ(mensagens, QStringList{"Registro não encontrado."});
    EXPECT_EQ(pagina(), form->listPage());
    // The message is followed by a new read of the list, which now holds only document 1.
    EXPECT_EQ(form->qrOrc->recordCount(), 1);
    mensagens.clear();
    posicionaNaLista(1);
    db::Query(QStringLiteral("Brixel"), "DELETE FROM OrcaOfic WHERE Codigo = 1").execSql();
    // Consulting with Button28 a row deleted meanwhile gives the same message.
    form->Button28->click();
    EXPECT_EQ(mensagens, QStringList{"Registro não encontrado."});
}

TEST_F(CadOrcamentosTest, ADocumentWithoutAComplementShowsAnEmptyOne)
{
    documento("Osv", 1, 5, QDate(2026, 3, 5));
    documento("Osv", 2, 6, QDate(2026, 3, 6));
    // Only document 1 has a complement row, and that row carries a customer name.
    insere("OrcaOfic_2", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 1}, {"Nome_Clifor", "CLIENTE DO UM"}});
    abre();
    auto* cliente = form->findChild<QLineEdit*>("DBEditC1");
    ASSERT_NE(cliente, nullptr);
    posicionaNaLista(1);
    form->Button28->click();
    EXPECT_EQ(cliente->text(), "CLIENTE DO UM");
    form->btCancelar->click();
    posicionaNaLista(2);
    form->Button28->click();
    // Document 2 has no complement, so the box shows empty instead of keeping document 1's name.
    EXPECT_EQ(cliente->text(), "");
}

TEST_F(CadOrcamentosTest, PesquisaChoosesACustomerRegisteredAfterTheEditorOpened)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    abre();
    posicionaNaLista(1);
    form->btnAltOrca->click();
    // Customer 8 is registered after the editor and its lookup were already loaded.
    insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 8}, {"NOME", "CARLA NOVA"}, {"SISTEMA", "0"}});
    // The search dialog is driven by typing the new customer's name and pressing Button1.
    modal = [](QDialog& d) {
        auto& f = static_cast<foundation::TfoPesquisaCliFor&>(d);
        f.Edit1->setText("CARLA");
        f.Button1->click();
    };
    form->Button2->click();
    // The lookup shows customer 8 even though it was loaded before 8 existed.
    EXPECT_EQ(form->DBLookupComboBox2->currentData().toInt(), 8);
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), "CARLA NOVA");
}

// A consulted document shows its customer as stored: "Pesquisa" beside the phone is off, and a
// click on it picks nobody, on the screen or in the stored row.
TEST_F(CadOrcamentosTest, PesquisaIsOffWhileConsultingAndTheScreenKeepsTheStoredCustomer)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 8}, {"NOME", "CARLA NOVA"}, {"SISTEMA", "0"}});
    abre();
    test::showActive(form.get());
    posicionaNaLista(1);
    // Button28 consults the document, which puts ModoDocumento at C.
    clica(form->Button28);
    ASSERT_EQ(form->ModoDocumento, "C");
    const QString nome = form->DBLookupComboBox2->currentText();
    const QString fone = form->findChild<QLabel*>("lbTelefone1")->text();
    EXPECT_FALSE(form->Button2->isEnabled());
    // abriu records whether the search dialog opened at all.
    bool abriu = false;
    modal = [&](QDialog& d) {
        abriu = true;
        auto& f = static_cast<foundation::TfoPesquisaCliFor&>(d);
        f.Edit1->setText("CARLA");
        f.Button1->click();
    };
    // Clicking the disabled button opens nothing.
    clica(form->Button2);
    modal = {};
    EXPECT_FALSE(abriu);
    EXPECT_EQ(form->DBLookupComboBox2->currentData().toInt(), 5);
    EXPECT_EQ(form->DBLookupComboBox2->currentText(), nome);
    EXPECT_EQ(form->findChild<QLabel*>("lbTelefone1")->text(), fone);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    // The stored customer stays 5.
    EXPECT_EQ(valor("SELECT Cod_Clifor FROM OrcaOfic WHERE Codigo = 1").toInt(), 5);
}

TEST_F(CadOrcamentosTest, TheJobSitesAreThoseOfTheDocumentsCustomer)
{
    // Customers 5 and 6 each have job sites, and customer 6 has two.
    insere("Endereco", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Codigo", 1}, {"Obra", "OBRA DA ANA"}});
    insere("Endereco", {{"Filial", 1}, {"Cod_Clifor", 6}, {"Codigo", 1}, {"Obra", "OBRA DO BRUNO"}});
    insere("Endereco", {{"Filial", 1}, {"Cod_Clifor", 6}, {"Codigo", 2}, {"Obra", "SEGUNDA OBRA"}});
    // Quote 1, of customer 6, names site 1 through Responsavel.
    documento("Orc", 1, 6, QDate(2026, 3, 5), {{"Responsavel", 1}});
    abre();
    posicionaNaLista(1);
    form->btnAltOrca->click();
    auto* obra = form->findChild<QComboBox*>("DBLookupComboBox5");
    ASSERT_NE(obra, nullptr);
    EXPECT_EQ(obra->currentText(), "OBRA DO BRUNO");
    EXPECT_EQ(obra->findText("OBRA DA ANA"), -1);
    EXPECT_EQ(obra->count(), 3);  // the empty item and customer 6's two sites

    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(5));
    // In Qt, setCurrentIndex alone does not emit activated. The signal is emitted by hand so the
    // editor reacts as it would to a user's pick.
    emit form->DBLookupComboBox2->activated(form->DBLookupComboBox2->currentIndex());
    EXPECT_NE(obra->findText("OBRA DA ANA"), -1);
    // The site list is then customer 5's.
    EXPECT_EQ(obra->findText("OBRA DO BRUNO"), -1);
}

TEST_F(CadOrcamentosTest, ADocumentHeldByAnotherProgramAsksAboutTheOtherUser)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    // A second table handle on OrcaOfic puts quote 1 in edit and holds it.
    db::Table outro(QStringLiteral("Brixel"), QStringLiteral("OrcaOfic"));
    outro.open();
    ASSERT_TRUE(outro.findKey({1, "Orc", 1}));
    outro.edit();
    abre();
    posicionaNaLista(1);
    // Answering Cancel gives up on the held row.
    resposta = [](const ui::MessageRequest&) { return ui::Cancel; };
    form->btnAltOrca->click();
    EXPECT_EQ(mensagens, QStringList{"Existe outro usuário alterando este registro"});
    EXPECT_EQ(pagina(), form->listPage());

    mensagens.clear();
    // This answers Yes to the delete's confirmation, then Cancel to the question about the held
    // row.
    resposta = [](const ui::MessageRequest& r) { return r.buttons & ui::Yes ? ui::Yes : ui::Cancel; };
    form->btnExcOrca->click();
    EXPECT_EQ(mensagens,
              (QStringList{"Confirma exclusão do registro?", "Existe outro usuário alterando este registro"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
    EXPECT_EQ(exclusoesNoLog(), QStringList{});  // given up: nothing deleted, nothing logged
}

TEST_F(CadOrcamentosTest, DeleteAsksFirstAndTakesTheDocumentWithItsRows)
{
    // Quote 8 generated service order 15, and 15 names quote 8 back. Service order 15 has one
    // service item.
    documento("Orc", 8, 5, QDate(2026, 3, 5), {{"GerouOS", true}, {"NumOS", 15}});
    documento("Osv", 15, 5, QDate(2026, 3, 6), {{"NumOrc", 8}});
    insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 15}, {"TipoItem", "Serv"}, {"Item", 1}});
    abre();
    posicionaNaLista(15);
    // Answering No to the confirmation means nothing is deleted or logged.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    form->btnExcOrca->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 2);

    EXPECT_EQ(exclusoesNoLog(), QStringList{});

    // A null resposta leaves the fixture's default answer, which goes ahead with the delete.
    resposta = nullptr;
    form->btnExcOrca->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
    // Deleting service order 15 takes its item and clears quote 8's GerouOS. The list is read
    // again and holds one row.
    EXPECT_FALSE(valor("SELECT GerouOS FROM OrcaOfic WHERE Codigo = 8").toBool());
    EXPECT_EQ(form->qrOrc->recordCount(), 1);
    // The line names the document deleted as what it is.
    posicionaNaLista(8);
    form->btnExcOrca->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
    // Each deleted document leaves one log line, in the order the deletes happened, naming its
    // kind, number, customer and date.
    EXPECT_EQ(exclusoesNoLog(), (QStringList{"X|OrcaOfic|Exclusão de Ordem de Serviço: 15 | Cliente: 5 | Data: 06/03/2026",
                                             "X|OrcaOfic|Exclusão de Orçamento: 8 | Cliente: 5 | Data: 05/03/2026"}));
}

// Each "Excluir" is an action with the whole wait for another workstation's write, also in a
// session where an earlier one waited the limit out, with the list on screen: under a write that
// outlasts the limit the delete waits for it, says so and deletes and logs nothing; under one
// that ends sooner it waits, and the document goes with its log line.
TEST_F(CadOrcamentosTest, EachDeleteWaitsForAnotherWorkstationsWriteUpToTheLimit)
{
    if (onDatabaseServer()) GTEST_SKIP() << "the embedded engine's own wait";
    constexpr int kLimite = 400;
    // The write wait is set to 400 ms for this test. The shared_ptr's deleter puts it back to 0
    // whenever the scope is left, including after a failed ASSERT.
    db::setWriteWaitMsForTests(kLimite);
    const std::shared_ptr<void> esperaPadrao(nullptr, [](void*) { db::setWriteWaitMsForTests(0); });
    documento("Orc", 8, 5, QDate(2026, 3, 5));
    insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Orc"}, {"NumOrca", 8}, {"TipoItem", "Serv"}, {"Item", 1}});
    // The test runs inside a modal session, with the list on screen.
    inModalSession([&] {
        abre();
        QApplication::setActiveWindow(form.get());
        posicionaNaLista(8);
        // The delete runs twice, so the second one, coming after a delete that waited out the
        // limit, must still wait the whole 400 ms.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            mensagens.clear();
            {
                // Another workstation's write is held through the whole click, so the delete times
                // out.
                const HeldWriteLock outra("Brixel");
                QTest::mouseClick(form->btnExcOrca, Qt::LeftButton);
            }
            EXPECT_EQ(mensagens, (QStringList{"Confirma exclusão do registro?",
                                              db::busyMessage("0,4 segundo", "database is locked")}));
            EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);
            EXPECT_EQ(exclusoesNoLog(), QStringList{});
        }
        mensagens.clear();
        QElapsedTimer relogio;
        relogio.start();
        {
            // This write is held for 400 / 3 = 133 ms in integer division, shorter than the limit.
            const HeldWriteLock outra("Brixel", kLimite / 3);
            QTest::mouseClick(form->btnExcOrca, Qt::LeftButton);
        }
        // The delete waited for that write: at least 133 − 20 = 113 ms passed.
        EXPECT_GE(relogio.elapsed(), kLimite / 3 - 20);
        EXPECT_EQ(mensagens, QStringList{"Confirma exclusão do registro?"});
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
        EXPECT_EQ(exclusoesNoLog(),
                  QStringList{"X|OrcaOfic|Exclusão de Orçamento: 8 | Cliente: 5 | Data: 05/03/2026"});
    });
}

// The delete's log line, written before the document goes, refused: the refusal is told and the
// document stays with its rows; once the line can be written, the delete goes through.
TEST_F(CadOrcamentosTest, ADeleteWhoseLogLineIsRefusedDeletesNothing)
{
    documento("Osv", 15, 5, QDate(2026, 3, 6));
    insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 15}, {"TipoItem", "Serv"}, {"Item", 1}});
    const db::TableDef log = foundation::tabelaLogSistema(os::Clock::today());
    db::Database& base = db::Database::at("Brixel");
    base.ensureTable(log);
    // Inserts of delete lines (Acao X) into today's log table are refused with the reason disco
    // cheio.
    const RefusedWrites recusa{"recusa_log", log.name, "INSERT", "disco cheio", "NEW.Acao = 'X'"};
    refuseWrites(base, recusa);
    abre();
    posicionaNaLista(15);
    form->btnExcOrca->click();
    // The log line is written before the delete, so its refusal leaves the document and its item
    // in place.
    EXPECT_EQ(mensagens, (QStringList{"Confirma exclusão do registro?",
                                      "Erro ao gravar log de sistema : \n" + db::refusedMessage("disco cheio") + "\n"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 1);

    // Once writes are allowed again, the same click deletes.
    allowWrites(base, recusa);
    form->btnExcOrca->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii"), 0);
}

TEST_F(CadOrcamentosTest, SettledServiceOrderIsNotDeleted)
{
    // Situacao B together with a DataFimOS marks 15 as settled.
    documento("Osv", 15, 5, QDate(2026, 3, 6), {{"DataFimOS", QDate(2026, 3, 9)}, {"Situacao", "B"}});
    abre();
    posicionaNaLista(15);
    form->btnExcOrca->click();
    EXPECT_EQ(mensagens, QStringList{"Ordem de serviço já foi baixada"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 1);
}

TEST_F(CadOrcamentosTest, ElectronicsHeaderResolvesTheTypedBrandOnSave)
{
    // The electronics header model is chosen for every editor opened in this test.
    foundation::GravaParametro("Brixel", 1, "ModeloOs_Orcam", 1, false, 0, "Eletrônica");
    insere("Marcas", {{"Codigo", 1}, {"Descricao", "Bosch"}});
    // Equipment 4 is a single item and 5 is a group.
    insere("Compress", {{"Filial", 1}, {"Codigo", 4}, {"Descricao", "TORNO"}, {"Modelo", "T40"}, {"Grupo", false}});
    insere("Compress", {{"Filial", 1}, {"Codigo", 5}, {"Descricao", "GRUPO TORNOS"}, {"Grupo", true}});
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    abre();
    // The electronics header's tab is shown in place of the generic one.
    EXPECT_FALSE(form->PageControl2->isTabVisible(0));
    EXPECT_TRUE(form->PageControl2->isTabVisible(1));
    posicionaNaLista(1);
    form->btnAltOrca->click();
    auto* equipamento = form->findChild<QComboBox*>("DblDescEquipEletr");
    equipamento->setCurrentIndex(equipamento->findData(4));
    // Choosing equipment 4 fills its description with its model appended.
    form->DblDescEquipEletrClick();
    EXPECT_EQ(form->findChild<QLineEdit*>("DBEditEle7")->text(), "TORNO - T40");
    form->EdMarca->setText("BOSCH");
    form->btGravar->click();
    // The typed brand is stored as brand 2, a new one, and not as the existing brand 1.
    EXPECT_EQ(conta("SELECT Cod_MarcaEquip FROM OrcaOfic WHERE Codigo = 1"), 2);
    EXPECT_EQ(conta("SELECT Cod_Equipto FROM OrcaOfic WHERE Codigo = 1"), 4);
    EXPECT_EQ(valor("SELECT Descricao FROM OrcaOfic WHERE Codigo = 1").toString(), "TORNO - T40");
    EXPECT_EQ(equipamento->findData(5), -1);  // groups are not offered
    form->btnAltOrca->click();
    EXPECT_EQ(form->EdMarca->text(), "BOSCH");
    form->EdMarca->clear();
    form->btGravar->click();
    // With the brand box cleared, the stored brand becomes NULL.
    EXPECT_TRUE(valor("SELECT Cod_MarcaEquip FROM OrcaOfic WHERE Codigo = 1").isNull());
}

// A brand typed new is registered with the document that names it: a save refused (a full disk,
// another workstation writing) registers no brand, and its "Gravar" once it goes through
// registers it with the document.
TEST_F(CadOrcamentosTest, ABrandTypedNewIsRegisteredOnlyWithItsDocument)
{
    foundation::GravaParametro("Brixel", 1, "ModeloOs_Orcam", 1, false, 0, "Eletrônica");
    insere("Marcas", {{"Codigo", 1}, {"Descricao", "BOSCH"}});
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    abre();
    posicionaNaLista(1);
    QTest::mouseClick(form->btnAltOrca, Qt::LeftButton);
    form->EdMarca->setFocus();
    QTest::keyClicks(form->EdMarca, "MAKITA");
    // Updates of OrcaOfic are refused, so the header save fails.
    const RefusedWrites recusa{"recusa_cabecalho", "OrcaOfic", "UPDATE", "disco cheio"};
    refuseWrites(banco(), recusa);
    mensagens.clear();

    QTest::mouseClick(form->btGravar, Qt::LeftButton);

    ASSERT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    // The single message carries the refusal's reason in its detail.
    EXPECT_EQ(db::splitDetail(mensagens[0]).second, "disco cheio");
    // No brand was registered, the box keeps the typed brand and the header stays in Edit, ready
    // for another Gravar.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Marcas"), 1);
    EXPECT_EQ(form->EdMarca->text(), "MAKITA");
    EXPECT_EQ(form->tbOrca->state(), db::DatasetState::Edit);

    allowWrites(banco(), recusa);
    QTest::mouseClick(form->btGravar, Qt::LeftButton);
    // Once writes are allowed, the typed brand becomes brand 2 and the document points at it.
    EXPECT_EQ(valor("SELECT Descricao FROM Marcas WHERE Codigo = 2").toString(), "MAKITA");
    EXPECT_EQ(conta("SELECT Cod_MarcaEquip FROM OrcaOfic WHERE Codigo = 1"), 2);
}

TEST_F(CadOrcamentosTest, ASupplierChosenAsCustomerIsPointedOut)
{
    abre();
    escolheTipo("rbOrcamento");
    form->btnIncOrca->click();
    // Code 7 is picked from the customer lookup.
    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(7));
    // Leaving the lookup is refused with the warning.
    EXPECT_FALSE(form->DBLookupComboBox2Exit());
    EXPECT_EQ(mensagens, QStringList{"ATENÇÃO! Você deve escolher um código de cliente."});
}

TEST_F(CadOrcamentosTest, ClosingHidesTheFormAndCancelsTheNewDocument)
{
    abre();
    escolheTipo("rbOrcamento");
    form->btnIncOrca->click();
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Closing during include drops the new document. When shown again, the form is on the list.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
    form->show();
    EXPECT_EQ(pagina(), form->listPage());
}

}  // namespace
}  // namespace plexon::test

namespace plexon::test {
namespace {

class InstallationProfileTest : public CadOrcamentosTest {
protected:
    // Sets the installation number and then opens a new editor, so the form reads that number.
    void instalacao(int numero)
    {
        core::contexto().NumeroClienteInstalacao = numero;
        abre();
    }
};

TEST_F(InstallationProfileTest, TheGenerateButtonFollowsTheRowAndTheInstallation)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    // Quote 2 already has a service order and a sales order. Document 3 is a service order.
    documento("Orc", 2, 5, QDate(2026, 3, 5), {{"NumOS", 7}, {"Num_Pdcp", 3}});
    documento("Osv", 3, 5, QDate(2026, 3, 5));
    // Only quote 1 shows the button, with a label that depends on the installation. At 7 and 302
    // the button is never shown.
    const struct {
        int instalacao;
        QString texto;
        bool visivel[3];  // rows 1, 2, 3
    } casos[] = {
        {0, "Gerar OS", {true, false, false}},    {197, "Gerar Consulta", {true, false, false}},
        {191, "Gerar Ped", {true, false, false}}, {7, "", {false, false, false}},
        {302, "", {false, false, false}},
    };
    for (const auto& caso : casos) {
        instalacao(caso.instalacao);
        QSet<int> posicoesMargem;  // the button beside it never slides into its place
        for (int codigo = 1; codigo <= 3; ++codigo) {
            posicionaNaLista(codigo);
            EXPECT_EQ(form->BtnGerarOS->isVisibleTo(form.get()), caso.visivel[codigo - 1])
                << caso.instalacao << " row " << codigo;
            if (caso.visivel[codigo - 1]) {
                EXPECT_EQ(form->BtnGerarOS->text(), caso.texto);
            }
            // The layout is activated so that Button7's position is current before its x is read.
            // One x across all three rows is the expected result.
            form->Button7->parentWidget()->layout()->activate();
            posicoesMargem.insert(form->Button7->x());
        }
        EXPECT_EQ(posicoesMargem.size(), 1) << caso.instalacao;
    }
}

TEST_F(InstallationProfileTest, WhatEachInstallationShowsIsReadWhenTheFormIsShown)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    // Returns the text of the label whose buddy is the control. It returns (none) when the control
    // is absent and (no label) when no label names it.
    const auto rotulo = [this](const char* controle) {
        auto* w = form->findChild<QWidget*>(controle);
        if (!w) return QStringLiteral("(none)");
        for (auto* l : form->findChildren<QLabel*>())
            if (l->buddy() == w) return l->text();
        return QStringLiteral("(no label)");
    };
    const auto visivel = [this](const char* controle) {
        auto* w = form->findChild<QWidget*>(controle);
        return w && w->isVisibleTo(form.get());
    };
    // For each installation the test checks the label of the DBEditD1c box, whether DBEdit14 and
    // DBEdit13 are shown, and the labels of the items page.
    const struct {
        int instalacao;
        const char* kmSaida1;
        bool condicao, prazo;
        const char* pecasServicos;
        const char* pecas;
        const char* servicos;
    } casos[] = {
        {0, "Km Saída", true, true, "Peças / Serviços", "Peças", "Serviços"},
        {7, "Nº RAT", true, true, "Peças / Serviços", "Peças", "Serviços"},
        {197, "Km Saída", false, false, "Peças / Serviços", "Peças", "Itens"},
        {207, "Km Saída", false, true, "Itens / Serviços", "Itens", "Serviços"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.instalacao);
        instalacao(c.instalacao);
        posicionaNaLista(1);
        form->btnAltOrca->click();
        EXPECT_EQ(rotulo("DBEditD1c"), c.kmSaida1);
        EXPECT_EQ(visivel("DBEdit14"), c.condicao);
        EXPECT_EQ(visivel("DBEdit13"), c.prazo);
        EXPECT_EQ(form->itens->btnPecasServicos->text(), c.pecasServicos);
        EXPECT_EQ(rotulo("DBEditValorPecas"), c.pecas);
        EXPECT_EQ(rotulo("DBEditValorMO"), c.servicos);
        form->btCancelar->click();
    }
}

TEST_F(InstallationProfileTest, InstallationsThatFixTheTypeIncludeWithoutAsking)
{
    const QList<QPair<int, QString>> casos{{8, "Osv"}, {191, "Orc"}, {207, "Opr"}};
    // A chooser shown at any point fails the test, since these installations fix the document's
    // type.
    modal = [](QDialog&) { FAIL() << "the chooser was shown"; };
    for (const auto& [numero, tipo] : casos) {
        instalacao(numero);
        form->btnIncOrca->click();
        EXPECT_EQ(form->tbOrca->fieldByName("Tipo").asString(), tipo) << numero;
        // The complement page is hidden only at 207, and the trips page shows only at 8.
        EXPECT_EQ(form->isPageVisible(form->TabComplemento), numero != 207) << numero;
        EXPECT_EQ(form->isPageVisible(form->TabDeslocamentos), numero == 8) << numero;
        form->btCancelar->click();
    }
    // Each cancel removed the document it had included.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 0);
}

TEST_F(InstallationProfileTest, AppointmentsInstallationNamesItsKindsAndShowsTheStaffFilter)
{
    // Staff member 12 is on quote 1, and member 2 is on quote 2.
    insere("Resptec", {{"Codigo", 12}, {"Nome", "DRA. LUIZA"}});
    documento("Orc", 1, 5, QDate(2026, 3, 5), {{"Orcamentista", 12}});
    documento("Orc", 2, 5, QDate(2026, 3, 5), {{"Orcamentista", 2}});
    instalacao(197);
    EXPECT_EQ(form->windowTitle(), "Marcação e Consultas");
    EXPECT_EQ(form->ComboBox2->itemText(0), "Marcação");
    EXPECT_EQ(form->ComboBox2->itemText(1), "Consulta");
    ASSERT_TRUE(form->ComboBox3->isVisibleTo(form.get()));
    EXPECT_EQ(form->ComboBox3->itemText(2), "0012-DRA. LUIZA");
    // Item 2 of the staff filter is member 12, shown with a four-digit code. Filtering on it lists
    // quote 1 alone.
    form->ComboBox3->setCurrentIndex(2);
    form->ComboBox3Change();
    EXPECT_EQ(form->qrOrc->recordCount(), 1);
    EXPECT_EQ(codigoAtual(), 1);
}

}  // namespace
}  // namespace plexon::test

namespace plexon::test {
namespace {

// At 7 and 8, started by the parent program controlling permissions, a user without
// "AlteraClienteOS" alters a document with its customer as stored: the customer lookup and its
// "Pesquisa" take nothing for the whole alteration (the pages loaded as it opens included), and
// "Gravar" keeps the stored customer; with the permission both pick. A later "Incluir" enables
// them again at 8, and leaves them as they were at 7.
TEST_F(InstallationProfileTest, WithoutAlteraClienteOSTheCustomerStaysAsStoredThroughTheAlteration)
{
    documento("Orc", 1, 5, QDate(2026, 3, 5));
    insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 8}, {"NOME", "CARLA NOVA"}, {"SISTEMA", "0"}});
    // The cases first cover both installations without the permission, then with it. naInclusao is
    // whether the customer controls are on in a later include.
    const struct {
        int instalacao;
        bool permitido;
        bool naInclusao;
    } casos[] = {{7, false, false}, {8, false, true}, {7, true, true}, {8, true, true}};
    // The parent program controls permissions, and only EditarPlexon and IncPlexon are granted.
    LoginBase base = controlledPermissions({"EditarPlexon", "IncPlexon"});
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.instalacao) + (c.permitido ? " with" : " without") + " AlteraClienteOS");
        // The permission is granted once, before the third case, and stays for the fourth. Closing
        // the permissions cache makes the editor read it again.
        if (c.permitido && c.instalacao == 7) {
            base.permissao(1, "AlteraClienteOS");
            foundation::FechaCachePermissoes();
        }
        instalacao(c.instalacao);
        test::showActive(form.get());
        posicionaNaLista(1);
        clica(form->btnAltOrca);
        ASSERT_EQ(form->ModoDocumento, "A");
        EXPECT_EQ(form->DBLookupComboBox2->isEnabled(), c.permitido);
        EXPECT_EQ(form->Button2->isEnabled(), c.permitido);
        // "Pesquisa" pressed, CARLA searched and chosen.
        modal = [](QDialog& d) {
            auto& f = static_cast<foundation::TfoPesquisaCliFor&>(d);
            f.Edit1->setText("CARLA");
            f.Button1->click();
        };
        clica(form->Button2);
        modal = {};
        // Without the permission, the search dialog picks nothing and the lookup keeps customer 5.
        EXPECT_EQ(form->DBLookupComboBox2->currentData().toInt(), c.permitido ? 8 : 5);
        clica(form->btGravar);
        EXPECT_EQ(valor("SELECT Cod_Clifor FROM OrcaOfic WHERE Codigo = 1").toInt(), c.permitido ? 8 : 5);
        // Puts the customer back to 5 for the next case.
        banco().exec("UPDATE OrcaOfic SET Cod_Clifor = 5");
        // A new document.
        escolheTipo("rbOrcamento");
        clica(form->btnIncOrca);
        ASSERT_EQ(form->ModoDocumento, "I");
        EXPECT_EQ(form->DBLookupComboBox2->isEnabled(), c.naInclusao);
        EXPECT_EQ(form->Button2->isEnabled(), c.naInclusao);
        clica(form->btCancelar);
        // The editor is released so the next case's editor starts new.
        form.reset();
    }
}

class SaveRulesTest : public CadOrcamentosTest {};

TEST_F(SaveRulesTest, InstallationRulesOfTheSave)
{
    // Site 2 of customer 5 carries a building name and a city.
    insere("Endereco",
           {{"Filial", 1}, {"Cod_Clifor", 5}, {"Codigo", 2}, {"Obra", "EDIFÍCIO SOL"}, {"Cidade", "SANTOS"}});
    // Quote 1 names site 2, quote 2 has a DataOrca, and quote 3 has neither.
    documento("Orc", 1, 5, QDate(2026, 3, 5), {{"Responsavel", 2}, {"Situacao", "A"}});
    documento("Orc", 2, 5, QDate(2026, 3, 5), {{"DataOrca", QDate(2026, 3, 7)}, {"Situacao", "A"}});
    documento("Orc", 3, 5, QDate(2026, 3, 5), {{"Situacao", "A"}});

    core::contexto().NumeroClienteInstalacao = 191;
    abre();
    posicionaNaLista(1);
    form->btnAltOrca->click();
    // At 191, saving copies the site's name and city into the complement.
    form->btGravar->click();
    EXPECT_EQ(valor("SELECT Obra FROM OrcaOfic_2 WHERE Codigo = 1").toString(), "EDIFÍCIO SOL");
    EXPECT_EQ(valor("SELECT CidadeObra FROM OrcaOfic_2 WHERE Codigo = 1").toString(), "SANTOS");

    core::contexto().NumeroClienteInstalacao = 163;
    abre();
    // At 163, saving sets Situacao B on a quote with a DataOrca and leaves A on one without.
    for (int codigo : {2, 3}) {
        posicionaNaLista(codigo);
        form->btnAltOrca->click();
        form->btGravar->click();
    }
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Codigo = 2").toString(), "B");
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Codigo = 3").toString(), "A");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

}  // namespace
}  // namespace plexon::test

namespace plexon::test {
namespace {

class HeaderPagesTest : public InstallationProfileTest {};

TEST_F(HeaderPagesTest, CustomerLookupReadsTheCustomersAgainBeforeItDropsDown)
{
    abre();
    escolheTipo("rbOrdemServico");
    form->btnIncOrca->click();
    // Customer 6 is chosen before customer 8 is registered.
    form->DBLookupComboBox2->setCurrentIndex(form->DBLookupComboBox2->findData(6));
    insere("Clifor", {{"Filial", 1}, {"Cod_Clifor", 8}, {"NOME", "CARLA NOVA"}, {"SISTEMA", "0"}});
    ASSERT_LT(form->DBLookupComboBox2->findData(8), 0);

    // Opening the drop-down reads the customers again. Customer 8 is listed afterwards, while 6
    // stays chosen and is the one saved.
    form->DBLookupComboBox2->showPopup();
    form->DBLookupComboBox2->hidePopup();
    EXPECT_EQ(form->DBLookupComboBox2->itemText(form->DBLookupComboBox2->findData(8)), "CARLA NOVA");
    EXPECT_EQ(form->DBLookupComboBox2->currentData().toInt(), 6);  // the choice stays
    form->btGravar->click();
    EXPECT_EQ(conta("SELECT Cod_Clifor FROM OrcaOfic WHERE Tipo = 'Osv' AND Codigo = 1"), 6);
}

TEST_F(HeaderPagesTest, ThePaymentGroupOpensAt163ForUnsettledServiceOrdersOnly)
{
    documento("Osv", 1, 5, QDate(2026, 3, 5), {{"Situacao", "A"}});
    documento("Osv", 2, 5, QDate(2026, 3, 5), {{"Situacao", "B"}});
    documento("Orc", 3, 5, QDate(2026, 3, 5), {{"Situacao", "A"}});
    const struct {
        int instalacao;
        int codigo;
        bool aberto;
    } casos[] = {{163, 1, true}, {163, 2, false}, {163, 3, false}, {0, 1, false}, {7, 1, false}};
    for (const auto& caso : casos) {
        instalacao(caso.instalacao);
        posicionaNaLista(caso.codigo);
        form->btnAltOrca->click();
        form->PageControl1->setCurrentWidget(form->TabSheet8);
        // For a quote, TabSheet8 is hidden and setCurrentWidget does not switch to it, so the
        // page's enter handler is called directly.
        if (form->PageControl1->currentWidget() != form->TabSheet8) form->TabSheet8Enter();  // a quote's page is hidden
        EXPECT_EQ(form->gbPagamento->isEnabled(), caso.aberto) << caso.instalacao << " document " << caso.codigo;
        form->btCancelar->click();
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(HeaderPagesTest, TheClosingButtonReadsGravarForAppointments)
{
    // The form is built before the installation is set, so the button's text depends on what show
    // reads.
    form = std::make_unique<TfoCadOrcamentos>();
    auto* encerrar = form->TabSheet8->findChild<QPushButton*>(QStringLiteral("Button22"));
    ASSERT_NE(encerrar, nullptr);
    core::contexto().NumeroClienteInstalacao = 197;
    form->show();
    EXPECT_EQ(encerrar->text(), "Gravar");
    EXPECT_EQ(form->PageControl1->tabText(form->PageControl1->indexOf(form->TabSheet8)), "Consulta");
    form->hide();
    core::contexto().NumeroClienteInstalacao = 0;
    // Shown again at installation 0, the text follows the new installation.
    form->show();
    EXPECT_EQ(encerrar->text(), "Encerrar OS");
}

TEST_F(HeaderPagesTest, ThePrintingPagesCancelReturnsToTheList)
{
    documento("Osv", 1, 5, QDate(2026, 3, 5));
    instalacao(0);
    posicionaNaLista(1);
    form->Button28->click();
    ASSERT_EQ(pagina(), form->TabSheet2);
    // Button21Click returns to the list and hides the document page.
    form->Button21Click();
    EXPECT_EQ(pagina(), form->listPage());
    EXPECT_FALSE(form->isPageVisible(form->TabSheet2));
}

// A workstation killed in "Incluir" of a service order at installation 302, after a trip's
// "Gravar", left the order and its trip: while it lived its number was its own; once it is gone
// neither is listed, and the next "Incluir" takes the order's number again with nothing under it.
TEST_F(CadOrcamentosTest, AServiceOrderOfAWorkstationKilledInIncluirIsTakenOverWithItsTrip)
{
    core::contexto().NumeroClienteInstalacao = 302;
    documento("Osv", 1, 5, QDate(2026, 3, 2));
    QProcess outra;
    // The worker process includes a service order at installation 302 with a trip whose KmSaiEmp
    // is 10500, and keeps it open. It prints the number it took.
    outra.start(QStringLiteral(QUOTE_WORKER_PATH), {"abandon", db::aliases::resolve("Brixel"), "302", "10500"});
    // Waits up to 60 seconds for the worker's first output.
    ASSERT_TRUE(outra.waitForReadyRead(60000)) << outra.readAllStandardError().toStdString();
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "2") << outra.readAllStandardError().toStdString();
    ASSERT_EQ(readRows("Brixel", "SELECT Codigo, KmSaiEmp FROM OrcaDesloc"), QStringList{"2|10500"});
    // Collects every code the list holds, from the first row to the end.
    const auto listados = [this] {
        QStringList codigos;
        for (form->qrOrc->first(); !form->qrOrc->eof(); form->qrOrc->next()) codigos << form->qrOrc->value("Codigo").toString();
        return codigos;
    };
    abre();
    EXPECT_EQ(listados(), QStringList{"1"}) << "a document being included is no document yet";
    escolheTipo("rbOrdemServico");
    clica(form->btnIncOrca);
    // While the worker lives, its number 2 is skipped and include offers 3.
    EXPECT_EQ(form->tbOrca->value("Codigo").toInt(), 3) << "its number is its own while it lives";
    clica(form->btCancelar);

    // Ends the worker that holds service order 2's row.
    ASSERT_TRUE(killHolder(outra, "Brixel", "OrcaOfic", {1, "Osv", 2}));
    form.reset();
    abre();
    EXPECT_EQ(listados(), QStringList{"1"});
    clica(form->btnIncOrca);
    // With the worker gone, include takes 2 again, and the worker's trip row is gone too.
    EXPECT_EQ(form->tbOrca->value("Codigo").toInt(), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaDesloc"), 0);
    EXPECT_EQ(readRows("Brixel", "SELECT Tipo, Codigo FROM OrcaOfic ORDER BY Codigo"), (QStringList{"Osv|1", "Osv|2"}));
    clica(form->btCancelar);
    // Cancel removes the new 2 and leaves only 1.
    EXPECT_EQ(readRows("Brixel", "SELECT Tipo, Codigo FROM OrcaOfic"), QStringList{"Osv|1"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

}  // namespace
}  // namespace plexon::test
