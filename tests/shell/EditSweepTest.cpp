// Sweeps of a record's edit life cycle over every form the main menu opens, on the demo install
// run as the installations that stand for every set of pages, buttons and windows a form shows
// somewhere (FormVariants.h). Each detail edit a register declares is opened under a record
// taken for altering, a key is typed where the focus then is, and every other page, button and
// context-menu action of the form is tried, Esc pressed and the window closed: the edit stays
// open as typed and within reach (or the click is refused with a message and the edit brought
// forward), unless the record itself was given up, which leaves no row behind, and a close asks
// first; the edit's own "Cancelar" leaves no row behind either. After "Incluir" and "Alterar" on
// every register the focus is in a box that takes typing.
#include "FormVariants.h"
#include "ShellFixture.h"

#include "data/DMClifor.h"
#include "data/DMMovEst.h"
#include "data/DMMovPed.h"
#include "foundation/RegisterForm.h"
#include "platform/ui/FieldBoxes.h"
#include "shell/DemoInstall.h"
#include "shell/FormulariosMenu.h"
#include "support/DatabaseServer.h"
#include "support/GridInput.h"
#include "support/PageTabs.h"
#include "support/WindowSweep.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace plexon::test {
namespace {

using foundation::DetailEdit;
using foundation::RegisterForm;

QString semAtalho(const QString& texto)
{
    return QString(texto).remove(QLatin1Char('&')).trimmed();
}

// The page of the tab widget that holds the widget (the widget's ancestor shown as one of its tabs).
QWidget* paginaDe(QTabWidget* abas, QWidget* w)
{
    for (; w && w->parentWidget(); w = w->parentWidget())
        if (w->parentWidget()->parentWidget() == abas && qobject_cast<QStackedWidget*>(w->parentWidget())) return w;
    return nullptr;
}

// Whether the user can reach the widget: every page that holds it has its tab shown, and nothing
// between it and the form is hidden.
bool alcancavel(RegisterForm& form, QWidget* w)
{
    QWidget* pagina = paginaDe(form.PageControl1, w);
    if (!pagina || !form.isPageVisible(pagina)) return false;
    for (QWidget* p = w; p && p != pagina; p = p->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget());
        auto* abas = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
        if (abas ? !abas->isTabVisible(abas->indexOf(p)) : p->isHidden()) return false;
    }
    return true;
}

// The buttons of the form the user sees now, enabled.
QList<QAbstractButton*> botoesVisiveis(QWidget* raiz)
{
    QList<QAbstractButton*> botoes;
    for (QAbstractButton* b : raiz->findChildren<QAbstractButton*>())
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && b->isVisible() && b->isEnabled())
            botoes << b;
    return botoes;
}

QPushButton* botaoChamado(QWidget* raiz, const QString& texto)
{
    for (QAbstractButton* b : botoesVisiveis(raiz))
        if (semAtalho(b->text()) == texto) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

bool dentro(const QList<QWidget*>& area, const QWidget* w)
{
    for (QWidget* a : area)
        if (a && (a == w || a->isAncestorOf(w))) return true;
    return false;
}

// The edit's own buttons that end it (its save and its cancel), by the captions they have.
bool terminaEdicao(QAbstractButton* b)
{
    const QString t = semAtalho(b->text()).toLower();
    for (const char* inicio : {"gravar", "ok", "cancelar", "f3 - cancelar", "voltar"})
        if (t.startsWith(QLatin1String(inicio))) return true;
    return false;
}

// How many rows each of the company's tables holds, to tell that no row was left behind or
// taken away (in one statement: the sweep reads it often).
QStringList linhasGuardadas()
{
    const QString tabelas = onDatabaseServer()
                                ? QStringLiteral("SELECT table_name FROM information_schema.tables"
                                                 " WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'")
                                : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                                 " AND name NOT LIKE 'sqlite%'");
    QStringList contagens;
    for (const QString& tabela : readRows(db::aliases::kBrixel, tabelas))
        if (!tabela.startsWith(QLatin1String("plx_"), Qt::CaseInsensitive))  // the engine's own
            contagens << QStringLiteral("SELECT '%1', COUNT(*) FROM %1").arg(tabela);
    QStringList linhas;
    // A table made meanwhile by a window that opened it holds no row.
    for (const QString& l : readRows(db::aliases::kBrixel, contagens.join(QStringLiteral(" UNION ALL "))))
        if (!l.endsWith(QLatin1String("|0"))) linhas << l;
    linhas.sort();
    return linhas;
}

// What a box shows, and a key typed into it.
struct Caixa {
    QPointer<QWidget> w;
    QString mostra() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(w.data())) return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w.data())) return QString::number(c->currentIndex());
        return {};
    }
    // A key typed into it where it is, the focus in it; false when it took nothing.
    bool digitaAqui() const
    {
        const QString antes = mostra();
        if (auto* c = qobject_cast<QComboBox*>(w.data())) {
            if (c->count() < 2) return false;
            QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
        } else {
            QTest::keyClicks(w, QStringLiteral("7"));
        }
        return mostra() != antes;
    }
    // False when it takes nothing.
    bool digita() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(w.data())) {
            const QString antes = e->text();
            QTest::mouseClick(e, Qt::LeftButton);
            if (e->inputMask().isEmpty()) {
                QTest::keyClick(e, Qt::Key_End);
                QTest::keyClicks(e, QStringLiteral("7"));
            } else {
                // A masked box (a date) takes a digit only over one it holds: its first, changed.
                QTest::keyClick(e, Qt::Key_Home);
                QTest::keyClicks(e, antes.startsWith(QLatin1Char('0')) ? QStringLiteral("1") : QStringLiteral("0"));
            }
            return e->text() != antes;
        }
        if (auto* c = qobject_cast<QComboBox*>(w.data())) {
            if (c->count() < 2) return false;
            c->setFocus();
            QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
            return true;
        }
        return false;
    }
};

// The box of the edit a key is typed into: its own box when it is an edit that takes typing,
// else the first of its edits that does, else its own box.
Caixa caixaDa(const DetailEdit& d)
{
    const auto serve = [](QWidget* w) { return qobject_cast<QLineEdit*>(w) && ui::takesTyping(w) && w->isVisible(); };
    if (serve(d.box)) return {d.box};
    for (QWidget* a : d.area)
        for (QLineEdit* e : a->findChildren<QLineEdit*>())
            if (serve(e)) return {e};
    return {d.box};
}

class EditSweepTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // What the sweep meets is answered as a cautious user would: "No" to a question (but
        // "Yes" to closing the window it opened), OK to a message, a list's first row or the
        // option offered confirmed, an input box given what it offers or a 7.
        dialogs.answer = [this](const ui::MessageRequest& r) {
            if (r.buttons & ui::No) return fechando ? ui::Yes : ui::No;
            return r.buttons & ui::Cancel ? ui::Cancel : ui::Ok;
        };
        dialogs.modal = [this](QDialog& d) {
            ++formsModais;
            if (d.objectName() == "MenuFilial") {
                // Everything runs inside the branch form's loop, as in the program.
                shell::foMenuEmpresa->Timer1->stop();
                d.show();
                d.findChild<QPushButton*>("BotaoOK")->click();
                mensagens.clear();
                if (naFilial) naFilial();
                return int(QDialog::Rejected);
            }
            if (!aceitaJanelas) return int(QDialog::Rejected);
            d.show();
            const QList<QRadioButton*> opcoes = d.findChildren<QRadioButton*>();
            if (!opcoes.isEmpty() && std::none_of(opcoes.begin(), opcoes.end(), [](auto* r) { return r->isChecked(); }))
                QTest::mouseClick(opcoes.first(), Qt::LeftButton);
            for (QAbstractItemView* lista : d.findChildren<QAbstractItemView*>())
                if (lista->isVisible() && lista->model() && lista->model()->rowCount() > 0 && !lista->currentIndex().isValid())
                    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, cellCentre(lista, 0, 0));
            for (const char* confirma : {"OK", "Confirma", "Confirmar"})
                if (QPushButton* ok = botaoChamado(&d, QLatin1String(confirma))) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                    break;
                }
            const int r = d.result();
            if (d.isVisible()) d.reject();
            return r;
        };
        ui::DialogHandler h = ui::setDialogHandler({});
        h.input = [this](const ui::InputRequest& r) {
            perguntas << r.title + QLatin1Char('/') + r.prompt;
            // A code left empty goes to the code ranges (when `codigoPelasFaixas`).
            const QString valor = !r.defaultValue.trimmed().isEmpty() ? r.defaultValue
                                  : codigoPelasFaixas               ? QString()
                                                                    : QStringLiteral("7");
            return ui::InputAnswer{aceitaJanelas, valor};
        };
        ui::setDialogHandler(h);
        // The data modules the program makes at start-up.
        data::DMClifor = new data::TDMClifor;
        data::DMMovEst = new data::TDMMovEst;
        data::DMMovPed = new data::TDMMovPed;
        ASSERT_TRUE(shell::CriaInstalacaoDemo(0));
    }

    void TearDown() override
    {
        // The forms kept for the next opening go with the modules they read.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<RegisterForm*>(w)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete std::exchange(data::DMMovPed, nullptr);
        delete std::exchange(data::DMMovEst, nullptr);
        delete std::exchange(data::DMClifor, nullptr);
        ShellTest::TearDown();
    }

    // Runs `corpo` in the demo install's branch, accepted.
    void naInstalacao(std::function<void()> corpo)
    {
        naFilial = [corpo = std::move(corpo)] {
            ASSERT_EQ(core::contexto().FilialAtual, 1);
            corpo();
        };
        iniciaEmpresas();
        naFilial = {};
    }

    // Opens the menu's form of the class and runs `corpo` on it while it is open (a modal one
    // from inside its own loop) when it is a register, then closes it. False when no window
    // opened.
    bool comFormulario(const QString& classe, const std::function<void(RegisterForm&)>& corpo)
    {
        QHash<QWidget*, bool> antes;
        for (QWidget* w : QApplication::topLevelWidgets()) antes.insert(w, w->isVisible());
        bool rodou = false, abriu = false;
        QTimer::singleShot(0, [&] {
            rodou = true;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || antes.value(w, false) || qobject_cast<QMenu*>(w)) continue;
                abriu = true;
                QPointer<QWidget> vivo(w);
                if (auto* form = qobject_cast<RegisterForm*>(w)) {
                    QApplication::setActiveWindow(form);
                    corpo(*form);
                }
                fechando = true;
                if (vivo && vivo->isVisible()) vivo->close();
                fechando = false;
                return;
            }
        });
        shell::FormularioMenu(classe)();
        if (!rodou) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(rodou) << classe.toStdString();
        return abriu;
    }

    // The register's own button of the caption: on the list page or beside the pages.
    static QPushButton* botaoDaLista(RegisterForm& form, const QString& texto)
    {
        for (QAbstractButton* b : botoesVisiveis(&form))
            if (semAtalho(b->text()) == texto && (form.listPage()->isAncestorOf(b) || !form.PageControl1->isAncestorOf(b)))
                return qobject_cast<QPushButton*>(b);
        return nullptr;
    }

    enum class Linha { Nenhuma, Recusada, Alterada };
    // The record on the list's row taken for altering.
    static Linha alteraLinha(RegisterForm& form, int linha)
    {
        QPushButton* alterar = botaoDaLista(form, QStringLiteral("Alterar"));
        QAbstractItemView* lista = nullptr;
        for (auto* view : form.listPage()->findChildren<QAbstractItemView*>())
            if (view->isVisible() && view->model() && view->model()->rowCount() > 0 && !qobject_cast<QHeaderView*>(view)) {
                lista = view;
                break;
            }
        if (!alterar || !lista || linha >= lista->model()->rowCount()) return Linha::Nenhuma;
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, cellCentre(lista, linha, 0));
        QTest::mouseClick(alterar, Qt::LeftButton);
        return form.ModoDocumento == foundation::kAlterMode ? Linha::Alterada : Linha::Recusada;
    }

    // Puts the widget's page and inner pages forward again through their tabs.
    static void voltaPara(RegisterForm& form, QWidget* w)
    {
        QList<QPair<QTabWidget*, QWidget*>> paginas;
        for (QWidget* p = w; p && p != &form; p = p->parentWidget())
            if (auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget()))
                if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget())) paginas.prepend({abas, p});
        for (const auto& [abas, pagina] : paginas)
            if (abas->currentWidget() != pagina) clickTab(abas, pagina);
    }

    // How a detail edit is opened: by its "Incluir", or by its "Alterar" on a stored row.
    enum class Modo { Incluir, Alterar };
    struct Pendente {
        int indice;
        Modo modo;
        int vezes = 0;  // the records it was swept under
    };
    static constexpr int kRegistrosPorAlterar = 3;  // records an edit opened by its "Alterar" is swept under
    enum class Resultado { Fora, SemLinha, Recusada, Varrida, Desistiu };

    struct Varredura {
        sweep::Scope escopo;                     // what the run at the installation sweeps of the form
        QSet<QString> fechados;                  // the forms closed with an edit open
        int botoes = 0;                          // clicks on buttons
        QSet<QString> paginas;                   // tabs shown, by form and caption
        QStringList varridas;                    // the edits swept at some installation
        QSet<QString> alteradas;                 // the edits tried opened by their "Alterar"
        QHash<QString, QSet<QString>> tentados;  // pages shown and buttons tried, by edit and way of
                                                 // opening it: not again at the next installation
    };

    // Opens the detail edit from its page (the page's tab, or the button named as the page on
    // the page shown) by the first of its buttons of the mode's caption that opens it; by its
    // "Alterar", on the row `linha` of its list. An edit whose boxes came to take typing without
    // counting as open is said.
    static Resultado abreEdicao(RegisterForm& form, const DetailEdit& d, Modo modo, int linha, QString& botao)
    {
        QWidget* pagina = paginaDe(form.PageControl1, d.box ? d.box : d.area.value(0));
        if (!pagina) return Resultado::Fora;
        if (!form.isPageVisible(pagina)) {
            const QString titulo = semAtalho(form.PageControl1->tabText(form.PageControl1->indexOf(pagina)));
            if (QPushButton* b = botaoChamado(form.PageControl1->currentWidget(), titulo))
                QTest::mouseClick(b, Qt::LeftButton);
        }
        if (form.PageControl1->currentWidget() != pagina && !clickTab(form.PageControl1, pagina)) return Resultado::Fora;
        if (modo == Modo::Alterar) {
            QAbstractItemView* lista = nullptr;
            for (QAbstractItemView* v : pagina->findChildren<QAbstractItemView*>())
                if (!lista && v->isVisible() && v->isEnabled() && !dentro(d.area, v) && !qobject_cast<QHeaderView*>(v) &&
                    v->model() && v->model()->rowCount() > 0)
                    lista = v;
            if (!lista || linha >= lista->model()->rowCount()) return Resultado::SemLinha;
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, cellCentre(lista, linha, lista->model()->columnCount() > 1 ? 1 : 0));
        }
        const QString legenda = modo == Modo::Incluir ? QStringLiteral("Incluir") : QStringLiteral("Alterar");
        const auto viva = [&] { return d.box && ui::takesTyping(d.box) && alcancavel(form, d.box); };
        for (QAbstractButton* b : botoesVisiveis(pagina)) {
            if (dentro(d.area, b) || !semAtalho(b->text()).startsWith(legenda)) continue;
            const bool vivaAntes = viva();
            botao = b->objectName();
            QTest::mouseClick(b, Qt::LeftButton);
            if (d.open()) return Resultado::Varrida;
            EXPECT_FALSE(!vivaAntes && viva()) << "\"" << legenda.toStdString() << "\" opened the edit without its "
                                               << "counting as open";
        }
        return Resultado::Recusada;
    }

    // The detail edit: by its "Incluir" once, by its "Alterar" under each of the first rows of
    // its list in turn (what shows only for some rows, such as a service item's "Técnico", is
    // tried too).
    Resultado varreEdicao(RegisterForm& form, const QString& classe, const Pendente& p, Varredura& v)
    {
        if (p.modo == Modo::Incluir) return varreUmaVez(form, classe, p, v, -1);
        Resultado r = Resultado::Recusada;
        for (int linha = 0; linha < 4; ++linha) {
            const Resultado esta = varreUmaVez(form, classe, p, v, linha);
            if (esta == Resultado::Fora || esta == Resultado::Desistiu) return esta;
            if (esta == Resultado::SemLinha) break;
            if (esta == Resultado::Varrida) r = esta;
        }
        return r;
    }

    // One detail edit of the form on screen, its record taken for altering: opened, a key typed,
    // every page and every button not tried yet for it shown and clicked, then its own
    // "Cancelar". `Desistiu` when a button gave the record up.
    Resultado varreUmaVez(RegisterForm& form, const QString& classe, const Pendente& p, Varredura& v, int linha)
    {
        QPointer<RegisterForm> vivo(&form);
        const QString vivoNome = form.objectName();
        const DetailEdit& d = form.detailEdits().at(p.indice);
        const QString nome = QStringLiteral("%1/%2 #%3").arg(classe, d.caption).arg(p.indice);
        SCOPED_TRACE(nome.toStdString() + (p.modo == Modo::Alterar ? " by its Alterar, row " + std::to_string(linha) : " by its Incluir"));
        QSet<QString>& tentados = v.tentados[nome];
        const QStringList antes = linhasGuardadas();
        QString abriu;
        const Resultado aberta = abreEdicao(form, d, p.modo, linha, abriu);
        if (aberta != Resultado::Varrida) return aberta;
        // A key typed where the focus is, as a user goes on; where that is no box that takes it
        // (said), into the edit's box.
        QApplication::setActiveWindow(&form);
        QWidget* foco = QApplication::focusWidget();
        Caixa caixa{foco && form.isAncestorOf(foco) && foco->isVisible() && ui::takesTyping(foco) ? foco : nullptr};
        QString aoAbrir = caixa.mostra();
        bool doFoco = true;  // typed into the box the focus was in
        if (!caixa.w || !caixa.digitaAqui()) {
            const QString lacuna = "focus: " + form.objectName() + "/" + abriu;
            ADD_FAILURE() << "after " << abriu.toStdString() << " what is typed goes to "
                          << (foco ? foco->objectName().toStdString() : std::string("nothing"))
                          << ", no box that takes it [" << lacuna.toStdString() << "]";
            caixa = caixaDa(d);
            doFoco = false;
            aoAbrir = caixa.mostra();
            EXPECT_TRUE(caixa.digita()) << "no key went into " << caixa.w->objectName().toStdString();
        }
        QTest::keyClick(caixa.w, Qt::Key_Tab);  // left, as the user goes on: shown as its field shows it
        voltaPara(form, caixa.w);
        const QString digitado = caixa.mostra();
        bool perdida = false;
        // Whether the edit is still open as typed and within reach; false when the record was
        // given up with it (no row left behind) and when it was lost (said once).
        const auto mantida = [&](const QString& onde) {
            if (!vivo || !vivo->isVisible() || form.ModoDocumento.isEmpty() ||
                form.PageControl1->currentWidget() == form.listPage()) {
                if (vivo) {
                    EXPECT_FALSE(d.open()) << onde.toStdString();
                }
                EXPECT_EQ(linhasGuardadas(), antes) << onde.toStdString();
                return false;
            }
            const bool aberta = d.open(), comoDigitada = caixa.mostra() == digitado,
                       aoAlcance = alcancavel(form, caixa.w);
            EXPECT_TRUE(aberta) << onde.toStdString() << " ended the edit";
            EXPECT_TRUE(comoDigitada) << onde.toStdString() << " changed what was typed to " << caixa.mostra().toStdString();
            EXPECT_TRUE(aoAlcance) << onde.toStdString() << " put the edit out of reach";
            perdida = !(aberta && comoDigitada && aoAlcance);
            return !perdida;
        };
        // Where a run sweeps parts of the form, what the parts open differs there: tried again.
        // An edit that lies in such a part is new there: the whole form is tried with it open.
        const bool editNova = v.escopo.whole() || v.escopo.covers(d.box ? d.box : d.area.value(0));
        const sweep::Scope escopo = editNova ? sweep::Scope{} : v.escopo;
        const QString naInstalacao =
            v.escopo.whole() ? QString() : QStringLiteral("@%1").arg(core::contexto().NumeroClienteInstalacao);
        const auto chaveDe = [&](QAbstractButton* b, const QString& aba) {
            return aba + QLatin1Char('/') + b->objectName() + QLatin1Char('/') + b->text() + naInstalacao;
        };
        // A button to try (on a page the run covers, or beside the pages while such a page shows):
        // not tried yet, neither the edit's own save or cancel nor the record's own "Cancelar"
        // (which gives the edit up with the record: tried by the registers' own tests).
        const auto aTentar = [&](QAbstractButton* b, const QString& aba) {
            const bool aoLado =
                !form.PageControl1->isAncestorOf(b) && escopo.covers(form.PageControl1->currentWidget());
            return (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && b->isEnabled() &&
                   (escopo.covers(b) || aoLado) && !tentados.contains(chaveDe(b, aba)) &&
                   !(dentro(d.area, b) && terminaEdicao(b)) && (dentro(d.area, b) || form.openDetailEditOutside(b));
        };
        // The buttons shown under `raiz`, and beside the pages, not tried yet: each once.
        const auto tentaBotoes = [&](QWidget* raiz, const QString& aba) {
            QList<QPointer<QAbstractButton>> botoes;
            for (QAbstractButton* b : botoesVisiveis(raiz)) botoes << b;
            for (QAbstractButton* b : botoesVisiveis(&form))
                if (!form.PageControl1->isAncestorOf(b)) botoes << b;
            for (const QPointer<QAbstractButton>& b : botoes) {
                if (!b || !vivo || !b->isVisible() || !aTentar(b, aba)) continue;
                const QString chave = chaveDe(b, aba);
                tentados.insert(chave);
                ++v.botoes;
                const QWidgetList janelas = QApplication::topLevelWidgets();
                aceitaJanelas = false;  // a window it opens is given up
                QTest::mouseClick(b, Qt::LeftButton);
                aceitaJanelas = true;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (!janelas.contains(w) && w->isVisible() && w != vivo) w->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (!mantida(QStringLiteral("the button ") + chave)) return false;
                voltaPara(form, raiz);
            }
            return true;
        };
        // Every page shown, its inner pages, and (opened by "Incluir") the buttons they show.
        const auto visita = [&](QTabWidget* abas, int i, const QString& aba) {
            QWidget* pagina = abas->widget(i);
            const QString chave = QStringLiteral("page/") + aba;
            const auto botoes = pagina->findChildren<QAbstractButton*>();
            const bool comBotoes = std::any_of(botoes.begin(), botoes.end(), [&](auto* b) {
                                       return b->isVisibleTo(pagina) && aTentar(b, aba);
                                   });
            if (!abas->isTabVisible(i) || ((tentados.contains(chave) || !escopo.covers(pagina)) && !comBotoes) ||
                !clickTab(abas, pagina))
                return true;
            tentados.insert(chave);
            v.paginas.insert(classe + QLatin1Char('/') + aba);
            return mantida(QStringLiteral("the page ") + aba) && tentaBotoes(pagina, aba);
        };
        for (int i = 0; i < form.PageControl1->count(); ++i) {
            QWidget* pagina = form.PageControl1->widget(i);
            const QString aba = form.PageControl1->tabText(i);
            if (!visita(form.PageControl1, i, aba)) return perdida ? Resultado::Varrida : Resultado::Desistiu;
            for (QTabWidget* internas : pagina->findChildren<QTabWidget*>())
                for (int j = 0; internas->isVisible() && j < internas->count(); ++j)
                    if (!visita(internas, j, aba + QLatin1Char('/') + internas->tabText(j)))
                        return perdida ? Resultado::Varrida : Resultado::Desistiu;
            voltaPara(form, caixa.w);
        }
        // Every action of the context menus shown now (each once): a window it opens is given up.
        for (const sweep::MenuSpot& lugar : sweep::menuSpots(&form, escopo)) {
            QStringList acoes;
            sweep::withContextMenu(lugar, [&](QMenu& m) { acoes = sweep::menuActions(m); });
            for (const QString& acao : acoes) {
                const QString chave =
                    QStringLiteral("menu/") + lugar.name + QStringLiteral(" > ") + acao + naInstalacao;
                if (tentados.contains(chave) || !lugar.widget) continue;
                tentados.insert(chave);
                const QWidgetList janelas = QApplication::topLevelWidgets();
                aceitaJanelas = false;
                sweep::withContextMenu(lugar, [&](QMenu& m) { sweep::chooseAction(m, acao); });
                aceitaJanelas = true;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (!janelas.contains(w) && w->isVisible() && w != vivo) w->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (!mantida(QStringLiteral("the context menu's ") + chave))
                    return perdida ? Resultado::Varrida : Resultado::Desistiu;
                voltaPara(form, caixa.w);
            }
        }
        // Esc, and then (once a form) the window closed: either keeps the edit, or asks first.
        for (const QString& gesto : {QStringLiteral("Esc"), QStringLiteral("close")}) {
            if (tentados.contains(gesto) || (gesto == QLatin1String("close") && v.fechados.contains(classe))) continue;
            tentados.insert(gesto);
            if (gesto == QLatin1String("close")) v.fechados.insert(classe);
            const qsizetype mensagensAntes = dialogs.messages.size();
            if (gesto == QLatin1String("Esc"))
                sweep::pressEsc(&form);
            else
                form.close();
            bool perguntou = false;
            for (qsizetype i = mensagensAntes; i < dialogs.messages.size(); ++i)
                perguntou = perguntou || dialogs.messages[i].buttons != ui::Ok;
            const bool desistiu = !vivo || !vivo->isVisible() || form.ModoDocumento.isEmpty();
            const QString lacuna = gesto + QStringLiteral(": ") + vivoNome;
            if (desistiu && !perguntou)
                ADD_FAILURE() << gesto.toStdString() << " with an edit open gave it up without a word ["
                              << lacuna.toStdString() << "]";
            if (!mantida(gesto)) return perdida ? Resultado::Varrida : Resultado::Desistiu;
            voltaPara(form, caixa.w);
        }
        // Its own "Cancelar": no row left behind, and the box as stored (or empty, a panel closed).
        QAbstractButton* cancelar = nullptr;
        for (QAbstractButton* b : botoesVisiveis(&form))
            if (dentro(d.area, b) && semAtalho(b->text()).contains(QStringLiteral("Cancelar"))) cancelar = b;
        if (cancelar)
            QTest::mouseClick(cancelar, Qt::LeftButton);
        else
            d.cancel();
        EXPECT_FALSE(d.open()) << "its own Cancelar";
        EXPECT_EQ(linhasGuardadas(), antes) << "its own Cancelar";
        // (A search box the focus went to, showing no field, keeps what was searched.)
        if (alcancavel(form, caixa.w) && (!doFoco || ui::shownField(caixa.w).dataset)) {
            EXPECT_NE(caixa.mostra(), digitado) << "the box still shows what was given up";
            if (p.modo == Modo::Alterar) {
                EXPECT_TRUE(caixa.mostra() == aoAbrir || caixa.mostra().isEmpty()) << caixa.mostra().toStdString();
            }
        }
        if (!v.varridas.contains(nome)) v.varridas << nome;
        return Resultado::Varrida;
    }

    // Every detail edit of the menu's form of the class at the installation running, under the
    // list's rows taken for altering in turn: each opened by its "Incluir", and once (at the
    // first installation that offers it) by its "Alterar". Returns the edits swept.
    int varreFormulario(const QString& classe, Varredura& v)
    {
        QList<Pendente> pendentes;
        bool primeira = true;
        int linha = 0, varridas = 0;
        for (int rodada = 0; rodada < 40; ++rodada) {
            bool outraVez = false;
            comFormulario(classe, [&](RegisterForm& form) {
                if (primeira) {
                    // The parts the run sweeps are the form's.
                    for (const QString& parte : v.escopo.parts)
                        EXPECT_TRUE(form.findChild<QObject*>(parte))
                            << classe.toStdString() << " has no " << parte.toStdString();
                    for (int i = 0; i < form.detailEdits().size(); ++i) {
                        pendentes.append({i, Modo::Incluir});
                        if (!v.alteradas.contains(QStringLiteral("%1 #%2").arg(classe).arg(i)))
                            pendentes.append({i, Modo::Alterar});
                    }
                    primeira = false;
                }
                if (pendentes.isEmpty()) return;
                switch (alteraLinha(form, linha)) {
                    case Linha::Nenhuma:  // no more records: what is left is not offered here
                        return;
                    case Linha::Recusada:
                        ++linha;
                        outraVez = true;
                        return;
                    case Linha::Alterada:
                        break;
                }
                bool outraLinha = false;
                for (int k = 0; k < pendentes.size();) {
                    Pendente& p = pendentes[k];
                    const QString nome = QStringLiteral("%1 #%2").arg(classe).arg(p.indice);
                    switch (varreEdicao(form, classe, p, v)) {
                        case Resultado::Fora:
                            pendentes.removeAt(k);
                            break;
                        case Resultado::SemLinha:
                        case Resultado::Recusada:
                            outraLinha = true;
                            ++k;
                            break;
                        case Resultado::Varrida:
                            varridas += p.modo == Modo::Incluir;
                            if (p.modo == Modo::Alterar) {
                                // Under the next records too: what shows only for some of them is
                                // tried as well.
                                v.alteradas.insert(nome);
                                if (++p.vezes < kRegistrosPorAlterar) {
                                    outraLinha = true;
                                    ++k;
                                    break;
                                }
                            }
                            pendentes.removeAt(k);
                            break;
                        case Resultado::Desistiu:  // on with the buttons left, on the same record afresh
                            outraVez = true;
                            return;
                    }
                    if (HasFatalFailure()) return;
                }
                if (outraLinha && !pendentes.isEmpty()) {
                    ++linha;
                    outraVez = true;
                }
            });
            if (!outraVez || HasFatalFailure()) break;
        }
        return varridas;
    }

    std::function<void()> naFilial;
    bool aceitaJanelas = true;
    bool codigoPelasFaixas = false;
    bool fechando = false;  // the window closes: its question answered "Yes"
};

// (a) Every form the menu opens, every detail edit it declares, every other page, button and
// context-menu action, Esc and the closing, at the installations that stand for every set of
// pages, buttons and windows a form shows: each edit swept wherever it is offered, each button
// of it tried once (again where a run sweeps the part that holds it).
TEST_F(EditSweepTest, NoPageButtonOrWindowEndsAnOpenDetailEdit)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << "swept with the folders' schemas";
    Varredura v;
    QStringList formularios, porInstalacao;
    int declaradas = 0;
    naInstalacao([&] {
        for (const QString& classe : shell::FormulariosDoMenu())
            if (comFormulario(classe, [&](RegisterForm& form) { declaradas += int(form.detailEdits().size()); }))
                formularios << classe;
        for (const SweepRun& run : sweepPlan().runs) {
            core::contexto().NumeroClienteInstalacao = run.installation;
            int varridas = 0;
            for (const FormSweep& f : run.forms) {
                if (!formularios.contains(f.form) || !f.edited()) continue;
                v.escopo = sweep::Scope{f.whole ? QStringList() : f.parts};
                varridas += varreFormulario(f.form, v);
            }
            porInstalacao << QStringLiteral("%1 at %2").arg(varridas).arg(run.installation);
        }
    });
    std::cout << "variants of the menu's forms, each swept at the installation standing for it:\n  "
              << sweepPlan().variants.join(QStringLiteral("\n  ")).toStdString() << "\n";
    std::cout << formularios.size() << " forms, " << declaradas << " detail edits, " << v.varridas.size()
              << " swept (" << porInstalacao.join(", ").toStdString() << "), " << v.alteradas.size()
              << " also opened by their Alterar, " << v.paginas.size() << " pages, " << v.botoes << " buttons\n";
    EXPECT_EQ(formularios.size(), shell::FormulariosDoMenu().size()) << "a form of the menu did not open";
    EXPECT_EQ(v.varridas.size(), declaradas) << "detail edits no installation opened: every one declared "
                                             << "must be swept somewhere";
}

// (d) After "Incluir" and "Alterar" on every register the menu opens, what the user types next
// lands in a box of the record.
TEST_F(EditSweepTest, AfterIncluirAndAlterarTheFocusIsInABoxThatTakesTyping)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << "swept with the folders' schemas";
    QStringList vistos;
    int formularios = 0;
    naInstalacao([&] {
        for (const QString& classe : shell::FormulariosDoMenu()) {
            ++formularios;
            for (const QString& acao : {QStringLiteral("Incluir"), QStringLiteral("Alterar")}) {
                comFormulario(classe, [&](RegisterForm& form) {
                    SCOPED_TRACE((classe + QLatin1Char('/') + acao).toStdString());
                    if (acao == QLatin1String("Alterar")) {
                        if (alteraLinha(form, 0) != Linha::Alterada) return;
                    } else {
                        QPushButton* incluir = botaoDaLista(form, acao);
                        if (!incluir) return;
                        codigoPelasFaixas = true;  // the code offered by the range window's "OK"
                        QTest::mouseClick(incluir, Qt::LeftButton);
                        codigoPelasFaixas = false;
                        if (form.ModoDocumento != foundation::kIncludeMode) return;
                    }
                    vistos << classe + QLatin1Char('/') + acao;
                    QWidget* foco = QApplication::focusWidget();
                    ASSERT_TRUE(foco && form.isAncestorOf(foco) && foco->isVisible() && ui::takesTyping(foco))
                        << "the focus is on " << (foco ? foco->objectName().toStdString() : std::string("nothing"));
                    // A key typed next lands in it.
                    auto* linha = qobject_cast<QLineEdit*>(foco);
                    const QString antes = linha ? linha->text() : QString();
                    QTest::keyClicks(foco, QStringLiteral("7"));
                    if (linha) {
                        EXPECT_EQ(linha->text().size(), antes.size() + 1)
                            << linha->objectName().toStdString() << " \"" << linha->text().toStdString() << "\"";
                    }
                });
            }
        }
    });
    std::cout << formularios << " forms, " << vistos.size() << " of Incluir and Alterar: " << vistos.join(", ").toStdString()
              << "\n";
    EXPECT_FALSE(vistos.isEmpty());
}

}  // namespace
}  // namespace plexon::test
