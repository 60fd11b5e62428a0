// The extra addresses of a customer: numbering, the log line of each save and delete, the
// customer search, the delete refused for an address an invoice names, the clone into another
// company, and two workstations adding addresses at once.
#include "SatelliteFixture.h"

#include "customers/CadEnderecos.h"
#include "foundation/CopiaRegistrosEmpresa.h"
#include "foundation/SelecaoMultipla.h"
#include "support/BoundBoxes.h"
#include "support/GridInput.h"
#include "support/Workers.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace plexon;
using namespace plexon::customers;

namespace {

// Each helper below drives the window the way the buttons do, so the tests read the stored rows
// straight from the "Brixel" database instead of trusting what the grid shows.
class CadEnderecosTest : public test::SatelliteFixture {
protected:
    // Types the customer code into Edit1 and presses the show-addresses button, so the returned
    // window already lists that customer's addresses; the default 5 matches the default of
    // codigos(), so the two helpers agree unless a test names another customer.
    std::unique_ptr<TfoCadEnderecos> janela(int codigo = 5)
    {
        auto f = std::make_unique<TfoCadEnderecos>();
        f->Edit1->setText(QString::number(codigo));
        f->BtnVerEnderecosClick();
        return f;
    }
    // Goes through include and save with only the street and the number "10" typed; every other
    // box stays as include left it, so a test using this helper checks numbering and not field
    // contents.
    void inclui(TfoCadEnderecos& f, const QString& rua)
    {
        f.BtnIncluirClick();
        f.DbeEndereco->setText(rua);
        f.DbeNumero->setText("10");
        f.BtnGravarClick();
    }
    // Rows come back ordered by code, each as code and street joined by '|' as the expectations
    // below compare them, so "1|RUA A" is code 1 with street RUA A.
    QStringList codigos(int cliente = 5)
    {
        return test::readRows("Brixel", "SELECT Codigo, Endereco FROM Endereco WHERE Filial = 1 AND Cod_Clifor = ? "
                                        "ORDER BY Codigo", {cliente});
    }
};

// Every box of an address, typed on "Alterar" and saved by "Gravar", is in the stored row.
TEST_F(CadEnderecosTest, EveryBoundBoxTypedReachesTheStoredRow)
{
    // Address 1 gives the grid a row 0 to click; without it the alter step would have no record to
    // edit.
    endereco(1, "RUA DAS FLORES");
    auto f = janela();
    // The round trip clicks real widgets through QTest, so the window must be shown and active for
    // the clicks to land.
    test::showActive(f.get());
    // Selects cell (0, 1) and enters alter mode; the ASSERT inside the lambda returns only from
    // the lambda, so a failed alter is recorded and the round trip still goes on.
    const auto edita = [&] {
        QTest::mouseClick(f->DBGridEnderecos->viewport(), Qt::LeftButton, {}, test::cellCentre(f->DBGridEnderecos, 0, 1));
        QTest::mouseClick(f->BtnAlterar, Qt::LeftButton);
        ASSERT_EQ(f->Modo, "A");
    };
    // An empty Modo means the save left edit mode; when it did not, cancel so the window is back
    // out of edit mode before the next box is edited.
    const auto grava = [&] {
        QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
        EXPECT_TRUE(f->Modo.isEmpty()) << mensagens.join('|').toStdString();
        if (!f->Modo.isEmpty()) QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    };
    // The round trip edits and saves around each box of campos(); the thirteen names listed are
    // the boxes expected to be covered, so a new bound box must be added here too.
    test::expectBoxesChecked(
        test::checkBoundBoxesRoundTrip({.form = f.get(), .fields = &f->campos(), .edit = edita, .save = grava}),
        {"DbeEndereco", "DbeNumero", "DbeComplemento", "DbeBairro", "DbeCidade", "DbeCep", "DbeEstado", "DbeHorario",
         "DbeObra", "DbeFone1", "DbeResponsavel", "DbeFone2", "DbeCodMunicipio"});
    // No message box may appear during the whole round trip, not even one the save accepted.
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CadEnderecosTest, AddressesAreNumberedAfterTheHighestAndADeletedHighestIsReused)
{
    // An empty address list starts at code 1.
    auto f = janela();
    inclui(*f, "RUA A");
    EXPECT_EQ(codigos(), QStringList{"1|RUA A"});
    inclui(*f, "RUA B");
    // After codes 1 and 2 are saved, include already shows 3, one above the highest, with an empty
    // street and nothing stored yet.
    f->BtnIncluirClick();
    EXPECT_EQ(f->DbeEndereco->text(), "");
    EXPECT_EQ(f->tbEnd->value("Codigo").toInt(), 3) << "the number the save will take is shown";
    // Back stays disabled while an include is pending and comes back only after cancel.
    EXPECT_FALSE(f->BtnVoltar->isEnabled());
    f->BtnCancelarClick();
    EXPECT_TRUE(f->BtnVoltar->isEnabled());

    // Every question, the delete confirmation among them, is answered Yes.
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    // Deleting code 2, the highest, makes the next include take max+1 = 2 again: the number
    // follows the highest stored code, not a running counter.
    ASSERT_TRUE(f->tbEnd->locate(QStringLiteral("Codigo"), 2));
    f->BtnExcluirClick();
    inclui(*f, "RUA C");
    EXPECT_EQ(codigos(), QStringList({"1|RUA A", "2|RUA C"}));
    // The confirmation is the only message; the saves show none.
    EXPECT_EQ(mensagens, QStringList{"Confirma exclusão do registro?"});
}

TEST_F(CadEnderecosTest, EverySavedOrDeletedAddressLeavesOneLogLineAndACancelNone)
{
    auto f = janela();
    // An include cancelled after typing stores no row and writes no log line.
    f->BtnIncluirClick();
    f->DbeEndereco->setText("RUA NOVA");
    f->BtnCancelarClick();
    EXPECT_TRUE(codigos().isEmpty());
    EXPECT_TRUE(logDoDia(kJanelaCadEnderecos).isEmpty());

    f->BtnIncluirClick();
    f->DbeEndereco->setText("RUA NOVA");
    f->DbeNumero->setText("15");
    f->DbeCidade->setText("CANOAS");
    f->DbeEstado->setText("RS");
    f->DbeCep->setText("92000000");
    // The include, the alter and the delete each log one line, tagged I, E and X, with customer 5
    // and the address fields; the delete's line repeats the number 16 left by the alter.
    f->BtnGravarClick();
    f->BtnAlterarClick();
    f->DbeNumero->setText("16");
    f->BtnGravarClick();
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    f->BtnExcluirClick();
    // %1 takes the number; "Cod Munic." is empty because no municipality code was typed.
    const QString campos = " Endereco de codigo 1 |Rua: RUA NOVA|Num: %1|Cidade: CANOAS|Cod Munic.: |UF: RS|Cep: 92000000";
    EXPECT_EQ(logDoDia(kJanelaCadEnderecos),
              QStringList({"I|Inclusao de Endereço do Cliente |5" + QString(campos).arg(15),
                           "E|Alteração de Endereço do Cliente |5" + QString(campos).arg(16),
                           "X|Exclusão de Endereço do Cliente |5" + QString(campos).arg(16)}));
    // After the delete the customer has no address left.
    EXPECT_TRUE(codigos().isEmpty());
}

TEST_F(CadEnderecosTest, TheSearchBoxesPositionTheCustomerList)
{
    // Built without a customer code, so the window starts with nothing listed.
    auto f = std::make_unique<TfoCadEnderecos>();
    struct Caso {
        QLineEdit* caixa;
        QString texto;
        int cliente;
    };
    // Name search: "gis" lands on 58 and "Carla d" on 12, and the third case expects 12 again, the
    // customer of the case before, after "ZZZ".
    f->Edit2Enter();
    for (const Caso& c : {Caso{f->Edit2, "gis", 58}, Caso{f->Edit2, "Carla d", 12}, Caso{f->Edit2, "ZZZ", 12}}) {
        c.caixa->setText(c.texto);
        EXPECT_EQ(f->qrCli->value("COD_CLIFOR").toInt(), c.cliente) << c.texto.toStdString();
    }
    // Entering the code box clears the name box; a code then positions on that exact customer.
    f->Edit1Enter();
    EXPECT_EQ(f->Edit2->text(), "") << "entering a box empties both";
    f->Edit1->setText("120");
    EXPECT_EQ(f->qrCli->value("COD_CLIFOR").toInt(), 120);
    // "12x" shows the integer error and the list stays on 120.
    f->Edit1->setText("12x");
    EXPECT_EQ(mensagens, QStringList{"'12x' não é um valor inteiro válido."});
    EXPECT_EQ(f->qrCli->value("COD_CLIFOR").toInt(), 120);
}

TEST_F(CadEnderecosTest, AnAddressAnInvoiceNamesIsKeptWithoutAnyQuestion)
{
    // Invoices 100 and 101 both name address 1 of customer 5 through CodEnderecoDestNFe.
    endereco(1, "RUA DA NOTA");
    for (int nota : {100, 101})
        test::insertRow("Brixel", "NOTAS3", {{"Filial", 1}, {"Num_Nota", nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", 5}, {"DT_ENTRADA", QDate(2026, 1, 10)}, {"CodEnderecoDestNFe", 1}});
    auto f = janela();
    dialogos.answer = [](const ui::MessageRequest&) { return ui::Yes; };
    f->BtnExcluirClick();
    // Although every question would get Yes, the single message is the count of the two invoices:
    // no confirmation is asked, no row is removed and nothing is logged.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("Encontrada(s) 2 ocorrência(s)")) << mensagens[0].toStdString();
    EXPECT_EQ(codigos(), QStringList{"1|RUA DA NOTA"});
    EXPECT_TRUE(logDoDia(kJanelaCadEnderecos).isEmpty());
}

TEST_F(CadEnderecosTest, TheCloneCopiesTheAddressIntoTheCompanyTheUserPicks)
{
    // The second company's database is opened so rows can be put in it before the clone runs.
    const QString outra = install.companyFolder("Plexon\\Emp2");
    db::Database::at(outra);
    // The installation's Empresa table lists both companies; code 2, folder Emp2, is the one the
    // selection below picks.
    for (const auto& [codigo, nome, pasta] : {std::tuple{1, "UM", "Plexon\\Emp1"}, {2, "DOIS", "Plexon\\Emp2"}})
        test::insertRow(install.installDir(), "Empresa", {{"Codigo", codigo}, {"Nome", nome}, {"Diretorio", pasta}});
    endereco(1, "RUA CLONADA");
    // The destination already holds address 1 of customer 5, so the clone meets an existing row
    // and asks whether to update it.
    test::insertRow(outra, "Endereco", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Codigo", 1}, {"Endereco", "RUA ANTIGA"}});
    int selecoes = 0;
    // Stands in for the user in the multiple selection: presses SpeedButton2, makes current the
    // row whose first column is "2", then presses BtnSel and Btn_sel; the counter proves the
    // dialog opened once.
    modal = [&](QDialog& d) {
        auto& s = static_cast<foundation::TFoSelecaoMultipla&>(d);
        ++selecoes;
        s.SpeedButton2Click();
        QTableView* lista = s.findChild<QTableView*>("DbgLista");
        for (int r = 0; r < lista->model()->rowCount(); ++r)
            if (lista->model()->index(r, 0).data().toString() == "2")
                lista->setCurrentIndex(lista->model()->index(r, 0));
        s.BtnSelClick();
        s.Btn_selClick();
    };
    auto f = janela();
    // The update question is a confirmation and gets Yes; any plain notice gets Ok.
    dialogos.answer = [](const ui::MessageRequest& m) { return m.kind == ui::MsgKind::Confirmation ? ui::Yes : ui::Ok; };
    f->PopupEnderecos->findChild<QAction*>("ClonarRegistro")->trigger();
    EXPECT_EQ(selecoes, 1);
    EXPECT_EQ(mensagens, QStringList{"O registro ja existe na base de destino. Deseja atualizar?"});
    // The destination still has one row, now carrying the source street.
    EXPECT_EQ(test::readRows(outra, "SELECT Codigo, Endereco FROM Endereco"), QStringList{"1|RUA CLONADA"});
}

// "+ Endereços" of the register acts on the customer on screen, found by its code: an altered
// customer's addresses are its own; a new customer not saved yet has none to keep, and the user
// is told so instead of being shown another customer; a consulted one's are only shown.
TEST_F(CadEnderecosTest, TheRegistersButtonActsOnTheCustomerOnScreen)
{
    limites();
    // Customer 12 starts with one address, code 1.
    endereco(1, "RUA DA LOJA", 12);
    TFoCadastroCliFor& f = abre();
    test::showActive(&f);
    struct Caso {
        const char* nome;
        std::function<void()> poe;  // the customer on screen
        int cliente;                // the window's customer; none: not shown
        int enderecos;              // the addresses it lists
        bool edita;
    };
    const auto botao = [&](const char* nome) { QTest::mouseClick(filho<QPushButton>(nome), Qt::LeftButton); };
    // The cases run in order and share the data: Alterar lists customer 12's one address and saves
    // "RUA DA OBRA", so Consultar then lists 2, read-only; Incluir answers the input "4" and must
    // show no window, only kClienteSemEnderecos.
    const Caso casos[] = {
        {"Alterar", [&] { posiciona(12); botao("BotaoAlterar"); }, 12, 1, true},
        {"Consultar", [&] { posiciona(12); botao("BotaoConsultar"); }, 12, 2, false},
        {"Incluir", [&] { dialogos.inputs = {"4"}; botao("BotaoIncluir"); }, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared per case so the comparison after the button sees only this case's messages.
        mensagens.clear();
        c.poe();
        // An empty mode means the button did not take effect, and the messages collected say why.
        ASSERT_NE(f.ModoCadastroClifor(), "") << mensagens.join('|').toStdString();
        int mostrado = 0;
        modal = [&](QDialog& d) {
            auto* janela = qobject_cast<TfoCadEnderecos*>(&d);
            // Any dialog other than the address window is rejected at once, so only that window is
            // inspected.
            if (!janela) return d.reject();
            mostrado = janela->qrCli->value("COD_CLIFOR").toInt();
            QTest::mouseClick(janela->BtnVerEnderecos, Qt::LeftButton);
            EXPECT_EQ(janela->DBGridEnderecos->model()->rowCount(), c.enderecos);
            EXPECT_EQ(janela->BtnIncluir->isEnabled(), c.edita);
            EXPECT_EQ(janela->BtnAlterar->isEnabled(), c.edita);
            EXPECT_EQ(janela->BtnExcluir->isEnabled(), c.edita);
            if (c.edita) {
                QTest::mouseClick(janela->BtnIncluir, Qt::LeftButton);
                QTest::keyClicks(janela->DbeEndereco, "RUA DA OBRA");
                QTest::mouseClick(janela->BtnGravar, Qt::LeftButton);
            }
            d.reject();
        };
        // TabSheet2 is made the current page before BtnEnderecos is clicked.
        f.PageControl1->setCurrentWidget(f.TabSheet2);
        botao("BtnEnderecos");
        EXPECT_EQ(mostrado, c.cliente);
        EXPECT_EQ(mensagens, c.cliente ? QStringList() : QStringList{kClienteSemEnderecos});
        // Cancel returns the register to the list before the next case puts another customer on
        // screen.
        botao("BotaoCancelar");
    }
    // Customer 12 ends with its own address and the one saved under Alterar, and no customer has
    // any other address, so the Incluir case saved nothing anywhere.
    EXPECT_EQ(codigos(12), QStringList({"1|RUA DA LOJA", "2|RUA DA OBRA"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Endereco WHERE Cod_Clifor <> 12").toInt(), 0);
}

TEST_F(CadEnderecosTest, WorkstationsAddingAddressesAndChildrenAtOnceNeverShareANumber)
{
    limites();  // the registers of the children's workstations find the code ranges' row
    const QString pasta = install.companyFolder("Plexon\\Emp1");
    // Each address worker gets the kind, the company folder and 12, and each child worker also the
    // program folder and 8: 3 × 12 = 36 address numbers and 2 × 8 = 16 child numbers.
    const QStringList enderecos{"enderecos", pasta, "12"};
    const QStringList filhos{"filhos", pasta, install.programDir(), "8"};
    // The five workers run at once; their outputs come back in the order of the argument lists.
    const QList<QByteArray> saidas =
        test::runWorkers(QStringLiteral(CUSTOMER_WORKER_PATH), {enderecos, enderecos, enderecos, filhos, filhos});
    ASSERT_EQ(saidas.size(), 5);
    QStringList numerosEnderecos, numerosFilhos;
    // The first three outputs are the address workers'; each non-empty line is one number a worker
    // got.
    for (int i = 0; i < saidas.size(); ++i)
        (i < 3 ? numerosEnderecos : numerosFilhos) += QString::fromLatin1(saidas[i]).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(numerosEnderecos.size(), 36);
    EXPECT_EQ(numerosFilhos.size(), 16);
    // Still 36 and 16 after removing duplicates means no number went to two workstations.
    numerosEnderecos.removeDuplicates();
    numerosFilhos.removeDuplicates();
    EXPECT_EQ(numerosEnderecos.size(), 36) << "the numbers each workstation got are distinct";
    EXPECT_EQ(numerosFilhos.size(), 16);
    // 36 distinct codes with a maximum of 36 means numbering from 1 left no gap between workers.
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT Codigo) FROM Endereco WHERE Cod_Clifor = 5").toInt(), 36);
    EXPECT_EQ(valor("SELECT MAX(Codigo) FROM Endereco WHERE Cod_Clifor = 5").toInt(), 36);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT Numero) FROM FILHOS WHERE Cod_Clifor = 5").toInt(), 16);
    // Each of the 36 saved addresses wrote its own log line.
    EXPECT_EQ(logDoDia(kJanelaCadEnderecos).size(), 36);
}

}  // namespace
