// The service agenda: the sequence of a day, the list and its date search, the password of the
// changes, Consultar, Cancelar in each mode and the lookups.
#include "ServiceFixture.h"

#include "foundation/SelecaoMultipla.h"
#include "services/MovAgendaServicos.h"
#include "shell/FormulariosMenu.h"
#include "support/BoundBoxes.h"
#include "support/Workers.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace plexon::test {
namespace {

using services::TfoMovAgendaServicos;

// Fixture for the agenda form. Each test starts with customer 10, seller 3 and service 900 seeded
// alike in branches 1 and 2, so entries written by entrada find their names in either branch.
class AgendaTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        for (int filial : {1, 2}) {
            insertRow("Brixel", "Clifor", {{"Filial", filial}, {"Cod_Clifor", 10}, {"Sistema", "0"}, {"NOME", "OFICINA DO ZÉ"}});
            insertRow("Brixel", "VENDEDOR", {{"Filial", filial}, {"Cod_Vende", 3}, {"NOME_VENDE", "PAULO"}});
            insertRow("Brixel", "Estproma",
                      {{"Filial", filial}, {"Cod_Reduz", 900}, {"NOME1", "REVISÃO DE COMPRESSOR"}, {"Nivel1", "90"}});
        }
    }
    void TearDown() override
    {
        // The form is closed through closeGivingUp with the fixture's dialog handler only when the
        // global form pointer is set, so a test that never opened the agenda tears down without
        // touching it.
        if (services::foMovAgendaServicos) closeGivingUp(*services::foMovAgendaServicos, dialogos);
        ServiceFixture::TearDown();
    }
    // Opens the agenda through its menu entry and returns the form that the menu call leaves in
    // services::foMovAgendaServicos.
    TfoMovAgendaServicos& abre()
    {
        shell::FormularioMenu(shell::kMovAgendaServicos)();
        return *services::foMovAgendaServicos;
    }
    // Writes a stored entry straight into the table, bypassing the form. Customer 10 and seller 3
    // are fixed and no departure time is set, which is why agendados shows these rows ending in an
    // empty field. The default service 900 names the seeded product, while another code, such as
    // 777 below, names nothing.
    void entrada(int filial, const QDate& data, int sequencia, int servico = 900)
    {
        insertRow("Brixel", "AgendaServicos",
                  {{"Filial", filial}, {"Data", data}, {"Sequencia", sequencia}, {"Cod_Clifor", 10}, {"Cod_Vende", 3},
                   {"Cod_Reduz", servico}});
    }
    // Incluir, the date typed and left, then the rest of the entry and Gravar.
    void agenda(TfoMovAgendaServicos& f, const QString& data, const QString& hora = QStringLiteral("08:30"))
    {
        clica(&f, "BotaoIncluir");
        digita(&f, "DBEditData", data);
        // Leaving the date is what gives the entry its sequence and writes it under its day. The
        // Cancelar test shows this by counting rows right after the call.
        f.DBEditDataExit();
        digita(&f, "DBEditCliente", QStringLiteral("10"));
        digita(&f, "DBEditVendedor", QStringLiteral("3"));
        digita(&f, "DBEditServico", QStringLiteral("900"));
        digita(&f, "DBEditHoraSaida", hora);
        clica(&f, "BotaoGravar");
    }
    // Each row comes back as its fields joined by pipes, in date then sequence order. An unset
    // HoraSaida is an empty last field, as in "1|15/12/2026|1|10|3|900|".
    QStringList agendados()
    {
        return linhas("SELECT Filial, Data, Sequencia, Cod_Clifor, Cod_Vende, Cod_Reduz, HoraSaida FROM AgendaServicos "
                      "ORDER BY Data, Sequencia");
    }
    // The day the tests book. The typed text "15/12/2026" must match it.
    const QDate dia{2026, 12, 15};
};

// The sequence a new entry gets is one more than the number of entries already on the 15th across
// every branch, not per branch. For "duas filiais no dia" the entries on the 15th are in branches
// 2, 1 and 3, so the new branch-1 entry gets 4. For "outro dia" the only entries are on the 14th
// and the 16th, so it gets 1.
TEST_F(AgendaTest, TheFirstEntryOfADayGetsOneWhateverTheBranchAndTheSequenceCountsEveryBranch)
{
    struct Case {
        const char* nome;
        std::vector<std::pair<int, QDate>> antes;  // branch and day of the entries already there
        // The sequence the new entry must show and be written under.
        int esperado;
    };
    const Case cases[] = {
        {"vazia", {}, 1},
        {"outro dia", {{1, QDate(2026, 12, 14)}, {1, QDate(2026, 12, 16)}}, 1},
        {"outra filial no dia", {{2, QDate(2026, 12, 15)}}, 2},
        {"duas filiais no dia", {{2, QDate(2026, 12, 15)}, {1, QDate(2026, 12, 15)}, {3, QDate(2026, 12, 15)}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty table so that rows of the previous case are not counted.
        db::Query(QStringLiteral("Brixel"), QStringLiteral("DELETE FROM AgendaServicos")).execSql();
        int seq = 0;
        // The seeded rows are numbered 1, 2, 3 in order whatever their branch, so no two of them
        // share a day and a sequence.
        for (const auto& [filial, data] : c.antes) entrada(filial, data, ++seq);
        TfoMovAgendaServicos& f = abre();
        clica(&f, "BotaoIncluir");
        digita(&f, "DBEditData", QStringLiteral("15/12/2026"));
        f.DBEditDataExit();
        EXPECT_EQ(f.DBEditSequencia->text(), QString::number(c.esperado));
        // Besides the box, the row itself must already exist in branch 1 under that day and
        // sequence. It is written before any Gravar.
        EXPECT_EQ(linhas("SELECT Filial, Sequencia FROM AgendaServicos WHERE Filial = 1 AND Data = ? AND Sequencia = ?",
                         {dia, c.esperado}),
                  QStringList{QStringLiteral("1|%1").arg(c.esperado)});
        // Cancelar removes the written entry. The form is then closed and pending deferred
        // deletions are delivered before the next case opens the agenda again.
        clica(&f, "BotaoCancelar");
        f.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// No duplicate check refuses the second booking with the same customer, seller and hour. The two
// entries take sequences 1 and 2, the list is shown after each Gravar and no message is raised.
TEST_F(AgendaTest, TwoEntriesForTheSameCustomerSellerAndHourAreBothAcceptedAndListed)
{
    TfoMovAgendaServicos& f = abre();
    agenda(f, QStringLiteral("15/12/2026"));
    agenda(f, QStringLiteral("15/12/2026"));
    EXPECT_EQ(agendados(), (QStringList{"1|15/12/2026|1|10|3|900|08:30:00", "1|15/12/2026|2|10|3|900|08:30:00"}));
    EXPECT_EQ(f.qrAgenda->recordCount(), 2);
    EXPECT_TRUE(f.isPageVisible(f.listPage()));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(AgendaTest, CancelarOfANewEntryRemovesItEvenAfterItsDateWasLeft)
{
    entrada(1, dia, 1);
    TfoMovAgendaServicos& f = abre();
    clica(&f, "BotaoIncluir");
    digita(&f, "DBEditData", QStringLiteral("15/12/2026"));
    f.DBEditDataExit();
    // Leaving the date has already written the new entry next to the seeded one. Cancelar deletes
    // only the new entry and keeps the seeded row unchanged.
    EXPECT_EQ(agendados().size(), 2);
    clica(&f, "BotaoCancelar");
    EXPECT_EQ(agendados(), QStringList{"1|15/12/2026|1|10|3|900|"});
    // Before the date was left nothing was written.
    clica(&f, "BotaoIncluir");
    clica(&f, "BotaoCancelar");
    EXPECT_EQ(agendados().size(), 1);
}

// A new entry another workstation was typing when it was killed held sequence 1 of its day (typed
// on the 14th, then moved to the 15th by the date box's handler, which posts it before its
// "Gravar"): while it lives the place is its own; once it is gone, the agenda's opening lists
// nothing of it and the next "Incluir" on that day takes sequence 1 again.
TEST_F(AgendaTest, AnEntryOfAWorkstationKilledBeforeGravarGivesItsPlaceInTheDayBack)
{
    // The worker runs as a second workstation in its own process. Its arguments are the mode, the
    // resolved database alias, the date it types first and the date it moves the entry to.
    QProcess outra;
    outra.start(QStringLiteral(SERVICE_WORKER_PATH), {"agendaabandonada", db::aliases::resolve("Brixel"),
                                                      QStringLiteral("14/12/2026"), QStringLiteral("15/12/2026")});
    // The worker prints the sequence it obtained once its entry is posted. The test waits up to 60
    // seconds for that output and requires it to be 1.
    ASSERT_TRUE(outra.waitForReadyRead(60000)) << outra.readAllStandardError().toStdString();
    ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "1") << outra.readAllStandardError().toStdString();
    // While the worker lives, its entry on the 15th with sequence 1 is stored with a provisional
    // mark keyed by branch, date and sequence.
    EXPECT_EQ(linhas("SELECT Kind, RowKey FROM ProvisionalMark"), QStringList{"AGENDASERVICOS|[1,\"2026-12-15\",1]"});
    EXPECT_EQ(linhas("SELECT Data, Sequencia FROM AgendaServicos"), QStringList{"15/12/2026|1"});
    TfoMovAgendaServicos& f = abre();
    clica(&f, "BotaoIncluir");
    digita(&f, "DBEditData", QStringLiteral("15/12/2026"));
    f.DBEditDataExit();
    // The held place counts, so this workstation gets 2 rather than 1.
    EXPECT_EQ(f.DBEditSequencia->text(), "2") << "its holder lives";
    clica(&f, "BotaoCancelar");
    f.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // killHolder is given the worker and the entry's key (branch 1, the 15th, sequence 1), and the
    // test stops unless it returns true.
    ASSERT_TRUE(killHolder(outra, "Brixel", "AgendaServicos", {1, dia, 1}));
    TfoMovAgendaServicos& g = abre();
    // On the next opening neither the dead entry nor its mark is left. A new booking then takes
    // sequence 1 and leaves no mark once saved.
    EXPECT_EQ(g.qrAgenda->recordCount(), 0);
    EXPECT_TRUE(linhas("SELECT Kind FROM ProvisionalMark").isEmpty());
    agenda(g, QStringLiteral("15/12/2026"));
    EXPECT_EQ(agendados(), QStringList{"1|15/12/2026|1|10|3|900|08:30:00"});
    EXPECT_TRUE(linhas("SELECT Kind FROM ProvisionalMark").isEmpty());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(AgendaTest, ANewDateTypedLaterMovesTheEntryToThatDay)
{
    // The 20th already holds sequence 1, so an entry moved there must take 2.
    entrada(1, QDate(2026, 12, 20), 1);
    TfoMovAgendaServicos& f = abre();
    clica(&f, "BotaoIncluir");
    digita(&f, "DBEditData", QStringLiteral("15/12/2026"));
    f.DBEditDataExit();
    f.DBEditDataExit();  // left again on the same day: it stays where it is
    // The entry is written under its day already, and its date still takes typing.
    QLineEdit* data = filho<QLineEdit>(&f, "DBEditData");
    EXPECT_FALSE(data->isReadOnly());
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("20/12/2026"));
    EXPECT_EQ(data->text(), QStringLiteral("20/12/2026"));
    // Leaving the date a second time, now with the 20th, moves the written entry: it takes
    // sequence 2 on that day and no row is left on the 15th.
    f.DBEditDataExit();
    EXPECT_EQ(f.DBEditSequencia->text(), "2");
    EXPECT_EQ(linhas("SELECT Data, Sequencia FROM AgendaServicos ORDER BY Data, Sequencia"),
              (QStringList{"20/12/2026|1", "20/12/2026|2"}));
    // Gravar keeps the moved entry where it is and adds no other row.
    clica(&f, "BotaoGravar");
    EXPECT_EQ(linhas("SELECT Data, Sequencia FROM AgendaServicos ORDER BY Data, Sequencia"),
              (QStringList{"20/12/2026|1", "20/12/2026|2"}));
}

TEST_F(AgendaTest, AnEmptyOrInvalidDateIsRefusedAndNothingIsWritten)
{
    TfoMovAgendaServicos& f = abre();
    clica(&f, "BotaoIncluir");
    // Leaving an empty date raises the message and writes nothing.
    f.DBEditDataExit();
    EXPECT_EQ(mensagens, QStringList{"Informe a data do agendamento."});
    // 31/02/2026 is no real date. The refusal comes at Gravar, with one message quoting the typed
    // text, and the form stays on its edit page.
    digita(&f, "DBEditData", QStringLiteral("31/02/2026"));
    mensagens.clear();
    clica(&f, "BotaoGravar");
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().contains("31/02/2026")) << mensagens.first().toStdString();
    EXPECT_TRUE(agendados().isEmpty());
    EXPECT_TRUE(f.isPageVisible(f.TabSheet2));
}

TEST_F(AgendaTest, ConsultarShowsTheEntryWithEverythingDisabledAndCancelarChangesNothing)
{
    entrada(1, dia, 1);
    TfoMovAgendaServicos& f = abre();
    // Consultar opens mode "C". The panel and the listed boxes are disabled, yet the customer and
    // service names are still filled in from the codes. Cancelar stays usable and returns to the
    // list without touching the row.
    clica(&f, "BotaoConsultar");
    EXPECT_EQ(f.ModoDocumento, "C");
    EXPECT_TRUE(f.isPageVisible(f.TabSheet2));
    EXPECT_FALSE(f.PanelAgendamento->isEnabled());
    for (const char* c : {"DBEditData", "DBEditCliente", "BtPesqCliente", "BotaoGravar", "DBEditObservacoes"})
        EXPECT_FALSE(filho<QWidget>(&f, c)->isEnabled()) << c;
    EXPECT_EQ(f.DBEditCliente->text(), "10");
    EXPECT_EQ(f.EdNomeCliente->text(), "OFICINA DO ZÉ");
    EXPECT_EQ(f.EdNomeServico->text().toStdString(), "REVISÃO DE COMPRESSOR");
    EXPECT_TRUE(f.BotaoCancelar->isEnabled());
    clica(&f, "BotaoCancelar");
    EXPECT_TRUE(f.isPageVisible(f.listPage()));
    EXPECT_TRUE(f.PanelAgendamento->isEnabled());
    EXPECT_EQ(agendados(), QStringList{"1|15/12/2026|1|10|3|900|"});
}

TEST_F(AgendaTest, AlterarKeepsTheDateAndSequenceAndCancelarKeepsTheEntry)
{
    entrada(1, dia, 1);
    TfoMovAgendaServicos& f = abre();
    // Alterar disables the date box, so date and sequence cannot change. A new time is dropped by
    // Cancelar and stored as 14:00:00 by Gravar.
    clica(&f, "BotaoAlterar");
    EXPECT_FALSE(f.DBEditData->isEnabled());
    digita(&f, "DBEditHoraSaida", QStringLiteral("14:00"));
    clica(&f, "BotaoCancelar");
    EXPECT_EQ(agendados(), QStringList{"1|15/12/2026|1|10|3|900|"});
    clica(&f, "BotaoAlterar");
    digita(&f, "DBEditHoraSaida", QStringLiteral("14:00"));
    clica(&f, "BotaoGravar");
    EXPECT_EQ(agendados(), QStringList{"1|15/12/2026|1|10|3|900|14:00:00"});
}

// An entry whose customer, seller or service names nothing (saved without them, or a code the
// branch lacks) is listed with its codes and empty names, so that it can be altered or deleted.
TEST_F(AgendaTest, AnEntryWhoseCodesNameNothingIsListedAndCanBeDeleted)
{
    // Sequence 2 names service 777, which Estproma does not hold. Sequence 3 belongs to branch 2.
    // Sequence 4 has only its key and no codes at all. All four are listed, so the list spans both
    // branches.
    entrada(1, dia, 1);
    entrada(1, dia, 2, 777);
    entrada(2, dia, 3);
    insertRow("Brixel", "AgendaServicos", {{"Filial", 1}, {"Data", dia}, {"Sequencia", 4}});
    TfoMovAgendaServicos& f = abre();
    EXPECT_EQ(f.qrAgenda->recordCount(), 4);
    ASSERT_TRUE(vaiPara(*f.qrAgenda, QStringLiteral("Sequencia"), 2));
    EXPECT_EQ(f.qrAgenda->value(QStringLiteral("Cod_Reduz")).toInt(), 777);
    // A missing service gives an empty NOME1, while the customer name of the same row still
    // resolves.
    EXPECT_EQ(f.qrAgenda->value(QStringLiteral("NOME1")).toString(), "");
    EXPECT_EQ(f.qrAgenda->value(QStringLiteral("NOME")).toString(), "OFICINA DO ZÉ");
    ASSERT_TRUE(vaiPara(*f.qrAgenda, QStringLiteral("Sequencia"), 4));
    // From here on every confirmation is accepted, so Excluir of the entry without codes goes
    // through and leaves sequences 1 to 3.
    confirmaTudo();
    clica(&f, "BotaoExcluir");
    EXPECT_EQ(linhas("SELECT Sequencia FROM AgendaServicos ORDER BY Sequencia"), (QStringList{"1", "2", "3"}));
}

// Typed through as a user does: the date and time boxes carry their masks (a time typed 0130 is
// 01:30), and Enter goes from a code to the next box, passing the code's search button.
TEST_F(AgendaTest, EnterPassesTheSearchButtonsAndTheMaskedBoxesTakeDigits)
{
    TfoMovAgendaServicos& f = abre();
    // Focus checks and real key events need an active window, so the test makes the form active
    // and waits for it.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.BotaoIncluir, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f.DBEditData);
    // The date box takes digits only. Its mask turns 15122026 into 15/12/2026.
    QTest::keyClicks(f.DBEditData, "15122026");
    EXPECT_EQ(f.DBEditData->text(), "15/12/2026");
    // Each step names the box that must hold the focus and the digits typed into it, followed by
    // Enter. The date box gets no text because it is already filled. If Enter stopped on a code's
    // search button, the next step's focus check would fail.
    const std::pair<const char*, const char*> passos[] = {
        {"DBEditData", ""},         {"DBEditCliente", "10"},  {"DBEditVendedor", "3"},
        {"DBEditServico", "900"},   {"DBEditTempoAprox", "0130"}, {"DBEditPlaca", "ABC1D23"},
        {"DBEditDataSaida", "16122026"}, {"DBEditHoraSaida", "0830"},
    };
    for (const auto& [caixa, texto] : passos) {
        SCOPED_TRACE(caixa);
        ASSERT_EQ(QApplication::focusWidget(), filho<QLineEdit>(&f, caixa));
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // After the departure time, Enter leaves the focus on the return date. That box stays empty,
    // so DataRetorno is stored empty.
    EXPECT_EQ(QApplication::focusWidget(), filho<QLineEdit>(&f, "DBEditDataRetorno"));
    EXPECT_EQ(filho<QLineEdit>(&f, "DBEditTempoAprox")->text(), "01:30");
    QTest::mouseClick(f.BotaoGravar, Qt::LeftButton);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(linhas("SELECT Data, Sequencia, Cod_Clifor, Cod_Vende, Cod_Reduz, TempoAprox, PlacaVeiculo, DataSaida, "
                     "HoraSaida, DataRetorno FROM AgendaServicos"),
              QStringList{"15/12/2026|1|10|3|900|01:30:00|ABC1D23|16/12/2026|08:30:00|"});
}

// Every box bound to a field of an entry, typed on "Alterar" and saved by "Gravar", is in the
// stored row: codes, masked times and dates, the plate and the observations.
TEST_F(AgendaTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    entrada(1, dia, 1);
    TfoMovAgendaServicos& f = abre();
    showActive(&f);
    // The round-trip check is given the form, its bound fields, how to enter Alterar on sequence 1
    // and how to save. It returns the names of the boxes it checked, and those must cover the
    // listed ones.
    const QStringList conferidas = checkBoundBoxesRoundTrip(
        {.form = &f,
         .fields = &f.fields(),
         .edit = [&] { altera(f, *f.qrAgenda, QStringLiteral("Sequencia"), 1, f.BotaoAlterar); },
         .save = [&] { grava(f, f.BotaoGravar, f.BotaoCancelar); }});
    expectBoxesChecked(conferidas, {"DBEditCliente", "DBEditVendedor", "DBEditServico", "DBEditTempoAprox", "DBEditPlaca",
                                    "DBEditDataSaida", "DBEditHoraSaida", "DBEditDataRetorno", "DBEditHoraRetorno",
                                    "DBEditObservacoes"});
    // Date and sequence, the entry's key, are not typed and keep their values.
    EXPECT_EQ(linhas("SELECT Data, Sequencia FROM AgendaServicos"), QStringList{"15/12/2026|1"});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(AgendaTest, TheDateSearchMovesToTheDayAndADayWithoutEntriesLeavesTheList)
{
    entrada(1, QDate(2026, 12, 10), 1);
    entrada(1, QDate(2026, 12, 18), 1);
    entrada(1, QDate(2026, 12, 22), 1);
    TfoMovAgendaServicos& f = abre();
    // Each search calls the Enter and Change handlers around the typing, in the order the box's
    // own events would, and returns the date under the list's cursor.
    auto buscaData = [&](const QString& texto) {
        f.EdPesquisaDataEnter();
        digita(&f, "EdPesquisaData", texto);
        f.EdPesquisaDataChange();
        return f.qrAgenda->value(QStringLiteral("Data")).toDate();
    };
    EXPECT_EQ(buscaData(QStringLiteral("18/12/2026")), QDate(2026, 12, 18));
    // The 19th has no entry, and the incomplete "22/12/20" names no full date, so both leave the
    // cursor on the 18th. Only the full 22/12/2026 moves it to the 22nd.
    EXPECT_EQ(buscaData(QStringLiteral("19/12/2026")), QDate(2026, 12, 18));
    EXPECT_EQ(buscaData(QStringLiteral("22/12/20")), QDate(2026, 12, 18));
    EXPECT_EQ(buscaData(QStringLiteral("22/12/2026")), QDate(2026, 12, 22));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(AgendaTest, ARefusedPasswordLeavesIncluirAlterarAndExcluirWithoutEffect)
{
    entrada(1, dia, 1);
    // With the agenda's change password set, each of Incluir, Alterar and Excluir leaves the mode
    // empty and the list shown, keeps the row and raises no message.
    senha(services::kSenhaAgenda, QStringLiteral("SEGREDO"));
    confirmaTudo();
    TfoMovAgendaServicos& f = abre();
    for (const char* b : {"BotaoIncluir", "BotaoAlterar", "BotaoExcluir"}) {
        SCOPED_TRACE(b);
        clica(&f, b);
        EXPECT_TRUE(f.ModoDocumento.isEmpty());
        EXPECT_TRUE(f.isPageVisible(f.listPage()));
    }
    EXPECT_EQ(agendados().size(), 1);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    // Consultar asks nothing.
    clica(&f, "BotaoConsultar");
    EXPECT_EQ(f.ModoDocumento, "C");
}

TEST_F(AgendaTest, ExcluirAsksAndDeletesTheListedEntry)
{
    entrada(1, dia, 1);
    entrada(1, dia, 2);
    TfoMovAgendaServicos& f = abre();
    ASSERT_TRUE(vaiPara(*f.qrAgenda, QStringLiteral("Sequencia"), 2));
    // The first answer is No: the question is shown once and both rows stay.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::No; };
    clica(&f, "BotaoExcluir");
    EXPECT_EQ(mensagens, QStringList{"Confirma exclusão deste agendamento?"});
    EXPECT_EQ(agendados().size(), 2);
    confirmaTudo();
    // With every confirmation now accepted, the cursor is put back on sequence 2 before Excluir,
    // and only that row is deleted.
    ASSERT_TRUE(vaiPara(*f.qrAgenda, QStringLiteral("Sequencia"), 2));
    clica(&f, "BotaoExcluir");
    EXPECT_EQ(linhas("SELECT Sequencia FROM AgendaServicos"), QStringList{"1"});
}

TEST_F(AgendaTest, TheCustomerLookupWritesTheChosenCodeIntoTheEntry)
{
    TfoMovAgendaServicos& f = abre();
    clica(&f, "BotaoIncluir");
    digita(&f, "DBEditData", QStringLiteral("15/12/2026"));
    f.DBEditDataExit();
    // The selection dialog opened by the search button is answered by double-clicking its list and
    // pressing its select button, which picks the row under its cursor. Customer 10 is the only
    // customer seeded.
    modal = [](QDialog& d) {
        auto& s = dynamic_cast<foundation::TFoSelecaoMultipla&>(d);
        s.DbgListaDblClick();
        s.Btn_selClick();
    };
    clica(&f, "BtPesqCliente");
    EXPECT_EQ(f.DBEditCliente->text(), "10");
    EXPECT_EQ(f.EdNomeCliente->text(), "OFICINA DO ZÉ");
    // The chosen code reaches the table's field as well, not only the box.
    EXPECT_EQ(f.tbAgenda->value(QStringLiteral("Cod_Clifor")).toInt(), 10);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

}  // namespace
}  // namespace plexon::test
