// Sweeps over every form the main menu opens, on the demo install of the installations whose
// quote editors differ, and over every window those forms' buttons open: a record's key is
// never changed, whatever box or grid is typed into, and a record in "Consultar" writes nothing
// in any window it opens. The forms and windows are found from what the program offers (the
// menu's items, the buttons of each window on every page it shows), so that a form or window
// added later is swept too.
#include "ShellFixture.h"

#include "foundation/RegisterForm.h"
#include "platform/db/Dataset.h"
#include "platform/db/ServerSettings.h"
#include "platform/db/Table.h"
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
#include <QHeaderView>
#include <QPushButton>
#include <QSet>

namespace plexon::test {
namespace {

using sweep::WindowCatcher;

// What a sweep went through, for the failures and the note: "form", "form/button > window".
struct Covered {
    QStringList forms;
    QStringList windows;
    QStringList boxes;
    QStringList grids;
    QStringList unaltered;  // an "Alterar" that found no record to alter
    QSet<QString> triedDeep;
};

class RecordSweepTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell::CriaModulosPrograma();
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
        pastas = {install.installDir(), db::aliases::resolve(db::aliases::kBrixel)};
    }

    // Opens every form of the menu in turn, handing each to `visita` while it is open.
    void cadaFormDoMenu(const std::function<void(QWidget*, int)>& visita, int profundidade)
    {
        WindowCatcher menu(visita, 0, profundidade);
        for (QAction* item : sweep::menuFormItems(shell::foMenuOS)) menu.run([item] { item->trigger(); });
    }

    QStringList pastas;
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

// ---- "Consultar" writes nothing ----

// Every button of a window opened from a consulted record, pressed first and then followed by
// every box typed into and every other button, as a user trying to save something would; the
// windows these open are tried the same way. In the windows the record's buttons open, the tables
// hold what they held after each such try (a row added and then deleted is a write too).
void tentaGravar(QWidget* janela, int profundidade, Covered& visto, int maxima, const QStringList& tabelas)
{
    const QString nome = janela->objectName();
    // A window opened from such a window (a lookup, a print set-up) is tried the first time only.
    if (profundidade > 2 && visto.triedDeep.contains(nome)) return;
    visto.triedDeep << nome;
    QPointer<QWidget> w(janela);
    const QStringList botoes = sweep::buttonNames(janela);
    const auto tenta = [&](QWidget* outra, int p) { tentaGravar(outra, p, visto, maxima, tabelas); };
    for (const QString& primeiro : botoes) {
        if (!w) return;
        if (!w->isVisible()) w->show();
        const bool confere = profundidade <= 2;
        const auto antes = confere ? sweep::snapshot(tabelas) : QMap<QString, QStringList>();
        pressionaVisitando(janela, primeiro, profundidade, maxima, visto, tenta, [&] {
            if (!w) return;
            if (!w->isVisible()) w->show();
            sweep::typeEverywhere(w);
            for (const QString& outro : botoes)
                if (outro != primeiro && w)
                    if (QAbstractButton* o = sweep::pressable(w, outro)) sweep::press(o);
        });
        if (confere) {
            EXPECT_EQ(sweep::differences(antes, sweep::snapshot(tabelas)), QStringList{})
                << nome.toStdString() << ", " << primeiro.toStdString() << " first";
        }
    }
}

TEST_P(RecordSweepTest, ARecordInConsultarWritesNothingInAnyWindowItOpens)
{
    // Every installation's windows are swept on files; on the server, those of the plain
    // installation, which try the engine's side of it.
    if (onDatabasePerFolder() || (onDatabaseServer() && GetParam() != 0))
        GTEST_SKIP() << "swept on files, and on the server's schemas at installation 0";
    entra(GetParam());
    // A customer without the code of its municipality, which a correction of every customer's
    // code would write.
    const QStringList cliente = readRows(db::aliases::kBrixel, "SELECT Estado, Cidade FROM Clifor").mid(0, 1);
    ASSERT_EQ(cliente.size(), 1);
    insertRow(db::aliases::kBrixel, "UF", {{"SgUf", cliente[0].section('|', 0, 0)}, {"CoUf", "35"}, {"NoUf", "UF"}});
    insertRow(db::aliases::kBrixel, "MUNIC", {{"CoMunicipio", "3509502"}, {"NoMunicipio", cliente[0].section('|', 1)}});
    db::Database::at(db::aliases::kBrixel).exec("UPDATE Clifor SET CodMunicipio = NULL");
    dialogs.answer = [](const ui::MessageRequest& r) { return r.kind == ui::MsgKind::Confirmation ? ui::Yes : ui::Ok; };
    constexpr int kMaxima = 3;
    cadaFormDoMenu(
        [&](QWidget* form, int profundidade) {
            auto* registro = qobject_cast<foundation::RegisterForm*>(form);
            QPointer<QWidget> f(form);
            // Consulting: the record's pages shown after "Consultar" (and again after a button
            // that went back to the list).
            const auto consultando = [&] { return f && !registro->isPageVisible(registro->listPage()); };
            const auto consulta = [&] {
                if (consultando()) return true;
                QAbstractButton* consultar = sweep::pressableCaption(form, "Consultar");
                if (consultar) sweep::press(consultar);
                return consultando();
            };
            if (!registro || !sweep::pressableCaption(form, "Consultar")) return;
            ASSERT_TRUE(consulta()) << form->objectName().toStdString() << ": " << mensagens.join('|').toStdString();
            visto.forms << form->objectName();
            // The tables there are now: one made later, with rows, shows at the end.
            const QStringList tabelas = sweep::existingTables(pastas);
            const auto antes = sweep::snapshot(tabelas);
            QStringList botoes = sweep::buttonNames(form);
            // The buttons that close the form come last.
            std::stable_partition(botoes.begin(), botoes.end(), [&](const QString& n) {
                const QString t = form->findChild<QAbstractButton*>(n)->text();
                return t != "Fechar" && t != "Sair";
            });
            for (const QString& nome : botoes) {
                if (!f || !f->isVisible() || !consulta()) break;
                pressionaVisitando(form, nome, profundidade, kMaxima, visto,
                                   [&](QWidget* janela, int p) { tentaGravar(janela, p, visto, kMaxima, tabelas); });
            }
            EXPECT_EQ(sweep::differences(antes, sweep::snapshot(sweep::existingTables(pastas))), QStringList{})
                << form->objectName().toStdString();
        },
        kMaxima);
    std::cout << "installation " << GetParam() << ": " << visto.forms.size() << " forms in Consultar ("
              << visto.forms.join(", ").toStdString() << "), " << visto.windows.size() << " windows opened:\n  "
              << visto.windows.join("\n  ").toStdString() << std::endl;
    EXPECT_FALSE(visto.forms.isEmpty());
}

// ---- A key is never changed ----

// The keys a table holds, in order.
QStringList chavesDaTabela(db::Table& tabela)
{
    const QString campos = tabela.definition().primaryKey.join(QStringLiteral(", "));
    return readRows(tabela.databaseName(),
                    QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(campos, tabela.definition().name));
}

// A grid that edits its stored rows in place: each column of the table's key takes no typing,
// however its cell is opened.
void confereGrades(QWidget* janela, Covered& visto)
{
    for (QAbstractItemView* v : janela->findChildren<QAbstractItemView*>()) {
        auto* modelo = qobject_cast<ui::DatasetModel*>(v->model());
        if (!modelo || qobject_cast<QHeaderView*>(v) || v->window() != janela || !sweep::bringForward(v) ||
            modelo->rowCount() == 0)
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
    db::Table* tabela;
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
// changed (a lookup beside a key); then the edit's own save ("OK" of a detail, "Gravar"), and its
// "Cancelar" where the save was refused. Each table holds the keys it held. Gives the save
// button pressed, by name.
QString provaChaves(QWidget* janela, QWidget* perto, const QList<db::Table*>& tabelas, const QStringList& exceto,
                    Covered& visto)
{
    QList<ChaveTentada> tentadas;
    QList<QWidget*> caixas;
    QApplication::clipboard()->setText(QStringLiteral("9"));
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        const ui::ShownField campo = ui::shownField(w);
        auto* tabela = qobject_cast<db::Table*>(const_cast<db::Dataset*>(campo.dataset));
        if (!tabela || w->window() != janela || !tabelas.contains(tabela) ||
            !tabela->definition().isKeyField(campo.field) || !sweep::bringForward(w))
            continue;
        caixas << w;
        const QString nome = janela->objectName() + "." + w->objectName();
        if (!visto.boxes.contains(nome)) visto.boxes << nome;
        tentadas.append({nome, tabela, chavesDaTabela(*tabela)});
        w->setFocus();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            QTest::keyClick(c, Qt::Key_Down);
        } else {
            QTest::keyClick(w, Qt::Key_End);
            QTest::keyClicks(w, "5");
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        }
    }
    for (QComboBox* c : janela->findChildren<QComboBox*>())
        if (c->window() == janela && !caixas.contains(c) && sweep::bringForward(c) && c->isEnabled() &&
            c->count() > 1) {
            c->setFocus();
            QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
        }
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
    if (alterando())
        if (QAbstractButton* b = botaoDe(janela, perto, {"Cancelar"}, exceto)) sweep::press(b);
    for (const ChaveTentada& t : tentadas) EXPECT_EQ(chavesDaTabela(*t.tabela), t.chaves) << t.caixa.toStdString();
    return salvou;
}

// A window's record altered ("Alterar") and its keys tried; then, altered again, every button of
// the window pressed: a detail's "Alterar" has its keys tried the same way, and every window a
// button opens is swept as this one. The alteration ends with "Cancelar".
void visitaAlterando(QWidget* janela, int profundidade, Covered& visto, int maxima)
{
    QPointer<QWidget> w(janela);
    confereGrades(janela, visto);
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
        if (!b || passam.contains(b->text().remove('&').trimmed())) continue;
        WindowCatcher fecha([](QWidget*, int) {}, maxima, maxima);
        fecha.run([&] { sweep::press(b); });
        if (w) alterar = botaoAlterar();
    }
    if (!alterar) return;
    const QString principal = alterar->objectName();
    sweep::press(alterar);
    if (!w) return;
    const QList<db::Table*> registro = emAlteracao(janela);
    if (registro.isEmpty()) {
        visto.unaltered << janela->objectName();
        return;
    }
    visto.forms << janela->objectName();
    const QString gravar = provaChaves(janela, nullptr, registro, {}, visto);
    const auto altera = [&] {
        if (!w) return false;
        if (std::all_of(registro.begin(), registro.end(),
                        [](db::Table* t) { return t->state() == db::DatasetState::Edit; }))
            return true;
        if (QAbstractButton* a = sweep::pressable(janela, principal)) sweep::press(a);
        return w && !emAlteracao(janela).isEmpty();
    };
    if (!altera()) return;
    const QStringList botoes = sweep::buttonNames(janela);
    for (const QString& nome : botoes) {
        if (nome == principal || nome == gravar || !altera()) continue;
        QAbstractButton* b = sweep::pressable(janela, nome);
        if (!b) continue;
        const QString texto = b->text().remove('&').trimmed();
        if (texto == "Gravar" || texto == "Cancelar" || texto == "Fechar" || texto == "Sair" || texto == "OK") continue;
        pressionaVisitando(janela, nome, profundidade, maxima, visto,
                           [&](QWidget* outra, int p) { visitaAlterando(outra, p, visto, maxima); });
        if (!w || (texto != "Alterar" && texto != "Editar")) continue;
        // A detail altered: its own boxes, saved by its own "OK" or "Gravar".
        QList<db::Table*> detalhe = emAlteracao(janela);
        detalhe.removeIf([&](db::Table* t) { return registro.contains(t); });
        if (detalhe.isEmpty()) {
            visto.unaltered << janela->objectName() + "/" + nome;
        } else {
            visto.forms << janela->objectName() + "/" + nome;
            provaChaves(janela, b, detalhe, {gravar}, visto);
        }
    }
    // Every edit the tour left open (an alteration, a detail included) is cancelled.
    for (int i = 0; w && i < 4 && caixaEmEdicao(janela); ++i)
        if (QAbstractButton* b = botaoDe(janela, caixaEmEdicao(janela), {"Cancelar", "F3 - Cancelar"})) sweep::press(b);
}

TEST_P(RecordSweepTest, NoBoxNorGridChangesTheKeyOfARecordBeingAltered)
{
    if (onDatabasePerFolder()) GTEST_SKIP() << "swept with the folders' schemas";
    entra(GetParam());
    // The detail rows the demo lacks, so that every window and page with an "Alterar" has a row
    // to alter: an e-mail and an address of every customer, a fiscal region, a size and an import
    // rate of every product.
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
    };
    // Each for the masters that have none.
    for (const Detalhe& d : detalhes) {
        banco.ensureTable(*db::findTableDef(d.tabela));
        banco.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 M WHERE NOT EXISTS (SELECT 1 FROM %1 D"
                                  " WHERE D.Filial = M.Filial AND D.%5 = M.%6)")
                       .arg(d.tabela, d.campos, d.valores, d.mestre, d.ligacao, d.chaveMestre));
    }
    dialogs.answer = [](const ui::MessageRequest& r) { return r.kind == ui::MsgKind::Confirmation ? ui::No : ui::Ok; };
    constexpr int kMaxima = 2;
    cadaFormDoMenu([&](QWidget* form, int p) { visitaAlterando(form, p, visto, kMaxima); }, kMaxima);
    std::cout << "installation " << GetParam() << ": " << visto.forms.size() << " windows altered ("
              << visto.forms.join(", ").toStdString() << "), " << visto.boxes.size() << " key boxes ("
              << visto.boxes.join(", ").toStdString() << "), " << visto.grids.size() << " editable grids ("
              << visto.grids.join(", ").toStdString()
              << "), \"Alterar\" with nothing to alter: " << visto.unaltered.join(", ").toStdString()
              << ", windows opened while altering:\n  " << visto.windows.join("\n  ").toStdString() << std::endl;
    EXPECT_FALSE(visto.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Installations, RecordSweepTest, ::testing::Values(0, 81, 163));

}  // namespace
}  // namespace plexon::test
