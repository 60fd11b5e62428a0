// "Incluir" of the customer register: the code typed or proposed by the code ranges dialog,
// its checks, the ranges raised, the personal-data row that holds the code, and the defaults.
#include "RegisterFixture.h"
#include "foundation/Parametros.h"
#include "platform/os/Clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace plexon::test {
namespace {

using customers::FoCadastroCliFor;
using customers::TFoCadastroCliFor;

// Fixture for the insert tests: the base SetUp runs first, then limites(), so every test starts
// from the last-used codes "450;1000;20005;3000;940000;950" that the first test's unchanged cases
// expect back.
class CustomerInsertTest : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        limites();
    }
    // Counts the personal-data rows of branch 1 for one code; an accepted code must leave exactly
    // one, so both a missing row and a duplicate fail.
    int linhasClifor2(int codigo)
    {
        return valor("SELECT COUNT(*) FROM Clifor2 WHERE Filial = 1 AND Cod_Clifor = ?", {codigo}).toInt();
    }
};

// Each case types a code into "Incluir". An accepted code starts the insert: state Insert, mode
// "I", the kind in TipoCodigoClifor and one Clifor2 row. A refused code shows exactly one message
// and leaves the list browsing with nothing written. In both cases ultimos() gives the six
// last-used codes afterwards.
TEST_F(CustomerInsertTest, ATypedCodeIsCheckedAgainstTheRangesAndTheCustomers)
{
    struct Caso {
        QString digitado;
        QString mensagem;  // empty: the insert goes on
        int tipo;
        QString ultimos;  // last used codes afterwards
    };
    // The six last-used codes the fixture starts from; every case that must raise no range expects
    // this text back unchanged.
    const QString inicial = "450;1000;20005;3000;940000;950";
    // Worked cases: "460" is above the first range's 450, so that entry becomes 460 with kind 1.
    // "999" lies in the first range and in the sundry range, whose last code is 950; both become
    // 999 and the kind is 6. "960" likewise raises both. "30000" gets kind 3, yet the third entry
    // stays 3000.
    const QList<Caso> casos{
        {"123", "", 1, inicial},                                   // below the last used: unchanged
        {"460", "", 1, "460;1000;20005;3000;940000;950"},          // raises its range
        {"999", "", 6, "999;1000;20005;3000;940000;999"},          // a range's last code; sundry wins
        {"960", "", 6, "960;1000;20005;3000;940000;960"},          // both ranges that hold it
        {"30000", "", 3, inicial},                                 // never raises
        {"abc", "Codigo invalido", 0, inicial},
        {"0", "Codigo invalido", 0, inicial},
        {"5", "Codigo ja existe", 0, inicial},
        {"7000", "Codigo Fora Dos Intervalos Autorizado", 0, inicial},
    };
    // Each pass reopens the form and clears the collected messages. At its end it resets Clifor2
    // and LIMITCOD, so no raised range and no inserted row reaches the next case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        abre();
        mensagens.clear();
        inclui(c.digitado);
        // Whatever the outcome, the code prompt is asked once; clearing it keeps the next case's
        // comparison to its own prompt.
        EXPECT_EQ(dialogos.prompts, QStringList{"Incluir Novo/Codigo"});
        dialogos.prompts.clear();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
            EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);
            EXPECT_EQ(FoCadastroCliFor->ModoCadastroClifor(), "I");
            EXPECT_EQ(FoCadastroCliFor->TipoCodigoClifor, c.tipo);
            EXPECT_EQ(filho<QLineEdit>("DbeCodigo")->text(), c.digitado);
            EXPECT_EQ(linhasClifor2(c.digitado.toInt()), 1);
        } else {
            EXPECT_EQ(mensagens, QStringList{c.mensagem});
            EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
            // On refusal the whole Clifor2 table stays empty, not just the row of the typed code.
            EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), 0);
        }
        EXPECT_EQ(ultimos(), c.ultimos);
        // A typed code must not leave the code ranges dialog open; the first operand guards
        // against the global still being null.
        EXPECT_FALSE(foundation::LimiteCodigo && foundation::LimiteCodigo->isVisible());
        closeGivingUp(*FoCadastroCliFor, dialogos);
        liberaExclusoes();
        // Only the three last-used codes these cases can raise go back to their start values (450,
        // 20005, 950); the other three entries are never changed by the cases above.
        db::Database::at("Brixel").exec("DELETE FROM Clifor2");
        db::Database::at("Brixel").exec(
            "UPDATE LIMITCOD SET UltCod_Cli = 450, UltCod_For = 20005, UltCod_Div = 950 WHERE Filial = 1");
    }
}

// Both an empty text and a seven-digit text open the code ranges dialog instead of checking a
// code. The dialog is rejected, so no kind is chosen, the list keeps browsing and no message is
// shown.
TEST_F(CustomerInsertTest, AnEmptyOrLongTextOpensTheCodeRangesDialog)
{
    int mostrados = 0;
    QStringList rotulos;
    for (const QString& digitado : {QString(""), QString("1234567")}) {
        abre();
        // modal intercepts each modal dialog. Here it records the three boxes of the first range
        // and the third box of the sixth range, then rejects the dialog.
        modal = [&](QDialog& d) {
            auto* limite = qobject_cast<foundation::TLimiteCodigo*>(&d);
            ASSERT_NE(limite, nullptr);
            ++mostrados;
            rotulos = {limite->Limites[0][0]->text(), limite->Limites[0][1]->text(), limite->Limites[0][2]->text(),
                       limite->Limites[5][2]->text()};
            EXPECT_TRUE(limite->Edit1->text().isEmpty());  // the dialog empties the typed text
            d.reject();
        };
        inclui(digitado);
        EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);  // closed without a kind: nothing
        EXPECT_TRUE(mensagens.isEmpty());
        FoCadastroCliFor->close();
        liberaExclusoes();
    }
    EXPECT_EQ(mostrados, 2);
    // The labels are right-aligned to six characters: the first range runs from 1 to 999 with 450
    // last used, and the sixth range's last used is 950.
    EXPECT_EQ(rotulos, (QStringList{"     1", "   999", "   450", "   950"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), 0);
}

// "Incluir", the code range chosen and the range window's "OK", all clicked: what the user types
// next lands in the new customer's name.
TEST_F(CustomerInsertTest, AfterTheRangeWindowsOKTheNameTypedLandsInTheNewCustomer)
{
    // The form is made the active window so that the focus widget checked after OK belongs to it.
    TFoCadastroCliFor& form = abre();
    QApplication::setActiveWindow(&form);
    // The dialog is shown so the real mouse clicks reach it: the first range is picked, then OK is
    // pressed.
    modal = [](QDialog& d) {
        d.show();
        QTest::mouseClick(d.findChild<QWidget*>("RadioGroup1_0"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>("BotaoOK"), Qt::LeftButton);
    };
    // Empty text answers the code prompt, which routes the insert through the ranges dialog.
    dialogos.inputs = {""};
    QTest::mouseClick(filho<QPushButton>("BotaoIncluir"), Qt::LeftButton);
    ASSERT_EQ(estadoClifor(), db::DatasetState::Insert) << mensagens.join('|').toStdString();
    // The first range's last used code is 450, so the proposed code is 451.
    EXPECT_EQ(filho<QLineEdit>("DbeCodigo")->text(), "451");
    // Keys typed into whatever holds focus after OK must land in EdNome, which shows that the
    // insert moved the focus to the name box.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "MARIA");
    EXPECT_EQ(filho<QLineEdit>("EdNome")->text(), "MARIA");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CustomerInsertTest, TheDialogsNextCodeIsTakenAndRaisesItsRange)
{
    abre();
    // No text and row 2 pick the third range. Its last used code 20005 gives 20006, and the third
    // entry of the list is raised to match.
    respondeDialogos(std::nullopt, 2);  // "Fornecedores"
    inclui("");
    EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);
    EXPECT_EQ(data::DMClifor->TClifor->value("Cod_Clifor").toInt(), 20006);
    EXPECT_EQ(ultimos(), "450;1000;20006;3000;940000;950");
}

// The proposed code is the range's next free one. Codes held by a customer or by a Clifor2 row of
// this branch are skipped, while a code used only in another branch counts as free.
TEST_F(CustomerInsertTest, TheDialogProposesTheRangesNextFreeCode)
{
    // With 20006 taken by a customer and 20007 by a Clifor2 row, a last used code of 20005 skips
    // both and proposes 20008.
    cliente(1, {20006, "FORNECEDOR", "", "", "", 3, 0, true});
    insertRow("Brixel", "Clifor2", {{"Filial", 1}, {"Cod_Clifor", 20007}});  // being included elsewhere
    // Code 2 is another branch's (ZULEICA): free in this one.
    const struct {
        const char* nome;
        const char* limites;
        int linha;
        int codigo;
    } casos[] = {
        {"neverUsed", "UPDATE LIMITCOD SET UltCod_For = NULL", 2, 20000},
        {"takenCodesSkipped", "UPDATE LIMITCOD SET UltCod_For = 20005", 2, 20008},
        {"customersFromTheStart", "UPDATE LIMITCOD SET UltCod_Cli = NULL", 0, 2},
    };
    // With no last used code, range 2 starts at 20000. With range 1 reset to its start, code 1 is
    // taken in this branch, so 2 is proposed.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // readRows only runs the UPDATE here; it has no WHERE, so the LIMITCOD row of every branch
        // changes.
        readRows("Brixel", c.limites);
        abre();
        respondeDialogos(std::nullopt, c.linha);
        inclui("");
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);
        EXPECT_EQ(data::DMClifor->TClifor->value("Cod_Clifor").toInt(), c.codigo);
        filho<QPushButton>("BotaoCancelar")->click();
        FoCadastroCliFor->close();
        liberaExclusoes();
    }
}

// 950000 lies in the range whose last used code is 940000 and needs the password set by senha. A
// prompt answered with no text refuses it: the list keeps browsing, nothing is raised and no row
// is written. The right password starts the insert and raises the fifth entry to 950000.
TEST_F(CustomerInsertTest, AReservedCodeAsksItsPasswordOutsideAParentProgramStart)
{
    senha(131, "RESERVA");
    abre();
    respondeDialogos(std::nullopt);
    inclui("950000");
    EXPECT_EQ(estadoClifor(), db::DatasetState::Browse);
    EXPECT_EQ(ultimos(), "450;1000;20005;3000;940000;950");  // nothing raised
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor2").toInt(), 0);

    respondeDialogos(QString("RESERVA"));
    inclui("950000");
    EXPECT_EQ(estadoClifor(), db::DatasetState::Insert);
    EXPECT_EQ(ultimos(), "450;1000;20005;3000;950000;950");
}

TEST_F(CustomerInsertTest, ANewCustomerStartsWithTheDefaultsOfItsInstallation)
{
    insertRow("Brixel", "Banco", {{"Filial", 1}, {"Cod_Banco", 8}, {"NUMERO", "041"}, {"NOME", "BANRISUL"}});
    struct Caso {
        int instalacao;
        QString linha;  // Estado, Cod_Pais, VlrMinPed, Cod_Banco
    };
    // Each installation number has its own defaults. 51 gives RS with country 1058, 95 a minimum
    // order of 1, 102 bank 8 (the row inserted above), 73 RS with no country, and 0 none of them.
    const QList<Caso> casos{{0, "||0|0"}, {51, "RS|1058|0|0"}, {95, "||1|0"}, {102, "||0|8"}, {73, "RS||0|0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        // Both parameters are set on every pass; they give the new row Cod_Vend1 7 and Revenda
        // true.
        foundation::parametros().CodigoVendedorPadraoClifor = "7";
        foundation::parametros().CadCliforMarcaRevendaAutomaticamente = true;
        TFoCadastroCliFor& f = abre();
        inclui("123");
        db::Table& cli = *data::DMClifor->TClifor;
        ASSERT_EQ(cli.state(), db::DatasetState::Insert);
        EXPECT_EQ(QStringList({cli.value("Estado").toString(), cli.value("Cod_Pais").toString(),
                               QString::number(cli.value("VlrMinPed").toDouble()),
                               QString::number(cli.value("Cod_Banco").toInt())})
                      .join('|'),
                  c.linha);
        EXPECT_EQ(cli.value("Filial").toInt(), 1);
        EXPECT_EQ(cli.value("Cod_Vend1").toInt(), 7);
        EXPECT_TRUE(cli.value("Ativo").toBool());
        EXPECT_TRUE(cli.value("Revenda").toBool());
        EXPECT_EQ(cli.value("ConsumidorFinal").toString(), "S");
        EXPECT_EQ(cli.value("Numero").toInt(), 0);
        EXPECT_EQ(cli.value("Tipo").toInt(), 1);
        // The insert writes the Clifor2 row at once with Sexo M and Casa P, and leaves that
        // dataset in Edit.
        EXPECT_EQ(readRows("Brixel", "SELECT Filial, Cod_Clifor, Sexo, Casa FROM Clifor2"), QStringList{"1|123|M|P"});
        EXPECT_EQ(data::DMClifor->TCliFor2->state(), db::DatasetState::Edit);
        EXPECT_FALSE(filho<QLineEdit>("DbeVlrAluga")->isEnabled());
        // The insert switches to TabSheet2 and hides the first tab.
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet2);
        EXPECT_FALSE(f.PageControl1->isTabVisible(0));
        EXPECT_EQ(filho<QLineEdit>("EdEstado")->text(), cli.value("Estado").toString());
        EXPECT_EQ(filho<QLineEdit>("MeDataCad")->text(), os::Clock::today().toString("dd/MM/yyyy"));
        f.BotaoCancelarClick();
        f.close();
        liberaExclusoes();
        // Clifor2 is emptied so that the next pass's single-row check sees only its own row.
        db::Database::at("Brixel").exec("DELETE FROM Clifor2");
    }
}

// Company parameter 90 holds the default country. The insert copies it into edCodPais and unchecks
// the reduced-base ICMS box that was checked before.
TEST_F(CustomerInsertTest, TheCountryBoxShowsTheCompanyDefault)
{
    db::Query q("Brixel", "INSERT INTO ParametrosEmpresa (Filial, CodParametro, NomeParametro, ValorStr) VALUES (1, 90, "
                          "'CodPaisPadraoCadClifor', '1063')");
    q.execSql();
    TFoCadastroCliFor& f = abre();
    filho<QCheckBox>("CbxIcmsBaseReduzida")->setChecked(true);
    inclui("900");
    EXPECT_EQ(f.edCodPais->text(), "1063");
    EXPECT_FALSE(filho<QCheckBox>("CbxIcmsBaseReduzida")->isChecked());
}

TEST_F(CustomerInsertTest, AWebFactoringCodeShowsItsBox)
{
    // Sets Cod_IniBan to 900000 and Cod_FimBan to 959999 so that 900002 falls between them and the
    // web factoring box is visible on TabSheet4.
    db::Database::at("Brixel").exec("UPDATE LIMITCOD SET Cod_FimBan = 959999, Cod_IniBan = 900000 WHERE Filial = 1");
    TFoCadastroCliFor& f = abre();
    inclui("900002");
    ASSERT_EQ(estadoClifor(), db::DatasetState::Insert);
    EXPECT_TRUE(filho<QCheckBox>("DbcWebFactoring")->isVisibleTo(f.TabSheet4));
}

}  // namespace
}  // namespace plexon::test
