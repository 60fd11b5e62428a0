// The multi-record selection dialog: the codes it starts from, searching, adding and removing,
// the maximum, duplicates, confirming and cancelling, the registers with their own columns.
#include "core/Contexto.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
#include "platform/os/Paths.h"
#include "platform/os/QtPrint.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace plexon::core;

namespace plexon::test {
namespace {

using core::contexto;
using foundation::DivideTexto;
using foundation::SelecaoMultipla;
using foundation::TFoSelecaoMultipla;

// A register without a set-up of its own, and the customers, which have one.
const QString kSqlCadastro = QStringLiteral(" SELECT Cod as Codigo, Nome as Descricao FROM \"Cadastro.DB\" Cadastro");
// The word "clifor" in this query is what makes abre pass Cod_Clifor as the code field, and it is
// what gives the dialog the customers' own columns in the test near the end.
const QString kSqlClientes =
    QStringLiteral(" SELECT Cod_Clifor as Codigo, Nome as Descricao FROM \"clifor.db\" Clifor");
// The leading space lets the filter follow the query text directly; a search is later joined to it
// with a line break and " and ", as the search test checks.
const QString kFiltroFilial1 = QStringLiteral(" Where filial=1");
// Compared verbatim with the text of every message shown when the maximum is reached, so it must
// match character for character.
const QString kMaximo = QStringLiteral("O numero máximo de registros possiveis de selecionar já foi ultrapassado!");

// Each test gets a fresh install folder holding the same rows, a modal hook that runs the test's
// action inside the shown dialog, and a shared context reset before and after.
class SelecaoMultiplaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key pairs Filial with Cod, so a code is unique only within a branch; the rows below
        // put code 30 in branch 2 alone.
        db::registerTable(
            db::TableDef("Cadastro").shortInt("Filial").longInt("Cod").text("Nome", 40).key({"Filial", "Cod"}));
        pasta = install.companyFolder("Plexon\\Teste");
        // Four rows in branch 1 and one in branch 2 whose name also contains SILVA: a search that
        // dropped the caller's branch filter would list code 30. Code 7 has a lower-case, accented
        // name for the case and accent folding checks.
        const QList<std::tuple<int, int, QString, QString>> linhas{{1, 12, "JOSÉ DA SILVA", "RUA DAS FLORES"},
                                                                   {1, 15, "MARIA SILVEIRA", "AV BRASIL"},
                                                                   {1, 20, "ANTONIO SOUZA", "RUA ALEGRE"},
                                                                   {1, 7, "Álvaro Silva", "BECO"},
                                                                   {2, 30, "SILVA DA OUTRA FILIAL", "RUA X"}};
        for (const auto& [filial, codigo, nome, endereco] : linhas) {
            // Each row goes into both registers. Clifor also gets an address and a city chosen by
            // branch, so the customer columns have data to show and search.
            insertRow(pasta, "Clifor",
                      {{"Filial", filial},
                       {"Cod_Clifor", codigo},
                       {"NOME", nome},
                       {"ENDERECO", endereco},
                       {"CIDADE", filial == 1 ? "CAMPINAS" : "SANTOS"}});
            insertRow(pasta, "Cadastro", {{"Filial", filial}, {"Cod", codigo}, {"Nome", nome}});
        }

        // Replaces the blocking run of a modal dialog. It shows the dialog, counts the opening,
        // runs the test's action while the dialog is up, and returns whatever result the dialog
        // holds after the action.
        dialogs.modal = [this](QDialog& d) {
            d.show();
            ++aberturas;
            // The cast assumes every modal dialog opened in these tests is the selection dialog.
            if (acao) acao(static_cast<TFoSelecaoMultipla&>(d));
            return d.result();
        };
        // A marker value, so a test can tell whether the dialog wrote its result: after Escape or
        // Cancelar it must still read "anterior".
        contexto().ResultadoSelecaoMultipla = QStringLiteral("anterior");
        // One test sets an installation number to change the sort order; resetting it here keeps
        // that from reaching the others.
        contexto().NumeroClienteInstalacao = 0;
    }

    void TearDown() override
    {
        // Closes every database opened during the test and clears the shared context, so no state
        // carries into the next test.
        db::Database::closeAll();
        contexto().ResultadoSelecaoMultipla.clear();
        contexto().NumeroClienteInstalacao = 0;
    }

    // Opens the dialog over the register's rows of branch 1 (or the query given) and runs `a` in it.
    void abre(int max, std::function<void(TFoSelecaoMultipla&)> a, const QString& sql = kSqlCadastro,
              const QString& filtro = kFiltroFilial1, const QString& aspas = {})
    {
        // Stored in the fixture, not passed on, because the modal hook reads it once the dialog is
        // shown.
        acao = std::move(a);
        // The key field is chosen from the query text. For example, kSqlClientes contains
        // "Clifor", so the code field is Cod_Clifor. A query naming "estproma" gets Cod_Reduz and
        // Nome1. Any other query gets Cod and Nome.
        const bool clientes = sql.contains("clifor", Qt::CaseInsensitive);
        const bool produtos = sql.contains("estproma", Qt::CaseInsensitive);
        // Arguments in order: folder, query, filter, an empty order clause, code field, name
        // field, the column whose values are written back ("Codigo"), the quote text, the target
        // box, and the maximum number of choices.
        SelecaoMultipla(pasta, sql, filtro, QString(),
                        clientes   ? "Cod_Clifor"
                        : produtos ? "Cod_Reduz"
                                   : "Cod",
                        produtos ? "Nome1" : "Nome", "Codigo", aspas, &destino, max);
    }

    // One more row of the register without a set-up of its own, in branch 1.
    void cadastra(int codigo, const QString& nome)
    {
        // A row inserted and posted directly in branch 1, so the default filter lists it beside
        // the fixture's rows.
        db::Table cadastro(pasta, QStringLiteral("Cadastro"));
        cadastro.open();
        cadastro.insert();
        cadastro.setValue("Filial", 1);
        cadastro.setValue("Cod", codigo);
        cadastro.setValue("Nome", nome);
        cadastro.post();
    }

    // Grids are found by object name: DbgLista is the list to choose from, and DBGrid2 is the
    // current selection.
    static QTableView* grade(TFoSelecaoMultipla& d, const char* nome) { return d.findChild<QTableView*>(nome); }
    // Reads column c as the model holds it, row by row, so the result follows the grid's current
    // order.
    static QStringList coluna(QTableView* g, int c = 0)
    {
        QStringList valores;
        for (int r = 0; r < g->model()->rowCount(); ++r) valores << g->model()->index(r, c).data().toString();
        return valores;
    }
    static QStringList lista(TFoSelecaoMultipla& d) { return coluna(grade(d, "DbgLista")); }
    static QStringList selecao(TFoSelecaoMultipla& d) { return coluna(grade(d, "DBGrid2")); }
    // Horizontal header texts in column order, used to check which columns a register shows.
    static QStringList titulos(QTableView* g)
    {
        QStringList t;
        for (int c = 0; c < g->model()->columnCount(); ++c) t << g->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    }
    // The button is looked up by object name and clicked programmatically, which runs its handler
    // even if the mouse could not reach it.
    static void clica(TFoSelecaoMultipla& d, const char* botao) { d.findChild<QAbstractButton*>(botao)->click(); }
    // Sets the field and the match mode, then types the value key by key. Typing goes through the
    // box's upper-casing, unlike setText, before Localizar is clicked.
    static void pesquisa(TFoSelecaoMultipla& d, const QString& campo, const QString& valor,
                         const QString& logico = "Contendo")
    {
        d.findChild<QComboBox*>("CbxCampoPesquisa")->setCurrentText(campo);
        d.findChild<QComboBox*>("CbxFtLogico")->setCurrentText(logico);
        auto* edit = d.findChild<QLineEdit*>("EditLocaliza");
        // Cleared first, or the typed value would be appended to the previous search.
        edit->clear();
        QTest::keyClicks(edit, valor);
        clica(d, "BtnLocaliza");
    }
    // Makes the row with this code current, as a click on it does.
    static void vaiPara(TFoSelecaoMultipla& d, const QString& codigo)
    {
        // The row is found by its position in the list as currently displayed, so the lookup keeps
        // working after a sort or a search.
        QTableView* g = grade(d, "DbgLista");
        const int linha = int(lista(d).indexOf(codigo));
        // A fatal assertion here ends only this helper; the calling test goes on with the cursor
        // where it was.
        ASSERT_GE(linha, 0) << codigo.toStdString();
        g->setCurrentIndex(g->model()->index(linha, 0));
    }
    // A press and release first, then the double-click, at the centre of the row's first cell, the
    // way a real double-click reaches the view.
    static void duploClique(QTableView* g, int linha)
    {
        const QRect r = g->visualRect(g->model()->index(linha, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    TestInstall install;
    QString pasta;
    QLineEdit destino;
    std::function<void(TFoSelecaoMultipla&)> acao;
    RecordedDialogs dialogs;
    // An alias for the messages recorded by the dialog hook, in the order they were shown.
    QList<ui::MessageRequest>& mensagens = dialogs.messages;
    // Stays 0 when the dialog is never shown, for example when building its query throws.
    int aberturas = 0;
};

TEST_F(SelecaoMultiplaTest, DialogShowsItsControlsAndTheCallersRowsAndStartsOnDescricao)
{
    // A maximum of 5 choices; nothing is typed in the target, so the selection starts empty.
    abre(5, [](TFoSelecaoMultipla& d) {
        EXPECT_EQ(d.windowTitle(), "Filtro de Seleção Multipla :");
        EXPECT_EQ(d.objectName(), "FoSelecaoMultipla");
        auto* campo = d.findChild<QComboBox*>("CbxCampoPesquisa");
        EXPECT_EQ(campo->currentText(), "Descricao");
        EXPECT_EQ(campo->count(), 2);
        EXPECT_EQ(d.findChild<QComboBox*>("CbxFtLogico")->currentText(), "Contendo");
        EXPECT_EQ(d.findChild<QGroupBox*>("GrSelecionados")->title(), "Seleção");
        EXPECT_EQ(d.findChild<QAbstractButton*>("Btn_sel")->toolTip(), "F3 - Confirma Seleção");
        EXPECT_EQ(d.findChild<QAbstractButton*>("Btn_SelectFiltro")->toolTip(), "Inserir Todos os Itens do Filtro");
        EXPECT_EQ(d.findChild<QAbstractButton*>("BtnLocaliza")->text(), "  Localizar");
        EXPECT_EQ(titulos(grade(d, "DbgLista")), (QStringList{"Codigo", "Descricao"}));
        QStringList codigos = lista(d);
        codigos.sort();
        // Sorted because the list's own order is not the point here; code 30 belongs to branch 2
        // and is left out.
        EXPECT_EQ(codigos, (QStringList{"12", "15", "20", "7"})) << "only the filter's branch";
        EXPECT_TRUE(selecao(d).isEmpty());
        // Typed text turns upper case.
        QTest::keyClicks(d.findChild<QLineEdit*>("EditLocaliza"), "silva");
        EXPECT_EQ(d.findChild<QLineEdit*>("EditLocaliza")->text(), "SILVA");
    });
    EXPECT_EQ(aberturas, 1);
}

TEST_F(SelecaoMultiplaTest, CodesInTheTargetArePreselectedAndUnknownOnesDropped)
{
    // Spaces around codes are tolerated, and 99, which is not in the list, is dropped with no
    // message.
    destino.setText("12, 15,99");
    abre(10, [](TFoSelecaoMultipla& d) {
        EXPECT_EQ(selecao(d), (QStringList{"12", "15"}));
        EXPECT_EQ(coluna(grade(d, "DBGrid2"), 1), (QStringList{"JOSÉ DA SILVA", "MARIA SILVEIRA"}));
        // F3 in the search box confirms. The codes are written comma-joined with no spaces, both
        // to the target and to the shared context.
        QTest::keyClick(d.findChild<QLineEdit*>("EditLocaliza"), Qt::Key_F3);
    });
    EXPECT_EQ(destino.text(), "12,15");
    EXPECT_EQ(contexto().ResultadoSelecaoMultipla, "12,15");
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(SelecaoMultiplaTest, QuotesAroundValuesAreStrippedOnEntryAndAddedToTheResult)
{
    // With "'" as the quote text, the quotes are stripped when the codes are read, and every code
    // is wrapped in them on output, including the newly added 7.
    destino.setText("'12','15'");
    abre(
        10,
        [](TFoSelecaoMultipla& d) {
            EXPECT_EQ(selecao(d), (QStringList{"12", "15"}));
            vaiPara(d, "7");
            clica(d, "BtnSel");
            clica(d, "Btn_sel");
        },
        kSqlCadastro, kFiltroFilial1, "'");
    EXPECT_EQ(destino.text(), "'12','15','7'");
}

TEST_F(SelecaoMultiplaTest, SearchFoldsCaseAndAccentsAndKeepsTheCallersFilter)
{
    struct Caso {
        QString campo, valor, logico;
        QStringList esperado;
    };
    // The upper- and lower-case "silva" find the same rows. "ÁLVARO" and "ALVARO" both find 7.
    // "SILVA" with Iniciando finds nothing, although branch 2's name begins with it, so the filter
    // holds for that mode too. An empty value lists all of branch 1, and " 20 " is trimmed to 20.
    const QList<Caso> casos{
        {"Descricao", "SILVA", "Contendo", {"12", "7"}},  // not branch 2's SILVA
        {"Descricao", "silva", "Contendo", {"12", "7"}},
        {"Descricao", "JOSE", "Contendo", {"12"}},
        {"Descricao", "ALVARO", "Iniciando", {"7"}},
        {"Descricao", "ÁLVARO", "Iniciando", {"7"}},
        {"Descricao", "SILVA", "Iniciando", {}},
        {"Descricao", "", "Contendo", {"12", "15", "20", "7"}},
        {"Descricao", "X' OR '1'='1", "Contendo", {}},  // bound, never pasted
        {"Codigo", "15", "Contendo", {"15"}},
        {"Codigo", " 20 ", "Contendo", {"20"}},
    };
    abre(5, [&](TFoSelecaoMultipla& d) {
        for (const Caso& c : casos) {
            pesquisa(d, c.campo, c.valor, c.logico);
            QStringList achados = lista(d);
            achados.sort();
            EXPECT_EQ(achados, c.esperado) << c.campo.toStdString() << " " << c.valor.toStdString();
        }
        // The condition follows the caller's filter, joined with "and".
        pesquisa(d, "Descricao", "SILVA");
        // The list's query object is found by name, and its SQL text is inspected after the last
        // search.
        const QString sql = d.findChild<db::Query*>("QLista")->sql();
        // The filter text, then a line break, then " and " before the search condition.
        EXPECT_TRUE(sql.contains(" Where filial=1\n and ")) << sql.toStdString();
        EXPECT_FALSE(sql.contains("SILVA")) << "the typed value is a parameter";
    });
    EXPECT_EQ(mensagens.size(), 0);
}

TEST_F(SelecaoMultiplaTest, WithoutCallerFilterTheSearchStartsTheWhereClause)
{
    abre(
        5,
        [](TFoSelecaoMultipla& d) {
            pesquisa(d, "Descricao", "SILVA");
            QStringList achados = lista(d);
            achados.sort();
            // With no caller filter, branch 2's code 30 appears among the SILVA matches.
            EXPECT_EQ(achados, (QStringList{"12", "30", "7"}));
            EXPECT_TRUE(d.findChild<db::Query*>("QLista")->sql().contains("\n Where "))
                << "no filter: the search opens the clause";
        },
        kSqlCadastro, QString());
}

TEST_F(SelecaoMultiplaTest, IntegerSearchWithTextIsRefusedAndKeepsTheList)
{
    // A valid search first, so the check can show that the refused one leaves the previous result
    // ("15") in place.
    abre(5, [this](TFoSelecaoMultipla& d) {
        pesquisa(d, "Codigo", "15");
        pesquisa(d, "Codigo", "ABC");
        EXPECT_EQ(lista(d), QStringList{"15"});
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_EQ(mensagens[0].kind, ui::MsgKind::Error);
        // The refused value is quoted as typed in the error text.
        EXPECT_EQ(mensagens[0].text, "'ABC' não é um número inteiro válido.");
    });
}

TEST_F(SelecaoMultiplaTest, EnterSearchesInTheValueAndMovesOnFromTheFieldChoice)
{
    abre(5, [](TFoSelecaoMultipla& d) {
        auto* campo = d.findChild<QComboBox*>("CbxCampoPesquisa");
        auto* edit = d.findChild<QLineEdit*>("EditLocaliza");
        campo->setFocus();
        // Enter on the field choice only moves the focus on to the value box.
        QTest::keyClick(campo, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), edit);
        QTest::keyClicks(edit, "MARIA");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(lista(d), QStringList{"15"});
        EXPECT_TRUE(d.isVisible()) << "nothing selected yet";
        // Enter elsewhere confirms once something is selected.
        clica(d, "BtnSel");
        // With one code selected, Enter on the list confirms and closes the dialog, unlike the
        // Enter in the value box above.
        QTest::keyClick(grade(d, "DbgLista"), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(destino.text(), "15");
}

TEST_F(SelecaoMultiplaTest, SelectingTheSameRowTwiceKeepsOneEntryAndRemoveTakesTheCurrent)
{
    abre(10, [](TFoSelecaoMultipla& d) {
        vaiPara(d, "12");
        clica(d, "BtnSel");
        vaiPara(d, "12");
        clica(d, "BtnSel");
        // 12 is already selected and the maximum is 10, so the double-click neither adds it again
        // nor closes the dialog.
        duploClique(grade(d, "DbgLista"), int(lista(d).indexOf("12")));
        EXPECT_EQ(selecao(d), QStringList{"12"});
        EXPECT_TRUE(d.isVisible()) << "a double-click confirms only single choices";
        vaiPara(d, "20");
        clica(d, "BtnSel");
        vaiPara(d, "15");
        clica(d, "BtnSel");
        EXPECT_EQ(selecao(d), (QStringList{"12", "20", "15"}));
        QTableView* sel = grade(d, "DBGrid2");
        // Row 1 of the selection is 20, so BtnDel removes 20; the double-click on row 0 then
        // removes 12.
        sel->setCurrentIndex(sel->model()->index(1, 0));
        clica(d, "BtnDel");
        EXPECT_EQ(selecao(d), (QStringList{"12", "15"}));
        duploClique(sel, 0);
        EXPECT_EQ(selecao(d), QStringList{"15"});
        clica(d, "Btn_sel");
    });
    EXPECT_EQ(destino.text(), "15");
}

TEST_F(SelecaoMultiplaTest, BtnSelMovesToTheNextRow)
{
    abre(10, [](TFoSelecaoMultipla& d) {
        const QStringList todos = lista(d);
        // BtnSel adds the current row and moves the cursor down, so three clicks from the first
        // row select the first three rows in display order.
        vaiPara(d, todos[0]);
        clica(d, "BtnSel");
        clica(d, "BtnSel");
        clica(d, "BtnSel");
        EXPECT_EQ(selecao(d), todos.mid(0, 3));
    });
}

TEST_F(SelecaoMultiplaTest, MaximumStopsAddingWithItsMessage)
{
    destino.setText("12");
    // A maximum of 2 with 12 already in the target: 15 fits, and 20 is refused with the message.
    abre(2, [this](TFoSelecaoMultipla& d) {
        vaiPara(d, "15");
        clica(d, "BtnSel");
        vaiPara(d, "20");
        clica(d, "BtnSel");
        EXPECT_EQ(selecao(d), (QStringList{"12", "15"}));
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_EQ(mensagens[0].text, kMaximo);
        // Adding the whole search result stops at the limit as well.
        clica(d, "SpeedButton2");
        pesquisa(d, "Descricao", "A");
        clica(d, "Btn_SelectFiltro");
        EXPECT_EQ(selecao(d).size(), 2);
        EXPECT_EQ(mensagens.size(), 2);
        EXPECT_EQ(mensagens[1].text, kMaximo);
        clica(d, "Btn_sel");
    });
    // The written text holds exactly two comma-separated values.
    EXPECT_EQ(destino.text().split(',').size(), 2);
}

TEST_F(SelecaoMultiplaTest, SingleChoiceDoubleClickWritesTheCodeAndCloses)
{
    destino.setText("");
    // With a maximum of 1, a double-click on the list writes that code and accepts the dialog
    // straight away.
    abre(1, [](TFoSelecaoMultipla& d) {
        duploClique(grade(d, "DbgLista"), int(lista(d).indexOf("20")));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(destino.text(), "20");
    EXPECT_EQ(contexto().ResultadoSelecaoMultipla, "20");
}

TEST_F(SelecaoMultiplaTest, InsertAllAddsTheMarkedRowsOrTheWholeSearchResult)
{
    abre(100, [this](TFoSelecaoMultipla& d) {
        // Nothing marked and nothing typed.
        clica(d, "Btn_SelectFiltro");
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_EQ(mensagens[0].kind, ui::MsgKind::Error);
        EXPECT_EQ(mensagens[0].text,
                  "Selecione um ou mais registros, ou faça alguma pesquisa para selecionar os registros!");
        EXPECT_TRUE(selecao(d).isEmpty());

        // Rows marked with Ctrl.
        QTableView* g = grade(d, "DbgLista");
        const QStringList todos = lista(d);
        // Two rows marked as a multi-row selection; insert-all then takes only those, 20 and 7.
        g->selectionModel()->select(g->model()->index(int(todos.indexOf("20")), 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        g->selectionModel()->select(g->model()->index(int(todos.indexOf("7")), 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        clica(d, "Btn_SelectFiltro");
        QStringList s = selecao(d);
        s.sort();
        EXPECT_EQ(s, (QStringList{"20", "7"}));

        // A search: every row of its result not yet selected.
        pesquisa(d, "Descricao", "SILV");
        clica(d, "Btn_SelectFiltro");
        s = selecao(d);
        s.sort();
        EXPECT_EQ(s, (QStringList{"12", "15", "20", "7"}));
    });
}

// One row marked with Ctrl is one marked row; a plain click only moves the cursor.
TEST_F(SelecaoMultiplaTest, InsertAllTakesASingleRowMarkedWithCtrl)
{
    // A real mouse click on the row's first cell, with the given modifier keys held down.
    const auto clique = [](TFoSelecaoMultipla& d, const QString& codigo, Qt::KeyboardModifiers teclas) {
        QTableView* g = grade(d, "DbgLista");
        QTest::mouseClick(g->viewport(), Qt::LeftButton, teclas,
                          g->visualRect(g->model()->index(int(lista(d).indexOf(codigo)), 0)).center());
    };
    abre(100, [&](TFoSelecaoMultipla& d) {
        pesquisa(d, "Descricao", "SILV");
        clique(d, "15", Qt::ControlModifier);
        clica(d, "Btn_SelectFiltro");
        EXPECT_EQ(selecao(d), QStringList{"15"});

        clica(d, "SpeedButton2");
        // After clearing, the whole SILV result (12, 15, 7) goes in.
        clique(d, "15", Qt::NoModifier);  // the cursor, not a mark: the whole result goes in
        clica(d, "Btn_SelectFiltro");
        QStringList s = selecao(d);
        s.sort();
        EXPECT_EQ(s, (QStringList{"12", "15", "7"}));
    });
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(SelecaoMultiplaTest, AtTheMaximumAnAlreadySelectedRowShowsTheMessageToo)
{
    destino.setText("12,15");
    // The selection is already full at 2. Re-adding 12 with BtnSel and double-clicking 15 each
    // show the message, and the selection is left as it was.
    abre(2, [this](TFoSelecaoMultipla& d) {
        vaiPara(d, "12");
        clica(d, "BtnSel");
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_EQ(mensagens[0].text, kMaximo);
        duploClique(grade(d, "DbgLista"), int(lista(d).indexOf("15")));
        ASSERT_EQ(mensagens.size(), 2);
        EXPECT_EQ(mensagens[1].text, kMaximo);
        EXPECT_EQ(selecao(d), (QStringList{"12", "15"}));
    });
}

// Two rows with different codes and the same returned value are one choice.
TEST_F(SelecaoMultiplaTest, DuplicatesAreFoundOnTheReturnedField)
{
    // Code 21 shares code 20's name. Since the returned field below is Descricao, 21 counts as a
    // duplicate: the selection keeps 20 and 12, and the output is the two names in the order
    // chosen.
    cadastra(21, "ANTONIO SOUZA");  // the name of code 20 again
    acao = [](TFoSelecaoMultipla& d) {
        vaiPara(d, "20");
        clica(d, "BtnSel");
        vaiPara(d, "21");
        clica(d, "BtnSel");
        vaiPara(d, "12");
        clica(d, "BtnSel");
        EXPECT_EQ(selecao(d), (QStringList{"20", "12"}));
        clica(d, "Btn_sel");
    };
    // Called directly rather than through abre, because abre always returns Codigo.
    SelecaoMultipla(pasta, kSqlCadastro, kFiltroFilial1, QString(), "Cod", "Nome", "Descricao", QString(), &destino,
                    10);
    EXPECT_EQ(destino.text(), "ANTONIO SOUZA,JOSÉ DA SILVA");
}

// The caller's order clause lists names as users read them, whatever their case and accents.
TEST_F(SelecaoMultiplaTest, CallersOrderClauseSortsNamesAsUsersReadThem)
{
    // A lower-case name is added so the order must ignore case: "bruno lima" falls between ANTONIO
    // and JOSÉ, and the accented Álvaro comes first.
    cadastra(3, "bruno lima");
    QStringList nomes;
    acao = [&](TFoSelecaoMultipla& d) { nomes = coluna(grade(d, "DbgLista"), 1); };
    // The order clause is given in mixed case and still takes effect.
    SelecaoMultipla(pasta, kSqlCadastro, kFiltroFilial1, "oRDER BY DESCRICAO", "Cod", "Nome", "Codigo", QString(),
                    &destino, 10);
    EXPECT_EQ(nomes, (QStringList{"Álvaro Silva", "ANTONIO SOUZA", "bruno lima", "JOSÉ DA SILVA", "MARIA SILVEIRA"}));
}

TEST_F(SelecaoMultiplaTest, ConfirmingAfterClearingWritesAnEmptyText)
{
    destino.setText("12,15");
    abre(10, [](TFoSelecaoMultipla& d) {
        // The cursor is moved off the first row so the check below can see SpeedButton2 bring it
        // back.
        vaiPara(d, "20");
        clica(d, "SpeedButton2");
        EXPECT_TRUE(selecao(d).isEmpty());
        EXPECT_EQ(
            lista(d).indexOf(
                grade(d, "DbgLista")->model()->index(grade(d, "DbgLista")->currentIndex().row(), 0).data().toString()),
            0)
            << "back on the first row";
        // F3 on the list confirms the empty selection, overwriting both "12,15" in the target and
        // the context's marker.
        QTest::keyClick(grade(d, "DbgLista"), Qt::Key_F3);
    });
    EXPECT_EQ(destino.text(), "");
    EXPECT_EQ(contexto().ResultadoSelecaoMultipla, "");
}

TEST_F(SelecaoMultiplaTest, ConfirmingWithNothingSelectedTakesTheClickedRow)
{
    abre(10, [](TFoSelecaoMultipla& d) {
        QTableView* g = grade(d, "DbgLista");
        // A real click makes 15 the clicked row; with nothing selected, confirming takes it.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(int(lista(d).indexOf("15")), 0)).center());
        clica(d, "Btn_sel");
    });
    EXPECT_EQ(destino.text(), "15");

    // Without a click nothing is taken.
    destino.clear();
    // A second opening with a new action: without a click, the target stays empty.
    abre(10, [](TFoSelecaoMultipla& d) { clica(d, "Btn_sel"); });
    EXPECT_EQ(destino.text(), "");
}

TEST_F(SelecaoMultiplaTest, EscapeAndCancelLeaveTheTargetAsItWas)
{
    destino.setText("12");
    // One pass with the Escape key, one with Btn_cancela. Both add 20 first, to show the addition
    // is thrown away.
    for (bool tecla : {true, false}) {
        abre(10, [tecla](TFoSelecaoMultipla& d) {
            vaiPara(d, "20");
            clica(d, "BtnSel");
            if (tecla)
                QTest::keyClick(d.findChild<QLineEdit*>("EditLocaliza"), Qt::Key_Escape);
            else
                clica(d, "Btn_cancela");
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), QDialog::Rejected);
        });
        // The target and the context keep their previous values after a rejected dialog.
        EXPECT_EQ(destino.text(), "12");
        EXPECT_EQ(contexto().ResultadoSelecaoMultipla, "anterior");
    }
}

TEST_F(SelecaoMultiplaTest, TitleClickOrdersByThatColumnAndPaintsItsTitle)
{
    abre(10, [](TFoSelecaoMultipla& d) {
        QTableView* g = grade(d, "DbgLista");
        // Clicks the header of column 1 (Descricao), 5 pixels inside its section.
        QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(g->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        // Accented names sort beside their plain letters, not after "z".
        EXPECT_EQ(coluna(g, 1), (QStringList{"Álvaro Silva", "ANTONIO SOUZA", "JOSÉ DA SILVA", "MARIA SILVEIRA"}));
        // The sorted column's header is painted yellow; the other columns have no background set.
        EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
                  QColor(Qt::yellow));
        EXPECT_FALSE(g->model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
        // The signal is emitted directly rather than clicked. Codes come back in numeric order, 7
        // before 12, not in text order, and column 1 loses its colour.
        g->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(lista(d), (QStringList{"7", "12", "15", "20"}));
        EXPECT_FALSE(g->model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
    });
}

TEST_F(SelecaoMultiplaTest, CustomersGetTheirOwnQueryColumnsAndSearchItems)
{
    abre(
        10,
        [](TFoSelecaoMultipla& d) {
            const QStringList t = titulos(grade(d, "DbgLista"));
            // Fourteen titles. The field choice offers the same count, so every column can be
            // searched.
            EXPECT_EQ(t, (QStringList{"Codigo", "Descricao", "Fantasia", "Cidade", "Bairro", "Endereço", "Numero",
                                      "Complemento", "Cnpj", "Telefone 1", "Telefone 2", "Email", "Observacao 1",
                                      "Observacao 2"}));
            auto* campo = d.findChild<QComboBox*>("CbxCampoPesquisa");
            EXPECT_EQ(campo->count(), t.size());
            EXPECT_EQ(campo->currentText(), "Descricao");
            // Column 5 is Endereço.
            EXPECT_EQ(grade(d, "DbgLista")->columnWidth(5), 175);
            // Lower-case "rua" matches RUA DAS FLORES (12) and RUA ALEGRE (20); branch 2's RUA X
            // is outside the filter.
            pesquisa(d, "Endereço", "rua");
            QStringList achados = lista(d);
            achados.sort();
            EXPECT_EQ(achados, (QStringList{"12", "20"}));
        },
        kSqlClientes);
}

TEST_F(SelecaoMultiplaTest, InstallationWithAddressOrderSortsAnAddressSearchByAddress)
{
    // The installation number is set before opening, so the dialog reads it when it builds its
    // queries.
    contexto().NumeroClienteInstalacao = 163;
    abre(
        10,
        [](TFoSelecaoMultipla& d) {
            // An empty address search lists every branch-1 customer, sorted by address.
            pesquisa(d, "Endereço", "");
            // Column 5 is Endereço, sorted alphabetically.
            EXPECT_EQ(coluna(grade(d, "DbgLista"), 5),
                      (QStringList{"AV BRASIL", "BECO", "RUA ALEGRE", "RUA DAS FLORES"}));
            // The query orders by address, then number, then complement.
            EXPECT_TRUE(d.findChild<db::Query*>("QLista")->sql().contains(
                QRegularExpression("ORDER BY Endereco .*, Numero .*, Complemento")));
        },
        kSqlClientes);
}

TEST_F(SelecaoMultiplaTest, ProductsUseTheirPresetQueryOverTheOldFileName)
{
    {
        // Products are inserted into the install folder before the dialog opens. The table object
        // exists only inside this block.
        db::Table estproma(pasta, QStringLiteral("Estproma"));
        estproma.open();
        for (const auto& [codigo, nome, marca] : QList<std::tuple<int, QString, QString>>{
                 {101, "PARAFUSO", "ACME"}, {102, "PORCA", "ZETA"}, {103, "ARRUELA", "ACME"}}) {
            estproma.insert();
            estproma.setValue("Filial", 1);
            estproma.setValue("Cod_Reduz", codigo);
            estproma.setValue("NOME1", nome);
            estproma.setValue("Marca", marca);
            estproma.setValue("UNID_PAD", "PC");
            estproma.post();
        }
    }
    // The query names "ESTPROMA", so abre passes Cod_Reduz and Nome1 as the code and name fields.
    abre(
        10,
        [](TFoSelecaoMultipla& d) {
            EXPECT_EQ(titulos(grade(d, "DbgLista")),
                      (QStringList{"Codigo", "Descricao", "Unidade", "Marca", "Referencia", "Ref. Fornecedor", "Nome 2",
                                   "Localiza", "Obs 1"}));
            // Lower-case "acme" matches both ACME rows.
            pesquisa(d, "Marca", "acme");
            QStringList achados = lista(d);
            achados.sort();
            EXPECT_EQ(achados, (QStringList{"101", "103"}));
            // Column 2 is Unidade, showing each product's UNID_PAD.
            EXPECT_EQ(coluna(grade(d, "DbgLista"), 2), (QStringList{"PC", "PC"}));
            pesquisa(d, "Descricao", "POR");
            EXPECT_EQ(lista(d), QStringList{"102"});
        },
        QStringLiteral("SELECT Cod_Reduz as Codigo, Nome1 as Descricao FROM \"ESTPROMA.DB\" Estproma"), kFiltroFilial1);
}

TEST_F(SelecaoMultiplaTest, QueryErrorsReachTheCaller)
{
    // The filter names a column that does not exist. The DbError escapes SelecaoMultipla before
    // any dialog is shown, which is why the opening count stays 0.
    EXPECT_THROW(abre(1, {}, kSqlCadastro, " Where ColunaQueNaoExiste = 1"), db::DbError);
    EXPECT_EQ(aberturas, 0);
}

TEST_F(SelecaoMultiplaTest, DoubleClickOnTheButtonPanelTogglesTheSelectionGroup)
{
    abre(10, [](TFoSelecaoMultipla& d) {
        auto* grupo = d.findChild<QGroupBox*>("GrSelecionados");
        QWidget* painel = d.findChild<QWidget*>("PCentral");
        // Each double-click on the panel flips whether the selection group is visible.
        QTest::mouseDClick(painel, Qt::LeftButton);
        EXPECT_FALSE(grupo->isVisible());
        QTest::mouseDClick(painel, Qt::LeftButton);
        EXPECT_TRUE(grupo->isVisible());
    });
}

TEST_F(SelecaoMultiplaTest, PlacementIsKeptBetweenCalls)
{
    QRect primeira;
    abre(10, [&](TFoSelecaoMultipla& d) {
        // The geometry is set explicitly so the second opening has a known rectangle to match.
        d.setGeometry(40, 50, 700, 450);
        primeira = d.geometry();
        clica(d, "Btn_cancela");
    });
    // Closing the dialog writes its placement to an ini file under the program folder.
    EXPECT_TRUE(QFile::exists(install.programFile("ini/FoSelecaoMultipla.ini")));
    // The second opening restores the rectangle saved by the first.
    abre(10, [&](TFoSelecaoMultipla& d) { EXPECT_EQ(d.geometry(), primeira); });
}

TEST(DivideTextoTest, SplitsAtTheSeparatorAndKeepsTheLastPieceWhenAsked)
{
    struct Caso {
        QString texto, separador;
        bool incluiVazio;
        QStringList esperado;
    };
    // A trailing empty piece is kept only when asked, while an inner empty piece ("A||B") is
    // always kept. Empty text gives an empty list, or one empty string when asked. A separator
    // longer than one character splits the same way.
    const QList<Caso> casos{
        {"A|B|", "|", false, {"A", "B"}},
        {"A|B|", "|", true, {"A", "B", ""}},
        {"A||B", "|", false, {"A", "", "B"}},
        {"12,15", ",", false, {"12", "15"}},
        {"", ",", false, {}},
        {"", ",", true, {""}},
        {"semSeparador", ",", false, {"semSeparador"}},
        {"a<>b<>c", "<>", false, {"a", "b", "c"}},
    };
    // The text is printed on a failure so the failing case can be identified.
    for (const Caso& c : casos)
        EXPECT_EQ(DivideTexto(c.texto, c.separador, c.incluiVazio), c.esperado) << c.texto.toStdString();
}

}  // namespace
}  // namespace plexon::test
