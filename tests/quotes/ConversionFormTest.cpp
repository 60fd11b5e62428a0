// "Gerar OS", the list's pop-up menu and "Encerrar OS" in the main editor: confirmations and
// their wording, the typed numbers of installations 7 and 302, the closing page, the closing.
#include "EditorFixture.h"
#include "core/NomesDocumento.h"
#include "platform/db/Errors.h"
#include "platform/os/Clock.h"
#include "support/RefusedWrites.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace plexon::test {
namespace {

// Drives the quote editor form through "Gerar OS", the list's pop-up copies and "Encerrar OS",
// then checks the screen, the messages shown and the rows stored. SetUp adds quote "Orc" 7 with
// one service item, which most tests select in the list before acting. `mensagens` collects the
// messages and `pedidos` the input boxes, so a test can assert their exact wording and order. The
// fixed clock pins "now" to 10/03/2024 14:35:27, the source of the dates and times checked on new
// orders. TearDown puts back installation 0's document names, so a test that switches installation
// leaves nothing behind for the next.
class ConversionFormTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        documento("Orc", 7, 5, QDate(2024, 3, 1));
        insere("OrcaOfii", {{"Filial", 1}, {"Tipo", "Orc"}, {"NumOrca", 7}, {"TipoItem", "Serv"}, {"Item", 3}});
    }
    void TearDown() override
    {
        // Document names are global: this undoes the switch to installation 197 made in
        // AppointmentsInstallationNamesTheConsultation before any later test runs.
        core::nomesDocumento() = core::NomesDocumentoDaInstalacao(0);
        EditorFixture::TearDown();
    }
    // Answers the input boxes in turn; Cancel once the answers run out.
    void digita(const QStringList& respostas)
    {
        // The handler that comes back keeps its other members; only `input` is replaced before it
        // is installed again.
        ui::DialogHandler h = ui::setDialogHandler({});
        // The queue is captured by value and the lambda is mutable, so each box takes the next
        // answer. Every request is logged, the cancelled one too: digita({"12a", "12", "13"})
        // answers three boxes, and a fourth would get Cancel.
        h.input = [this, fila = QStringList(respostas)](const ui::InputRequest& r) mutable {
            pedidos << r;
            if (fila.isEmpty()) return ui::InputAnswer{false, {}};
            return ui::InputAnswer{true, fila.takeFirst()};
        };
        ui::setDialogHandler(h);
    }
    // Counts the service orders (Tipo 'Osv') in the header table, whichever code they have.
    int ordens() { return conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Osv'"); }
    QList<ui::InputRequest> pedidos;
    // The editor shows this as "10/03/2024" and "14:35": the seconds are dropped.
    os::ScopedFixedClock relogio{QDateTime(QDate(2024, 3, 10), QTime(14, 35, 27))};
};

TEST_F(ConversionFormTest, GerarOSConfirmsMakesTheOrderAndOpensItsClosingPage)
{
    abre();
    posicionaNaLista(7);
    form->BtnGerarOS->click();
    // Compared exactly, including the double space before the question mark.
    EXPECT_EQ(mensagens, QStringList{"Confirma Geração da Ordem de Serviço  ?"});
    EXPECT_EQ(ordens(), 1);
    // Only the closing page is left to work on; the quote's other pages are hidden until the order
    // is saved or cancelled.
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet8);
    for (QWidget* p : {form->TabSheet2, form->TabItens, form->TabComplemento, form->TabServicosTecnico})
        EXPECT_FALSE(form->isPageVisible(p));
    // The new order is left open in Edit on the editor's dataset, already typed "Osv".
    EXPECT_EQ(form->tbOrca->state(), db::DatasetState::Edit);
    EXPECT_EQ(form->tbOrca->fieldByName("Tipo").asString(), "Osv");
    EXPECT_EQ(form->findChild<QLineEdit*>("DBEditE1")->text(), "10/03/2024");
    EXPECT_EQ(form->findChild<QLineEdit*>("DBEditE2")->text(), "14:35");

    // "Encerrar OS" closes it with today's date and saves.
    form->Button22->click();
    // Only the earlier confirmation is in the list: closing asks nothing more and reports nothing.
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->listPage());
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Tipo = 'Osv'").toString(), "E");
    EXPECT_EQ(valor("SELECT DataFimOS FROM OrcaOfic WHERE Tipo = 'Osv'").toDate(), QDate(2024, 3, 10));
    // Closing also writes the order's row in the second header table.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2 WHERE Tipo = 'Osv'"), 1);
}

TEST_F(ConversionFormTest, CancellingTheNewOrdersClosingPageListsWhatIsStored)
{
    abre();
    posicionaNaLista(7);
    form->BtnGerarOS->click();
    ASSERT_EQ(ordens(), 1);
    form->btCancelarEnc->click();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->listPage());
    EXPECT_EQ(ordens(), 1);  // the order stays: it was stored by the conversion
    QStringList listados;
    // Collects type plus code for each listed row; "Osv1" is the order just made, with code 1.
    for (form->qrOrc->first(); !form->qrOrc->eof(); form->qrOrc->next())
        listados << form->qrOrc->fieldByName("Tipo").asString() + form->qrOrc->fieldByName("Codigo").asString();
    EXPECT_TRUE(listados.contains("Osv1")) << listados.join(' ').toStdString();
    posicionaNaLista(7);
    // Back on quote 7, its NumOS now points at order 1, and "Gerar OS" is hidden for it.
    EXPECT_EQ(form->qrOrc->fieldByName("NumOS").asInteger(), 1);
    EXPECT_FALSE(form->BtnGerarOS->isVisibleTo(form.get()));
}

TEST_F(ConversionFormTest, ConfirmationAnsweredNoOrAConvertedQuoteWritesNothing)
{
    abre();
    posicionaNaLista(7);
    // A "No" to the confirmation must stop everything before any write.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    form->btnGeraOrcaClick();
    EXPECT_EQ(ordens(), 0);
    resposta = {};
    mensagens.clear();
    // Marks the quote as converted straight in the database, behind the form's back.
    banco().exec("UPDATE OrcaOfic SET GerouOS = ? WHERE Codigo = 7", {true});
    form->btnGeraOrcaClick();
    // A converted quote is refused silently: no confirmation is asked at all.
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(ordens(), 0);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->listPage());
}

TEST_F(ConversionFormTest, AppointmentsInstallationNamesTheConsultation)
{
    // Installation 197 names the documents differently: the closing button reads "Gravar" and the
    // order is called a consultation.
    core::nomesDocumento() = core::NomesDocumentoDaInstalacao(197);
    core::contexto().NumeroClienteInstalacao = 197;
    abre();
    posicionaNaLista(7);
    EXPECT_EQ(form->Button22->text(), "Gravar");
    form->btnGeraOrcaClick();
    EXPECT_EQ(mensagens, QStringList{"Confirma Geração da Consulta  ?"});
}

TEST_F(ConversionFormTest, Installation7TypesTheNumberUntilItIsFree)
{
    // Order 12 already exists, so typing 12 must be rejected.
    documento("Osv", 12, 5, QDate(2024, 3, 1));
    core::contexto().NumeroClienteInstalacao = 7;
    abre();
    posicionaNaLista(7);
    // Traced: "12a" is not a number ("Código inválido"), "12" hits order 12 ("já existe"), "13" is
    // free and accepted. So there are three boxes and three messages, the confirmation first.
    digita({"12a", "12", "13"});
    form->btnGeraOrcaClick();
    EXPECT_EQ(mensagens, (QStringList{"Confirma Geração da Ordem de Serviço  ?", "Código inválido",
                                      "Ordem de Serviço já existe."}));
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos[0].title, "Ordem de Serviço");
    EXPECT_EQ(pedidos[0].prompt, "Número");
    EXPECT_EQ(pedidos[1].defaultValue, "12a");  // the box keeps what was typed last
    // The quote links to the typed number, and the editor now holds order 13.
    EXPECT_EQ(valor("SELECT NumOS FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 7").toInt(), 13);
    EXPECT_EQ(form->tbOrca->fieldByName("Codigo").asInteger(), 13);
}

TEST_F(ConversionFormTest, Installation302CancellingTheNumberWritesNothing)
{
    core::contexto().NumeroClienteInstalacao = 302;
    abre();
    posicionaNaLista(7);
    // No answers queued: the first box is cancelled.
    digita({});
    form->btnGeraOrcaClick();
    EXPECT_EQ(pedidos.size(), 1);
    EXPECT_EQ(ordens(), 0);
    // The quote is left unmarked, so it can still be converted later.
    EXPECT_FALSE(valor("SELECT GerouOS FROM OrcaOfic WHERE Codigo = 7").toBool());
}

TEST_F(ConversionFormTest, ARowAnotherProgramDeletedIsNamedAndAServiceOrderGoesToTheSalesOrder)
{
    documento("Osv", 4, 5, QDate(2024, 3, 1));
    abre();
    posicionaNaLista(7);
    // Deletes the quote while the list still shows it.
    banco().exec("DELETE FROM OrcaOfic WHERE Tipo = 'Orc'");
    form->btnGeraOrcaClick();
    form->GeraOrcamentoOS();
    // Both paths report the missing quote, each with its own wording: the first has two spaces.
    EXPECT_EQ(mensagens, (QStringList{"Orçamento  não existe.", "Orçamento não existe."}));

    mensagens.clear();
    form->MontaListaOrcamentos();
    // Order 4: on an order, the same button offers a sales order instead.
    posicionaNaLista(4);
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    form->btnGeraOrcaClick();
    EXPECT_EQ(mensagens, QStringList{"Confirma Geração do Pedido?"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Orc'"), 0);
    // The "No" leaves both the quotes and the sales orders untouched.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps"), 0);
}

TEST_F(ConversionFormTest, ThePopUpOffersEachCopyOnceAndCopiesTheOrderIntoAQuote)
{
    documento("Osv", 4, 5, QDate(2024, 3, 1), {{"Situacao", "E"}, {"DataFimOS", QDate(2024, 3, 5)}});
    documento("Osv", 5, 5, QDate(2024, 3, 1), {{"NumOrc", 2}, {"Num_Pdcp", 8}});
    documento("Orc", 6, 5, QDate(2024, 3, 1), {{"NumOS", 1}});
    abre();
    const struct {
        int codigo;
        bool pedido, orcamento, ordem;
    } casos[] = {{4, true, true, false}, {5, false, false, false}, {6, true, false, false}, {7, true, false, true}};
    for (const auto& c : casos) {
        posicionaNaLista(c.codigo);
        form->PopGerarPopup();
        EXPECT_EQ(form->Pedido1->isVisible(), c.pedido) << c.codigo;
        EXPECT_EQ(form->Oramento1->isVisible(), c.orcamento) << c.codigo;
        EXPECT_EQ(form->OrdemdeServio1->isVisible(), c.ordem) << c.codigo;
    }

    posicionaNaLista(4);
    form->Oramento1->trigger();
    EXPECT_EQ(mensagens, QStringList{"Confirma Geração  do Orçamento ?"});
    // Quotes 6 and 7 exist, so the copy of order 4 takes the next code, 8.
    EXPECT_EQ(valor("SELECT Codigo FROM OrcaOfic WHERE Tipo = 'Orc' AND NumOS = 4").toInt(), 8);
    // The closed order's situation is carried into the quote.
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 8").toString(), "E");
    EXPECT_EQ(valor("SELECT NumOrc FROM OrcaOfic WHERE Tipo = 'Osv' AND Codigo = 4").toInt(), 8);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet8);
    EXPECT_EQ(form->tbOrca->fieldByName("Codigo").asInteger(), 8);
    // The copy is already stored, so cancelling its closing page keeps it.
    form->btCancelarEnc->click();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->listPage());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic WHERE Tipo = 'Orc' AND Codigo = 8"), 1);
}

TEST_F(ConversionFormTest, ClosingKeepsAClosingDateAlreadyThere)
{
    documento("Osv", 4, 5, QDate(2024, 3, 1));
    abre();
    posicionaNaLista(4);
    form->btnAltOrca->click();
    // A closing date typed before "Encerrar OS".
    form->findChild<QLineEdit*>("DBEditE3")->setText("05/03/2024");
    form->Button22->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Tipo = 'Osv'").toString(), "E");
    // The typed 05/03 is kept instead of the clock's 10/03.
    EXPECT_EQ(valor("SELECT DataFimOS FROM OrcaOfic WHERE Tipo = 'Osv'").toDate(), QDate(2024, 3, 5));
}

TEST_F(ConversionFormTest, ClosingNeedsThePermissionWhenTheParentProgramControlsThem)
{
    documento("Osv", 4, 5, QDate(2024, 3, 1));
    abre();
    posicionaNaLista(4);
    form->btnAltOrca->click();
    // Both flags must be set for the closing to ask for a permission.
    core::contexto().ExecutadoPorOsExec = true;
    core::contexto().ControlaPermissoes = true;
    form->Button22->click();
    // Set back right after the click, before any assertion can end the test early.
    core::contexto().ExecutadoPorOsExec = false;
    // The refusal message alone; the order stays open and still in Edit.
    EXPECT_EQ(mensagens.size(), 1);
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Tipo = 'Osv'").toString(), "A");
    EXPECT_EQ(form->tbOrca->state(), db::DatasetState::Edit);
}

// "Encerrar OS" whose save is refused (a full disk; another workstation writing does the same):
// one message, and the order stays open on screen, "Fim OS" as it was, what was typed kept; a
// "Gravar" afterwards stores what was typed and the order open, as the user never confirmed the
// closing. (The closing used to stay filled in, and that "Gravar" stored the order closed.)
TEST_F(ConversionFormTest, ARefusedClosingLeavesTheOrderOpenOnScreenAndAfterwards)
{
    documento("Osv", 4, 5, QDate(2024, 3, 1));
    abre();
    posicionaNaLista(4);
    clica(form->btnAltOrca);
    clicaAba(form->PageControl1, form->TabSheet8);
    auto* fim = form->findChild<QLineEdit*>("DBEditE3");
    // Remembered so the test can check the refusal leaves "Fim OS" as it was.
    const QString fimAntes = fim->text();
    QuoteFixture::digita(form->findChild<QLineEdit*>("DBEditE5"), "JOSE");  // "Retirado por"
    // Refuses UPDATEs on the header table with the detail "disco cheio", which the form's message
    // must carry.
    const RefusedWrites recusa{"recusa_encerramento", "OrcaOfic", "UPDATE", "disco cheio"};
    refuseWrites(banco(), recusa);

    clica(form->Button22);

    ASSERT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
    // The database detail is appended at the end of the form's message.
    EXPECT_TRUE(mensagens[0].endsWith("Detalhe: disco cheio")) << mensagens[0].toStdString();
    EXPECT_EQ(pagina(), form->TabSheet8);
    EXPECT_EQ(form->tbOrca->state(), db::DatasetState::Edit);
    EXPECT_EQ(fim->text(), fimAntes);
    EXPECT_EQ(form->findChild<QLineEdit*>("DBEditE5")->text(), "JOSE");
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Tipo = 'Osv'").toString(), "A");
    EXPECT_TRUE(valor("SELECT DataFimOS FROM OrcaOfic WHERE Tipo = 'Osv'").isNull());

    // Lifted through the same description it was set with.
    allowWrites(banco(), recusa);
    mensagens.clear();
    clica(form->btGravarEnc);

    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(pagina(), form->listPage());
    // The closing is not stored even though the save now goes through.
    EXPECT_EQ(valor("SELECT Situacao FROM OrcaOfic WHERE Tipo = 'Osv'").toString(), "A");
    EXPECT_TRUE(valor("SELECT DataFimOS FROM OrcaOfic WHERE Tipo = 'Osv'").isNull());
    // What was typed before the refusal is what gets stored.
    EXPECT_EQ(valor("SELECT RetiradoPor FROM OrcaOfic_2 WHERE Tipo = 'Osv'").toString(), "JOSE");
}

// The list's actions that write a new document or an order, with their write refused: after the
// confirmation, one message; nothing written, the list shown, no record left in edit.
TEST_F(ConversionFormTest, AListActionWhoseWriteIsRefusedWritesNothingAndSaysSoOnce)
{
    documento("Osv", 4, 5, QDate(2024, 3, 1));
    // Client 5's seller 3, with last order number 56, and the branch's FATNATOPER are what the
    // sales order path reads.
    banco().exec("UPDATE Clifor SET Cod_Vend1 = 3 WHERE Cod_Clifor = 5");
    insere("VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 3}, {"UltiPedido", 56}});
    insere("Filial", {{"Filial", 1}, {"FATNATOPER", "10"}});
    struct Caso {
        const char* nome;
        int linha;
        RefusedWrites recusa;
        std::function<void()> age;
        QString confirmacao;
    };
    // Rows 7 (quote) and 4 (order) cover the two order paths and the two sales order paths. The
    // two pop-up confirmations have different spacing.
    const QList<Caso> casos{
        {"Gerar OS", 7, {"recusa_os", "OrcaOfic", "INSERT", "disco cheio"}, [this] { clica(form->BtnGerarOS); },
         "Confirma Geração da Ordem de Serviço  ?"},
        {"pop-up Ordem de Serviço", 7, {"recusa_copia", "OrcaOfic", "INSERT", "disco cheio"},
         [this] {
             form->PopGerarPopup();
             form->OrdemdeServio1->trigger();
         },
         "Confirma Geração  da Ordem de Serviço ?"},
        {"Gerar Ped", 4, {"recusa_pedido", "Pdcps", "INSERT", "disco cheio"}, [this] { clica(form->BtnGerarOS); },
         "Confirma Geração do Pedido?"},
        {"pop-up Pedido", 4, {"recusa_pedido", "Pdcps", "INSERT", "disco cheio"},
         [this] {
             form->PopGerarPopup();
             form->Pedido1->trigger();
         },
         "Confirma Geração do Pedido?"},
    };
    abre();
    // Each case refuses its write, acts and allows again at the end, so the next case starts with
    // the database writable.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        posicionaNaLista(c.linha);
        refuseWrites(banco(), c.recusa);
        mensagens.clear();

        c.age();

        // The confirmation, then one error message: the failure is reported only once.
        ASSERT_EQ(mensagens.size(), 2) << mensagens.join('|').toStdString();
        EXPECT_EQ(mensagens[0], c.confirmacao);
        EXPECT_EQ(db::splitDetail(mensagens[1]).second, "disco cheio") << mensagens[1].toStdString();
        EXPECT_EQ(pagina(), form->listPage());
        EXPECT_EQ(form->tbOrca->state(), db::DatasetState::Browse);
        // Only quote 7 and order 4 remain: no header, second header row or item row is added by a
        // failed conversion.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic"), 2);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfic_2"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaOfii WHERE Tipo = 'Osv'"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Pdcps"), 0);
        // Still 56: no sales order number was used up.
        EXPECT_EQ(conta("SELECT UltiPedido FROM VENDEDOR"), 56);
        EXPECT_EQ(valor("SELECT GerouOS FROM OrcaOfic WHERE Tipo = 'Orc'").toBool(), false);
        // `conta` reads the single value here; the link fields on both documents stay 0.
        EXPECT_EQ(conta("SELECT NumOS FROM OrcaOfic WHERE Tipo = 'Orc'"), 0);
        EXPECT_EQ(conta("SELECT Num_Pdcp FROM OrcaOfic WHERE Tipo = 'Osv'"), 0);
        allowWrites(banco(), c.recusa);
    }
}

}  // namespace
}  // namespace plexon::test
