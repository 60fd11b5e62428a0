// Sweeps over every form the main menu opens and every window those forms' buttons and context
// menus open: a record's key is never changed, whatever box or grid is typed into, whatever key
// is pressed (Esc, what is typed where the focus is after "Incluir" and "Alterar") and however
// the window is closed, and a record in "Consultar" writes nothing in any window it opens. The
// forms and windows are found from what the program offers (the menu's items, the buttons of
// each window on every page it shows, its context menus), so that a form or window added later
// is swept too; and each form once for every set of pages, buttons and windows it shows at some
// installation (FormVariants.h), so that a page shown at one installation only is swept.
#include "FormVariants.h"
#include "ShellFixture.h"

#include "foundation/RegisterForm.h"
#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/ServerSettings.h"
#include "platform/db/Table.h"
#include "platform/os/Paths.h"
#include "platform/ui/DatasetModel.h"
#include "shell/DemoInstall.h"
#include "shell/MenuOS.h"
#include "shell/ProgramControl.h"
#include "shell/ProgramModules.h"
#include "support/DatabaseServer.h"
#include "support/UrlCatcher.h"
#include "support/WindowSweep.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>

namespace plexon::test {
namespace {

using sweep::Scope;
using sweep::WindowCatcher;

// What a sweep went through, for the failures and the note: "form", "form/button > window".
struct Covered {
    QStringList forms;
    QStringList windows;
    QStringList boxes;
    QStringList grids;
    QStringList unaltered;  // an "Alterar" that found no record to alter
    QStringList menuActions;
    QSet<QString> triedDeep;
    int escapes = 0, closes = 0, typedAtFocus = 0, doubleClicks = 0;
    RecordedDialogs* dialogs = nullptr;
    qsizetype textsRead = 0;  // of dialogs->texts, those a check of refusals went through
    // The keys and context menus besides the buttons: the widgets' side, the same on both engines
    // (swept on files only).
    bool gestures = true;
};

QString legenda(QAbstractButton* b)
{
    return b->text().remove('&').trimmed();
}

bool abreEdicao(QAbstractButton* b)
{
    const QString t = legenda(b);
    return t == "Incluir" || t == "Alterar" || t == "Editar";
}

class RecordSweepTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell::CriaModulosPrograma();
        visto.dialogs = &dialogs;
        visto.gestures = !onDatabaseServer();
    }
    void TearDown() override
    {
        // The module forms that the menu keeps between openings go with the install.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != shell::foMenuEmpresa && w != shell::MenuFilial && !w->inherits("QMenu")) w->hide();
        delete shell::foMenuOS;
        shell::installMainMenu({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::LiberaModulosPrograma();
        ShellTest::TearDown();
    }

    void entra(int instalacao)
    {
        ASSERT_TRUE(shell::CriaInstalacaoDemo(instalacao));
        shell::installMainMenu(&shell::openMenuOS);
        iniciaEmpresas();
        shell::MenuFilial->findChild<QPushButton*>("BotaoOK")->click();
        ASSERT_NE(shell::foMenuOS, nullptr);
    }

    // The runs on this demo install: on the server only its own, whose forms try the engine's
    // side (a run that sweeps parts of a form tries the widgets' side of those parts only).
    QList<SweepRun> runs() const
    {
        QList<SweepRun> r = sweepPlan().runsOfDemo(GetParam());
        if (onDatabaseServer()) r = r.mid(0, 1);
        return r;
    }

    // Opens the run's forms in turn through the menu's items, handing each to `visita` with
    // what of it to sweep while it is open, in "Consultar" (`consultando`) or altering. The other
    // runs of a demo install run as their installation on it: the number the branch form gives
    // the working context, which every rule reads.
    // A form consulted whole where only its code goes otherwise is swept with the windows it
    // opens, not what those open in turn (their own code).
    void cadaFormDoRun(const SweepRun& run, bool consultando,
                       const std::function<void(QWidget*, int, const Scope&, int)>& visita, int profundidade)
    {
        core::Contexto& c = core::contexto();
        c.NumeroClienteInstalacao = run.installation;
        // The demo company stands for its own head office, where an installation keeps a
        // register there.
        const QString matriz = c.DirMatriz;
        if (matriz.trimmed().isEmpty()) c.DirMatriz = c.TabelaEmpresas[0].Diretorio;
        for (QAction* item : sweep::menuFormItems(shell::foMenuOS)) {
            const QString classe = item->property("classe").toString();
            const FormSweep* f = run.find(classe);
            if (!f || !(consultando || f->edited())) continue;
            const qsizetype consultados = visto.forms.size(), ditos = dialogs.texts.size();
            const Scope escopo{(consultando ? f->consultedWholly() : f->whole) ? QStringList() : f->parts};
            const int maxima = consultando && !f->edited() ? std::min(profundidade, 2) : profundidade;
            WindowCatcher menu([&](QWidget* w, int p) { visita(w, p, escopo, maxima); }, 0, profundidade);
            menu.run([item] { item->trigger(); });
            // What the event loop does once the window is closed (a form freed on closing).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // A register consulted on this demo install is consulted at every installation the
            // plan sweeps it at.
            if (consultando && visto.forms.size() > consultados)
                consultaveis_ << classe;
            else if (consultando && consultaveis_.contains(classe))
                ADD_FAILURE() << classe.toStdString() << " was not consulted at " << run.installation << ": "
                              << dialogs.texts.mid(ditos).join('|').toStdString();
        }
        c.NumeroClienteInstalacao = GetParam();
        c.DirMatriz = matriz;
    }

    QSet<QString> consultaveis_;

    Covered visto;
    UrlCatcher enderecos;  // no browser starts
};

// Presses the button of the window and then runs `depois`; each window these open is recorded
// and handed to `visita` while it is open.
void pressionaVisitando(QWidget* janela, const QString& botao, int profundidade, int maxima, Covered& visto,
                        const std::function<void(QWidget*, int)>& visita, const std::function<void()>& depois = {})
{
    QAbstractButton* b = sweep::pressable(janela, botao);
    if (!b) return;
    const QString origem = janela->objectName() + "/" + botao + " > ";
    WindowCatcher janelas(
        [&](QWidget* outra, int p) {
            visto.windows << origem + outra->objectName();
            visita(outra, p);
        },
        profundidade, maxima);
    janelas.run([&] {
        sweep::press(b);
        if (depois) depois();
    });
}

// Every action of every context menu of the window the sweep covers, chosen in turn as a user
// does (a right click, then the item), each window it opens recorded and handed to `visita`;
// `depois` runs after each.
void escolheCadaAcao(QWidget* janela, int profundidade, int maxima, const Scope& escopo, Covered& visto,
                     const std::function<void(QWidget*, int)>& visita,
                     const std::function<void(const QString&)>& depois)
{
    QPointer<QWidget> w(janela);
    if (!visto.gestures) return;
    for (const sweep::MenuSpot& lugar : sweep::menuSpots(janela, escopo)) {
        QStringList acoes;
        sweep::withContextMenu(lugar, [&](QMenu& m) { acoes = sweep::menuActions(m); });
        for (const QString& acao : acoes) {
            if (!w || !w->isVisible() || !lugar.widget) return;
            const QString nome = lugar.name + " > " + acao;
            visto.menuActions << nome;
            WindowCatcher janelas(
                [&](QWidget* outra, int p) {
                    visto.windows << nome + " > " + outra->objectName();
                    visita(outra, p);
                },
                profundidade, maxima);
            janelas.run([&] { sweep::withContextMenu(lugar, [&](QMenu& m) { sweep::chooseAction(m, acao); }); });
            if (depois) depois(nome);
        }
    }
}

// The button of the window the sweep covers, brought within reach: where it shows only after
// another button (the page the list's "Imprimir" shows), the buttons that neither write nor
// close are pressed in turn until it shows, the windows they open closed unvisited; once a
// window (`tentou` says so after), as what they show stays.
QAbstractButton* alcanca(QWidget* janela, const QString& nome, int maxima, bool& tentou)
{
    if (QAbstractButton* b = sweep::pressable(janela, nome)) return b;
    auto* alvo = janela->findChild<QAbstractButton*>(nome);
    if (!alvo || alvo->isVisible() || tentou) return nullptr;  // shown but not enabled now: out of reach
    tentou = true;
    const QStringList passam{"Incluir", "Alterar", "Excluir", "Gravar", "OK", "Cancelar", "Fechar", "Sair"};
    QPointer<QWidget> w(janela);
    for (const QString& outro : sweep::buttonNames(janela)) {
        QAbstractButton* b = w ? sweep::pressable(janela, outro) : nullptr;
        if (!b || outro == nome || passam.contains(legenda(b))) continue;
        WindowCatcher fecha([](QWidget*, int) {}, maxima, maxima);
        fecha.run([&] { sweep::press(b); });
        if (QAbstractButton* alvo = w ? sweep::pressable(janela, nome) : nullptr) return alvo;
    }
    return nullptr;
}

// The buttons of the window the sweep covers, in the order built.
QStringList botoesNoEscopo(QWidget* janela, const Scope& escopo)
{
    QStringList botoes;
    for (const QString& nome : sweep::buttonNames(janela))
        if (escopo.covers(janela->findChild<QAbstractButton*>(nome))) botoes << nome;
    return botoes;
}

// ---- "Consultar" writes nothing ----

// What the boxes on screen of the window that show a field of a dataset show, by box: the screen
// of a record, to compare after a gesture with what it showed as the record was read.
QMap<QString, QString> tela(QWidget* janela)
{
    QMap<QString, QString> t;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->window() != janela || !w->isVisible() || !ui::shownField(w).dataset) continue;
        QString v;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            v = e->text();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            v = m->toPlainText();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            v = c->currentText() + " [" + c->currentData().toString() + "]";
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            v = b->isChecked() ? "checked" : "unchecked";
        else
            continue;
        t.insert(w->objectName() + " (" + ui::shownField(w).field + ")", v);
    }
    return t;
}

// The boxes whose text differs from what they showed first, as "box: before -> after"; a box
// shown for the first time (its page turned to) is taken as it shows the record.
QStringList mudancas(QMap<QString, QString>& lida, const QMap<QString, QString>& agora)
{
    QStringList d;
    for (auto i = agora.cbegin(); i != agora.cend(); ++i)
        if (!lida.contains(i.key()))
            lida.insert(i.key(), i.value());
        else if (lida.value(i.key()) != i.value())
            d << i.key() + ": " + lida.value(i.key()) + " -> " + i.value();
    return d;
}

// No gesture since the last check met the refusal of a write in "Consultar": a read never writes,
// and what would write is off.
void semRecusa(Covered& visto, const QString& onde)
{
    const QStringList& textos = visto.dialogs->texts;
    for (; visto.textsRead < textos.size(); ++visto.textsRead)
        if (textos[visto.textsRead].contains(db::kConsultRefusal))
            ADD_FAILURE() << onde.toStdString() << " in Consultar met \"" << textos[visto.textsRead].toStdString()
                          << "\" [refused: " << onde.toStdString() << "]";
}

// A double-click on each box and on the first row of each list of the window that the sweep
// covers (a supplier's code opens its observations, a list row picks what it shows); each window
// it opens handed to `visita`, and `depois` run after each.
void clicaDuasVezes(QWidget* janela, int profundidade, int maxima, const Scope& escopo, Covered& visto,
                    const std::function<void(QWidget*, int)>& visita, const std::function<void(const QString&)>& depois)
{
    if (!visto.gestures) return;
    QPointer<QWidget> w(janela);
    QList<QPointer<QWidget>> alvos;
    for (QWidget* c : janela->findChildren<QWidget*>())
        if (c->window() == janela && escopo.covers(c) &&
            (qobject_cast<QLineEdit*>(c) ? !qobject_cast<QComboBox*>(c->parentWidget())
                                         : qobject_cast<QAbstractItemView*>(c) && !qobject_cast<QHeaderView*>(c) &&
                                               !qobject_cast<QComboBox*>(c->parentWidget()) &&
                                               !(c->parentWidget() && c->parentWidget()->inherits("QComboBoxPrivateContainer"))))
            alvos << c;
    for (const QPointer<QWidget>& c : alvos) {
        if (!w || !w->isVisible() || !c || !sweep::bringForward(c) || !c->isEnabled()) continue;
        auto* lista = qobject_cast<QAbstractItemView*>(c.data());
        if (lista && (!lista->model() || lista->model()->rowCount() == 0)) continue;
        const QString nome = janela->objectName() + "." + c->objectName() + " double-click";
        ++visto.doubleClicks;
        WindowCatcher janelas(
            [&](QWidget* outra, int p) {
                visto.windows << nome + " > " + outra->objectName();
                visita(outra, p);
            },
            profundidade, maxima);
        janelas.run([&] {
            if (lista)
                QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, cellCentre(lista, 0, 0));
            else
                QTest::mouseDClick(c, Qt::LeftButton, {}, c->rect().center());
        });
        if (depois) depois(nome);
    }
}

// Every button of a window opened from a consulted record, pressed first and then followed by
// every box typed into and every other button, as a user trying to save something would (what
// is typed next going where the focus is after an "Incluir" or "Alterar"); then every action of
// its context menus, Esc and its closing. The windows these open are tried the same way. In the
// windows the record's buttons open, the tables hold what they held after each such try (a row
// added and then deleted is a write too).
void tentaGravar(QWidget* janela, int profundidade, Covered& visto, int maxima, const QStringList& tabelas)
{
    const QString nome = janela->objectName();
    // A window opened from such a window (a lookup, a print set-up) is tried the first time only.
    if (profundidade > 2 && visto.triedDeep.contains(nome)) return;
    visto.triedDeep << nome;
    QPointer<QWidget> w(janela);
    const QStringList botoes = sweep::buttonNames(janela);
    const auto tenta = [&](QWidget* outra, int p) { tentaGravar(outra, p, visto, maxima, tabelas); };
    const bool confere = profundidade <= 2;
    const auto confereDepois = [&](const QMap<QString, QStringList>& antes, const QString& como) {
        semRecusa(visto, nome + "/" + como);
        if (confere) {
            EXPECT_EQ(sweep::differences(antes, sweep::snapshot(tabelas)), QStringList{})
                << nome.toStdString() << ", " << como.toStdString();
        }
    };
    const auto pressiona = [&](const QString& botao) {
        QAbstractButton* b = w ? sweep::pressable(w, botao) : nullptr;
        if (!b) return;
        const bool edita = abreEdicao(b);
        sweep::press(b);
        if (edita && w && visto.gestures) {
            ++visto.typedAtFocus;
            sweep::typeWhereTheFocusIs(w);
        }
    };
    for (const QString& primeiro : botoes) {
        if (!w) return;
        if (!w->isVisible()) w->show();
        const auto antes = confere ? sweep::snapshot(tabelas) : QMap<QString, QStringList>();
        const bool edita =
            janela->findChild<QAbstractButton*>(primeiro) && abreEdicao(janela->findChild<QAbstractButton*>(primeiro));
        pressionaVisitando(janela, primeiro, profundidade, maxima, visto, tenta, [&] {
            if (!w) return;
            if (!w->isVisible()) w->show();
            if (edita && visto.gestures) {
                ++visto.typedAtFocus;
                sweep::typeWhereTheFocusIs(w);
            }
            sweep::typeEverywhere(w);
            for (const QString& outro : botoes)
                if (outro != primeiro) pressiona(outro);
        });
        confereDepois(antes, primeiro + " first");
    }
    if (!w) return;
    if (!w->isVisible()) w->show();
    auto antes = confere ? sweep::snapshot(tabelas) : QMap<QString, QStringList>();
    const auto confereEAvanca = [&](const QString& como) {
        confereDepois(antes, como);
        if (confere) antes = sweep::snapshot(tabelas);
    };
    clicaDuasVezes(janela, profundidade, maxima, {}, visto, tenta, confereEAvanca);
    if (!w) return;
    if (!w->isVisible()) w->show();
    escolheCadaAcao(janela, profundidade, maxima, {}, visto, tenta, confereEAvanca);
    // Esc, and the window closed, with what the sweep left typed in it.
    if (w && w->isVisible() && visto.gestures) {
        ++visto.escapes;
        sweep::pressEsc(w);
    }
    if (w && w->isVisible()) {
        ++visto.closes;
        w->close();
    }
    confereDepois(antes, "Esc and closing");
}

// A window opened from the consulted record, used as a lookup is: its first row chosen with a
// double-click, or else clicked and the window's "OK" pressed; it then closes as it does.
void escolhe(QWidget* janela)
{
    QPointer<QWidget> w(janela);
    for (QAbstractItemView* v : janela->findChildren<QAbstractItemView*>()) {
        if (v->window() != janela || qobject_cast<QHeaderView*>(v) || !sweep::bringForward(v) || !v->model() ||
            v->model()->rowCount() == 0)
            continue;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(v, 0, 0));
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cellCentre(v, 0, 0));
        break;
    }
    if (w && w->isVisible())
        if (QAbstractButton* ok = sweep::pressableCaption(w, "OK")) sweep::press(ok);
}

// The record on screen consulted: what a user types on its pages the sweep covers, each of its
// buttons the sweep covers (those that close the form last) and each action of its context
// menus, every window these open tried as above; the tables hold what they held.
void consultaVisitando(QWidget* form, int profundidade, const Scope& escopo, Covered& visto, int maxima)
{
    auto* registro = qobject_cast<foundation::RegisterForm*>(form);
    QPointer<QWidget> f(form);
    // Consulting: the record's pages shown after "Consultar" (and again after a button that went
    // back to the list).
    const auto consultando = [&] { return f && !registro->isPageVisible(registro->listPage()); };
    const auto consulta = [&] {
        if (consultando()) return true;
        QAbstractButton* consultar = sweep::pressableCaption(form, "Consultar");
        if (consultar) sweep::press(consultar);
        return consultando();
    };
    if (!registro || !sweep::pressableCaption(form, "Consultar")) return;
    semRecusa(visto, form->objectName() + " before Consultar");
    ASSERT_TRUE(consulta()) << form->objectName().toStdString() << ": " << visto.dialogs->texts.join('|').toStdString();
    visto.forms << form->objectName() + (escopo.whole() ? QString() : " [" + escopo.parts.join(", ") + "]");
    // The tables there are now: one made later, with rows, shows at the end.
    const QStringList pastas{os::Paths::installDir(), db::aliases::resolve(db::aliases::kBrixel)};
    const QStringList tabelas = sweep::existingTables(pastas);
    const auto antes = sweep::snapshot(tabelas);
    const auto tenta = [&](QWidget* janela, int p) { tentaGravar(janela, p, visto, maxima, tabelas); };
    // The screen of the record as read, and after each gesture: the same, with no refusal met.
    // A gesture that went back to the list consults the record again, whose screen is read anew.
    QMap<QString, QString> lida = tela(form);
    const auto confereTela = [&](const QString& gesto) {
        const QString onde = form->objectName() + "/" + gesto;
        semRecusa(visto, onde);
        if (!f) return;
        if (!consultando()) {
            if (consulta()) lida = tela(form);
            return;
        }
        const QStringList mudou = mudancas(lida, tela(form));
        if (!mudou.isEmpty())
            ADD_FAILURE() << onde.toStdString() << " in Consultar changed the screen of the stored record: "
                          << mudou.join("; ").toStdString() << " [screen: " << onde.toStdString() << "]";
    };
    // What a user types on the record's pages: a worksheet's cells take typing.
    for (int i = 0; i < registro->PageControl1->count(); ++i) {
        QWidget* pagina = registro->PageControl1->widget(i);
        if (f && pagina != registro->listPage() && registro->isPageVisible(pagina))
            for (QWidget* w : pagina->findChildren<QWidget*>())
                if (auto* v = qobject_cast<QAbstractItemView*>(w);
                    v && escopo.covers(v) && sweep::bringForward(v) && v->model() && v->model()->rowCount() > 0)
                    for (int c = 0; c < v->model()->columnCount(); ++c)
                        if (v->model()->flags(v->model()->index(0, c)) & Qt::ItemIsEditable) typeIntoCell(v, 0, c, "1");
    }
    confereTela("typing in a worksheet");
    // A double-click on each box and list of the record's pages.
    clicaDuasVezes(form, profundidade, maxima, escopo, visto, tenta, [&](const QString& gesto) {
        confereTela(gesto);
        consulta();
    });
    QStringList botoes = botoesNoEscopo(form, escopo);
    bool tentouAlcancar = false;
    // The buttons that close the form come last.
    std::stable_partition(botoes.begin(), botoes.end(), [&](const QString& n) {
        const QString t = legenda(form->findChild<QAbstractButton*>(n));
        return t != "Fechar" && t != "Sair";
    });
    for (const QString& nome : botoes) {
        if (!f || !f->isVisible() || !consulta()) break;
        if (!escopo.whole() && !alcanca(form, nome, maxima, tentouAlcancar)) continue;
        pressionaVisitando(form, nome, profundidade, maxima, visto, tenta);
        confereTela(nome);
        // Pressed again, what it opens used as a lookup: what a lookup returns is no change of
        // the consulted record either.
        if (!f || !f->isVisible() || !consulta()) break;
        if (QAbstractButton* b = sweep::pressable(form, nome)) {
            WindowCatcher escolha([](QWidget* janela, int) { escolhe(janela); }, profundidade, profundidade + 1);
            escolha.run([b] { sweep::press(b); });
            confereTela(nome + " with a choice");
        }
    }
    if (f && f->isVisible() && consulta())
        escolheCadaAcao(form, profundidade, maxima, escopo, visto, tenta, [&](const QString& acao) {
            confereTela(acao);
            consulta();
        });
    const QStringList escritas = sweep::differences(antes, sweep::snapshot(sweep::existingTables(pastas)));
    const QString onde = form->objectName() + (escopo.whole() ? QString() : "/" + escopo.parts.join('+'));
    if (!escritas.isEmpty())
        ADD_FAILURE() << onde.toStdString() << " in Consultar wrote " << escritas.join("\n").toStdString()
                      << " [Consultar: " << onde.toStdString() << "]";
}

// ---- A key is never changed ----

// A table whose keys are compared, known by its folder and name (its window may go meanwhile).
// The key fields that name a table's records: those through which a record moves (a key the
// program moves on purpose, the rows filed under it going along) are left out.
struct TabelaChaves {
    QString banco, nome, campos;
    explicit TabelaChaves(const db::Table& t) : banco(t.databaseName()), nome(t.definition().name)
    {
        QStringList fixos;
        for (const QString& f : t.definition().primaryKey)
            if (!t.definition().keyMovesRecord(f)) fixos << f;
        campos = fixos.join(QStringLiteral(", "));
    }
    bool operator==(const TabelaChaves& o) const { return banco == o.banco && nome == o.nome; }
};

// The keys a table holds, in order.
QStringList chavesDaTabela(const TabelaChaves& t)
{
    return readRows(t.banco, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(t.campos, t.nome));
}
QStringList chavesDaTabela(const db::Table& tabela)
{
    return chavesDaTabela(TabelaChaves(tabela));
}

// A grid that edits its stored rows in place: each column of the table's key takes no typing,
// however its cell is opened.
void confereGrades(QWidget* janela, const Scope& escopo, Covered& visto)
{
    for (QAbstractItemView* v : janela->findChildren<QAbstractItemView*>()) {
        auto* modelo = qobject_cast<ui::DatasetModel*>(v->model());
        if (!modelo || qobject_cast<QHeaderView*>(v) || v->window() != janela || !escopo.covers(v) ||
            !sweep::bringForward(v) || modelo->rowCount() == 0)
            continue;
        bool editavel = false;
        for (int c = 0; c < modelo->columnCount(); ++c)
            editavel = editavel || modelo->flags(modelo->index(0, c)) & Qt::ItemIsEditable;
        if (!editavel) continue;
        const QString nome = janela->objectName() + "." + v->objectName() + "(" + v->metaObject()->className() + ")";
        if (visto.grids.contains(nome)) continue;
        visto.grids << nome;
        int chaves = 0;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (!modelo->isKeyColumn(c)) continue;
            ++chaves;
            const QString antes = modelo->index(0, c).data().toString();
            EXPECT_FALSE(modelo->flags(modelo->index(0, c)) & Qt::ItemIsEditable) << nome.toStdString() << " " << c;
            for (OpenCell como : {OpenCell::DoubleClick, OpenCell::F2, OpenCell::TypeOver}) {
                typeIntoCell(v, 0, c, QStringLiteral("7"), como);
                EXPECT_EQ(modelo->index(0, c).data().toString(), antes) << nome.toStdString() << " " << c;
            }
        }
        EXPECT_GT(chaves, 0) << nome.toStdString() << " shows no column of its table's key";
    }
}

struct ChaveTentada {
    QString caixa;
    TabelaChaves tabela;
    QStringList chaves;
};

// The tables being altered whose fields the window's boxes show.
QList<db::Table*> emAlteracao(QWidget* janela)
{
    QList<db::Table*> tabelas;
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (auto* t = qobject_cast<db::Table*>(const_cast<db::Dataset*>(ui::shownField(w).dataset));
            t && w->window() == janela && t->state() == db::DatasetState::Edit && !tabelas.contains(t))
            tabelas << t;
    return tabelas;
}

// What of the window is open for typing: the tables shown in its boxes that are being included
// or altered, and the detail edits a register declares that are open.
QList<const void*> abertasNaJanela(QWidget* janela)
{
    QList<const void*> abertas;
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (auto* t = qobject_cast<const db::Table*>(ui::shownField(w).dataset);
            t && w->window() == janela && !abertas.contains(t) &&
            (t->state() == db::DatasetState::Edit || t->state() == db::DatasetState::Insert))
            abertas << t;
    if (auto* form = qobject_cast<foundation::RegisterForm*>(janela))
        for (const foundation::DetailEdit& d : form->detailEdits())
            if (d.open()) abertas << &d;
    return abertas;
}

// A box of the window showing a field of a table being included or altered (null: none).
QWidget* caixaEmEdicao(QWidget* janela)
{
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (auto* t = qobject_cast<const db::Table*>(ui::shownField(w).dataset);
            t && w->window() == janela &&
            (t->state() == db::DatasetState::Edit || t->state() == db::DatasetState::Insert))
            return w;
    return nullptr;
}

// How many widgets lie between the two and the nearest widget holding both.
int distancia(QWidget* a, QWidget* b)
{
    QList<QWidget*> acima;
    for (QWidget* w = a; w; w = w->parentWidget()) acima << w;
    int passos = 0;
    for (QWidget* w = b; w; w = w->parentWidget(), ++passos)
        if (acima.contains(w)) return passos + int(acima.indexOf(w));
    return INT_MAX;
}

// The button the user can press with one of the captions nearest to `perto` (the buttons of
// one panel go together), but for those named.
QAbstractButton* botaoDe(QWidget* janela, QWidget* perto, const QStringList& legendas, const QStringList& exceto = {})
{
    QAbstractButton* melhor = nullptr;
    for (const QString& nome : sweep::buttonNames(janela)) {
        auto* b = janela->findChild<QAbstractButton*>(nome);
        if (!b || exceto.contains(nome) || !legendas.contains(b->text().remove('&').trimmed())) continue;
        if (!sweep::pressable(janela, nome)) continue;
        if (!melhor || distancia(perto, b) < distancia(perto, melhor)) melhor = b;
    }
    if (melhor) sweep::bringForward(melhor);
    return melhor;
}

// In a window whose record (or a detail of it) is altered: a stray key typed and a text pasted
// into every bound box of a key of the tables altered, and every other combo of the window
// changed (a lookup beside a key), those the sweep covers; then the edit's own save ("OK" of a
// detail, "Gravar"), and its "Cancelar" where the save was refused. Each table holds the keys it
// held. Gives the save button pressed, by name (none when nothing was tried).
QString provaChaves(QWidget* janela, QWidget* perto, const QList<db::Table*>& tabelas, const QStringList& exceto,
                    const Scope& escopo, Covered& visto)
{
    QPointer<QWidget> viva(janela);  // its "OK" may close it
    const QString nome = janela->objectName();
    QList<ChaveTentada> tentadas;
    QList<QWidget*> caixas;
    QApplication::clipboard()->setText(QStringLiteral("9"));
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        const ui::ShownField campo = ui::shownField(w);
        auto* tabela = qobject_cast<db::Table*>(const_cast<db::Dataset*>(campo.dataset));
        if (!tabela || w->window() != janela || !tabelas.contains(tabela) ||
            !tabela->definition().isKeyField(campo.field) || tabela->definition().keyMovesRecord(campo.field) ||
            !escopo.covers(w) || !sweep::bringForward(w))
            continue;
        caixas << w;
        const QString caixa = nome + "." + w->objectName();
        if (!visto.boxes.contains(caixa)) visto.boxes << caixa;
        tentadas.append({caixa, TabelaChaves(*tabela), chavesDaTabela(*tabela)});
        w->setFocus();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            QTest::keyClick(c, Qt::Key_Down);
        } else {
            QTest::keyClick(w, Qt::Key_End);
            QTest::keyClicks(w, "5");
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        }
    }
    int combos = 0;
    for (QComboBox* c : janela->findChildren<QComboBox*>())
        if (c->window() == janela && !caixas.contains(c) && escopo.covers(c) && sweep::bringForward(c) &&
            c->isEnabled() && c->count() > 1) {
            c->setFocus();
            QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
            ++combos;
        }
    if (caixas.isEmpty() && combos == 0 && !escopo.whole()) return {};
    const auto alterando = [&] {
        return std::any_of(tabelas.begin(), tabelas.end(),
                           [](db::Table* t) { return t->state() == db::DatasetState::Edit; });
    };
    if (!perto && !caixas.isEmpty()) perto = caixas.first();
    QString salvou;
    if (QAbstractButton* b = botaoDe(janela, perto, {"OK", "Gravar"}, exceto)) {
        salvou = b->objectName();
        sweep::press(b);
    }
    if (viva && alterando())
        if (QAbstractButton* b = botaoDe(janela, perto, {"Cancelar"}, exceto)) sweep::press(b);
    // Each table once, with the boxes tried on it.
    QList<TabelaChaves> conferidas;
    for (const ChaveTentada& t : tentadas) {
        if (conferidas.contains(t.tabela)) continue;
        conferidas << t.tabela;
        QStringList caixasDela;
        for (const ChaveTentada& u : tentadas)
            if (u.tabela == t.tabela) caixasDela << u.caixa;
        const QStringList agora = chavesDaTabela(t.tabela);
        const QString lacuna = "key: " + nome + "/" + t.tabela.nome;
        if (agora != t.chaves)
            ADD_FAILURE() << t.tabela.nome.toStdString() << " changed its keys through "
                          << caixasDela.join(", ").toStdString() << ": " << t.chaves.join("; ").toStdString()
                          << " became " << agora.join("; ").toStdString() << " [" << lacuna.toStdString() << "]";
    }
    return salvou;
}

// The keys the tables hold, to compare after a gesture.
QList<QStringList> chavesDe(const QList<TabelaChaves>& tabelas)
{
    QList<QStringList> chaves;
    for (const TabelaChaves& t : tabelas) chaves << chavesDaTabela(t);
    return chaves;
}

// What is typed where the focus is after the window's "Incluir" or "Alterar" lands in a box that
// takes it.
void digitaNoFoco(QWidget* janela, const QString& botao, Covered& visto)
{
    if (!visto.gestures) return;
    ++visto.typedAtFocus;
    const QString nome = janela->objectName();
    QApplication::setActiveWindow(janela);
    QWidget* foco = QApplication::focusWidget();
    const QString onde =
        foco ? foco->objectName() + " (" + foco->metaObject()->className() + ")" : QStringLiteral("nothing");
    const QString lacuna = "focus: " + nome + "/" + botao;
    if (!sweep::typeWhereTheFocusIs(janela))
        ADD_FAILURE() << nome.toStdString() << ": after " << botao.toStdString() << " what is typed goes to "
                      << onde.toStdString() << ", no box that takes it [" << lacuna.toStdString() << "]";
}

// Esc pressed, and then the window closed, with an edit open and something typed into it (where
// the focus is): each either keeps the window, or asks first; never is what was typed given up
// without a word. The keys stay as they were.
void escEFecha(QWidget* janela, const QList<TabelaChaves>& tabelas, Covered& visto)
{
    if (!visto.gestures) return;
    QPointer<QWidget> w(janela);
    const QString nome = janela->objectName();
    const QList<QStringList> chaves = chavesDe(tabelas);
    sweep::typeWhereTheFocusIs(janela);
    for (const QString& gesto : {QStringLiteral("Esc"), QStringLiteral("close")}) {
        if (!w || !w->isVisible() || !caixaEmEdicao(w)) break;
        const qsizetype perguntas = visto.dialogs->messages.size();
        if (gesto == "Esc") {
            ++visto.escapes;
            sweep::pressEsc(w);
        } else {
            ++visto.closes;
            w->close();
        }
        bool perguntou = false;
        for (qsizetype i = perguntas; i < visto.dialogs->messages.size(); ++i)
            perguntou = perguntou || visto.dialogs->messages[i].buttons != ui::Ok;
        const bool mantida = w && w->isVisible();
        const QString lacuna = gesto + ": " + nome;
        if (!mantida && !perguntou)
            ADD_FAILURE() << nome.toStdString() << ": " << gesto.toStdString()
                          << " with an edit open closed the window without a word [" << lacuna.toStdString() << "]";
    }
    EXPECT_EQ(chavesDe(tabelas), chaves) << nome.toStdString() << ", Esc and closing";
}

// A window's record altered ("Alterar") and its keys tried; then, altered again, every button of
// the window pressed: a detail's "Alterar" has its keys tried the same way, and every window a
// button opens is swept as this one; every action of its context menus is chosen, the windows
// they open swept as well. What is typed after an "Alterar" goes where the focus is. The
// alteration ends with Esc and the window's closing, or with "Cancelar". A part of a form (a run
// at another installation) is swept in what lies in it: the record is altered to reach it.
void visitaAlterando(QWidget* janela, int profundidade, Covered& visto, int maxima, const Scope& escopo = {})
{
    QPointer<QWidget> w(janela);
    const QString nomeJanela = janela->objectName();
    const auto visita = [&](QWidget* outra, int p) { visitaAlterando(outra, p, visto, maxima); };
    confereGrades(janela, escopo, visto);
    const auto botaoAlterar = [&] {
        QAbstractButton* a = sweep::pressableCaption(janela, "Alterar");
        return a ? a : sweep::pressableCaption(janela, "Editar");
    };
    QAbstractButton* alterar = botaoAlterar();
    // An "Alterar" on a page another button shows ("Ver Endereços"): the buttons that neither
    // write nor close are pressed until it shows.
    const QStringList passam{"Incluir", "Excluir", "Gravar", "OK", "Cancelar", "Fechar", "Sair"};
    for (const QString& nome : sweep::buttonNames(janela)) {
        if (alterar || !w) break;
        QAbstractButton* b = sweep::pressable(janela, nome);
        if (!b || passam.contains(legenda(b))) continue;
        WindowCatcher fecha([](QWidget*, int) {}, maxima, maxima);
        fecha.run([&] { sweep::press(b); });
        if (w) alterar = botaoAlterar();
    }
    if (!alterar) {
        // A window that opens with its row being typed (the garment measures): Esc and closing.
        if (w && escopo.whole() && caixaEmEdicao(janela)) {
            QList<TabelaChaves> tabelas;
            for (QWidget* c : janela->findChildren<QWidget*>())
                if (auto* t = qobject_cast<const db::Table*>(ui::shownField(c).dataset);
                    t && c->window() == janela && !tabelas.contains(TabelaChaves(*t)))
                    tabelas << TabelaChaves(*t);
            escEFecha(janela, tabelas, visto);
        }
        return;
    }
    const QString principal = alterar->objectName();
    sweep::press(alterar);
    if (!w) return;
    const QList<db::Table*> registro = emAlteracao(janela);
    if (registro.isEmpty()) {
        visto.unaltered << janela->objectName();
        return;
    }
    visto.forms << janela->objectName() + (escopo.whole() ? QString() : " [" + escopo.parts.join(", ") + "]");
    if (escopo.whole()) digitaNoFoco(janela, principal, visto);
    const QString gravar = provaChaves(janela, nullptr, registro, {}, escopo, visto);
    const auto altera = [&] {
        if (!w) return false;
        if (std::all_of(registro.begin(), registro.end(),
                        [](db::Table* t) { return t->state() == db::DatasetState::Edit; }))
            return true;
        if (QAbstractButton* a = sweep::pressable(janela, principal)) sweep::press(a);
        return w && !emAlteracao(janela).isEmpty();
    };
    if (!altera()) return;
    QString detalheAlterado;  // the last detail "Alterar" of the sweep's
    bool tentouAlcancar = false;
    QList<TabelaChaves> tabelas;
    for (db::Table* t : registro) tabelas << TabelaChaves(*t);
    for (const QString& nome : botoesNoEscopo(janela, escopo)) {
        if (nome == principal || nome == gravar || !altera()) continue;
        QAbstractButton* b =
            escopo.whole() ? sweep::pressable(janela, nome) : alcanca(janela, nome, maxima, tentouAlcancar);
        if (!b) continue;
        const QString texto = legenda(b);
        if (texto == "Gravar" || texto == "Cancelar" || texto == "Fechar" || texto == "Sair" || texto == "OK") continue;
        const QList<const void*> abertas = abertasNaJanela(janela);
        pressionaVisitando(janela, nome, profundidade, maxima, visto, visita);
        const auto abriuLinha = [&] {
            const QList<const void*> agora = abertasNaJanela(janela);
            return std::any_of(agora.begin(), agora.end(), [&](const void* a) { return !abertas.contains(a); });
        };
        if (w && texto == "Incluir" && abriuLinha()) {
            // A detail row included: what is typed next, then its own "Cancelar", so that the
            // buttons it holds back ("Alterar" beside it) come next. An "Incluir" that opened no
            // row (its choice given up or refused, nothing to include) leaves nothing to type in.
            digitaNoFoco(janela, nome, visto);
            if (QAbstractButton* c = botaoDe(janela, b, {"Cancelar"}, {principal})) sweep::press(c);
        }
        if (!w || (texto != "Alterar" && texto != "Editar")) continue;
        // A detail altered: what is typed next, its own boxes, saved by its own "OK" or "Gravar".
        QList<db::Table*> detalhe = emAlteracao(janela);
        detalhe.removeIf([&](db::Table* t) { return registro.contains(t); });
        if (detalhe.isEmpty()) {
            visto.unaltered << janela->objectName() + "/" + nome;
        } else {
            visto.forms << janela->objectName() + "/" + nome;
            digitaNoFoco(janela, nome, visto);
            provaChaves(janela, b, detalhe, {gravar}, {}, visto);
            detalheAlterado = nome;
            for (db::Table* t : detalhe)
                if (!tabelas.contains(TabelaChaves(*t))) tabelas << TabelaChaves(*t);
        }
    }
    // The context menus while the record is altered.
    if (altera()) {
        const QList<QStringList> chaves = chavesDe(tabelas);
        escolheCadaAcao(janela, profundidade, maxima, escopo, visto, visita, {});
        EXPECT_EQ(chavesDe(tabelas), chaves) << nomeJanela.toStdString() << ", its context menus";
    }
    // Every edit the tour left open (an alteration, a detail included) is cancelled.
    const auto cancela = [&] {
        for (int i = 0; w && i < 4 && caixaEmEdicao(janela); ++i)
            if (QAbstractButton* b = botaoDe(janela, caixaEmEdicao(janela), {"Cancelar", "F3 - Cancelar"}))
                sweep::press(b);
    };
    cancela();
    // The context menus of the list, the record given up: their windows swept.
    if (w && w->isVisible()) escolheCadaAcao(janela, profundidade, maxima, escopo, visto, visita, {});
    // Esc and the closing, the record (or where a part is swept, the detail) altered again.
    if (!escopo.whole() && !detalheAlterado.isEmpty() && altera())
        if (QAbstractButton* b = sweep::pressable(janela, detalheAlterado)) sweep::press(b);
    if ((escopo.whole() || !detalheAlterado.isEmpty()) && altera()) escEFecha(janela, tabelas, visto);
    cancela();
}

// Each run of this demo install (FormVariants.h): first its own, which sweeps every form the
// menu opens there whole, then those of the installations whose forms differ only in some parts
// from forms swept whole here, which sweep only those parts. First a record of every register
// is consulted, then altered.
TEST_P(RecordSweepTest, ConsultarWritesNothingAndNoKeyChangesInAnyVariant)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << "swept with the folders' schemas";
    entra(GetParam());
    // The detail rows the demo lacks, so that every window and page with an "Alterar" has
    // a row to alter: an e-mail, an address, a child and a product group's seller of every
    // customer, a fiscal region, a size and an import rate of every product.
    db::Database& banco = db::Database::at(db::aliases::kBrixel);
    banco.exec("INSERT INTO PAISES (CODIGO, NOME) VALUES ('2496', 'ESTADOS UNIDOS')");
    struct Detalhe {
        const char *tabela, *campos, *valores, *mestre, *ligacao, *chaveMestre;
    };
    const Detalhe detalhes[] = {
        {"ALIQBASE_Importacao", "Filial, Cod_Reduz, CodPais, Operacao, PercImpImportacao",
         "Filial, Cod_Reduz, '1058', 'I', 10", "Estproma", "Cod_Reduz", "Cod_Reduz"},
        {"ALIQBASE", "Filial, Cod_Reduz, REGIAOFISC, ALIQUOTA, Base_IsentaOutras", "Filial, Cod_Reduz, '1', 18, 'O'",
         "Estproma", "Cod_Reduz", "Cod_Reduz"},
        {"Tamanho", "Filial, Cod_Reduz, TAMANHO, LISTA1", "Filial, Cod_Reduz, 'M', 10", "Estproma", "Cod_Reduz",
         "Cod_Reduz"},
        {"Nfe_email_clientes", "Filial, Cliente, Ordem, Tipo, Nome, Email",
         "Filial, Cod_Clifor, 1, '0', 'CONTATO', 'contato@exemplo.com.br'", "Clifor", "Cliente", "Cod_Clifor"},
        {"Endereco", "Filial, Cod_Clifor, Codigo, Endereco, Cidade, Estado",
         "Filial, Cod_Clifor, 1, 'RUA DAS OBRAS, 10', 'CAMPINAS', 'SP'", "Clifor", "Cod_Clifor", "Cod_Clifor"},
        {"FILHOS", "Filial, Cod_Clifor, Numero, NOME", "Filial, Cod_Clifor, 1, 'FILHO'", "Clifor", "Cod_Clifor",
         "Cod_Clifor"},
        {"CLPRVEND", "Filial, Cod_Clifor, Nivel2, Cod_Vende", "Filial, Cod_Clifor, 'A01', 50001", "Clifor",
         "Cod_Clifor", "Cod_Clifor"},
    };
    // Each for the masters that have none.
    for (const Detalhe& d : detalhes) {
        banco.ensureTable(*db::findTableDef(d.tabela));
        banco.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 M WHERE NOT EXISTS (SELECT 1 FROM %1 D"
                                  " WHERE D.Filial = M.Filial AND D.%5 = M.%6)")
                       .arg(d.tabela, d.campos, d.valores, d.mestre, d.ligacao, d.chaveMestre));
    }
    constexpr int kMaxima = 3;
    // "Consultar": every installation's windows are swept on files; on the server, those of the
    // plain installation, which try the engine's side of it.
    if (!onDatabaseServer() || GetParam() == 0) {
        // A customer without the code of its municipality, which a correction of every customer's
        // code would write.
        const QStringList cliente = readRows(db::aliases::kBrixel, "SELECT Estado, Cidade FROM Clifor").mid(0, 1);
        ASSERT_EQ(cliente.size(), 1);
        insertRow(db::aliases::kBrixel, "UF",
                  {{"SgUf", cliente[0].section('|', 0, 0)}, {"CoUf", "35"}, {"NoUf", "UF"}});
        insertRow(db::aliases::kBrixel, "MUNIC",
                  {{"CoMunicipio", "3509502"}, {"NoMunicipio", cliente[0].section('|', 1)}});
        db::Database::at(db::aliases::kBrixel).exec("UPDATE Clifor SET CodMunicipio = NULL");
        dialogs.answer = [](const ui::MessageRequest& r) {
            return r.kind == ui::MsgKind::Confirmation ? ui::Yes : ui::Ok;
        };
        for (const SweepRun& run : runs())
            cadaFormDoRun(
                run, true,
                [&](QWidget* form, int p, const Scope& escopo, int maxima) {
                    consultaVisitando(form, p, escopo, visto, maxima);
                },
                kMaxima);
        std::cout << "demo " << GetParam() << ": " << visto.forms.size() << " forms in Consultar ("
                  << visto.forms.join(", ").toStdString() << "), " << visto.doubleClicks << " double-clicks, "
                  << visto.windows.size() << " windows opened:\n  "
                  << visto.windows.join("\n  ").toStdString() << std::endl;
        // The standard installation's demo has every register of the menu; another's may show
        // only a report of its own.
        if (GetParam() == 0) {
            EXPECT_FALSE(visto.forms.isEmpty());
        }
        visto = Covered{};
        visto.dialogs = &dialogs;
        visto.gestures = !onDatabaseServer();
    }

    // Keys: every register's record altered, as a cautious user answers.
    dialogs.answer = [](const ui::MessageRequest& r) { return r.kind == ui::MsgKind::Confirmation ? ui::No : ui::Ok; };
    constexpr int kMaximaAlterando = 2;
    for (const SweepRun& run : runs())
        cadaFormDoRun(
            run, false,
            [&](QWidget* form, int p, const Scope& escopo, int maxima) {
                visitaAlterando(form, p, visto, maxima, escopo);
            },
            kMaximaAlterando);
    std::cout << "demo " << GetParam() << ": " << visto.forms.size() << " windows altered ("
              << visto.forms.join(", ").toStdString() << "), " << visto.boxes.size() << " key boxes ("
              << visto.boxes.join(", ").toStdString() << "), " << visto.grids.size() << " editable grids ("
              << visto.grids.join(", ").toStdString()
              << "), \"Alterar\" with nothing to alter: " << visto.unaltered.join(", ").toStdString() << ", "
              << visto.menuActions.size() << " context-menu actions (" << visto.menuActions.join(", ").toStdString()
              << "), typed at the focus " << visto.typedAtFocus << " times, Esc " << visto.escapes << ", closed "
              << visto.closes << ", windows opened while altering:\n  " << visto.windows.join("\n  ").toStdString()
              << std::endl;
    if (GetParam() == 0) {
        EXPECT_FALSE(visto.boxes.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Installations, RecordSweepTest, ::testing::ValuesIn(sweepPlan().demos()),
                         [](const ::testing::TestParamInfo<int>& i) { return "at" + std::to_string(i.param); });

}  // namespace
}  // namespace plexon::test
