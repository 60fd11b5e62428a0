// The customer search dialogs: the quick search (its order, positioning while typing, the
// results of "OK" and "Fechar") and the advanced search over the caller's bound query.
#include "core/Contexto.h"
#include "foundation/PesqAvancadaClifor.h"
#include "foundation/PesquisaCliFor.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/QtPrint.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace plexon::core;

namespace plexon::test {
namespace {

using core::contexto;
using foundation::foPesqAvancadaClifor;
using foundation::foPesquisaCliFor;
using foundation::TfoPesqAvancadaClifor;
using foundation::TfoPesquisaCliFor;

// One customer row as the fixture seeds it into Clifor: branch, code, name, city and first phone.
struct Cliente {
    int filial;
    int codigo;
    QString nome;
    QString cidade;
    QString fone;
};

// Each test gets five customers over two branches, a fresh context, and a modal handler that shows
// every dialog, runs the test's `acao` inside it and closes it if the test left it open.
class PesquisaCliForTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The alias must point at the install's company folder before any insert or query opens
        // Clifor through it.
        db::aliases::set(QStringLiteral("Brixel"), install.companyFolder("Plexon\\Emp1"));
        // Starts the shared context from its defaults, so a code chosen in one test cannot leak
        // into the next.
        contexto() = {};
        // Two branches: the search lists both.
        const QList<Cliente> clientes{{1, 1500, "ANA SILVA", "SANTOS", "1933330000"},
                                      {1, 15, "Silvana Prado", "CAMPINAS", "1132220000"},
                                      {2, 150, "SERRALHERIA SILVÉRIO", "AMERICANA", "1934440000"},
                                      {1, 7, "BRUNO COSTA", "CAMPINAS", "1131110000"},
                                      {1, 42, "Álvaro Souza", "SÃO PAULO", "1135550000"}};
        // Codes 7, 15, 150 and 1500 make numeric order differ from text order, and mixed case and
        // accents make byte order differ from the order users read.
        for (const Cliente& c : clientes)
            insertRow("Brixel", "Clifor",
                      {{"Filial", c.filial},
                       {"Cod_Clifor", c.codigo},
                       {"NOME", c.nome},
                       {"CIDADE", c.cidade},
                       {"TELEFONE1", c.fone}});
        // Stands in for running the dialog modally: `acao` plays the user, `aberto` records
        // whether it closed the dialog itself, and the result goes back to the search as its
        // dialog result.
        dialogs.modal = [this](QDialog& d) {
            d.show();
            if (acao) acao(d);
            // Read before the forced reject below, so closing a dialog the test left open does not
            // change the result the search sees.
            const int resultado = d.result();
            aberto = d.isVisible();
            if (d.isVisible()) d.reject();  // the test left it open: close as the window's X would
            return resultado;
        };
    }

    // Flushing deferred deletions first lets a form released by its own close clear its pointer,
    // as the OK test shows; the deletes then reach only forms still alive, and a null pointer is a
    // no-op.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete foPesquisaCliFor;
        delete foPesqAvancadaClifor;
    }

    // Display text of column `c` in every model row, top to bottom; an empty model gives an empty
    // list.
    static QStringList coluna(QTableView* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, c).data().toString();
        return out;
    }

    // Name of the current row of the quick search.
    static QString atual(TfoPesquisaCliFor& f) { return f.qrPesq->fieldByName("NOME").asString(); }

    // Declared first, so it is destroyed last, after the recorder and the install.
    StateGuard state;
    TestInstall install;
    RecordedDialogs dialogs;
    // The texts of the message boxes shown during the test, in order.
    QStringList& mensagens = dialogs.texts;
    // What the test does while the dialog shows; left empty, the dialog is just closed by the
    // handler.
    std::function<void(QDialog&)> acao;
    // True when the last dialog was still visible after `acao`, meaning the test's action did not
    // close it.
    bool aberto = false;
};

TEST_F(PesquisaCliForTest, QuickSearchOpensOnNameWhateverTheCallerChoseAndListsEveryBranch)
{
    // Created ahead of the search so the order can be preset to CIDADE; the check inside `acao`
    // shows the search reopens it on NOME.
    foPesquisaCliFor = new TfoPesquisaCliFor;
    foPesquisaCliFor->ComboBox1->setCurrentText("CIDADE");
    QStringList ordens, nomes;
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesquisaCliFor&>(d);
        EXPECT_EQ(f.windowTitle(), "Pesquisa de Clientes / Fornecedores");
        for (int i = 0; i < f.ComboBox1->count(); ++i) ordens << f.ComboBox1->itemText(i);
        EXPECT_EQ(f.ComboBox1->currentText(), "NOME");
        // Column 1 holds the name, read while the order is still NOME.
        nomes = coluna(f.DBGrid1, 1);
        f.ComboBox1->setCurrentText("CIDADE");  // a change of order runs the query again
        // Column 3 holds the city; the two CAMPINAS rows come together.
        EXPECT_EQ(coluna(f.DBGrid1, 3), (QStringList{"AMERICANA", "CAMPINAS", "CAMPINAS", "SANTOS", "SÃO PAULO"}));
        // Within CAMPINAS, BRUNO COSTA (code 7) comes before Silvana Prado (code 15) because of
        // the name tiebreak, not the code.
        EXPECT_EQ(coluna(f.DBGrid1, 1)[1], "BRUNO COSTA");  // then by name within the city
        // Button2 closes the search taking no row, as the Fechar test below shows.
        f.Button2->click();
    };
    foundation::PesquisaRapidaCliFor();
    EXPECT_EQ(ordens, (QStringList{"CÓDIGO", "NOME", "FANTASIA", "FONE", "CIDADE", "BAIRRO", "ENDEREÇO"}));
    EXPECT_EQ(nomes.size(), 5);
    // In byte order, "Á" would sort after "Z" and put this name last.
    EXPECT_EQ(nomes.first(), "Álvaro Souza");  // accents aside, not after "Z"
}

// The list reads as users read: case and accents aside, not in byte order (which puts every
// lower-case and accented name after "Z").
TEST_F(PesquisaCliForTest, QuickSearchListsNamesAndCitiesAsUsersReadThem)
{
    // Rows added through a Table, with no phone, to mix lower-case and accented names and cities
    // in with the seeded ones.
    db::Table clifor(QStringLiteral("Brixel"), QStringLiteral("Clifor"));
    clifor.open();
    for (const Cliente& c : QList<Cliente>{{1, 60, "ZULMIRA", "ÉVORA", ""},
                                           {1, 61, "ana beatriz", "atibaia", ""},
                                           {1, 62, "Édson Lima", "Zé Doca", ""}}) {
        clifor.insert();
        clifor.setValue("Filial", c.filial);
        clifor.setValue("Cod_Clifor", c.codigo);
        clifor.setValue("NOME", c.nome);
        clifor.setValue("CIDADE", c.cidade);
        clifor.post();
    }
    QStringList nomes, cidades, codigos;
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesquisaCliFor&>(d);
        nomes = coluna(f.DBGrid1, 1);
        f.ComboBox1->setCurrentText("CIDADE");
        cidades = coluna(f.DBGrid1, 3);
        f.ComboBox1->setCurrentText("CÓDIGO");
        // Column 0 holds the code; as text, "1500" would come before "42".
        codigos = coluna(f.DBGrid1, 0);
        f.Button2->click();
    };
    foundation::PesquisaRapidaCliFor();
    // "ana beatriz" precedes "ANA SILVA" because case is ignored: "ana b" sorts before "ana s".
    EXPECT_EQ(nomes, (QStringList{"Álvaro Souza", "ana beatriz", "ANA SILVA", "BRUNO COSTA", "Édson Lima",
                                  "SERRALHERIA SILVÉRIO", "Silvana Prado", "ZULMIRA"}));
    EXPECT_EQ(cidades,
              (QStringList{"AMERICANA", "atibaia", "CAMPINAS", "CAMPINAS", "ÉVORA", "SANTOS", "SÃO PAULO", "Zé Doca"}));
    EXPECT_EQ(codigos, (QStringList{"7", "15", "42", "60", "61", "62", "150", "1500"}));  // numbers stay numbers
}

TEST_F(PesquisaCliForTest, TypingPositionsOnTheFirstRowThatStartsWithTheText)
{
    struct Caso {
        QString ordem;
        QString digitado;
        QString esperado;  // empty: nothing matches, the position stays on the first row
    };
    const QList<Caso> casos{
        {"NOME", "sil", "Silvana Prado"},  // letter case aside; "ANA SILVA" does not start with it
        {"NOME", "BRU", "BRUNO COSTA"},
        {"NOME", "alv", "Álvaro Souza"},    // accents aside
        {"CÓDIGO", "15", "Silvana Prado"},  // code 15 before 150 and 1500
        {"CÓDIGO", "150", "SERRALHERIA SILVÉRIO"},
        {"CÓDIGO", "1500", "ANA SILVA"},
        {"CIDADE", "cam", "BRUNO COSTA"},  // by city, then name
        {"FONE", "1933", "ANA SILVA"},
        {"FONE", "1936", "ANA SILVA"},  // "193" found it; "1936" matches none and stays
        {"NOME", "XYZ", ""},
    };
    // Each case opens a fresh dialog; `acao` captures `c` by reference, which is valid because the
    // search runs within the same iteration.
    for (const Caso& c : casos) {
        acao = [&](QDialog& d) {
            auto& f = static_cast<TfoPesquisaCliFor&>(d);
            f.ComboBox1->setCurrentText(c.ordem);
            // Put on the first row, so `primeiro` is the position a case with no match must keep.
            f.qrPesq->first();
            const QString primeiro = atual(f);
            // Types one key at a time, so positioning runs on every prefix; a later prefix that
            // matches nothing leaves the last row found.
            QTest::keyClicks(f.Edit1, c.digitado);
            EXPECT_EQ(atual(f), c.esperado.isEmpty() ? primeiro : c.esperado)
                << (c.ordem + " / " + c.digitado).toStdString();
            // The grid shows the row found.
            EXPECT_EQ(f.DBGrid1->currentIndex().siblingAtColumn(1).data().toString(), atual(f));
            f.Button2->click();
        };
        foundation::PesquisaRapidaCliFor();
    }
    // No case shows a message, not even "XYZ" or digits typed on the code order.
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(PesquisaCliForTest, TextTypedOnTheCodeOrderIsRefusedAndTheDialogStays)
{
    QString antes, depois;
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesquisaCliFor&>(d);
        f.ComboBox1->setCurrentText("CÓDIGO");
        // Moves off the first row, so an unchanged position cannot be confused with a jump back to
        // the first row.
        f.qrPesq->next();
        antes = atual(f);
        // `setText` hands over the whole text at once, so the message quotes "12a" in full.
        f.Edit1->setText("12a");
        // `acao` never closes the dialog; `aberto` then shows the refusal kept it open.
        depois = atual(f);
    };
    foundation::PesquisaRapidaCliFor();
    EXPECT_EQ(mensagens, QStringList{"'12a' não é um número inteiro válido."});
    EXPECT_EQ(depois, antes);
    EXPECT_TRUE(aberto);
}

TEST_F(PesquisaCliForTest, OkLeavesTheCodeAndFecharLeavesZero)
{
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesquisaCliFor&>(d);
        // "BRU" positions on BRUNO COSTA, whose code is 7.
        f.Edit1->setText("BRU");
        f.Button1->click();
    };
    // OK leaves the code in three places: the return value, the context and the module variable.
    EXPECT_EQ(foundation::PesquisaRapidaCliFor(), 7);
    EXPECT_EQ(contexto().CodCliforPesquisado, 7);
    EXPECT_EQ(foundation::CodCliforPesquisaRapida, 7);
    // The search frees its form through a deferred delete; once that runs, the form pointer is
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(foPesquisaCliFor, nullptr);  // released: the next search creates it again

    bool consultaFechada = false;
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesquisaCliFor&>(d);
        f.Edit1->setText("ALV");  // a row is selected, but "Fechar" takes none
        f.Button2->click();
        // Fechar also closes the search query.
        consultaFechada = !f.qrPesq->active();
    };
    // Zero, although "ALV" had positioned on Álvaro Souza, code 42.
    EXPECT_EQ(foundation::PesquisaRapidaCliFor(), 0);
    EXPECT_EQ(contexto().CodCliforPesquisado, 0);
    EXPECT_EQ(foundation::CodCliforPesquisaRapida, 0);
    EXPECT_TRUE(consultaFechada);
}

TEST_F(PesquisaCliForTest, EscLeavesZeroLikeFechar)
{
    // Preset to 42, so a zero afterwards shows Esc overwrote it and did not just leave it alone.
    contexto().CodCliforPesquisado = 42;  // chosen in an earlier search
    foundation::CodCliforPesquisaRapida = 42;
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesquisaCliFor&>(d);
        f.Edit1->setText("BRU");
        // Escape rejects the dialog the same way Fechar does.
        QTest::keyClick(&f, Qt::Key_Escape);
    };
    EXPECT_EQ(foundation::PesquisaRapidaCliFor(), 0);
    EXPECT_EQ(contexto().CodCliforPesquisado, 0);
    EXPECT_EQ(foundation::CodCliforPesquisaRapida, 0);
    // The dialog closed on Esc itself, before the handler's forced close.
    EXPECT_FALSE(aberto);
}

// The user entering the box empties it; the focus coming back after a message box or from
// another window leaves what was typed.
TEST_F(PesquisaCliForTest, OnlyTheUserEnteringTheSearchTextEmptiesIt)
{
    // Entering by Tab, Backtab, mouse or shortcut empties the box; focus coming back from window
    // activation or a popup keeps "ANA".
    const struct {
        Qt::FocusReason motivo;
        QString resta;
    } casos[] = {{Qt::TabFocusReason, ""},      {Qt::BacktabFocusReason, ""},         {Qt::MouseFocusReason, ""},
                 {Qt::ShortcutFocusReason, ""}, {Qt::ActiveWindowFocusReason, "ANA"}, {Qt::PopupFocusReason, "ANA"}};
    for (const auto& c : casos) {
        acao = [&](QDialog& d) {
            auto& f = static_cast<TfoPesquisaCliFor&>(d);
            f.Edit1->setText("ANA");
            // Sent straight to the box, so no real focus change happens; only the reason carried
            // by the event decides the outcome.
            QFocusEvent entrada(QEvent::FocusIn, c.motivo);
            QCoreApplication::sendEvent(f.Edit1, &entrada);
            EXPECT_EQ(f.Edit1->text(), c.resta) << c.motivo;
            f.Button2->click();
        };
        foundation::PesquisaRapidaCliFor();
    }
}

// The caller's SQL with a named parameter, `:Parte`, whose value the advanced search binds from
// the list it receives.
const QString kSqlNome =
    QStringLiteral("SELECT FILIAL, COD_CLIFOR, NOME FROM CLIFOR WHERE NOME LIKE :Parte ORDER BY NOME");

TEST_F(PesquisaCliForTest, AdvancedSearchRunsTheCallersBoundQueryAndADoubleClickChooses)
{
    QStringList nomes;
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesqAvancadaClifor&>(d);
        EXPECT_EQ(f.windowTitle(), "Pesquisa Avançada de Clientes");
        EXPECT_EQ(f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), "Código");
        EXPECT_EQ(f.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), "Razão Social");
        nomes = coluna(f.DBGrid1, 1);
        // Under ORDER BY NOME, row 1 is Silvana Prado, since "ANA SILVA" sorts first.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        // Emits the signal directly, without a mouse event, to choose the current row.
        emit f.DBGrid1->doubleClicked(f.DBGrid1->model()->index(1, 0));
    };
    // True means a row was chosen. Silvana matching "%SILVA%" shows the match ignores case;
    // SERRALHERIA SILVÉRIO has no "SILVA" in it.
    EXPECT_TRUE(foundation::PesquisaAvancadaClifor(kSqlNome, {{"Parte", "%SILVA%"}}));
    EXPECT_EQ(nomes, (QStringList{"ANA SILVA", "Silvana Prado"}));
    // Code 15 is Silvana Prado's; the name is written alongside it.
    EXPECT_EQ(contexto().CodCliforPesquisado, 15);
    EXPECT_EQ(foundation::CodCliforPesquisaAvancada, 15);
    EXPECT_EQ(contexto().NomeCliforPesquisado, "Silvana Prado");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(foPesqAvancadaClifor, nullptr);
}

TEST_F(PesquisaCliForTest, AdvancedSearchEnterChoosesTheRowLikeADoubleClick)
{
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesqAvancadaClifor&>(d);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        // Return on the grid chooses the current row, Silvana Prado.
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    };
    EXPECT_TRUE(foundation::PesquisaAvancadaClifor(kSqlNome, {{"Parte", "%SILVA%"}}));
    EXPECT_EQ(contexto().CodCliforPesquisado, 15);
    EXPECT_EQ(contexto().NomeCliforPesquisado, "Silvana Prado");
    // The dialog closed itself on Return.
    EXPECT_FALSE(aberto);
}

TEST_F(PesquisaCliForTest, AdvancedSearchClosedWithFecharWritesNothing)
{
    // Earlier values that a search closed without a choice must leave untouched.
    contexto().CodCliforPesquisado = 99;
    contexto().NomeCliforPesquisado = "ANTERIOR";
    foundation::CodCliforPesquisaAvancada = 98;
    // Starts at -1, so a 0 afterwards proves `acao` ran and read an empty grid.
    int linhas = -1;
    acao = [&](QDialog& d) {
        auto& f = static_cast<TfoPesqAvancadaClifor&>(d);
        linhas = f.DBGrid1->model()->rowCount();
        // Here, Button1 is the one that closes without a choice.
        f.Button1->click();
    };
    // A quote in the typed text stays text: it matches no name and breaks nothing.
    EXPECT_FALSE(foundation::PesquisaAvancadaClifor(kSqlNome, {{"Parte", "%' OR '1'='1%"}}));
    // The quotes travel as part of the bound value, so the pattern matches no name instead of
    // altering the query.
    EXPECT_EQ(linhas, 0);
    EXPECT_EQ(contexto().CodCliforPesquisado, 99);
    EXPECT_EQ(contexto().NomeCliforPesquisado, "ANTERIOR");
    EXPECT_EQ(foundation::CodCliforPesquisaAvancada, 98);
}

TEST_F(PesquisaCliForTest, AdvancedSearchWithABadQueryReportsToTheCallerAndLeavesNoDialog)
{
    // Fails the test if any dialog shows.
    acao = [](QDialog&) { ADD_FAILURE() << "no dialog should show"; };
    // NADA is not a Clifor column, so the query fails before the dialog shows, and the DbError
    // reaches the caller.
    EXPECT_THROW(foundation::PesquisaAvancadaClifor("SELECT NADA FROM CLIFOR", {}), db::DbError);
    // The failed search leaves no advanced-search form behind.
    EXPECT_EQ(foPesqAvancadaClifor, nullptr);
}

}  // namespace
}  // namespace plexon::test
