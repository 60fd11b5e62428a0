// The page "Serviços p/Técnico" of the main editor: entries of a service item through the
// panel, the refusals of Gravar, Cancelar after Incluir, deletion, and the item's hours.
#include "EditorFixture.h"
#include "support/GridInput.h"
#include "support/RefusedWrites.h"
#include "platform/os/Clock.h"
#include "quotes/ItemsPage.h"
#include "quotes/LabourPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace plexon::test {
namespace {

using quotes::LabourPage;

class LabourPageTest : public EditorFixture {
protected:
    // Document Osv 9 gets three items: services 1 and 3 and part 2. The labour page lists only the
    // two services.
    void SetUp() override
    {
        EditorFixture::SetUp();
        documento("Osv", 9, 5, QDate(2024, 3, 10));
        item("Osv", 9, "Serv", 1);
        item("Osv", 9, "Peca", 2);
        item("Osv", 9, "Serv", 3);
    }
    void item(const char* tipo, int codigo, const char* tipoItem, int numero)
    {
        insere("OrcaOfii", {{"Filial", 1},
                            {"Tipo", tipo},
                            {"NumOrca", codigo},
                            {"TipoItem", tipoItem},
                            {"Item", numero},
                            {"Descr_Prod", QStringLiteral("%1 %2").arg(tipoItem).arg(numero)}});
    }
    // Opens the editor, moves to document codigo and enters change mode. It then shows the labour
    // page and returns that page, which lives inside the editor form.
    LabourPage& pagina(int codigo = 9)
    {
        abre();
        posicionaNaLista(codigo);
        form->btnAltOrca->click();
        form->servicosTecnico->mostra();
        return *form->servicosTecnico;
    }
    // One entry of the highlighted service through the panel.
    void lanca(LabourPage& p, const char* inicio, const char* fim, const char* cobradas = "")
    {
        p.btIncluir->click();
        p.edInicio->setText(QLatin1String(inicio));
        p.edFim->setText(QLatin1String(fim));
        // InicioFimExit recomputes the worked hours from start and end, as leaving those fields
        // would. Gravar depends on that value.
        p.InicioFimExit();
        p.edHorasCobradas->setText(QLatin1String(cobradas));
        p.btGravar->click();
    }
    // Reads one column of the Osv item with the given number, which is item 1 unless another is
    // named. Null means the item's hours were never written.
    QVariant doItem(const char* campo, int numero = 1)
    {
        return valor(QStringLiteral("SELECT %1 FROM OrcaOfii WHERE Tipo = 'Osv' AND Item = ?").arg(campo), {numero});
    }
};

TEST_F(LabourPageTest, IncluirPostsTheEntryAndGravarCompletesItAndSumsTheItem)
{
    // The clock is fixed so that the start Incluir proposes can be compared exactly.
    os::ScopedFixedClock relogio(QDateTime(QDate(2024, 3, 10), QTime(8, 15, 30)));
    LabourPage& p = pagina();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabServicosTecnico);
    EXPECT_FALSE(form->isPageVisible(form->TabItens));
    EXPECT_EQ(p.qrServicos->recordCount(), 2);  // the services only
    ASSERT_TRUE(p.btIncluir->isEnabled());

    p.btIncluir->click();
    EXPECT_TRUE(p.pnOperacao->isVisibleTo(form.get()));
    EXPECT_FALSE(form->btGravarEnc->isEnabled());
    EXPECT_FALSE(form->BtnGerarOS->isEnabled());
    EXPECT_FALSE(p.DBGridServicos->isEnabled());
    // Incluir already stores an OperMeca row with Seq 1 for the highlighted item 1. Gravar later
    // completes that row instead of inserting it.
    EXPECT_EQ(conta("SELECT Seq FROM OperMeca WHERE NumOS = 9 AND Item = 1"), 1);
    EXPECT_EQ(valor("SELECT Inicio FROM OperMeca").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(8, 15, 30)));
    // The stored start keeps its seconds (08:15:30), while the field shows minutes only.
    EXPECT_EQ(p.edInicio->text(), "10/03/2024 08:15");

    p.cbTecnico->setCurrentIndex(p.cbTecnico->findData(2));
    p.edFim->setText("10/03/2024 12:45");
    p.InicioFimExit();
    // 12:45 minus 08:15 gives 04:30 worked. The item receives 4 hours and 30 minutes, and the
    // charged 04:00 becomes 4 and 0.
    EXPECT_EQ(p.edHorasTrabalhadas->text(), "04:30");
    p.edHorasCobradas->setText("04:00");
    p.edValorServico->setText("150");
    p.btGravar->click();

    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_FALSE(p.pnOperacao->isVisibleTo(form.get()));
    EXPECT_TRUE(form->btGravarEnc->isEnabled());
    EXPECT_EQ(valor("SELECT HorasTrab FROM OperMeca").toTime(), QTime(4, 30));
    EXPECT_EQ(valor("SELECT CodMecanico FROM OperMeca").toInt(), 2);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorServico FROM OperMeca").toDouble(), 150);
    EXPECT_EQ(doItem("HrTrab").toInt(), 4);
    EXPECT_EQ(doItem("MnTrab").toInt(), 30);
    EXPECT_EQ(doItem("HrCobr").toInt(), 4);
    EXPECT_EQ(doItem("MnCobr").toInt(), 0);
    // The technician's name comes from code 2, which was chosen in cbTecnico.
    EXPECT_EQ(p.tbOper->fieldByName("NomeMec").asString(), "CARLOS");

    p.btIncluir->click();
    // The next entry on the same item takes the following sequence, 2. Cancelar then removes it
    // again.
    EXPECT_EQ(p.tbOper->fieldByName("Seq").asInteger(), 2);
    p.btCancelar->click();
}

TEST_F(LabourPageTest, GravarRefusesAnEndBeforeTheStartOrADayAndCancelarRemovesTheNewEntry)
{
    LabourPage& p = pagina();
    p.btIncluir->click();
    p.edInicio->setText("10/03/2024 08:15");
    p.edFim->setText("10/03/2024 07:00");
    p.InicioFimExit();
    // An end before the start shows 00:00 worked. The check that refuses it happens only in
    // Gravar.
    EXPECT_EQ(p.edHorasTrabalhadas->text(), "00:00");
    p.btGravar->click();
    EXPECT_EQ(mensagens, QStringList{"Data e hora de fim menor que início"});
    EXPECT_TRUE(p.pnOperacao->isVisibleTo(form.get()));
    EXPECT_TRUE(valor("SELECT Fim FROM OperMeca").isNull());

    mensagens.clear();
    // 10/03 08:15 to 11/03 08:15 is exactly 24 hours and is refused, so a period has to be
    // strictly shorter than a day.
    p.edFim->setText("11/03/2024 08:15");
    p.btGravar->click();
    EXPECT_EQ(mensagens, QStringList{"O período entre início e fim deve ser menor que 24 horas."});
    EXPECT_TRUE(valor("SELECT Fim FROM OperMeca").isNull());

    p.btCancelar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);
    EXPECT_FALSE(p.pnOperacao->isVisibleTo(form.get()));
}

TEST_F(LabourPageTest, ChargedHoursThatAreNoTimeAreRefusedAndHoursWithoutALeadingZeroAreKept)
{
    LabourPage& p = pagina();
    // "90" is not read as minutes. The entry stays open, and neither OperMeca nor the item gets
    // charged hours.
    lanca(p, "10/03/2024 08:00", "10/03/2024 09:00", "90");
    EXPECT_EQ(mensagens, QStringList{"'90' não é uma hora válida"});
    EXPECT_TRUE(p.pnOperacao->isVisibleTo(form.get()));
    EXPECT_TRUE(valor("SELECT HorasCobr FROM OperMeca").isNull());
    EXPECT_TRUE(doItem("HrCobr").isNull());

    mensagens.clear();
    p.edHorasCobradas->setText("1:30");
    p.btGravar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_FALSE(p.pnOperacao->isVisibleTo(form.get()));
    EXPECT_EQ(valor("SELECT HorasCobr FROM OperMeca").toTime(), QTime(1, 30));
    EXPECT_EQ(doItem("HrCobr").toInt(), 1);
    EXPECT_EQ(doItem("MnCobr").toInt(), 30);
}

TEST_F(LabourPageTest, EntriesAddUpWithTheCarryAndDeletingTheLastOneLeavesZero)
{
    LabourPage& p = pagina();
    // Three entries of 50 minutes add up to 150 minutes. The carry turns this into 2 hours 30,
    // both for the worked and the charged hours.
    for (int i = 0; i < 3; ++i) lanca(p, "10/03/2024 08:00", "10/03/2024 08:50", "00:50");
    EXPECT_EQ(doItem("HrTrab").toInt(), 2);
    EXPECT_EQ(doItem("MnTrab").toInt(), 30);
    EXPECT_EQ(doItem("HrCobr").toInt(), 2);
    EXPECT_EQ(doItem("MnCobr").toInt(), 30);
    EXPECT_TRUE(doItem("HrTrab", 3).isNull());  // the other service is untouched

    // Answering No to the confirmation keeps the entry. With resposta cleared, the default answer
    // confirms each of the next three deletions, so four questions are asked in all.
    resposta = [](const ui::MessageRequest&) { return ui::No; };
    p.btExcluir->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 3);
    resposta = {};
    for (int i = 0; i < 3; ++i) p.btExcluir->click();
    EXPECT_EQ(mensagens.count("Confirma exclusão do registro?"), 4);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);
    EXPECT_EQ(doItem("HrTrab").toInt(), 0);
    EXPECT_EQ(doItem("MnTrab").toInt(), 0);
    // When the last entry is deleted, the item's hours are written as 0 rather than left null.
    EXPECT_FALSE(doItem("HrTrab").isNull());
}

TEST_F(LabourPageTest, AlterarChangesTheHighlightedEntry)
{
    LabourPage& p = pagina();
    lanca(p, "10/03/2024 08:00", "10/03/2024 09:00");
    p.btAlterar->click();
    // ModoOperacao "A" marks a change. Gravar updates the same row, so the count stays 1 and the
    // item holds 08:00 to 10:15, that is 2 hours 15.
    EXPECT_EQ(p.ModoOperacao, "A");
    EXPECT_EQ(p.edFim->text(), "10/03/2024 09:00");
    p.edFim->setText("10/03/2024 10:15");
    p.btGravar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 1);
    EXPECT_EQ(doItem("HrTrab").toInt(), 2);
    EXPECT_EQ(doItem("MnTrab").toInt(), 15);
    // Cancelar of a change keeps the entry as stored.
    p.btAlterar->click();
    p.edFim->setText("10/03/2024 11:00");
    p.btCancelar->click();
    EXPECT_EQ(valor("SELECT Fim FROM OperMeca").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(10, 15)));
}

TEST_F(LabourPageTest, AQuoteListsNoServicesAndVoltarGoesBackToTheItems)
{
    // Both documents share code 9 but differ in Tipo. Only the Orc one is under test once
    // ComboBox2 switches the list to quotes.
    documento("Orc", 9, 5, QDate(2024, 3, 10));
    item("Orc", 9, "Serv", 1);
    LabourPage& p = pagina(9);
    form->btCancelar->click();
    form->ComboBox2->setCurrentIndex(0);  // quotes
    form->ComboBox2Change();
    posicionaNaLista(9);
    ASSERT_EQ(form->qrOrc->fieldByName("Tipo").asString(), "Orc");
    form->btnAltOrca->click();
    p.mostra();
    EXPECT_FALSE(p.qrServicos->active() && !p.qrServicos->isEmpty());
    EXPECT_FALSE(p.btIncluir->isEnabled());
    // Incluir is disabled here, and a click on it posts no entry.
    p.btIncluir->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);

    p.btVoltar->click();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabItens);
    // Voltar brings back the document pages, such as TabSheet2, and hides the labour page again.
    EXPECT_TRUE(form->isPageVisible(form->TabSheet2));
    EXPECT_FALSE(form->isPageVisible(form->TabServicosTecnico));
}

TEST_F(LabourPageTest, ClosingTheEditorWithAnEntryOpenRemovesTheNewEntry)
{
    LabourPage& p = pagina();
    p.btIncluir->click();
    ASSERT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 1);
    // Closing the editor deletes the row that Incluir had posted and closes tbOper. No unfinished
    // entry is left behind.
    form->close();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);
    EXPECT_FALSE(p.tbOper->active());
}

TEST_F(LabourPageTest, TecnicoLeavesOnlyTheLabourPageUntilVoltar)
{
    abre();
    QApplication::setActiveWindow(form.get());
    posicionaNaLista(9);
    clica(form->btnAltOrca);
    const QList<QWidget*> documento{form->TabSheet2, form->TabComplemento, form->TabItens, form->TabSheet8};
    clicaAba(form->PageControl1, form->TabItens);
    QTableView* itens = form->itens->DBGrid2;
    // Clicks the grid cell with the mouse so that the item changes the way a user would select it.
    // The assertion after it checks that the row chosen is a service.
    QTest::mouseClick(itens->viewport(), Qt::LeftButton, {}, itens->visualRect(itens->model()->index(1, 3)).center());
    ASSERT_EQ(form->tbOrcai->value("TipoItem").toString(), "Serv");
    clica(form->itens->btnTecnico);

    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabServicosTecnico);
    for (QWidget* p : documento) EXPECT_FALSE(form->isPageVisible(p)) << p->objectName().toStdString();
    // While an entry is open not even "Voltar" leads away from it.
    LabourPage& p = *form->servicosTecnico;
    clica(p.btIncluir);
    // While an entry is open, Voltar is disabled. The entry has to be cancelled or saved first.
    EXPECT_FALSE(p.btVoltar->isEnabled());
    clica(p.btCancelar);

    clica(p.btVoltar);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabItens);
    for (QWidget* w : {form->TabSheet2, form->TabItens, form->TabSheet8}) EXPECT_TRUE(form->isPageVisible(w));
    EXPECT_FALSE(form->isPageVisible(form->TabServicosTecnico));
}

// The labour of a service item sums its hours into the stored item: while the item is being
// changed, "Técnico" waits for the item's own "Gravar" or "Cancelar", and says so.
TEST_F(LabourPageTest, AnItemBeingChangedIsSavedOrGivenUpBeforeItsLabour)
{
    abre();
    QApplication::setActiveWindow(form.get());
    posicionaNaLista(9);
    clica(form->btnAltOrca);
    clicaAba(form->PageControl1, form->TabItens);
    quotes::ItemsPage& itens = *form->itens;
    QTableView* grade = itens.DBGrid2;
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(1, 3)).center());
    ASSERT_EQ(form->tbOrcai->value("Item").toInt(), 1);
    // The item is put into change mode and its quantity is typed before Técnico is pressed. That
    // press must be refused without losing the typed 5 or the focus.
    clica(itens.btnAltItem);
    digita(itens.DBEditQuantidade, "5");
    clica(itens.btnTecnico);
    EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Itens\"."});
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabItens);
    EXPECT_FALSE(form->isPageVisible(form->TabServicosTecnico));
    EXPECT_TRUE(itens.painelAberto());
    EXPECT_EQ(itens.DBEditQuantidade->text(), "5.000");
    EXPECT_EQ(form->focusWidget(), itens.DBEditQuantidade);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);

    // Saved, the item takes its labour; the entry and the hours are stored and nothing else is said.
    mensagens.clear();
    clica(itens.btnGravarItem);
    EXPECT_DOUBLE_EQ(doItem("Quantidade").toDouble(), 5);
    clica(itens.btnTecnico);
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabServicosTecnico);
    LabourPage& p = *form->servicosTecnico;
    clica(p.btIncluir);
    // The date fields are filled by keystrokes, not setText. The digits 100320240800 and
    // 100320240930 enter 10/03/2024 08:00 and 09:30, which gives 1 hour 30 on item 1.
    for (auto [caixa, digitos] : {std::pair{p.edInicio, "100320240800"}, std::pair{p.edFim, "100320240930"}}) {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClick(caixa, Qt::Key_Home);
        QTest::keyClicks(caixa, QLatin1String(digitos));
    }
    clica(p.btGravar);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_FALSE(p.pnOperacao->isVisibleTo(form.get()));
    EXPECT_EQ(valor("SELECT HorasTrab FROM OperMeca WHERE Item = 1").toTime(), QTime(1, 30));
    EXPECT_EQ(doItem("HrTrab").toInt(), 1);
    EXPECT_EQ(doItem("MnTrab").toInt(), 30);
}

// An entry whose item's hours cannot be written is not saved: the entry stays open as typed, the
// message says nothing was saved, and its "Cancelar" removes the entry "Incluir" posted.
TEST_F(LabourPageTest, AnEntryIsSavedWithTheItemsHoursOrNotAtAll)
{
    LabourPage& p = pagina();
    const RefusedWrites recusa{"horas_recusadas", "OrcaOfii", "UPDATE", "disco cheio"};
    // Updates of the item's hours are refused. Gravar must then leave the OperMeca row without its
    // end, so the entry and the item stay consistent.
    refuseWrites(banco(), recusa);
    p.btIncluir->click();
    p.edInicio->setText("10/03/2024 08:00");
    p.edFim->setText("10/03/2024 09:00");
    p.InicioFimExit();
    p.btGravar->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("disco cheio")) << mensagens[0].toStdString();
    EXPECT_TRUE(p.pnOperacao->isVisibleTo(form.get()));
    EXPECT_EQ(p.edFim->text(), "10/03/2024 09:00");
    EXPECT_TRUE(valor("SELECT Fim FROM OperMeca").isNull());
    EXPECT_TRUE(doItem("HrTrab").isNull());

    p.btCancelar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OperMeca"), 0);
    EXPECT_FALSE(p.pnOperacao->isVisibleTo(form.get()));
    allowWrites(banco(), recusa);
    lanca(p, "10/03/2024 08:00", "10/03/2024 09:00");
    EXPECT_EQ(doItem("HrTrab").toInt(), 1);
    // The retry after Cancelar reuses Seq 1, because the cancelled row was deleted.
    EXPECT_EQ(conta("SELECT Seq FROM OperMeca"), 1);
}

// "Técnico" shows the labour page alone; its "Voltar" shows again every page of the document
// that showed before, at the installation's choice of pages.
TEST_F(LabourPageTest, VoltarShowsAgainThePagesShownBeforeTecnico)
{
    // Installation 0 and installation 7 differ only in whether TabDeslocamentos is among the pages
    // Voltar shows again.
    const struct {
        int instalacao;
        bool deslocamentos;
    } casos[] = {{0, false}, {7, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        // The editor is rebuilt for each case so that it reads the installation number just set.
        form.reset();
        abre();
        QApplication::setActiveWindow(form.get());
        posicionaNaLista(9);
        clica(form->btnAltOrca);
        clicaAba(form->PageControl1, form->TabItens);
        QTableView* grade = form->itens->DBGrid2;
        int servico = 0;
        while (servico < grade->model()->rowCount() && grade->model()->index(servico, 0).data() != "Serv") ++servico;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, cellCentre(grade, servico, 2));
        ASSERT_EQ(form->tbOrcai->value("TipoItem").toString(), "Serv");
        clica(form->itens->btnTecnico);
        ASSERT_EQ(form->PageControl1->currentWidget(), form->TabServicosTecnico);
        EXPECT_FALSE(form->isPageVisible(form->TabComplemento));
        clica(form->servicosTecnico->btVoltar);
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabItens);
        for (QWidget* w : {form->TabSheet2, form->TabComplemento, form->TabItens, form->TabSheet8})
            EXPECT_TRUE(form->isPageVisible(w)) << w->objectName().toStdString();
        EXPECT_EQ(form->isPageVisible(form->TabDeslocamentos), c.deslocamentos);
        EXPECT_FALSE(form->isPageVisible(form->TabServicosTecnico));
        // Cancelar ends the change mode before the next case rebuilds the form.
        clica(form->btCancelar);
    }
}

}  // namespace
}  // namespace plexon::test
