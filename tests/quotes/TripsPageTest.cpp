// The page "Deslocamentos" of the main editor: a trip entered through its panel, values that
// follow the readings, the unit values from the company parameters, and the order's sums.
#include "EditorFixture.h"
#include "core/Contexto.h"
#include "foundation/ParametrosEmpresa.h"
#include "quotes/TripsPage.h"

#include <QLineEdit>

namespace plexon::test {
namespace {

using quotes::TripsPage;

// The fixture opens the main editor on service order 9 and stores the km and hour unit values as
// company parameters written as pt_BR text.
class TripsPageTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The page reads "1,50" and "80,00" in the default locale, so pt_BR is set here and put
        // back to C in TearDown.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        foundation::GravaParametro("Brixel", 1, "VlrHoraKmPlexon", 1, false, 0, "1,50");
        foundation::GravaParametro("Brixel", 1, "VlrHoraMobPlexon", 2, false, 0, "80,00");
        // Osv 9 is the order that pagina opens by default.
        documento("Osv", 9, 5, QDate(2024, 3, 10));
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        QLocale::setDefault(QLocale::c());
    }
    TripsPage& pagina(int codigo = 9)
    {
        // pagina selects the order in the list and puts it into alteration. It then makes the
        // trips tab visible before selecting it, and returns the page held by form.
        abre();
        posicionaNaLista(codigo);
        form->btnAltOrca->click();
        form->PageControl1->setTabVisible(form->PageControl1->indexOf(form->TabDeslocamentos), true);
        form->PageControl1->setCurrentWidget(form->TabDeslocamentos);
        return *form->deslocamentos;
    }
    void digita(TripsPage& p, const char* campo, const char* texto)
    {
        // digita writes the text and then calls the handler the box name points to. Km boxes
        // recompute the distance, Hr boxes the hours, and any other box the values.
        QLineEdit* e = p.campo(QLatin1String(campo));
        ASSERT_NE(e, nullptr) << campo;
        e->setText(QLatin1String(texto));
        if (QByteArray(campo).startsWith("Km"))
            p.KmExit();
        else if (QByteArray(campo).startsWith("Hr"))
            p.HoraExit();
        else
            p.ValorExit();
    }
    // Unlike digita, texto does not check that the box exists.
    QString texto(TripsPage& p, const char* campo) { return p.campo(QLatin1String(campo))->text(); }
};

TEST_F(TripsPageTest, ATripComputesKmHoursAndValuesAndSumsIntoTheOrder)
{
    TripsPage& p = pagina();
    // Before Incluir only the list is usable. Entering a trip enables the trip panel and hides
    // TabSheet2 and TabItens, and saving the trip shows TabSheet2 again.
    EXPECT_TRUE(p.pnLista->isEnabled());
    EXPECT_FALSE(p.pnDesloc->isEnabled());
    p.btIncluir->click();
    EXPECT_TRUE(p.pnDesloc->isEnabled());
    EXPECT_FALSE(form->isPageVisible(form->TabSheet2));
    EXPECT_FALSE(form->isPageVisible(form->TabItens));
    // The unit values come from the two parameters and are shown with two decimals in pt_BR.
    EXPECT_EQ(texto(p, "ValorUnKm"), "1,50");
    EXPECT_EQ(texto(p, "ValorUnHr"), "80,00");

    digita(p, "KmSaiEmp", "10500");
    digita(p, "KmCheEmp", "10620");
    EXPECT_EQ(texto(p, "QuantKm"), "120");
    EXPECT_EQ(texto(p, "ValorTotKm"), "180,00");
    digita(p, "HrSaiEmp", "07:40");
    digita(p, "HrCheEmp", "18:10");
    EXPECT_EQ(texto(p, "QuantHrDesloc"), "10:30");
    // Lunch typed first leaves the time at the customer until both of its times are in.
    digita(p, "HrIniAlmoco", "12:00");
    // With the lunch typed first, QuantHr stays empty until HrSaiCli is in. Then 8:00 at 80,00
    // gives 640,00.
    digita(p, "HrFimAlmoco", "13:15");
    digita(p, "HrCheCli", "08:30");
    EXPECT_EQ(texto(p, "QuantHr"), "");
    digita(p, "HrSaiCli", "17:45");
    EXPECT_EQ(texto(p, "QuantHr"), "08:00");
    EXPECT_EQ(texto(p, "ValorTotHr"), "640,00");
    digita(p, "ValorDesp", "35,50");

    // Saving the trip stores it with Seq 1 and the computed values, and refreshes the order's sum
    // boxes edTotTotalKm and edTotTotalHr.
    p.btGravar->click();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_TRUE(p.pnLista->isEnabled());
    EXPECT_TRUE(form->isPageVisible(form->TabSheet2));
    EXPECT_EQ(conta("SELECT Seq FROM OrcaDesloc WHERE Tipo = 'Osv' AND Codigo = 9"), 1);
    EXPECT_EQ(conta("SELECT QuantKm FROM OrcaDesloc"), 120);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotKm FROM OrcaDesloc").toDouble(), 180);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotHr FROM OrcaDesloc").toDouble(), 640);
    EXPECT_EQ(valor("SELECT QuantHr FROM OrcaDesloc").toTime(), QTime(8, 0));
    EXPECT_EQ(form->findChild<QLineEdit*>("edTotTotalKm")->text(), "120");
    EXPECT_EQ(form->findChild<QLineEdit*>("edTotTotalHr")->text(), "08:00");

    // The sums are stored with the header.
    form->btGravar->click();
    // The sums reach OrcaOfic_2 once the order itself has been saved.
    EXPECT_EQ(conta("SELECT TotalKm FROM OrcaOfic_2 WHERE Tipo = 'Osv' AND Codigo = 9"), 120);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotDesp FROM OrcaOfic_2").toDouble(), 35.5);
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotHr FROM OrcaOfic_2").toDouble(), 640);
}

TEST_F(TripsPageTest, TheItemForPostingIsStoredWithTheHeader)
{
    // Both level-90 products appear in cbCodigoMO. Picking one and emitting activated, then saving
    // the order, stores its Cod_Reduz 41 in CodigoMO.
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 40}, {"NOME1", "DESLOCAMENTO"}, {"Nivel1", "90"}});
    insere("Estproma", {{"Filial", 1}, {"Cod_Reduz", 41}, {"NOME1", "MAO DE OBRA"}, {"Nivel1", "90"}});
    TripsPage& p = pagina();
    const int escolhido = p.cbCodigoMO->findText("MAO DE OBRA");
    ASSERT_GE(escolhido, 0);
    p.cbCodigoMO->setCurrentIndex(escolhido);
    emit p.cbCodigoMO->activated(escolhido);
    form->btGravar->click();
    EXPECT_EQ(conta("SELECT CodigoMO FROM OrcaOfic_2 WHERE Tipo = 'Osv' AND Codigo = 9"), 41);

    // Reopening the order for alteration shows the stored item in the combo again.
    posicionaNaLista(9);
    form->btnAltOrca->click();
    form->PageControl1->setTabVisible(form->PageControl1->indexOf(form->TabDeslocamentos), true);
    form->PageControl1->setCurrentWidget(form->TabDeslocamentos);
    EXPECT_EQ(p.cbCodigoMO->currentText(), "MAO DE OBRA");
}

TEST_F(TripsPageTest, TheOrdersTripValuesAreTypedOnlyWhereTheInstallationAllows)
{
    // Under installation 302 the order's three trip value boxes can be typed in; under 0 they are
    // read-only. The km total is read-only under both.
    for (const int instalacao : {0, 302}) {
        SCOPED_TRACE(instalacao);
        core::contexto().NumeroClienteInstalacao = instalacao;
        pagina();
        for (const char* nome : {"edTotValorTotKm", "edTotValorTotHr", "edTotValorTotDesp"})
            EXPECT_EQ(form->findChild<QLineEdit*>(nome)->isReadOnly(), instalacao != 302) << nome;
        EXPECT_TRUE(form->findChild<QLineEdit*>("edTotTotalKm")->isReadOnly());
    }
    // After the loop the context still holds 302, so 250,50 typed and finished is stored as 250.5
    // with the order.
    QLineEdit* km = form->findChild<QLineEdit*>("edTotValorTotKm");
    km->setText("250,50");
    emit km->editingFinished();
    form->btGravar->click();
    EXPECT_DOUBLE_EQ(valor("SELECT ValorTotKm FROM OrcaOfic_2 WHERE Tipo = 'Osv' AND Codigo = 9").toDouble(), 250.5);
    // The installation number lives in the shared context, so it is reset for the other tests.
    core::contexto().NumeroClienteInstalacao = 0;
}

TEST_F(TripsPageTest, ValuesFollowTheReadingsButATypedTotalStaysUntilTheyChange)
{
    TripsPage& p = pagina();
    p.btIncluir->click();
    // A typed 200,00 survives re-entering an unchanged reading. Changing the arrival to 10700
    // recomputes 200 km × 1,50 = 300,00, and a unit of 2,00 then gives 400,00.
    digita(p, "KmSaiEmp", "10500");
    digita(p, "KmCheEmp", "10620");
    p.campo("ValorTotKm")->setText("200,00");
    digita(p, "KmSaiEmp", "10500");
    EXPECT_EQ(texto(p, "ValorTotKm"), "200,00");
    digita(p, "KmCheEmp", "10700");
    EXPECT_EQ(texto(p, "ValorTotKm"), "300,00");
    digita(p, "ValorUnKm", "2,00");
    EXPECT_EQ(texto(p, "ValorTotKm"), "400,00");
    // 08:30 to 10:50 is 2:20, and 7/3 × 80 = 186,67 when shown with two decimals.
    digita(p, "HrCheCli", "08:30");
    digita(p, "HrSaiCli", "10:50");
    EXPECT_EQ(texto(p, "ValorTotHr"), "186,67");
    // Cancelling the new trip leaves OrcaDesloc empty.
    p.btCancelar->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaDesloc"), 0);
}

TEST_F(TripsPageTest, TripsBelongToServiceOrdersAndADayOfHoursIsRefused)
{
    // Document Orc 4 needs a fresh editor, so form is reset. Choosing ComboBox2's first entry and
    // calling its change handler then lets the list reach document 4.
    documento("Orc", 4, 5, QDate(2024, 3, 10));
    form = nullptr;
    abre();
    form->ComboBox2->setCurrentIndex(0);
    form->ComboBox2Change();
    posicionaNaLista(4);
    form->btnAltOrca->click();
    // On a document that is not a service order, Incluir shows the refusal and leaves the trip
    // panel disabled.
    form->deslocamentos->btIncluir->click();
    EXPECT_EQ(mensagens, QStringList{"Deslocamentos só podem ser incluídos em Ordem de Serviço."});
    EXPECT_FALSE(form->deslocamentos->pnDesloc->isEnabled());
    form->btCancelar->click();

    // A stored trip of 20:00 plus a new 4:00 at the customer makes 24:00. Saving is refused with
    // the message, the panel stays open and no row is added.
    insere("OrcaDesloc", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 9}, {"Seq", 1}, {"QuantHr", QTime(20, 0)}});
    mensagens.clear();
    TripsPage& p = pagina();
    p.btIncluir->click();
    digita(p, "HrCheCli", "08:00");
    digita(p, "HrSaiCli", "12:00");
    p.btGravar->click();
    EXPECT_EQ(mensagens,
              QStringList{"A soma das horas no cliente dos deslocamentos desta ordem chegaria a 24 horas ou mais."});
    EXPECT_TRUE(p.pnDesloc->isEnabled());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaDesloc"), 1);
    p.btCancelar->click();
}

TEST_F(TripsPageTest, AParameterThatIsNoAmountIsShownAndTheTripStaysOpen)
{
    // The parameter cache is closed so that the new text is read. Incluir then shows one message
    // naming the text that is no amount, and the trip still opens.
    foundation::GravaParametro("Brixel", 1, "VlrHoraMobPlexon", 2, false, 0, "oitenta");
    foundation::FechaCacheParametros();
    TripsPage& p = pagina();
    p.btIncluir->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("oitenta")) << mensagens[0].toStdString();
    EXPECT_TRUE(p.pnDesloc->isEnabled());
    p.btCancelar->click();
}

TEST_F(TripsPageTest, DeletingAsksFirstAndTheSumsFollow)
{
    insere("OrcaDesloc", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 9}, {"Seq", 1}, {"QuantKm", 10}});
    insere("OrcaDesloc", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 9}, {"Seq", 2}, {"QuantKm", 20}});
    TripsPage& p = pagina();
    // Excluir on the last trip records the question and then deletes the row, so the km sum drops
    // to 10. The next new trip takes Seq 2, one past the highest left.
    p.tbDesloc->last();
    p.btExcluir->click();
    EXPECT_EQ(mensagens, QStringList{"Confirma exclusão do deslocamento?"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaDesloc"), 1);
    EXPECT_EQ(form->findChild<QLineEdit*>("edTotTotalKm")->text(), "10");
    p.btIncluir->click();
    p.btGravar->click();
    EXPECT_EQ(conta("SELECT MAX(Seq) FROM OrcaDesloc"), 2);
}

// Clock readings typed as a user types them, "0830", "08:30" or "8:30", with and without the lunch
// break: each gives the same hours at the customer and away, the same "Total Horas" charged, and
// the readings stored as times; the "Data" box takes the date as digits, as every date box does.
TEST_F(TripsPageTest, TimesTypedAsDigitsOrWithTheirColonAreChargedAlike)
{
    // Viagem holds a trip's readings in typing order, the customer and away hours expected in
    // hh:mm, and the value charged.
    struct Viagem {
        const char* nome;
        QList<std::pair<const char*, QTime>> horas;  // box and reading
        const char* cliente;
        const char* fora;
        double valor;  // at 80,00 an hour at the customer
    };
    const Viagem viagens[] = {
        {"without lunch",
         {{"HrSaiEmp", QTime(8, 0)},
          {"HrCheCli", QTime(8, 30)},
          {"HrSaiCli", QTime(11, 30)},
          {"HrCheEmp", QTime(12, 0)}},
         "03:00",
         "04:00",
         240},
        {"with lunch",
         {{"HrSaiEmp", QTime(7, 40)},
          {"HrCheCli", QTime(8, 30)},
          {"HrIniAlmoco", QTime(12, 0)},
          {"HrFimAlmoco", QTime(13, 15)},
          {"HrSaiCli", QTime(17, 45)},
          {"HrCheEmp", QTime(18, 10)}},
         "08:00",
         "10:30",
         640},
    };
    // How each reading is typed.
    const std::pair<const char*, QString (*)(const QTime&)> formas[] = {
        {"digits", [](const QTime& t) { return t.toString(QStringLiteral("hhmm")); }},
        {"hh:mm", [](const QTime& t) { return t.toString(QStringLiteral("hh:mm")); }},
        {"h:mm", [](const QTime& t) { return t.toString(QStringLiteral("h:mm")); }},
    };
    TripsPage& p = pagina();
    // The form is made the active window so that focus and Tab behave as they do for a user.
    QApplication::setActiveWindow(form.get());
    for (const Viagem& v : viagens)
        for (const auto& [forma, escreve] : formas) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(v.nome), QLatin1String(forma)).toStdString());
            clica(p.btIncluir);
            ASSERT_TRUE(p.pnDesloc->isEnabled());
            // The date typed as the digits 17122026 must be stored as 17/12/2026.
            QuoteFixture::digita(p.campo("Data"), QStringLiteral("17122026"));
            QTest::keyClick(p.campo("Data"), Qt::Key_Tab);
            // Each reading is typed in the chosen form and then left with Tab.
            for (const auto& [caixa, hora] : v.horas) {
                QuoteFixture::digita(p.campo(QLatin1String(caixa)), escreve(hora));
                QTest::keyClick(p.campo(QLatin1String(caixa)), Qt::Key_Tab);
            }
            // Without lunch, 08:30 to 11:30 gives 3:00 at the customer and 08:00 to 12:00 gives
            // 4:00 away, so 3 × 80 = 240.
            EXPECT_EQ(texto(p, "QuantHr"), QLatin1String(v.cliente));
            EXPECT_EQ(texto(p, "QuantHrDesloc"), QLatin1String(v.fora));
            EXPECT_EQ(texto(p, "ValorTotHr"), core::Currency::fromDouble(v.valor).toString(2, false));
            clica(p.btGravar);
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
            ASSERT_FALSE(p.entradaAberta());

            const QString onde = QStringLiteral(" FROM OrcaDesloc WHERE Codigo = 9");
            EXPECT_EQ(valor("SELECT Data" + onde).toDate(), QDate(2026, 12, 17));
            for (const auto& [caixa, hora] : v.horas)
                EXPECT_EQ(valor(QStringLiteral("SELECT %1").arg(QLatin1String(caixa)) + onde).toTime(), hora) << caixa;
            EXPECT_EQ(valor("SELECT QuantHr" + onde).toTime().toString("hh:mm"), QLatin1String(v.cliente));
            EXPECT_EQ(valor("SELECT QuantHrDesloc" + onde).toTime().toString("hh:mm"), QLatin1String(v.fora));
            EXPECT_DOUBLE_EQ(valor("SELECT ValorTotHr" + onde).toDouble(), v.valor);
            EXPECT_EQ(form->findChild<QLineEdit*>("edTotTotalHr")->text(), QLatin1String(v.cliente));

            // Deleting the trip after each round keeps every stored trip alone in the order, so
            // edTotTotalHr shows only that trip's hours.
            clica(p.btExcluir);  // the next trip alone in the order
            EXPECT_EQ(conta("SELECT COUNT(*)" + onde), 0);
            mensagens.clear();
        }
}

// A trip being entered belongs to the order: the order's "Gravar" waits for it, naming it, and
// the order's "Cancelar" drops it with the order's changes.
TEST_F(TripsPageTest, TheOrdersSaveWaitsForTheTripBeingEnteredAndItsCancelDropsIt)
{
    TripsPage& p = pagina();
    QApplication::setActiveWindow(form.get());
    clica(p.btIncluir);
    ASSERT_TRUE(p.pnDesloc->isEnabled());
    digita(p, "KmSaiEmp", "100");
    // With a trip open, the order's Gravar on TabSheet8 is refused by name. The page returns to
    // Deslocamentos with focus in Data, and the order stays in mode "A".
    clicaAba(form->PageControl1, form->TabSheet8);
    clica(form->btGravarEnc);
    EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Deslocamentos\"."});
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabDeslocamentos);
    EXPECT_EQ(form->focusWidget(), p.campo("Data"));
    EXPECT_EQ(form->ModoDocumento, "A");
    EXPECT_TRUE(p.pnDesloc->isEnabled());

    clicaAba(form->PageControl1, form->TabSheet8);
    // The order's Cancelar closes the open trip together with the order and returns to the list.
    // It stores nothing and shows no further message.
    clica(form->btCancelarEnc);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->listPage());
    EXPECT_FALSE(p.entradaAberta());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OrcaDesloc"), 0);
    EXPECT_EQ(mensagens.size(), 1);
}

// A stored trip taken for altering is as open as a new one: the order's "Gravar" waits for it
// from any page, the trip stays as typed, and its own "Cancelar" shows the trip as stored.
TEST_F(TripsPageTest, ATripBeingAlteredHoldsTheOrdersSaveAndItsCancelShowsItAsStored)
{
    insere("OrcaDesloc", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 9}, {"Seq", 1}, {"KmSaiEmp", 100},
                          {"KmCheEmp", 150}, {"QuantKm", 50}});
    // Installation 302 and a stored trip from 100 to 150 km.
    core::contexto().NumeroClienteInstalacao = 302;
    TripsPage& p = pagina();
    QApplication::setActiveWindow(form.get());
    // Clicking the grid picks the stored trip and Alterar opens it. An arrival of 170 gives 70 km.
    clica(p.DBGridDesloc->viewport());
    clica(p.btAlterar);
    ASSERT_TRUE(p.pnDesloc->isEnabled());
    EXPECT_EQ(texto(p, "KmCheEmp"), "150");
    QuoteFixture::digita(p.campo("KmCheEmp"), "170");
    QTest::keyClick(p.campo("KmCheEmp"), Qt::Key_Tab);
    EXPECT_EQ(texto(p, "QuantKm"), "70");

    // Both the btGravarEnc and Button22 saves are refused while the trip is open. The typed 170
    // stays, the stored 150 is untouched and DataFimOS remains empty.
    for (QPushButton* gravar : {form->btGravarEnc, form->Button22}) {
        mensagens.clear();
        clicaAba(form->PageControl1, form->TabSheet8);
        clica(gravar);
        EXPECT_EQ(mensagens, QStringList{"Grave ou cancele antes a edição aberta em \"Deslocamentos\"."})
            << gravar->objectName().toStdString();
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabDeslocamentos);
        EXPECT_EQ(form->ModoDocumento, "A");
        EXPECT_TRUE(p.entradaAberta());
        EXPECT_EQ(texto(p, "KmCheEmp"), "170");
    }
    EXPECT_EQ(conta("SELECT KmCheEmp FROM OrcaDesloc"), 150);
    EXPECT_TRUE(valor("SELECT DataFimOS FROM OrcaOfic WHERE Codigo = 9").isNull());

    mensagens.clear();
    // The trip's own Cancelar shows the stored 150 and 50 km again. After that the order saves
    // with no message and returns to the list.
    clica(p.btCancelar);
    EXPECT_FALSE(p.entradaAberta());
    EXPECT_EQ(texto(p, "KmCheEmp"), "150");
    EXPECT_EQ(texto(p, "QuantKm"), "50");
    clicaAba(form->PageControl1, form->TabSheet8);
    clica(form->btGravarEnc);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->listPage());
    EXPECT_EQ(conta("SELECT KmCheEmp FROM OrcaDesloc"), 150);
}

}  // namespace
}  // namespace plexon::test
