// The garment measurement sheets: colour lines, the sheet in edit from the start, and the three
// production tickets, one page per sheet.
#include "LayoutCheck.h"
#include "LongTexts.h"
#include "RegisterFixture.h"

#include "PdfText.h"
#include "customers/GarmentMeasurements.h"
#include "customers/MedidasConfec.h"
#include "customers/MedidasConfecReports.h"
#include "foundation/FormControls.h"
#include "platform/os/Paths.h"
#include "platform/print/PagedDocument.h"
#include "platform/print/ReportOutput.h"
#include "platform/db/Errors.h"
#include "support/BoundBoxes.h"
#include "support/GridInput.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QPlainTextEdit>

#include <span>
#include <vector>

using namespace plexon;
using namespace plexon::customers;

namespace {

// Each case gives a stored colour list, one colour, and the list expected after adding that colour
// and after removing it. Adding trims the colour and appends it even when it is already there, so
// "AZUL\nPRETO\nAZUL" plus "AZUL" ends with a fourth line, while removing "AZUL" drops both copies
// and leaves "PRETO".
TEST(ColourLinesTest, AddTrimsAndRemoveTakesEveryEqualLine)
{
    struct Caso {
        QString cores, cor, adicionada, removida;
    };
    // The third case reads CRLF endings as LF and drops the final empty line. Its " PRETO " line
    // is taken off by the untrimmed " PRETO". Removing a colour the list lacks returns the list as
    // it was, and adding to an empty list gives just the trimmed colour.
    for (const Caso& c : {Caso{"", "  AZUL ", "AZUL", ""},
                          Caso{"AZUL\nPRETO\nAZUL", "AZUL", "AZUL\nPRETO\nAZUL\nAZUL", "PRETO"},
                          Caso{"AZUL\r\n PRETO \r\nVERDE\r\n", " PRETO", "AZUL\n PRETO \nVERDE\nPRETO", "AZUL\nVERDE"},
                          Caso{"AZUL", "ROSA", "AZUL\nROSA", "AZUL"}}) {
        // The stored list is streamed on failure so the failing case can be told apart.
        EXPECT_EQ(AdicionaCor(c.cores, c.cor), c.adicionada) << c.cores.toStdString();
        EXPECT_EQ(RemoveCor(c.cores, c.cor), c.removida) << c.cores.toStdString();
    }
}

// Every test works in branch 1: SetUp stores the two colours the colour picker is searched by,
// plus seller 3. folha stores a sheet of customer 5 under a given number.
class MedidasConfecTest : public test::RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        for (const auto& [codigo, nome] : {std::pair{1, "AZUL"}, {2, "PRETO"}})
            test::insertRow("Brixel", "Cores", {{"Codigo", codigo}, {"Descricao", nome}});
        // Seller 3 is the code the sheets and the typed seller box use, so its name can be looked
        // up.
        test::insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 3}, {"NOME_VENDE", "CARLOS"}});
    }
    // The number doubles as the day of the sheet's date, so each sheet gets its own date. The same
    // text goes to Jqt_GolaStrech and Calca_StrechVirilha, and a null vendedor leaves the seller
    // empty. The chest of 102.5 is the stored value later tests type over.
    void folha(int numero, const QVariant& vendedor, const QString& gola)
    {
        test::insertRow("Brixel", "Clifor_MedidasConfec",
                        {{"Filial", 1}, {"Cod_clifor", 5}, {"Numero", numero}, {"Data", QDate(2026, 3, numero)},
                         {"Embarque_Vendedor", vendedor}, {"Jqt_GolaStrech", gola}, {"Calca_StrechVirilha", gola},
                         {"Jqt_Peito", 102.5}, {"Cores", "AZUL\nPRETO"}});
    }
};

// Customer 5 has no sheet, so the form opens in Insert. The colour buttons add AZUL, PRETO and
// AZUL, then take AZUL off, which removes both copies, so only PRETO is stored.
TEST_F(MedidasConfecTest, ACustomerWithoutSheetsStartsANewOneAndTheColoursGoIntoIt)
{
    // The form is built on data::DMClifor->TClifor, so the register is opened and moved to
    // customer 5 first.
    abre();
    posiciona(5);
    {
        TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
        EXPECT_EQ(f.TMedidas->state(), db::DatasetState::Insert);
        EXPECT_EQ(f.EdNomeCliente->text(), "BRUNO COSTA");
        f.DbeNumero->setText("77");
        f.DbeData->setText("05/03/2026");
        f.DbeVendedor->setText("3");
        // Typing the code alone makes the seller lookup show that seller's name.
        EXPECT_EQ(f.DblVendedor->currentText(), "CARLOS");
        for (const char* cor : {"AZUL", "PRETO", "AZUL"}) {
            f.DblCores->setCurrentIndex(f.DblCores->findText(cor));
            f.BtnCorMaisClick();
        }
        // Taking AZUL off after it was added twice must remove both copies.
        f.DblCores->setCurrentIndex(f.DblCores->findText("AZUL"));
        f.BtnCorMenosClick();
        EXPECT_EQ(f.DBMemoCores->toPlainText(), "PRETO");
        f.BtnGravarClick();
    }
    // readRows joins each row's columns with '|'; the date comes back in day/month/year order.
    EXPECT_EQ(test::readRows("Brixel", "SELECT Numero, Data, Embarque_Vendedor, Cores FROM Clifor_MedidasConfec"),
              QStringList{"77|05/03/2026|3|PRETO"});
    // mensagens gathers every message shown, so an empty list means saving raised none.
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// Every box of a sheet bound to its field, typed in the window and saved by "Gravar", is in the
// stored row.
TEST_F(MedidasConfecTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    // Sheet 1 of customer 5, with seller 3 and "S" in both stretch fields.
    folha(1, 3, "S");
    // A second seller gives the seller box another valid code to resolve.
    test::insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 4}, {"NOME_VENDE", "DANIEL"}});
    abre();
    posiciona(5);
    TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
    // The window opens on the first sheet in edit and closes with its "Gravar": one round, the
    // boxes each bound to a field of their own.
    const auto edita = [&] {
        // Returning once the window is shown or accepted makes repeated calls harmless. The first
        // call opens the window and checks that it is on sheet 1 in Edit, later calls leave the
        // open window alone, and none reopens it after Gravar.
        if (f.isVisible() || f.result() == QDialog::Accepted) return;
        test::showActive(&f);
        ASSERT_EQ(f.TMedidas->state(), db::DatasetState::Edit);
        ASSERT_EQ(f.TMedidas->value("Numero").toInt(), 1);
    };
    // grava clicks only while the window is open. Accepted proves Gravar closed it; if it did not,
    // the messages are streamed.
    const auto grava = [&] {
        if (!f.isVisible()) return;
        QTest::mouseClick(f.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Accepted) << mensagens.join('|').toStdString();
    };
    // The returned list names the boxes whose typed value came back from the stored row.
    const QStringList conferidas =
        test::checkBoundBoxesRoundTrip({.form = &f, .fields = &f.campos(), .edit = edita, .save = grava});
    // These boxes must be in that list, among them the date and the three memos.
    test::expectBoxesChecked(conferidas, {"DbeData", "DbeOrdem", "DbeFeira", "DBMemoObsCalca", "DBMemoObsJaqueta",
                                          "DBMemoCores", "DbeAcesLuva"});
    // More than 20 boxes must be checked in all.
    EXPECT_GT(conferidas.size(), 20);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

// "Gravar" of a sheet without its number: the message names the box, whose focus it is then, and
// nothing is stored.
TEST_F(MedidasConfecTest, ASheetWithoutItsNumberIsRefusedNamingTheBox)
{
    abre();
    posiciona(5);
    TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Only the date is typed; the number box stays empty.
    f.DbeData->setText("05/03/2026");
    // With the number empty, Gravar must show just this one message, leave the focus in the number
    // box, stay in Insert and store no row.
    QTest::mouseClick(f.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(mensagens, QStringList{"Numero: deve ser preenchido. Preencha-o e grave de novo."});
    EXPECT_EQ(QApplication::focusWidget(), f.DbeNumero);
    EXPECT_EQ(f.TMedidas->state(), db::DatasetState::Insert);
    EXPECT_TRUE(test::readRows("Brixel", "SELECT Numero FROM Clifor_MedidasConfec").isEmpty());
    // Typing into the number box, which now has the focus, completes the sheet.
    QTest::keyClicks(f.DbeNumero, "8");
    // Cleared so the second Gravar is judged only by its own messages.
    mensagens.clear();
    QTest::mouseClick(f.BtnGravar, Qt::LeftButton);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(test::readRows("Brixel", "SELECT Numero FROM Clifor_MedidasConfec"), QStringList{"8"});
}

// The window opens with the focus in the sheet's first box that takes typing (its number),
// whether the sheet is a stored one (in edit) or a new one,
// and a button that leaves the sheet open (a colour taken off) gives the focus back to it: what
// the user types goes into the sheet, and Esc then asks before giving it up; "Não" keeps the
// window as typed, "Sim" closes it storing nothing.
TEST_F(MedidasConfecTest, WhatIsTypedFirstGoesIntoTheSheetAndEscAsksBeforeGivingItUp)
{
    // Each case holds the box expected to keep the focus, as a pointer to member. It also holds
    // the question Esc must ask and the rows left after "Sim".
    struct Caso {
        const char* nome;
        bool guardada;
        QLineEdit* TFoCadastroCliFor_MedidasConfec::*caixa;
        const char* pergunta;
        QStringList linhas;
    };
    // The stored sheet's row stays "1|" (Feira empty), so neither typed digit reaches it; the new
    // sheet leaves no row at all.
    const Caso casos[] = {
        {"a stored sheet", true, &TFoCadastroCliFor_MedidasConfec::DbeNumero, "Cancelar a alteração em andamento e fechar a janela?", {"1|"}},
        {"a new sheet", false, &TFoCadastroCliFor_MedidasConfec::DbeNumero, "Cancelar a inclusão em andamento e fechar a janela?", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // readRows runs the DELETE, clearing the sheets each case starts from.
        test::readRows("Brixel", "DELETE FROM Clifor_MedidasConfec");
        // The stored sheet has no seller and no stretch values.
        if (c.guardada) folha(1, QVariant(), QString());
        abre();
        posiciona(5);
        TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
        test::showActive(&f);
        // Resolves the case's member pointer on this form.
        QLineEdit* caixa = f.*c.caixa;
        ASSERT_EQ(QApplication::focusWidget(), caixa)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        const QString antes = caixa->text();
        // "7" must change the text, proving that the box takes typing.
        QTest::keyClicks(caixa, "7");
        ASSERT_NE(caixa->text(), antes);
        // BtnCorMenos leaves the sheet open; the focus must come back to the box.
        QTest::mouseClick(f.BtnCorMenos, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), caixa) << "back into the sheet";
        // Typed into whatever has the focus, so the digit only lands in the box if the focus
        // really returned.
        QTest::keyClicks(QApplication::focusWidget(), "8");
        EXPECT_TRUE(caixa->text().contains('8'));
        const QString digitado = caixa->text();
        mensagens.clear();
        // With "Não", Esc asks its question once and the window stays open with the typed text.
        dialogos.answer = [](const ui::MessageRequest&) { return ui::No; };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(mensagens, QStringList{c.pergunta});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(caixa->text(), digitado);
        // With "Sim", the second Esc closes the window without storing anything.
        dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(test::readRows("Brixel", "SELECT Numero, Feira FROM Clifor_MedidasConfec"), c.linhas);
        // Clears the answer so no later dialog is answered by it.
        dialogos.answer = {};
    }
}

// The stored sheet on screen is in edit: a number typed over its own renumbers it when saved; one
// another sheet of the customer has is refused by the database, the window open, nothing stored.
TEST_F(MedidasConfecTest, ANumberTypedOverAStoredSheetRenumbersIt)
{
    // Sheets 1 and 2 of customer 5.
    folha(1, 3, "S");
    folha(2, 3, "S");
    abre();
    posiciona(5);
    // The numbers of all stored sheets, ascending.
    const auto numeros = [] { return test::readRows("Brixel", "SELECT Numero FROM Clifor_MedidasConfec ORDER BY Numero"); };
    // Both rounds type "7". The first opens on sheet 1 and renumbers it to 7, leaving 2 and 7. The
    // second opens on sheet 2, whose new 7 already belongs to another sheet, so the database
    // refuses it and the numbers stay 2 and 7.
    for (const auto& [numero, guardados, recusa] :
         {std::tuple{"7", QStringList({"2", "7"}), false}, {"7", QStringList({"2", "7"}), true}}) {
        SCOPED_TRACE(numero);
        mensagens.clear();
        TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
        test::showActive(&f);
        ASSERT_EQ(QApplication::focusWidget(), f.DbeNumero);
        // Each round opens on the lowest stored number: 1 at first, then 2 once sheet 1 became 7.
        ASSERT_EQ(f.DbeNumero->text(), recusa ? "2" : "1");
        // Selecting all makes the typed digits replace the old number.
        f.DbeNumero->selectAll();
        QTest::keyClicks(f.DbeNumero, numero);
        QTest::mouseClick(f.BtnGravar, Qt::LeftButton);
        if (recusa) {
            // The refusal is a single message carrying the database's key-violation text.
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens[0].contains(db::kKeyViolation)) << mensagens[0].toStdString();
            EXPECT_TRUE(f.isVisible());
            // Cancelar drops the refused edit before the form is destroyed.
            f.BtnCancelarClick();
        } else {
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        }
        EXPECT_EQ(numeros(), guardados);
    }
}

// Cancelar after a change keeps the stored sheet as it was; Del, answered Yes, deletes it.
TEST_F(MedidasConfecTest, DelAsksAndRemovesTheSheetAndCancelKeepsTheOld)
{
    folha(1, 3, "S");
    abre();
    posiciona(5);
    // Every question in this test is answered Yes, including the deletion confirmation.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    {
        TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
        EXPECT_EQ(f.TMedidas->state(), db::DatasetState::Edit);
        // Feira is changed and then cancelled, so the stored row keeps both Feira and Confirma
        // empty.
        f.DbeFeira->setText("FEIRA NOVA");
        f.BtnCancelarClick();
    }
    EXPECT_EQ(test::readRows("Brixel", "SELECT Numero, Feira, Confirma FROM Clifor_MedidasConfec"), QStringList{"1||"});
    {
        TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
        f.BtnDelClick();
        EXPECT_EQ(mensagens, QStringList{"Confirma EXCLUSÃO do registro?"});
        EXPECT_EQ(f.TMedidas->state(), db::DatasetState::Insert) << "no sheet left: a new one is started";
    }
    // No sheet row is left.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Clifor_MedidasConfec").toInt(), 0);
}

// Clicking another sheet in the grid saves the one being typed, as "+  Add" does; the sheet
// clicked is then put into edit.
TEST_F(MedidasConfecTest, ClickingAnotherSheetSavesTheOneBeingTyped)
{
    // Sheets 10 and 11; the form opens on 10, the lower one.
    folha(10, 3, "S");
    folha(11, 3, "S");
    abre();
    posiciona(5);
    {
        TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
        f.show();
        // Pending events are processed so the shown form holds its first sheet before its boxes
        // are read.
        QApplication::processEvents();
        ASSERT_EQ(f.DbeNumero->text(), "10");
        // The chest box is found by its object name.
        auto* peito = f.findChild<QLineEdit*>("DbeJqt_Peito");
        peito->selectAll();
        // 103 replaces the selected 102.5.
        QTest::keyClicks(peito, "103");
        // Row 1 of the grid is sheet 11: the click saves sheet 10 and puts 11 into Edit.
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, test::cellCentre(f.DBGrid1, 1, 3));
        EXPECT_EQ(f.DbeNumero->text(), "11");
        EXPECT_EQ(f.TMedidas->state(), db::DatasetState::Edit);
        // Back on sheet 10, the chest shows the saved 103. Only its start is compared, so decimals
        // shown after it do not matter.
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, test::cellCentre(f.DBGrid1, 0, 3));
        EXPECT_EQ(f.DbeNumero->text(), "10");
        EXPECT_TRUE(peito->text().startsWith("103")) << peito->text().toStdString();
        // Cancel leaves sheet 10 as the grid click saved it.
        f.BtnCancelarClick();
    }
    // Sheet 10 holds 103 and sheet 11 keeps its original 102.5.
    EXPECT_EQ(test::readRows("Brixel", "SELECT Numero, Jqt_Peito FROM Clifor_MedidasConfec ORDER BY Numero"),
              QStringList({"10|103", "11|102.5"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(MedidasConfecTest, ThreeSheetsPrintThreeTicketsOfEachKind)
{
    // Three sheets: sheet 1 has seller 3 and "S", sheet 2 has seller 99, which has no row, and
    // "N", and sheet 3 has no seller and "N".
    folha(1, 3, "S");
    folha(2, 99, "N");
    folha(3, QVariant(), "N");
    test::TempDir pasta;
    struct Caso {
        const char* nome;
        // Each ticket kind is a function building a banded report from a ClienteTalao. Below it is
        // built from 1, 5 and a name, the branch and customer the sheets were stored under.
        std::unique_ptr<print::BandedReport> (*relatorio)(const ClienteTalao&);
        QStringList textos;
    };
    const Caso casos[] = {
        {"jaqueta", &Rl_RepJaqueta, {"Jaqueta Tamanho :", "Gola Strech :", "Peito :"}},
        {"calca", &Rl_RepCalca, {"Calça Tamanho :", "Strech Virilha :", "Cos Elastico :"}},
        {"skate", &Rl_Skate, {"Jaqueta Tamanho :", "Calça Tamanho :", "Peso :", "Observações :"}},
    };
    for (const Caso& c : casos) {
        auto rel = c.relatorio({1, 5, "BRUNO COSTA"});
        const QString arquivo = pasta.file(QString::fromLatin1(c.nome) + ".pdf");
        print::exportReportPdf(*rel, arquivo);
        // Three pages, one for each sheet.
        EXPECT_EQ(rel->pageCount(), 3) << c.nome;
        const QString texto = test::pdfText(arquivo);
        // Texts every ticket kind prints, followed by that kind's own captions.
        for (const QString& t : QStringList{"Talão :", "Cliente :", "5 - BRUNO COSTA", "3 - CARLOS", "Vendedor :",
                                            "Couro Corte", "Termino:", "Costura Final"} + c.textos)
            EXPECT_TRUE(texto.contains(t)) << c.nome << ": " << t.toStdString();
        // Seller 99 has no row, so its code must not print beside another seller's name.
        EXPECT_FALSE(texto.contains("99 - CARLOS")) << "an unknown seller has no name";
        // Page index 1 is sheet 2: its seller prints as the code and a dash with an empty name.
        EXPECT_TRUE(rel->pageTexts(1).contains("99 - ")) << rel->pageTexts(1).join('|').toStdString();
        // The jacket and trousers tickets print the "S" and "N" stretch values as Sim and Não and
        // show a Revisão stage; the skate ticket must lack Revisão.
        if (QByteArray(c.nome) != "skate") {
            EXPECT_TRUE(texto.contains("Sim")) << c.nome;
            EXPECT_TRUE(texto.contains("Não")) << c.nome;
            EXPECT_EQ(texto.contains("Revisão"), true) << c.nome;
        } else {
            EXPECT_FALSE(texto.contains("Revisão")) << "the skate ticket has its own stages";
        }
    }
}

// The three tickets with the texts real firms type: names, models and references as long as
// their fields, colours and notes of ten lines, every measurement in the thousands.
TEST_F(MedidasConfecTest, NoTextOfAnyTicketPrintsOverAnotherOrPastThePage)
{
    // All three sheets point at the largest int seller code.
    for (int numero = 1; numero <= 3; ++numero) folha(numero, 2147483647, "S");
    // A seller with that code, whose name is then stretched to its field's size.
    test::insertRow("Brixel", "VENDEDOR", {{"Filial", 1}, {"Cod_Vende", 2147483647}, {"NOME_VENDE", "X"}});
    test::alongaCampos("VENDEDOR", {"NOME_VENDE"});
    // Models, references, colours and notes are stretched the same way.
    test::alongaCampos("Clifor_MedidasConfec", {"Jqt_Modelo", "Jqt_Referencia", "Calca_Modelo", "Calca_Referencia", "Cores",
                                                "ObsCalca", "ObsJaqueta"});
    QStringList medidas;
    // Builds one assignment of 1234.5 for each measurement field of the three lists, and runs them
    // as a single UPDATE over every sheet.
    for (const auto& lista : {std::span<const GarmentMeasurement>(kJacketMeasurements),
                              std::span<const GarmentMeasurement>(kTrousersMeasurements),
                              std::span<const GarmentMeasurement>(kWearerMeasurements)})
        for (const GarmentMeasurement& m : lista) medidas << QLatin1String(m.field) + QStringLiteral(" = 1234.5");
    db::Query(db::aliases::kBrixel, QStringLiteral("UPDATE Clifor_MedidasConfec SET ") + medidas.join(", ")).execSql();
    // The customer name is as long as Clifor's NOME field allows.
    const QString nome = test::textoLongo(db::findTableDef(QStringLiteral("Clifor"))->findField(QStringLiteral("NOME"))->size);
    QStringList falhas;
    // The faults of all three tickets are gathered before the one expectation, so a failure lists
    // every overlap at once.
    for (auto* talao : {&Rl_RepJaqueta, &Rl_RepCalca, &Rl_Skate}) {
        auto rel = talao({1, 5, nome});
        EXPECT_EQ(rel->layout(), 3) << rel->title().toStdString();
        falhas << test::layoutFaults(*rel, rel->title());
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

TEST_F(MedidasConfecTest, ATicketPrintsTheSheetAsTheFormShowsItBeforeItIsSaved)
{
    // The new sheet gets number 77, seller 3 and chest 87 typed. The stored sheet 1 only gets its
    // chest changed to 99, so its number and seller print as stored.
    const struct {
        const char* nome;
        bool guardada;  // sheet 1 stored before the form opens
        QStringList digitado;  // number, seller, chest
        QStringList impresso;
    } casos[] = {
        {"newSheet", false, {"77", "3", "87"}, {"Talão : 77", "3 - CARLOS", "Peito : 87"}},
        {"storedSheetChanged", true, {"", "", "99"}, {"Talão : 1", "3 - CARLOS", "Peito : 99"}},
    };
    // The stored chest as the tickets format it. Neither case may print it: the stored sheet's
    // chest is changed to 99 and the new sheet never had it.
    const QString guardado = "Peito : " + foundation::textoNumero(102.5, 1);
    test::TempDir pasta;
    abre();
    posiciona(5);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        test::readRows("Brixel", "DELETE FROM Clifor_MedidasConfec");
        if (c.guardada) folha(1, 3, "S");
        // The table before typing, compared again after printing.
        const QStringList antes = test::readRows("Brixel", "SELECT * FROM Clifor_MedidasConfec");
        TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
        f.show();
        const char* caixas[] = {"DbeNumero", "DbeVendedor", "DbeJqt_Peito"};
        for (int i = 0; i < 3; ++i) {
            // An empty entry keeps the box's current value.
            if (c.digitado[i].isEmpty()) continue;
            auto* caixa = f.findChild<QLineEdit*>(QLatin1String(caixas[i]));
            // Select, Delete and then type, so the box holds only the new text.
            caixa->selectAll();
            QTest::keyClick(caixa, Qt::Key_Delete);
            QTest::keyClicks(caixa, c.digitado[i]);
        }
        const QString arquivo = pasta.file(QString::fromLatin1(c.nome));
        int previews = 0;
        // The file dialog is given the target name and accepted; the preview is counted and its
        // save-to-PDF action is triggered.
        modal = [&](QDialog& d) {
            if (auto* salva = qobject_cast<QFileDialog*>(&d)) {
                salva->selectFile(arquivo);
                d.setResult(QDialog::Accepted);
            } else if (d.objectName() == print::kPreviewObjectName) {
                ++previews;
                d.findChild<QAction*>(print::kSavePdfActionName)->trigger();
            }
        };
        // Printing the jacket ticket must go through exactly one preview.
        f.BtnImprimeJaqueta->click();
        EXPECT_EQ(previews, 1);
        // The saved file carries ".pdf" after the chosen name; simplified() collapses whitespace
        // so the spaced captions match.
        const QString texto = test::pdfText(arquivo + ".pdf").simplified();
        for (const QString& t : c.impresso) EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(guardado));
        // Only the sheet on screen prints.
        EXPECT_EQ(texto.count("Talão :"), 1) << "one sheet, one ticket";
        // Printing leaves every stored row untouched.
        EXPECT_EQ(test::readRows("Brixel", "SELECT * FROM Clifor_MedidasConfec"), antes) << "printing saves nothing";
        // Cancelar discards the typed sheet before the next case.
        f.BtnCancelarClick();
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// The form and the tickets share one list of measurements: each is typed in its own box, stored in
// its own field and printed with its caption.
TEST_F(MedidasConfecTest, EveryMeasurementIsTypedInItsBoxAndPrintedOnTheSkateTicket)
{
    // The three measurement lists joined in order: 30 entries in all.
    std::vector<GarmentMeasurement> todas(std::begin(kJacketMeasurements), std::end(kJacketMeasurements));
    todas.insert(todas.end(), std::begin(kTrousersMeasurements), std::end(kTrousersMeasurements));
    todas.insert(todas.end(), std::begin(kWearerMeasurements), std::end(kWearerMeasurements));
    ASSERT_EQ(todas.size(), 30u);
    abre();
    posiciona(5);
    {
        TFoCadastroCliFor_MedidasConfec f(data::DMClifor->TClifor);
        f.DbeNumero->setText("8");
        for (size_t i = 0; i < todas.size(); ++i) {
            // Each measurement's box is named "Dbe" followed by its field.
            auto* caixa = f.findChild<QLineEdit*>(QStringLiteral("Dbe") + QLatin1String(todas[i].field));
            ASSERT_NE(caixa, nullptr) << todas[i].field;
            // Entry i gets i + 1, so each field holds a value of its own.
            caixa->setText(QString::number(i + 1));
        }
        f.BtnGravarClick();
    }
    for (size_t i = 0; i < todas.size(); ++i) {
        const QString sql = QStringLiteral("SELECT %1 FROM Clifor_MedidasConfec").arg(QLatin1String(todas[i].field));
        // Each field holds the number typed into its box.
        EXPECT_EQ(valor(sql).toInt(), int(i + 1)) << todas[i].field;
    }

    test::TempDir pasta;
    // The skate ticket, built from the stored sheet, must show each caption followed by " :".
    auto rel = Rl_Skate({1, 5, "BRUNO COSTA"});
    print::exportReportPdf(*rel, pasta.file("skate.pdf"));
    const QString texto = test::pdfText(pasta.file("skate.pdf"));
    for (const GarmentMeasurement& m : todas)
        EXPECT_TRUE(texto.contains(QString::fromUtf8(m.caption) + " :")) << m.caption;
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

TEST_F(MedidasConfecTest, APictureInTheInstallFolderIsShownAndAMissingOneLeavesTheAreaEmpty)
{
    folha(1, 3, "S");
    // With no picture file, the jacket ticket's Imagem element holds no picture.
    auto semFigura = Rl_RepJaqueta({1, 5, "BRUNO COSTA"});
    EXPECT_TRUE(semFigura->findBand(print::BandKind::Detail)->element("Imagem").picture.isNull());
    QImage figura(40, 60, QImage::Format_RGB32);
    figura.fill(Qt::red);
    // A red 40 by 60 JPG is saved under the install file named by kImagemJaqueta.
    ASSERT_TRUE(figura.save(os::Paths::installFile(kImagemJaqueta), "JPG"));
    auto comFigura = Rl_RepJaqueta({1, 5, "BRUNO COSTA"});
    // The jacket ticket now loads that picture.
    EXPECT_FALSE(comFigura->findBand(print::BandKind::Detail)->element("Imagem").picture.isNull());
    // The trousers ticket still shows no picture.
    EXPECT_TRUE(Rl_RepCalca({1, 5, "BRUNO COSTA"})->findBand(print::BandKind::Detail)->element("Imagem").picture.isNull());
}

}  // namespace
