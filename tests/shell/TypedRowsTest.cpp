// Nothing typed is lost by a key or the focus, on the demo install: in every pop-up window whose
// rows are typed in it, and under every detail "Incluir" and "Alterar" of the registers and
// editors, what the user types right after pressing the button (where the focus is, Enter
// between the boxes, a date as digits) is the row stored by its "Gravar"; in the pop-up windows
// Esc and the close box over a row being typed ask first, and Enter on the question ("Não", its
// default) keeps the row as typed.
#include "ShellFixture.h"

#include "foundation/RegisterForm.h"
#include "foundation/RowEditDialog.h"
#include "platform/ui/FieldBoxes.h"
#include "shell/DemoInstall.h"
#include "shell/FormulariosMenu.h"
#include "shell/ProgramModules.h"
#include "support/DatabaseServer.h"
#include "support/GridInput.h"
#include "support/PageTabs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <functional>
#include <iostream>

namespace plexon::test {
namespace {

using foundation::RegisterForm;

const QString kIncluding = QStringLiteral("Cancelar a inclusão em andamento e fechar a janela?");
const QString kAltering = QStringLiteral("Cancelar a alteração em andamento e fechar a janela?");

// Brings forward the pages that hold the widget, through their tabs; false when one is hidden.
bool reach(QWidget* w)
{
    QList<QPair<QTabWidget*, QWidget*>> pages;
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) pages.prepend({tabs, p});
    for (const auto& [tabs, page] : pages)
        if (tabs->currentWidget() != page && !clickTab(tabs, page)) return false;
    return w->isVisible();
}

// Presses the window's button of that object name, as the user does; false (said) when the user
// cannot.
bool press(QWidget* window, const char* name)
{
    auto* b = window->findChild<QAbstractButton*>(QLatin1String(name));
    if (!b || !reach(b) || !b->isEnabled()) {
        ADD_FAILURE() << name << " cannot be pressed";
        return false;
    }
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    return true;
}

// The window's list of that object name, brought forward; null (said) when there is none.
QAbstractItemView* listOf(QWidget* window, const char* list)
{
    auto* view = window->findChild<QAbstractItemView*>(QLatin1String(list));
    if (!view || !reach(view)) ADD_FAILURE() << list << " is not shown";
    return view && view->isVisible() ? view : nullptr;
}

// Clicks the first cell of the row of the window's list, from the last when negative.
bool pickRow(QWidget* window, const char* list, int row)
{
    QAbstractItemView* view = listOf(window, list);
    if (!view) return false;
    if (row < 0) row += view->model()->rowCount();
    if (row < 0 || row >= view->model()->rowCount()) {
        ADD_FAILURE() << list << " has no row " << row;
        return false;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, 0));
    return true;
}

// The first row of the list that shows the text in a cell; -1 when none does.
int rowWith(const QAbstractItemView* view, const QString& text)
{
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data().toString().trimmed() == text) return r;
    return -1;
}

// Clicks (or double-clicks) the first row of the window's list that shows the text in a cell.
bool pickRowWith(QWidget* window, const char* list, const QString& text, bool twice = false)
{
    QAbstractItemView* view = listOf(window, list);
    const int row = view ? rowWith(view, text) : -1;
    if (row < 0) {
        ADD_FAILURE() << list << " shows no row with " << text.toStdString();
        return false;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, 0));
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, 0));
    return true;
}

QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("nothing");
}

// A row typed in a window: the steps to it (buttons pressed; "row:<list>:<n>" for a row of a
// list clicked, from the last when negative; "dclick:<list>:<text>" the row showing the text
// double-clicked; "type:<text>" typed where the focus is), the last pressing the button that
// opens it; what is typed from where the focus lands (over what a text box holds, "<Down>" as
// that key, Enter between the texts as the user goes from box to box); its "Gravar"; the stored
// row that shows what was typed; and what the input boxes and other windows on the way are given.
struct TypedRow {
    QStringList steps;
    QStringList typed;
    const char* saves;
    QString sql;
    QStringList stored;
    QStringList inputs{};
    QStringList then{};                       // steps after typing, before "Gravar"
    std::function<void(QDialog&)> chooses{};  // what a window opened on the way is given
    QStringList said{};                       // what "Gravar" says
};

// One case of the table: the menu's form at an installation, its record taken for altering, the
// way to the window the rows are typed in (a pop-up window opened there, or the form itself),
// and the rows typed in it, one after the other.
struct Case {
    const char* name;
    int installation;
    QString form;
    std::function<void()> given;                 // rows the case needs besides the demo's
    std::function<void(RegisterForm&)> prepare;  // the record altered, its page shown
    std::function<void(RegisterForm&)> popUp;    // the gesture that opens the pop-up window, for each row
    QList<TypedRow> rows;
};

class TypedRowsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (onDatabasePerFolder()) GTEST_SKIP() << "tried with the folders' schemas";
        // Enter to giving up a row being typed (but "Sim" when the test closes the form), "Sim" to
        // other questions, "Cancelar" to a wait for a record held elsewhere.
        dialogs.answer = [this](const ui::MessageRequest& r) {
            if (r.text == kIncluding || r.text == kAltering) return closingForm ? ui::Yes : enterPresses(r);
            if (r.buttons & ui::Yes) return ui::Yes;
            return r.buttons & ui::Cancel ? ui::Cancel : ui::Ok;
        };
        dialogs.modal = [this](QDialog& d) {
            if (d.objectName() == "MenuFilial") {
                d.show();
                d.findChild<QPushButton*>("BotaoOK")->click();
                mensagens.clear();
                if (inBranch) inBranch();
                return int(QDialog::Rejected);
            }
            QPointer<QWidget> opener = QApplication::activeWindow();
            d.show();
            QApplication::setActiveWindow(&d);
            if (popUp) {
                const auto visit = std::exchange(popUp, {});
                visit(d);
            } else if (chooser) {
                chooser(d);
            }
            const int result = d.result();
            if (d.isVisible()) {
                const QScopedValueRollback closing(closingForm, true);
                d.reject();
            }
            if (opener) QApplication::setActiveWindow(opener);
            return result;
        };
        // What the program makes at its start, as the registers and editors expect.
        shell::CriaModulosPrograma();
        ASSERT_TRUE(shell::CriaInstalacaoDemo(0));
    }

    void TearDown() override
    {
        // The forms kept for their next opening go before the modules they read.
        QList<QPointer<QWidget>> kept;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<RegisterForm*>(w)) kept << w;
        for (const QPointer<QWidget>& w : kept)
            if (w) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::LiberaModulosPrograma();
        ShellTest::TearDown();
    }

    // Runs the body in the demo's branch, accepted.
    void inTheBranch(std::function<void()> body)
    {
        inBranch = [body = std::move(body)] { body(); };
        iniciaEmpresas();
        inBranch = {};
    }

    // Opens the menu's form and runs the body on it while it is shown, then closes it.
    void withForm(const QString& form, const std::function<void(RegisterForm&)>& body)
    {
        QHash<QWidget*, bool> before;
        for (QWidget* w : QApplication::topLevelWidgets()) before.insert(w, w->isVisible());
        bool ran = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* f = qobject_cast<RegisterForm*>(w);
                if (!f || !f->isVisible() || before.value(w, false)) continue;
                ran = true;
                QApplication::setActiveWindow(f);
                body(*f);
                closingForm = true;
                if (f->isVisible()) f->close();
                closingForm = false;
                EXPECT_FALSE(f->isVisible()) << form.toStdString() << " did not close";
                return;
            }
        });
        shell::FormularioMenu(form)();
        if (!ran) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ran) << form.toStdString() << " did not open";
    }

    // Types the row in the window and stores it: asked first, in a pop-up window, by Esc and the
    // close box, "Não" keeping it as typed.
    // False (said) when the row could not be typed and stored.
    bool typeRow(QWidget* window, const TypedRow& row, bool popUp)
    {
        SCOPED_TRACE(row.steps.join(QLatin1Char('/')).toStdString());
        respostas = row.inputs;
        chooser = row.chooses;
        if (!walk(window, row.steps)) return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !window->isAncestorOf(focus) || !focus->isVisible() || !ui::takesTyping(focus)) {
            ADD_FAILURE() << "the focus is on " << focusName().toStdString();
            return false;
        }
        for (qsizetype i = 0; i < row.typed.size(); ++i) {
            if (i > 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (row.typed.at(i).isEmpty()) continue;
            typeOver(row.typed.at(i));
        }
        if (popUp) {
            mensagens.clear();
            const QString typedLast = focusName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            window->close();
            EXPECT_EQ(mensagens.size(), 2) << mensagens.join('\n').toStdString();
            EXPECT_TRUE(mensagens.value(0) == kIncluding || mensagens.value(0) == kAltering)
                << mensagens.value(0).toStdString();
            if (!window->isVisible()) {
                ADD_FAILURE() << "the window closed over the row typed";
                return false;
            }
            EXPECT_EQ(focusName(), typedLast);
        }
        if (!walk(window, row.then)) return false;
        mensagens.clear();
        if (!press(window, row.saves)) return false;
        EXPECT_EQ(mensagens, row.said) << mensagens.join('\n').toStdString();
        return true;
    }

    // Types where the focus is, over what a text box holds; "<Down>" is that key.
    static void typeOver(const QString& text)
    {
        QWidget* box = QApplication::focusWidget();
        if (text == QLatin1String("<Down>")) return QTest::keyClick(box, Qt::Key_Down);
        if (qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box))
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }

    // Goes through the steps of a row (see TypedRow), in turn; false (said) when one cannot be done.
    static bool walk(QWidget* window, const QStringList& steps)
    {
        for (const QString& step : steps) {
            const QStringList parts = step.split(QLatin1Char(':'));
            const QByteArray list = parts.value(1).toLatin1();
            bool done = true;
            if (parts.first() == QLatin1String("row"))
                done = pickRow(window, list.constData(), parts.at(2).toInt());
            else if (parts.first() == QLatin1String("dclick"))
                done = pickRowWith(window, list.constData(), parts.at(2), true);
            else if (parts.first() == QLatin1String("type"))
                typeOver(parts.at(1));
            else
                done = press(window, step.toLatin1().constData());
            if (!done) return false;
        }
        return true;
    }

    void run(const Case& c)
    {
        SCOPED_TRACE(c.name);
        core::contexto().NumeroClienteInstalacao = c.installation;
        if (c.given) c.given();
        withForm(c.form, [&](RegisterForm& form) {
            if (c.prepare) c.prepare(form);
            // A row not typed ends the case: the next may build on it.
            for (const TypedRow& row : c.rows) {
                bool typed = false;
                if (!c.popUp) {
                    typed = typeRow(&form, row, false);
                } else {
                    popUp = [&](QDialog& d) {
                        if (qobject_cast<foundation::RowEditDialog*>(&d))
                            popUpsTyped << QString::fromLatin1(d.metaObject()->className()).section(u':', -1);
                        typed = typeRow(&d, row, true);
                        if (!typed || !d.isVisible()) return;
                        // Nothing open now: closed without a question.
                        mensagens.clear();
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                        EXPECT_FALSE(d.isVisible());
                        EXPECT_EQ(mensagens, QStringList{});
                    };
                    c.popUp(form);
                    EXPECT_FALSE(popUp) << "no window opened";
                    popUp = {};
                }
                if (!typed) return;
                EXPECT_EQ(readRows(db::aliases::kBrixel, row.sql), row.stored) << row.sql.toStdString();
                ++rowsChecked;
            }
        });
    }

    std::function<void()> inBranch;
    QSet<QString> popUpsTyped;  // the pop-up windows of rows the cases typed in, by class
    bool closingForm = false;
    int rowsChecked = 0;
    std::function<void(QDialog&)> popUp;    // the pop-up window under test, when it opens
    std::function<void(QDialog&)> chooser;  // any other window opened on the way
};

// The record of the list's row taken for altering.
std::function<void(RegisterForm&)> altered(const char* list, int row = 0, const char* button = "BotaoAlterar")
{
    return [list, row, button](RegisterForm& form) {
        if (pickRow(&form, list, row) && press(&form, button)) {
            EXPECT_EQ(form.ModoDocumento, foundation::kAlterMode);
        }
    };
}

std::function<void(RegisterForm&)> pressing(const char* button)
{
    return [button](RegisterForm& form) { press(&form, button); };
}

// The picker's service of that code, chosen.
std::function<void(QDialog&)> service(int code)
{
    return [code](QDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>("EdCodServ"), QString::number(code));
        QTest::mouseClick(d.findChild<QPushButton*>("BtOkServ"), Qt::LeftButton);
    };
}

// The fiscal region chooser's first region, confirmed.
void firstRegion(QDialog& d)
{
    auto* regions = d.findChild<QComboBox*>("ComboBox1");
    if (regions->currentIndex() < 0) regions->setCurrentIndex(0);
    QTest::mouseClick(d.findChild<QPushButton*>("BtnConfirma"), Qt::LeftButton);
}

const char* const kCustomers = "DbGrid_FoCadastroCliFor";
const char* const kProducts = "DbGrid_FoCadProduto";

const Case kCases[] = {
    {"a customer's e-mails",
     0,
     shell::kCadastroCliFor,
     {},
     altered(kCustomers),
     pressing("BtnEmails"),
     {{{"BtnIncluir"},
       {"O", "ANA", "ana@oficina.com"},
       "BtnGravar",
       "SELECT Ordem, Tipo, Nome, Email FROM Nfe_email_clientes",
       {"1|4|ANA|ana@oficina.com"}},
      // Altered, the focus is in the number (it may move the address), then the kind's list.
      {{"BtnAlterar"},
       {"1", "V", "ANA LIMA"},
       "BtnGravar",
       "SELECT Ordem, Tipo, Nome, Email FROM Nfe_email_clientes",
       {"1|2|ANA LIMA|ana@oficina.com"}}}},
    {"a customer's addresses",
     0,
     shell::kCadastroCliFor,
     {},
     altered(kCustomers),
     pressing("BtnEnderecos"),
     {{{"BtnVerEnderecos", "BtnIncluir"},
       {"RUA DAS FLORES", "12", "FUNDOS"},
       "BtnGravar",
       "SELECT Codigo, Endereco, Numero, Complemento FROM Endereco",
       {"1|RUA DAS FLORES|12|FUNDOS"}},
      {{"BtnVerEnderecos", "BtnAlterar"},
       {"AV. BRASIL"},
       "BtnGravar",
       "SELECT Codigo, Endereco, Numero, Complemento FROM Endereco",
       {"1|AV. BRASIL|12|FUNDOS"}}}},
    {"a customer's garment measures",
     0,
     shell::kCadastroCliFor,
     {},
     {},
     [](RegisterForm& form) { form.findChild<QAction*>("MnMedidasConfeccao")->trigger(); },
     {{{"BtnAdd"}, {"7", "17122026"}, "BtnGravar", "SELECT Numero, Data FROM Clifor_MedidasConfec", {"7|17/12/2026"}}}},
    {"a customer's children",
     39,
     shell::kCadastroCliFor,
     {},
     altered(kCustomers),
     {},
     {{{"btnIncFilho"}, {"JOAO"}, "btnGravar", "SELECT NOME FROM FILHOS", {"JOAO"}},
      {{"btnAltFilho"}, {"JOAO PEDRO"}, "btnGravar", "SELECT NOME FROM FILHOS", {"JOAO PEDRO"}}}},
    {"a customer's people",
     0,
     shell::kCadastroCliFor,
     {},
     altered(kCustomers),
     {},
     {{{"Button3"}, {"JOSE", "GERENTE"}, "Button7", "SELECT Nome, Cargo FROM CttCliFo", {"JOSE|GERENTE"}},
      {{"Button4"}, {"JOSE CARLOS"}, "Button7", "SELECT Nome, Cargo FROM CttCliFo", {"JOSE CARLOS|GERENTE"}}}},
    {"a product's sizes",
     0,
     shell::kCadProduto,
     {},
     altered(kProducts),
     {},
     {{{"TamanhoBotaoIncluir"},
       {"12"},
       "TamanhoBotaoOK",
       "SELECT TAMANHO, LISTA1, LISTA2 FROM Tamanho WHERE TAMANHO = 'GG'",
       {"GG|12|"},
       {"GG"}},
      {{"TamanhoBotaoAlterar"},
       {"", "7"},
       "TamanhoBotaoOK",
       "SELECT TAMANHO, LISTA1, LISTA2 FROM Tamanho WHERE TAMANHO = 'GG'",
       {"GG|12|7"}}}},
    {"a product's observations",
     0,
     shell::kCadProduto,
     {},
     altered(kProducts),
     {},
     {{{"ObsBotaoIncluir"}, {"FRAGIL"}, "ObsBotaoGravar", "SELECT Observacao FROM ObseProd", {"FRAGIL"}},
      {{"ObsBotaoAlterar"}, {"MUITO FRAGIL"}, "ObsBotaoGravar", "SELECT Observacao FROM ObseProd", {"MUITO FRAGIL"}}}},
    {"a product's fiscal regions",
     0,
     shell::kCadProduto,
     {},
     altered(kProducts),
     {},
     {{{"RegiaoBotaoIncluir"}, {"18"}, "RegiaoBotaoOK", "SELECT ALIQUOTA FROM ALIQBASE", {"18"}, {}, {}, firstRegion},
      {{"RegiaoBotaoAlterar"}, {"12"}, "RegiaoBotaoOK", "SELECT ALIQUOTA FROM ALIQBASE", {"12"}}}},
    {"a product's import rates",
     0,
     shell::kCadProduto,
     {},
     altered(kProducts),
     pressing("BtnImpImportacao"),
     {{{"BtnIncluir"},
       {"1058", "", "3"},
       "BtnGravar",
       "SELECT CodPais, PercImpImportacao FROM ALIQBASE_Importacao",
       {"1058|3"}},
      {{"BtnAlterar"}, {"1058", "", "5"}, "BtnGravar", "SELECT CodPais, PercImpImportacao FROM ALIQBASE_Importacao",
       {"1058|5"}}}},
    {"the mark-up models",
     0,
     shell::kCadProduto,
     {},
     altered(kProducts),
     pressing("BtnMarkup"),
     {{{"BtnIncluir"},
       {"PADRAO", "10"},
       "BtnGravar",
       "SELECT Descricao, Per_Desconto1 FROM Markup WHERE Codigo_Markup > 1",
       {"PADRAO|10"}},
      {{"row:DBGrid1:1", "BtnEditar"},
       {"NOVO PADRAO"},
       "BtnGravar",
       "SELECT Descricao, Per_Desconto1 FROM Markup WHERE Codigo_Markup > 1",
       {"NOVO PADRAO|10"}}}},
    {"a product's suppliers' observations",
     95,
     shell::kCadProduto,
     {},
     altered(kProducts),
     [](RegisterForm& form) {
         auto* supplier = form.findChild<QLineEdit*>("DbeCod_For1");
         if (supplier && reach(supplier)) QTest::mouseDClick(supplier, Qt::LeftButton);
     },
     {{{}, {"ENTREGA EM 5 DIAS"}, "BtnGravar", "SELECT ObsForn1 FROM ObsFornProd", {"ENTREGA EM 5 DIAS"}}}},
    {"an item of the main editor",
     0,
     shell::kCadOrcamentos,
     {},
     altered("DBG_CONSULTA", 0, "btnAltOrca"),
     {},
     {{{"btnIncItem"},
       {"REVISAO", "8"},
       "btnGravarItem",
       "SELECT Cod_Reduz, Quantidade FROM OrcaOfii WHERE Cod_Reduz = 901 AND Quantidade IN (8, 9)",
       {"901|8"},
       {},
       {"btnPecasServicos"},
       service(901)},
      {{"row:DBGrid2:-1", "btnAltItem"},
       {"9"},
       "btnGravarItem",
       "SELECT Cod_Reduz, Quantidade FROM OrcaOfii WHERE Cod_Reduz = 901 AND Quantidade IN (8, 9)",
       {"901|9"}}}},
    {"a row of the level editor",
     81,
     shell::kCadOrcamentosPorNiveis,
     {},
     altered("DBG_CONSULTA", 0, "btnAltOrca"),
     {},
     {{{"btItens", "btIncGrupo"},
       {"GRUPO A", "", "", "", "1"},
       "btGrvIt",
       "SELECT Descr_Prod, Quantidade FROM OrcaOfii WHERE Descr_Prod LIKE 'GRUPO%'",
       {"GRUPO A|1"}},
      {{"btAltIt"},
       {"3"},
       "btGrvIt",
       "SELECT Descr_Prod, Quantidade FROM OrcaOfii WHERE Descr_Prod LIKE 'GRUPO%'",
       {"GRUPO A|3"}}}},
    {"a customer's product groups",
     121,
     shell::kCadastroCliFor,
     [] {
         for (const auto& [code, name] : {std::pair{"A01", "FILTROS"}, std::pair{"B02", "CORREIAS"}})
             insertRow(db::aliases::kBrixel, "ESTNIV2", {{"Filial", 1}, {"Nivel2", code}, {"Descric2", name}});
     },
     altered(kCustomers),
     {},
     // Altering a group changes none of its fields: its group and its seller are its key.
     {{{"btnIncluir"},
       {"<Down>", "50001"},
       "btnGravarGrupo",
       "SELECT Nivel2, Cod_Vende FROM CLPRVEND",
       {"B02|50001"}}}},
    {"subgroups and items of the level editor",
     81,
     shell::kCadOrcamentosPorNiveis,
     {},
     altered("DBG_CONSULTA", 0, "btnAltOrca"),
     {},
     {{{"btItens", "row:DBGrid2:-1", "btIncSubgrupo"},
       {"SUB A", "", "", "", "2"},
       "btGrvIt",
       "SELECT Nivel2, Nivel3, Quantidade FROM OrcaOfii WHERE Descr_Prod LIKE '%SUB A'",
       {"1|0|2"}},
      {{"btIncItem"},
       {"", "", "", "", "5"},
       "btGrvIt",
       "SELECT Cod_Reduz, Quantidade FROM OrcaOfii WHERE Nivel3 > 0",
       {"901|5"},
       {},
       {"btPecasServicos"},
       service(901)}}},
    {"an item of the firm editor",
     163,
     shell::kCadOrcamentosFervolinhoseCia,
     {},
     altered("DBGrid1", 0, "BtnAlterar"),
     {},
     {{{"BtnIncItem"},
       {"X", "", "6"},
       "BtnGravarItem",
       "SELECT Cod_Reduz, Quantidade FROM OrcaOfii WHERE Cod_Reduz = 901 AND Quantidade IN (6, 7)",
       {"901|6"},
       {},
       {"BtnPecasServicos"},
       service(901)},
      {{"row:DBGridItens:-1", "BtnAltItem"},
       {"7"},
       "BtnGravarItem",
       "SELECT Cod_Reduz, Quantidade FROM OrcaOfii WHERE Cod_Reduz = 901 AND Quantidade IN (6, 7)",
       {"901|7"}}}},
    {"a trip of a service order",
     302,
     shell::kCadOrcamentos,
     {},
     [](RegisterForm& form) {
         if (pickRowWith(&form, "DBG_CONSULTA", "Osv")) press(&form, "btnAltOrca");
     },
     {},
     {{{"btIncluirDesl"},
       {"01/01/2027"},
       "btGravarDesl",
       "SELECT Data FROM OrcaDesloc WHERE Seq = (SELECT MAX(Seq) FROM OrcaDesloc)",
       {"01/01/2027"}},
      {{"row:DBGridDesloc:-1", "btAlterarDesl"},
       {"02/01/2027"},
       "btGravarDesl",
       "SELECT Data FROM OrcaDesloc WHERE Seq = (SELECT MAX(Seq) FROM OrcaDesloc)",
       {"02/01/2027"}}}},
    {"a typed component of an equipment",
     75,
     shell::kCadEquipamentos,
     {},
     altered("DBGrid1"),
     {},
     {{{"BotaoComponentes", "BtIncluirLivre"},
       {"MOTOR 5CV"},
       "BtGravarLivre",
       "SELECT Descricao FROM CompreIt WHERE Descricao LIKE 'MOTOR%'",
       {"MOTOR 5CV"}},
      {{"BtAlterarLivre"},
       {"MOTOR 7CV"},
       "BtGravarLivre",
       "SELECT Descricao FROM CompreIt WHERE Descricao LIKE 'MOTOR%'",
       {"MOTOR 7CV"}}}},
    {"a component of an equipment",
     302,
     shell::kCadEquipamentos,
     {},
     altered("DBGrid1"),
     {},
     {{{"BotaoComponentes", "BtIncluirComp"},
       {"CORREIA"},
       "BtGravarComp",
       "SELECT COUNT(*) FROM CompreIt WHERE CodComponente = 102",
       {"2"},
       {},
       {"dclick:DBGridProd:102"}}}},
    {"a material of a material sheet",
     0,
     shell::kCadFichaMateriais,
     {},
     altered("DBGrid1"),
     {},
     {{{"BotaoMateriais", "BtIncluirItem"},
       {"102"},
       "BtGravarItem",
       "SELECT Cod_Reduz, Qtd_Inicial FROM FichaMatItens WHERE Cod_Reduz = 102",
       {"102|6"},
       {},
       {"dclick:DBGridProd:102", "type:6"}},
      {{"row:DBGridItens:-1", "BtAlterarItem"},
       {"7"},
       "BtGravarItem",
       "SELECT Cod_Reduz, Qtd_Inicial FROM FichaMatItens WHERE Cod_Reduz = 102",
       {"102|7"}}}},
    {"the receivables of a sales order",
     81,
     shell::kCadOrcamentosPorNiveis,
     {},
     [](RegisterForm& form) { pickRow(&form, "DBG_CONSULTA", 1); },
     pressing("btGerarPedido"),
     {{{},
       {"", "100", "15/01/2027"},
       "BotaoGravar",
       "SELECT Valor, Data_Ven FROM Duplicat WHERE Valor = 100",
       {"100|15/01/2027"},
       {},
       {},
       {},
       {"Duplicata gravada"}}}},
};

// The program's pop-up windows of rows, as its sources declare them (classes deriving from
// foundation::RowEditDialog): each one must be a case of the table.
QSet<QString> popUpWindowsOfRows()
{
    static const QRegularExpression declared(
        QStringLiteral("class\\s+(\\w+)\\s*:\\s*public\\s+foundation::RowEditDialog\\b"));
    QSet<QString> classes;
    QDirIterator files(QStringLiteral(PLEXON_SOURCE_DIR), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile header(files.next());
        if (!header.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(header.readAll());
        for (auto m = declared.globalMatch(text); m.hasNext();) classes << m.next().captured(1);
    }
    return classes;
}

TEST_F(TypedRowsTest, WhatIsTypedAfterIncluirOrAlterarIsTheRowStoredAndEscAsksFirst)
{
    qsizetype rows = 0;
    inTheBranch([&] {
        for (const Case& c : kCases) {
            rows += c.rows.size();
            run(c);
        }
    });
    EXPECT_EQ(rowsChecked, rows);
    const QSet<QString> declared = popUpWindowsOfRows();
    EXPECT_GE(declared.size(), 7) << "the sources were read";
    EXPECT_EQ(declared - popUpsTyped, QSet<QString>{}) << "pop-up windows of rows the table does not type in";
    std::cout << std::size(kCases) << " windows, " << rowsChecked << " rows typed and stored\n";
}

}  // namespace
}  // namespace plexon::test
