// The main menu: items that wait for their forms, the choice of editor and report by
// installation, the installation's words, the open-orders panel and its counts, the agenda
// permission, and the way from the branch form to the menu and back.
#include "ShellFixture.h"

#include "core/NomesDocumento.h"
#include "data/DMClifor.h"
#include "data/DMMovEst.h"
#include "data/DMMovPed.h"
#include "foundation/AccessFixture.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Query.h"
#include "platform/db/WriteWait.h"
#include "platform/os/Clock.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/CadOrcamentosPorNiveis.h"
#include "shell/DemoInstall.h"
#include "shell/FormulariosMenu.h"
#include "shell/MenuOS.h"
#include "shell/ProgramControl.h"
#include "support/DatabaseServer.h"
#include "support/HeldWriteLock.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTableView>
#include <QTimer>

using namespace plexon::core;

namespace plexon::test {
namespace {

using core::contexto;
using shell::TfoMenuOS;

// Exercises the main menu TfoMenuOS that shell::openMenuOS opens, against a company folder the
// fixture prepares: SetUp points the database alias at that folder, makes the Filial table and
// clears cached parameters, and TearDown deletes the menu and quote editor and restores every
// form-opening entry a test replaced. Tests swap those entries through DefineFormularioMenu to
// record which form class an item asks for, seed customers and OrcaOfic documents, and click items
// through clica, which raises every menu's aboutToShow first so enabled states are current. The
// open-orders panel is judged by counts, labels, grid columns and heights, and the later tests
// walk from the branch form to the menu under an installed menu factory. kHoje is the fixed today
// for document dates and the frozen clock.
const QDate kHoje(2024, 6, 20);

class MenuOSTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The alias the code under test opens now resolves to this company's folder.
        pasta = install.companyFolder("Plexon\\Alfa");
        db::aliases::set("Brixel", pasta);
        // Made before a parameter is written: creating a table inside the parameter writer's
        // transaction fails.
        db::Database::at(pasta).table("Filial");
        // Branch 1 is current, and the parameter cache and values are reset so each test starts
        // with none written.
        contexto().FilialAtual = 1;
        foundation::FechaCacheParametros();
        foundation::parametros() = {};
    }

    void TearDown() override
    {
        delete shell::foMenuOS;
        // Puts back the original entries so no recording lambda capturing this fixture stays
        // registered after it is destroyed.
        for (auto it = anteriores.begin(); it != anteriores.end(); ++it)
            shell::DefineFormularioMenu(it.key(), it.value());
        delete quotes::foCadOrcamentos;
        // Both hooks may capture a test's locals; clearing them keeps later code from calling
        // them.
        shell::DefineEditorDoPainel({});
        shell::installMainMenu({});
        ShellTest::TearDown();
    }

    void exibePainel(bool exibe)
    {
        // Writes ExibeOsAbertoInicializacao for branch 1; on failure the collected messages
        // explain why. Closing the cache makes the next read see the new value.
        ASSERT_TRUE(foundation::GravaParametro("Brixel", 1, "ExibeOsAbertoInicializacao", 1, exibe, 0, {}))
            << mensagens.join("|").toStdString();
        foundation::FechaCacheParametros();
    }

    void cliente(int filial, int codigo, const QString& nome)
    {
        insere(pasta, "Clifor",
               {{"Filial", filial},
                {"Cod_Clifor", codigo},
                {"NOME", nome},
                {"TELEFONE1", "1930000000"},
                {"E_Mail", "contato@cliente.com.br"}});
    }

    // A document of branch `filial` whose forecast is `dias` days from today (none when null).
    void documento(int filial, const QString& tipo, int codigo, int cliente, const QVariant& dias,
                   const QString& situacao)
    {
        QVariantMap d{{"Filial", filial},      {"Tipo", tipo},         {"Codigo", codigo},
                      {"Cod_Clifor", cliente}, {"Situacao", situacao}, {"DataEntrada", kHoje.addDays(-30)}};
        // An invalid dias leaves DataPrevSai unset; the panel then counts the document as late.
        if (dias.isValid()) d.insert("DataPrevSai", kHoje.addDays(dias.toInt()));
        insere(pasta, "OrcaOfic", d);
    }

    // Records the opening of the class's form.
    void registra(const QString& classe)
    {
        // DefineFormularioMenu returns the entry it replaced; only the first one is kept, so
        // registering a class twice still restores the original.
        const shell::AbreFormulario anterior =
            shell::DefineFormularioMenu(classe, [this, classe] { abertos << classe; });
        if (!anteriores.contains(classe)) anteriores.insert(classe, anterior);
    }

    TfoMenuOS& menu()
    {
        shell::openMenuOS();
        return *shell::foMenuOS;
    }

    // Items are looked up by object name on the menu, so every call goes through menu().
    QAction* item(const char* nome) { return menu().findChild<QAction*>(nome); }

    // Opens the menus (their items are brought up to date) and clicks the item.
    void clica(const char* nome)
    {
        // Enabled states are set when a menu is about to show; the signal is emitted without
        // opening any popup.
        for (QMenu* m : menu().menuBar()->findChildren<QMenu*>()) emit m->aboutToShow();
        item(nome)->trigger();
    }

    QStringList colunaGrid(int c)
    {
        auto* grid = menu().findChild<QTableView*>("GridOsAberto");
        QStringList out;
        // Collects the display text of column c for every row, top to bottom.
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, c).data().toString();
        return out;
    }

    QString texto(const char* rotulo) { return menu().findChild<QLabel*>(rotulo)->text(); }

    QString pasta;
    QHash<QString, shell::AbreFormulario> anteriores;  // the entries the test replaced
    QStringList abertos;
};

TEST_F(MenuOSTest, ItemsWithoutTheirFormStayVisibleAndDisabled)
{
    // The only item that still has no form to open.
    const char* itens[] = {"AgendadeServios1"};
    auto& m = menu();
    EXPECT_EQ(m.windowTitle(), "Orçamentos / Ordens de Serviço");
    for (const char* nome : itens) {
        ASSERT_NE(item(nome), nullptr) << nome;
        EXPECT_TRUE(item(nome)->isVisible()) << nome;
        EXPECT_FALSE(item(nome)->isEnabled()) << nome;
    }
    EXPECT_TRUE(item("Sair1")->isEnabled());
    // The customer, product and service registers, the material sheets, the agenda and the
    // service reports are wired.
    for (const char* nome : {"Clientes1", "Produtos1", "Equipamentos1", "Equipe1", "Marcas1", "Qualificaes1", "TiposdeServio1",
                             "FichadeMateriais1", "AgendamentodeServios1", "ItensUsadosemOS1", "OrdemServio2",
                             "ServiosporTcnico1"})
        EXPECT_TRUE(item(nome)->isEnabled()) << nome;

    // A module that wires its form: the item works and the form is made once.
    QWidget* cadastro = nullptr;
    int criados = 0;
    // Two clicks, one creation: MostraUnico fills cadastro the first time and shows the same
    // widget the second time, so criados stays 1.
    anteriores.insert(shell::kCadastroCliFor, shell::DefineFormularioMenu(shell::kCadastroCliFor, [&] {
                          if (!cadastro) ++criados;
                          shell::MostraUnico(cadastro);
                      }));
    clica("Clientes1");
    clica("Clientes1");
    EXPECT_TRUE(item("Clientes1")->isEnabled());
    ASSERT_NE(cadastro, nullptr);
    EXPECT_TRUE(cadastro->isVisible());
    EXPECT_EQ(criados, 1);
    // The widget has no parent, so the test deletes it.
    delete cadastro;
}

TEST_F(MenuOSTest, TheReportItemsOpenTheServiceReportsOfTheInstallation)
{
    struct Caso {
        const char* item;
        int instalacao;
        const char* titulo;
    };
    // Installations 0 and 163 share a title but open different classes (checked below); 197 has
    // its own title.
    const Caso casos[] = {
        {"OrdemServio2", 0, "Relatório de Ordem de Serviço  :"},
        {"OrdemServio2", 163, "Relatório de Ordem de Serviço  :"},
        {"OrdemServio2", 197, "Relatório de Marcações de Consulta"},
        {"ItensUsadosemOS1", 0, "Itens Usados em O.S."},
        {"ServiosporTcnico1", 0, "Relatório de Serviços por Técnico"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        contexto().NumeroClienteInstalacao = caso.instalacao;
        // FormShow re-applies the installation's words and choices before the item is clicked.
        menu().FormShow();
        clica(caso.item);
        QWidget* aberto = nullptr;
        // The report is found by its visible title because its class depends on the installation.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QString::fromUtf8(caso.titulo)) aberto = w;
        ASSERT_NE(aberto, nullptr);
        EXPECT_EQ(aberto->inherits("plexon::services::TfoRelOSFervolinhosCia"), caso.instalacao == 163);
        aberto->close();
    }
    // Reset so later steps do not inherit the last case's installation.
    contexto().NumeroClienteInstalacao = 0;
}

TEST_F(MenuOSTest, QuoteItemOpensTheMainEditorOnceAndReusesItAfterClosing)
{
    ASSERT_TRUE(item("OrdemServio1")->isEnabled());
    EXPECT_EQ(item("OrdemServio1")->text(), "Orçamento / Ordem Serviço");
    clica("OrdemServio1");
    QWidget* editor = quotes::foCadOrcamentos;
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The main editor is only hidden on close; the second click shows the same object again.
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    clica("OrdemServio1");
    EXPECT_EQ(quotes::foCadOrcamentos, editor);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(MenuOSTest, AtALevelInstallationTheQuoteItemOpensTheLevelEditorAfreshAfterItClosed)
{
    contexto().NumeroClienteInstalacao = 81;
    clica("OrdemServio1");
    QPointer<QWidget> editor = quotes::foCadOrcamentosPorNiveis;
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Cadastro de Orçamento ");
    editor->close();
    // The level editor deletes itself on close and clears its global, so the next click builds a
    // new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(quotes::foCadOrcamentosPorNiveis, nullptr);
    clica("OrdemServio1");
    ASSERT_NE(quotes::foCadOrcamentosPorNiveis, nullptr);
    EXPECT_TRUE(quotes::foCadOrcamentosPorNiveis->isVisible());
    delete quotes::foCadOrcamentosPorNiveis;
}

TEST_F(MenuOSTest, QuoteEditorFollowsTheInstallationAndTheRecordingParameter)
{
    const struct {
        int instalacao;
        QString gravacao;
        QString editor;
    } casos[] = {
        {163, "", shell::kCadOrcamentosFervolinhoseCia},
        {163, "Por Níveis", shell::kCadOrcamentosFervolinhoseCia},
        {81, "", shell::kCadOrcamentosPorNiveis},
        {171, "", shell::kCadOrcamentosPorNiveis},
        {113, "", shell::kCadOrcamentosPorNiveis},
        {224, "", shell::kCadOrcamentosPorNiveis},
        {7, "Por Níveis", shell::kCadOrcamentosPorNiveis},
        {7, "por níveis", shell::kCadOrcamentos},  // the parameter's text must match exactly
        {7, "", shell::kCadOrcamentos},
        {0, "", shell::kCadOrcamentos},
    };
    // All three editors are recorded, not opened, so each case only shows which one was asked for.
    for (const QString& c :
         {shell::kCadOrcamentos, shell::kCadOrcamentosPorNiveis, shell::kCadOrcamentosFervolinhoseCia})
        registra(c);
    for (const auto& caso : casos) {
        contexto().NumeroClienteInstalacao = caso.instalacao;
        // Written straight into the parameter values, skipping the database.
        foundation::parametros().GravacaoItensOS = caso.gravacao;
        abertos.clear();
        clica("OrdemServio1");
        EXPECT_EQ(abertos, QStringList{caso.editor}) << caso.instalacao << " " << caso.gravacao.toStdString();
    }
}

TEST_F(MenuOSTest, ServiceOrderReportFollowsTheInstallation)
{
    for (const QString& c : {shell::kRelOS, shell::kRelOSFervolinhosCia, shell::kRelAgendaConsultas}) registra(c);
    const QList<QPair<int, QString>> casos{
        {163, shell::kRelOSFervolinhosCia}, {197, shell::kRelAgendaConsultas}, {7, shell::kRelOS}, {0, shell::kRelOS}};
    for (const auto& [instalacao, relatorio] : casos) {
        contexto().NumeroClienteInstalacao = instalacao;
        abertos.clear();
        clica("OrdemServio2");
        EXPECT_EQ(abertos, QStringList{relatorio}) << instalacao;
    }
}

TEST_F(MenuOSTest, Installation197NamesAppointmentsAndConsultations)
{
    contexto().NumeroClienteInstalacao = 197;
    auto& m = menu();
    EXPECT_EQ(m.windowTitle(), "Marcações / Consultas :");
    EXPECT_EQ(item("OrdemServio1")->text(), "Marcações / Consultas");
    EXPECT_EQ(item("OrdemServio2")->text(), "Relatório de Marcações e Consultas");
    // The document words follow the installation as well as the menu texts.
    EXPECT_EQ(core::nomesDocumento().NomeDocOrcamento, "Marcação ");
    EXPECT_EQ(core::nomesDocumento().NomeDocOrdemServico, "Consulta ");

    // Another installation's menu uses the standard words again.
    m.close();
    // The menu is deleted here, so the next menu() builds a new one with installation 7's words.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    contexto().NumeroClienteInstalacao = 7;
    EXPECT_EQ(menu().windowTitle(), "Orçamentos / Ordens de Serviço");
    EXPECT_EQ(item("OrdemServio1")->text(), "Orçamento / Ordem Serviço");
    EXPECT_EQ(item("OrdemServio2")->text(), "Ordem Serviço");
    EXPECT_EQ(core::nomesDocumento().NomeDocOrcamento, "Orçamento ");
    EXPECT_EQ(core::nomesDocumento().NomeDocOrdemServico, "Ordem de Serviço ");
}

TEST_F(MenuOSTest, PanelListsEveryOpenDocumentAndCountsTheLateOnes)
{
    // Freezes now at kHoje so "days from today" offsets are exact.
    os::ScopedFixedClock relogio(QDateTime(kHoje, QTime(10, 0)));
    exibePainel(true);
    cliente(1, 10, "ANA");
    cliente(1, 11, "BRUNO");
    cliente(2, 10, "CARLA DA FILIAL 2");
    documento(1, "Osv", 1, 10, -15, "A");  // exactly 15 days: not late
    documento(1, "Osv", 2, 11, -16, "A");  // 16 days: late
    documento(1, "Orc", 1, 10, {}, "A");   // no forecast: late
    documento(1, "Orc", 2, 11, 3, "");     // empty status: open
    documento(1, "Osv", 3, 10, -40, "E");  // closed: not listed
    documento(2, "Osv", 4, 10, 0, "A");    // another branch: listed too
    documento(1, "Osv", 5, 99, -50, "A");  // customer missing: not listed
    documento(1, "Osv", 6, 10, -1, "A");
    documento(1, "Osv", 7, 11, -100, "B");  // settled: still open here, and late
    // A NULL status still counts as open, and shows as an empty cell.
    db::Database::at("Brixel").exec("UPDATE OrcaOfic SET Situacao = NULL WHERE Codigo = 6");

    auto& m = menu();
    EXPECT_TRUE(item("Mn_ExibeOcultaOs")->isVisible());
    ASSERT_TRUE(m.PainelVisivel());
    // Open: Osv 1, 2, 4, 6, 7 and Orc 1, 2 make 7. Late: Osv 2 at -16, Orc 1 without forecast and
    // Osv 7 at -100 make 3.
    EXPECT_EQ(m.TotalAberto(), 7);
    EXPECT_EQ(m.TotalAtrasado(), 3);
    EXPECT_EQ(texto("LblTotalAberto"), "Total em aberto : 7");
    EXPECT_EQ(texto("LblTotalAtrasado"), "Total aberto a mais de 15 dias : 3  -  ");
    EXPECT_EQ(texto("LblTituloOsAberto"), "Lista de OS em aberto :");
    // The menu takes its fixed height for when the panel is shown.
    EXPECT_EQ(m.height(), TfoMenuOS::kAlturaComPainel);

    // Earliest forecast first, the one without a forecast before all.
    EXPECT_EQ(colunaGrid(1), (QStringList{"Orc", "Osv", "Osv", "Osv", "Osv", "Osv", "Orc"}));
    // Forecast order: Orc 1 (none), Osv 7 (-100), Osv 2 (-16), Osv 1 (-15), Osv 6 (-1), Osv 4 (0),
    // Orc 2 (+3).
    EXPECT_EQ(colunaGrid(2), (QStringList{"1", "7", "2", "1", "6", "4", "2"}));
    EXPECT_EQ(colunaGrid(7), (QStringList{"ANA", "BRUNO", "BRUNO", "ANA", "ANA", "CARLA DA FILIAL 2", "BRUNO"}));
    // The empty-status Orc 2 and the NULL-status Osv 6 both show as empty.
    EXPECT_EQ(colunaGrid(0), (QStringList{"A", "B", "A", "A", "", "A", ""}));

    auto* grid = m.findChild<QTableView*>("GridOsAberto");
    QStringList titulos;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titulos << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Situacao", "Tipo", "Codigo", "Entrada", "Previsão", "Hora Prev", "Cliente", "Nome",
                                    "Dt Agenda", "Hora", "Garantia", "Fone", "Fone 2", "Email"}));
    EXPECT_EQ(grid->toolTip(), "Clique duas vezes para localizar no cadastro a OS selecionada");
}

TEST_F(MenuOSTest, ToggleShowsAndHidesThePanel)
{
    cliente(1, 10, "ANA");
    documento(1, "Osv", 1, 10, 0, "A");
    exibePainel(true);
    auto& m = menu();
    ASSERT_TRUE(m.PainelVisivel());
    // The panel's query, looked up by name to check when it is closed.
    auto* consulta = m.findChild<db::Query*>("qrOsAberto");

    clica("Mn_ExibeOcultaOs");
    EXPECT_FALSE(m.PainelVisivel());
    // Hiding the panel closes its query and shrinks the menu.
    EXPECT_FALSE(consulta->active());
    EXPECT_EQ(m.height(), TfoMenuOS::kAlturaSemPainel);

    // Added while hidden; showing the panel again must re-read, giving 2, and reuse the same grid.
    documento(1, "Osv", 2, 10, 0, "A");
    clica("Mn_ExibeOcultaOs");
    EXPECT_TRUE(m.PainelVisivel());
    EXPECT_EQ(m.TotalAberto(), 2);                                     // read again
    EXPECT_EQ(m.findChildren<QTableView*>("GridOsAberto").size(), 1);  // the panel is reused
    EXPECT_EQ(m.height(), TfoMenuOS::kAlturaComPainel);
}

// The editors announce what they saved, converted or deleted; a panel on show reads it again
// without moving the window, a hidden one waits for its next showing.
TEST_F(MenuOSTest, APanelOnShowFollowsTheDocumentsTheEditorsChange)
{
    os::ScopedFixedClock relogio(QDateTime(kHoje, QTime(10, 0)));
    cliente(1, 10, "ANA");
    documento(1, "Osv", 1, 10, 0, "A");
    exibePainel(true);
    auto& m = menu();
    // A size the user chose; refreshing the panel must keep it.
    m.resize(m.width(), 700);
    documento(1, "Orc", 2, 10, {}, "A");
    // The signal the editors send after a save, convert or delete; Orc 2 without a forecast makes
    // the late count 1.
    core::notifyContext(core::ContextEvent::DocumentsChanged);
    EXPECT_EQ(m.TotalAberto(), 2);
    EXPECT_EQ(m.TotalAtrasado(), 1);
    EXPECT_EQ(texto("LblTotalAberto"), "Total em aberto : 2");
    EXPECT_EQ(m.height(), 700);

    clica("Mn_ExibeOcultaOs");
    documento(1, "Osv", 3, 10, 0, "A");
    core::notifyContext(core::ContextEvent::DocumentsChanged);
    // A hidden panel ignores the signal: its query stays closed and the totals keep their old
    // values.
    EXPECT_FALSE(m.findChild<db::Query*>("qrOsAberto")->active());
    EXPECT_EQ(m.TotalAberto(), 2);
}

// A taller window (a maximised menu) gives the list its room instead of leaving it empty.
TEST_F(MenuOSTest, ThePanelGrowsWithTheWindow)
{
    cliente(1, 10, "ANA");
    documento(1, "Osv", 1, 10, 0, "A");
    exibePainel(true);
    auto& m = menu();
    ASSERT_TRUE(m.PainelVisivel());
    auto* painel = m.findChild<QWidget*>("PnlOsAberto");
    // Activating the layout computes sizes without an event loop.
    m.layout()->activate();
    EXPECT_GE(painel->height(), TfoMenuOS::kAlturaPainel);
    m.resize(m.width(), 900);
    m.centralWidget()->layout()->activate();
    m.layout()->activate();
    EXPECT_GE(painel->height(), 900 - 100) << "the menu bar aside, the panel takes the window's height";
}

TEST_F(MenuOSTest, WithoutTheParameterTheToggleIsHiddenAndNoPanelShows)
{
    cliente(1, 10, "ANA");
    documento(1, "Osv", 1, 10, 0, "A");
    for (bool gravado : {false, true}) {
        if (gravado) exibePainel(false);  // first no row at all, then a row set to false
        auto& m = menu();
        EXPECT_FALSE(item("Mn_ExibeOcultaOs")->isVisible());
        EXPECT_FALSE(m.PainelVisivel());
        // Without the parameter the grid is never even created.
        EXPECT_EQ(m.findChild<QTableView*>("GridOsAberto"), nullptr);
        m.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MenuOSTest, DoubleClickOpensTheChosenDocumentInTheFirmEditor)
{
    cliente(1, 10, "ANA");
    cliente(1, 11, "BRUNO");
    documento(1, "Osv", 1, 10, -2, "A");
    documento(1, "Orc", 8, 11, -1, "A");
    exibePainel(true);
    QList<QPair<int, int>> abertas;
    // The panel's editor hook receives the code and customer of the double-clicked row.
    shell::DefineEditorDoPainel([&](int codigo, int cliente) { abertas.append({codigo, cliente}); });
    auto& m = menu();
    auto* grid = m.findChild<QTableView*>("GridOsAberto");
    // Row 1 in forecast order is Orc 8 (-1 day), after Osv 1 (-2), so the hook gets (8, 11).
    grid->setCurrentIndex(grid->model()->index(1, 0));
    emit grid->doubleClicked(grid->model()->index(1, 0));
    EXPECT_EQ(abertas, (QList<QPair<int, int>>{{8, 11}}));
}

TEST_F(MenuOSTest, FirmEditorClosedRebuildsThePanel)
{
    cliente(1, 10, "ANA");
    documento(1, "Osv", 1, 10, 0, "A");
    exibePainel(true);
    // Installation 163 picks this editor key, as the editor-choice case shows.
    contexto().NumeroClienteInstalacao = 163;
    // The modal editor saves a new service order before it closes.
    anteriores.insert(shell::kCadOrcamentosFervolinhoseCia,
                      shell::DefineFormularioMenu(shell::kCadOrcamentosFervolinhoseCia,
                                                  [this] { documento(1, "Osv", 2, 10, 0, "A"); }));
    auto& m = menu();
    EXPECT_EQ(m.TotalAberto(), 1);
    clica("OrdemServio1");
    // After the modal editor returns, the panel is read again and sees its new document.
    EXPECT_EQ(m.TotalAberto(), 2);
}

// A window whose opening fails (another workstation holds the write lock past the limit while the
// window's tables are made) is not shown and leaves nothing half-open: a message says why, no
// window stays on the screen, and once the lock is gone the item opens its window. Every item of
// the menu that opens a form, at the installations whose editor and report differ.
TEST_F(MenuOSTest, AWindowWhoseOpeningFailsIsNotShown)
{
    // The held write lock only works on the embedded engine.
    if (onDatabaseServer()) GTEST_SKIP() << "another workstation's write lock on the embedded engine";
    data::DMClifor = new data::TDMClifor;  // made at start-up by the program
    data::DMMovEst = new data::TDMMovEst;
    data::DMMovPed = new data::TDMMovPed;
    // Runs on every exit, even an early ASSERT: closes every window but the menu, frees the data
    // modules, and restores the write wait and the installation.
    const auto libera = qScopeGuard([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != shell::foMenuOS) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete std::exchange(data::DMClifor, nullptr);
        delete std::exchange(data::DMMovEst, nullptr);
        delete std::exchange(data::DMMovPed, nullptr);
        db::setWriteWaitMsForTests(0);
        contexto().NumeroClienteInstalacao = 0;
    });
    // Every modal dialog returns Rejected at once, so no opening blocks.
    dialogs.modal = [](QDialog&) { return int(QDialog::Rejected); };
    struct Item {
        int instalacao;
        QPointer<QAction> acao;
        QString classe;
    };
    QList<Item> itens;
    QSet<QString> classes;
    // Collects each enabled item that carries a "classe" property, each class once, across four
    // installations so their own editors and reports are included.
    for (int instalacao : {0, 81, 163, 197}) {
        contexto().NumeroClienteInstalacao = instalacao;
        menu().FormShow();
        for (QMenu* m : menu().menuBar()->findChildren<QMenu*>()) {
            emit m->aboutToShow();
            for (QAction* a : m->actions()) {
                const QString classe = a->property("classe").toString();
                if (!classe.isEmpty() && a->isEnabled() && !classes.contains(classe)) {
                    classes.insert(classe);
                    itens.append({instalacao, a, classe});
                }
            }
        }
    }
    // The windows on the screen besides the menu once the item's opening is over (what it posted
    // delivered, also inside a window's own event loop), closed then.
    const auto abre = [](const Item& item) {
        contexto().NumeroClienteInstalacao = item.instalacao;
        for (QMenu* m : shell::foMenuOS->menuBar()->findChildren<QMenu*>()) emit m->aboutToShow();
        QStringList vistas;
        bool visto = false;
        // Nested zero timers run in whatever event loop is active after trigger, a window's own
        // exec included, and only after what the opening posted has been delivered.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w != shell::foMenuOS) {
                        vistas << QString::fromLatin1(w->metaObject()->className()).section("::", -1);
                        w->close();
                    }
                visto = true;
            });
        });
        item.acao->trigger();
        // Spins the event loop until the nested check has run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return visto; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return vistas;
    };

    // The write wait drops to 100 ms, matching the "0,1 segundo" in the expected message.
    db::setWriteWaitMsForTests(100);
    int falhas = 0;
    {
        // Another workstation's write lock, held until the end of this block.
        const HeldWriteLock outraEstacao("Brixel");
        for (const Item& item : std::as_const(itens)) {
            SCOPED_TRACE(item.classe.toStdString());
            mensagens.clear();
            const QStringList vistas = abre(item);
            // A window that writes nothing as it opens (a report before its first run) opens.
            if (mensagens.isEmpty()) {
                EXPECT_EQ(vistas, QStringList{item.classe});
                continue;
            }
            ++falhas;
            EXPECT_EQ(vistas, QStringList{});
            // One message: the opening's. A register logs its access once it is open, so an opening
            // that failed never tells the failed access line besides.
            EXPECT_EQ(mensagens.size(), 1) << mensagens.join('|').toStdString();
            for (const QString& m : std::as_const(mensagens))
                EXPECT_TRUE(m.contains("Outra estação está gravando nestes dados e não terminou em 0,1 segundo. Nada "
                                       "foi gravado"))
                    << mensagens.join('|').toStdString();
        }
    }
    // With the lock gone, every collected item opens exactly its own window.
    for (const Item& item : std::as_const(itens)) {
        SCOPED_TRACE(item.classe.toStdString());
        mensagens.clear();
        EXPECT_EQ(abre(item), QStringList{item.classe}) << mensagens.join('|').toStdString();
    }
    // 17 distinct classes: 14 write as they open and fail under the lock, 3 open without writing.
    EXPECT_EQ(classes.size(), 17);
    EXPECT_EQ(falhas, 14);  // the others write nothing as they open
}

TEST_F(MenuOSTest, AgendaConsultationAsksTheNamedPermissionFirst)
{
    const QString base = "C:\\Brixel\\BaseLogin\\";
    // A login database under a local path, with no groups or permissions yet.
    LoginBase login(os::Paths::localPath(base));
    auto& c = contexto();
    // Parent program and permission control on, for a user who belongs to no group.
    c.ExecutadoPorOsExec = true;
    c.ControlaPermissoes = true;
    c.DirBaseLogin = base;
    c.CodUsuario = "ANA";
    c.NivelUsuario = "USU";
    auto& m = menu();

    // Refused before anything is looked for: the consultation does not even exist yet.
    m.AgendadeServios1Click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("não possui permissão")) << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains("AcessoAgServPlexon"));

    // Even with a form registered, the refusal comes first: nothing opens and a second message is
    // added.
    registra(shell::kConsultaAgendaServicos);
    m.AgendadeServios1Click();
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(mensagens.size(), 2);

    // A group holding AcessoAgServPlexon with the user as a member; clearing the permission cache
    // makes the new rows count.
    login.grupo(1, "S");
    login.membro(1, "ANA", 1);
    login.permissao(1, "AcessoAgServPlexon");
    foundation::FechaCachePermissoes();
    m.AgendadeServios1Click();
    EXPECT_EQ(abertos, QStringList{shell::kConsultaAgendaServicos});
    EXPECT_EQ(mensagens.size(), 2);

    // Without the parent program nothing is checked.
    c.ExecutadoPorOsExec = c.ControlaPermissoes = false;
    c.CodUsuario.clear();
    m.AgendadeServios1Click();
    // Without the parent program the form opens with no check, so it is recorded a second time.
    EXPECT_EQ(abertos.size(), 2);
}

TEST_F(MenuOSTest, StartedWithArgumentsLeavingTheMenuEndsTheProgram)
{
    // Closed without command-line arguments, the menu does not end the program.
    menu().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell::foMenuOS, nullptr);
    EXPECT_EQ(encerramentos, 0);

    // Once started with arguments as from the parent program, Sair ends the program.
    core::storeCommandLine({"Os_Exec", "1", "1", "ANA", "SUP"});
    clica("Sair1");
    EXPECT_EQ(encerramentos, 1);
}

// A second start brings the menu forward even when it is minimised; an ending program has
// no window to bring forward and says so.
TEST_F(MenuOSTest, ASecondStartBringsTheMinimisedMenuForward)
{
    // With this factory, accepting a branch opens the real menu.
    shell::installMainMenu(&shell::openMenuOS);
    empresa({1, "Alfa", "Plexon\\Alfa"});
    filial("Plexon\\Alfa", 1, "ALFA");
    bool trouxe = false, restaurado = false, aoEncerrar = true;
    // Runs while the branch form is showing inside the start-up, so each step runs with the form
    // up.
    aoMostrarFilial = [&](shell::TMenuFilial& f) {
        f.findChild<QPushButton*>("BotaoOK")->click();
        ASSERT_NE(shell::foMenuOS, nullptr);
        shell::foMenuOS->showMinimized();
        ASSERT_TRUE(shell::foMenuOS->isMinimized());
        // bringToFront reports true and restores the minimised menu.
        trouxe = shell::bringToFront();
        restaurado = shell::foMenuOS->isVisible() && !shell::foMenuOS->isMinimized();
        shell::quitProgram();
        // After quitProgram there is no window to bring forward, so it reports false.
        aoEncerrar = shell::bringToFront();
    };
    iniciaEmpresas();
    EXPECT_TRUE(trouxe);
    EXPECT_TRUE(restaurado);
    EXPECT_FALSE(aoEncerrar);
}

// A second start brings forward the window the user was working in: an editor opened from the
// menu, minimised with the rest, comes back active, not the menu behind it; a dialog of that
// editor comes with it; once the editor is closed, the menu comes.
TEST_F(MenuOSTest, ASecondStartBringsForwardTheWindowInUseNotTheMenuBehindIt)
{
    // Keeps track of the window last active, which bringToFront then restores.
    shell::followWindowInUse();
    shell::installMainMenu(&shell::openMenuOS);
    empresa({1, "Alfa", "Plexon\\Alfa"});
    filial("Plexon\\Alfa", 1, "ALFA");
    QString ativaEditor, ativaDialogo, ativaSemEditor;
    bool editorRestaurado = false;
    // The active window's object name, or "nenhuma" when none is active.
    const auto ativa = [] { return QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : "nenhuma"; };
    aoMostrarFilial = [&](shell::TMenuFilial& f) {
        f.findChild<QPushButton*>("BotaoOK")->click();
        ASSERT_NE(shell::foMenuOS, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell::foMenuOS));
        QWidget editor;
        editor.setObjectName("foCadOrcamentos");
        editor.resize(300, 200);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.showMinimized();
        shell::foMenuOS->showMinimized();
        ASSERT_TRUE(shell::bringToFront());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &editor; }));
        ativaEditor = ativa();
        editorRestaurado = editor.isVisible() && !editor.isMinimized();

        // A dialog the user left open beside the editor (not modal) is where the user was.
        QDialog dialogo(&editor);
        dialogo.setObjectName("FoDialogoDoEditor");
        dialogo.show();
        dialogo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        // The menu is activated in between, then the dialog again, so the dialog is the window
        // last in use.
        shell::foMenuOS->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell::foMenuOS));
        dialogo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        editor.showMinimized();
        ASSERT_TRUE(shell::bringToFront());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialogo; }));
        ativaDialogo = ativa();
        dialogo.close();
        editor.close();

        // With the editor and its dialog closed, the menu is what comes forward.
        ASSERT_TRUE(shell::bringToFront());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == shell::foMenuOS; }));
        ativaSemEditor = ativa();
        shell::foMenuOS->close();
    };
    iniciaEmpresas();
    EXPECT_EQ(ativaEditor, "foCadOrcamentos");
    EXPECT_TRUE(editorRestaurado);
    EXPECT_EQ(ativaDialogo, "FoDialogoDoEditor");
    EXPECT_EQ(ativaSemEditor, "foMenuOS");
}

TEST_F(MenuOSTest, AcceptingABranchShowsTheMenuAndClosingItBringsTheBranchFormBack)
{
    shell::installMainMenu(&shell::openMenuOS);
    empresa({1, "Alfa", "Plexon\\Alfa"});
    // FATMODNF 197 sets the installation, so the menu shows that installation's title.
    filial("Plexon\\Alfa", 1, "ALFA", {{"FATMODNF", 197}});
    bool menuAberto = false, filialEscondida = false;
    aoMostrarFilial = [&](shell::TMenuFilial& f) {
        f.findChild<QPushButton*>("BotaoOK")->click();
        menuAberto = shell::foMenuOS && shell::foMenuOS->isVisible();
        filialEscondida = !f.isVisible();
        EXPECT_EQ(shell::foMenuOS->windowTitle(), "Marcações / Consultas :");
        shell::foMenuOS->close();
        // Once the menu is deleted, the branch form is visible again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shell::foMenuOS, nullptr);
        EXPECT_TRUE(f.isVisible());
    };
    iniciaEmpresas();
    EXPECT_TRUE(menuAberto);
    EXPECT_TRUE(filialEscondida);
    EXPECT_TRUE(mensagens.isEmpty());
    // The menu's placement is kept in the program folder's ini folder.
    EXPECT_TRUE(QFileInfo::exists(install.programFile("ini/FoMenuFatura.ini")));
}

TEST_F(MenuOSTest, TheBranchFormsModalLoopGoesOnWhileTheMenuIsInUse)
{
    shell::installMainMenu(&shell::openMenuOS);
    empresa({1, "Alfa", "Plexon\\Alfa"});
    filial("Plexon\\Alfa", 1, "ALFA");
    bool fimDoLaco = false, menuEmUso = false, semBloqueio = false, filialVoltou = false;
    // A real modal loop for the branch form; the steps run as its timers fire.
    constexpr int kPasso = 20;
    // The branch form runs a real exec; the chained timers, 20 ms apart, accept, use the menu,
    // close it and leave.
    dialogs.modal = [&](QDialog& d) {
        QTimer::singleShot(kPasso, [&] {
            shell::MenuFilial->findChild<QPushButton*>("BotaoOK")->click();
            QTimer::singleShot(kPasso, [&] {
                menuEmUso = shell::foMenuOS && shell::foMenuOS->isVisible() && shell::MenuFilial &&
                            !shell::MenuFilial->isVisible() && !fimDoLaco;
                // No modal widget is active while the menu is in use, so the menu takes input.
                semBloqueio = QApplication::activeModalWidget() == nullptr;  // the menu takes input
                shell::foMenuOS->close();
                QTimer::singleShot(kPasso, [&] {
                    filialVoltou =
                        !shell::foMenuOS && shell::MenuFilial && shell::MenuFilial->isVisible() && !fimDoLaco;
                    // Sair on the branch form asks once and then ends the modal loop.
                    if (shell::MenuFilial) shell::MenuFilial->findChild<QPushButton*>("BotaoSair")->click();
                });
            });
        });
        const int r = d.exec();
        fimDoLaco = true;
        return r;
    };
    iniciaEmpresas();
    EXPECT_TRUE(menuEmUso);
    EXPECT_TRUE(semBloqueio);
    EXPECT_TRUE(filialVoltou);
    EXPECT_TRUE(fimDoLaco);
    EXPECT_EQ(mensagens, QStringList{"Deseja encerrar do programa?"});
}

TEST_F(MenuOSTest, DemoInstallShowsItsOpenDocumentsInThePanel)
{
    os::ScopedFixedClock relogio(QDateTime(kHoje, QTime(9, 0)));
    // CriaInstalacaoDemo seeds the demo data; with the clock at kHoje its documents give 4 open
    // and 2 late.
    ASSERT_TRUE(shell::CriaInstalacaoDemo());
    shell::installMainMenu(&shell::openMenuOS);
    int abertas = -1, atrasadas = -1;
    aoMostrarFilial = [&](shell::TMenuFilial& f) {
        f.findChild<QPushButton*>("BotaoOK")->click();
        ASSERT_NE(shell::foMenuOS, nullptr);
        EXPECT_TRUE(shell::foMenuOS->PainelVisivel());
        abertas = shell::foMenuOS->TotalAberto();
        atrasadas = shell::foMenuOS->TotalAtrasado();
    };
    iniciaEmpresas();
    EXPECT_EQ(abertas, 4);
    EXPECT_EQ(atrasadas, 2);
}

}  // namespace
}  // namespace plexon::test
