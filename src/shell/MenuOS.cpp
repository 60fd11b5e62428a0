/*
 * Builds the main window: a menu bar whose items carry the class of the form they open, looked up
 * at click time through FormularioMenu, and an open-documents panel created the first time it is
 * shown. Each menu refreshes its items' enabled state as it opens, because the installation and
 * the wired forms decide which classes exist. FormShow adapts the titles and document names to the
 * installation and reads the branch parameter that offers the panel. A DocumentsChanged context
 * hook rereads the panel while it is visible, and the destructor removes that hook and clears
 * foMenuOS.
 */
#include "shell/MenuOS.h"

#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "core/NomesDocumento.h"
#include "data/DataTables.h"
#include "data/ListQueries.h"
#include "foundation/ArmazenamentoForm.h"
#include "foundation/Parametros.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/Permissoes.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/os/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "shell/FormulariosMenu.h"
#include "shell/ProgramControl.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::shell {

namespace {

using core::contexto;

// atualizaItens reads this property back to enable or disable an item, so an item created without
// a class is never disabled there.
const char* const kClasse = "classe";  // property of an item: the form class it opens
// The default texts, which FormShow puts back for every installation other than
// kInstalacaoMarcacoes.
const QString kTituloPadrao = QStringLiteral("Orçamentos / Ordens de Serviço");
const QString kItemEditorPadrao = QStringLiteral("Orçamento / Ordem Serviço");
const QString kItemRelatorioPadrao = QStringLiteral("Ordem Serviço");

// A height of zero or less leaves the height free; criaPainel does this for the panel itself so it
// can grow with the window.
QFrame* painel(QWidget* pai, const QString& nome, int altura)
{
    auto* p = new QFrame(pai);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::StyledPanel);
    if (altura > 0) p->setFixedHeight(altura);
    return p;
}

QLabel* rotuloNegrito(QWidget* pai, const QString& nome)
{
    auto* r = new QLabel(pai);
    r->setObjectName(nome);
    QFont f = r->font();
    f.setBold(true);
    r->setFont(f);
    return r;
}

}  // namespace

// Example: with the forecast on day D and today D+16, daysTo gives 16 > 15, so it is late; on D+15
// it is not late. A forecast in the future gives a negative count and is never late. A null field
// gives an invalid date, which counts as late.
bool OsAtrasada(const QDate& previsao, const QDate& hoje)
{
    return !previsao.isValid() || previsao.daysTo(hoje) > kDiasAtraso;
}

TfoMenuOS::TfoMenuOS(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("foMenuOS"));
    setWindowTitle(kTituloPadrao);
    // Closing releases the window; the destructor then clears foMenuOS, so openMenuOS builds a new
    // menu the next time.
    setAttribute(Qt::WA_DeleteOnClose);
    // Starts at the height without the panel; ExibeOsAberto and OcultaOsAberto switch between the
    // two heights.
    resize(960, kAlturaSemPainel);

    QMenu* cadastros = menuBar()->addMenu(QStringLiteral("Cadastros"));
    cadastros->setObjectName(QStringLiteral("Cadastros1"));
    item(cadastros, "Clientes1", "Clientes", &TfoMenuOS::Clientes1Click, kCadastroCliFor);
    item(cadastros, "Equipamentos1", "Equipamentos", &TfoMenuOS::Equipamentos1Click, kCadEquipamentos);
    item(cadastros, "Equipe1", "Equipe", &TfoMenuOS::Equipe1Click, kCadResptec);
    item(cadastros, "FichadeMateriais1", "Ficha de Materiais", &TfoMenuOS::FichadeMateriais1Click, kCadFichaMateriais);
    item(cadastros, "Marcas1", "Marcas", &TfoMenuOS::Marcas1Click, kCadMarcas);
    item(cadastros, "Produtos1", "Produtos", &TfoMenuOS::Produtos1Click, kCadProduto);
    item(cadastros, "Qualificaes1", "Qualificações", &TfoMenuOS::Qualificaes1Click, kCadQualificacao);
    item(cadastros, "TiposdeServio1", "Tipos de Serviço", &TfoMenuOS::TiposdeServio1Click, kCadTipoServico);
    cadastros->addSeparator();
    Mn_ExibeOcultaOs =
        item(cadastros, "Mn_ExibeOcultaOs", "Exibe / Oculta Os aberto", &TfoMenuOS::Mn_ExibeOcultaOsClick);
    // Stays hidden until FormShow finds ExibeOsAbertoInicializacao on; it has no class, so
    // atualizaItens never disables it.
    Mn_ExibeOcultaOs->setVisible(false);
    cadastros->addSeparator();
    item(cadastros, "Sair1", "Sair", &TfoMenuOS::Sair1Click);

    QMenu* movimento = menuBar()->addMenu(QStringLiteral("Movimento"));
    movimento->setObjectName(QStringLiteral("Movimento1"));
    item(movimento, "AgendamentodeServios1", "Agendamento de Serviços", &TfoMenuOS::AgendamentodeServios1Click,
         kMovAgendaServicos);
    // Kept because its class and text change with the installation; the kCadOrcamentos given here
    // is replaced by atualizaItens later in the constructor.
    OrdemServio1 = item(movimento, "OrdemServio1", kItemEditorPadrao, &TfoMenuOS::OrdemServio1Click, kCadOrcamentos);

    QMenu* consultas = menuBar()->addMenu(QStringLiteral("Consultas"));
    consultas->setObjectName(QStringLiteral("Consultas1"));
    AgendadeServios1 = item(consultas, "AgendadeServios1", "Agenda de Serviços", &TfoMenuOS::AgendadeServios1Click,
                            kConsultaAgendaServicos);

    QMenu* relatorios = menuBar()->addMenu(QStringLiteral("Relatórios"));
    relatorios->setObjectName(QStringLiteral("Relatorios1"));
    item(relatorios, "ItensUsadosemOS1", "Itens Usados em O.S.", &TfoMenuOS::ItensUsadosemOS1Click,
         kRelItensUsadosEmOS);
    OrdemServio2 = item(relatorios, "OrdemServio2", kItemRelatorioPadrao, &TfoMenuOS::OrdemServio2Click, kRelOS);
    item(relatorios, "ServiosporTcnico1", "Serviços por Técnico", &TfoMenuOS::ServiosporTcnico1Click,
         kRelServicosPorTecnico);

    // Not placed in any menu: the grid's double-click triggers it, and atualizaItens enables it
    // only when EditorDoPainel returns an opener.
    ActSelOs = new QAction(QStringLiteral("Localizar OS"), this);
    ActSelOs->setObjectName(QStringLiteral("ActSelOs"));
    connect(ActSelOs, &QAction::triggered, this, &TfoMenuOS::ActSelOsExecute);

    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("Centro"));
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(0);  // fills the window without the panel, gives way to it when shown
    setCentralWidget(centro);

    // This first pass runs before any menu has opened, so the items start in the right enabled
    // state.
    atualizaItens();
    foundation::ConfiguraArmazenamentoForm(QStringLiteral("FoMenuFatura"), this);
    // A panel on show follows what the editors save, convert and delete.
    ganchoDocumentos_ = core::onContextChange(core::ContextEvent::DocumentsChanged, [this] {
        // A hidden panel is not read here; ExibeOsAberto reads it again when it shows it.
        if (PainelVisivel()) leOsAberto();
    });
}

TfoMenuOS::~TfoMenuOS()
{
    // The hook's lambda captures this, so it is removed before the window goes away.
    core::removeContextAction(ganchoDocumentos_);
    // Cleared only while the global still points to this window.
    if (foMenuOS == this) foMenuOS = nullptr;
}

QAction* TfoMenuOS::item(QMenu* menu, const QString& nome, const QString& titulo, void (TfoMenuOS::*handler)(),
                         const QString& classe)
{
    QAction* a = menu->addAction(titulo);
    a->setObjectName(nome);
    if (!classe.isEmpty()) a->setProperty(kClasse, classe);
    connect(a, &QAction::triggered, this, handler);
    // Each menu is connected once; menus_ is also the list that atualizaItens walks.
    if (!menus_.contains(menu)) {
        menus_ << menu;
        // Modules wire their forms over time: the items are brought up to date as a menu opens.
        connect(menu, &QMenu::aboutToShow, this, &TfoMenuOS::atualizaItens);
    }
    return a;
}

// Items whose form does not exist yet stay visible and disabled; the editor and the report
// items follow the installation (and the parameters loaded for it).
void TfoMenuOS::atualizaItens()
{
    // The editor and report classes depend on the installation number (and on GravacaoItensOS for
    // the editor), so they are set before the loop checks whether their forms exist.
    const int instalacao = contexto().NumeroClienteInstalacao;
    OrdemServio1->setProperty(kClasse, ClasseEditorOrcamento(instalacao, foundation::parametros().GravacaoItensOS));
    OrdemServio2->setProperty(kClasse, ClasseRelatorioOS(instalacao));
    for (QMenu* menu : menus_)
        for (QAction* a : menu->actions()) {
            const QString classe = a->property(kClasse).toString();
            // An empty opener from FormularioMenu means no form is wired for the class yet.
            if (!classe.isEmpty()) a->setEnabled(bool(FormularioMenu(classe)));
        }
    ActSelOs->setEnabled(bool(EditorDoPainel()));
}

bool TfoMenuOS::abre(const QString& classe)
{
    // An empty opener opens nothing and returns false; OrdemServio1Click relies on this result.
    const AbreFormulario abreForm = FormularioMenu(classe);
    if (!abreForm) return false;
    abreForm();
    return true;
}

void TfoMenuOS::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, so FormShow runs only when the program itself shows the window.
    if (!event->spontaneous()) FormShow();
}

void TfoMenuOS::FormShow()
{
    auto& c = contexto();
    // Replaced each time the menu is shown, so the document names always follow the current
    // installation.
    core::nomesDocumento() = core::NomesDocumentoDaInstalacao(c.NumeroClienteInstalacao);
    if (c.NumeroClienteInstalacao == core::kInstalacaoMarcacoes) {
        setWindowTitle(QStringLiteral("Marcações / Consultas :"));
        OrdemServio1->setText(QStringLiteral("Marcações / Consultas"));
        OrdemServio2->setText(QStringLiteral("Relatório de Marcações e Consultas"));
    } else {
        setWindowTitle(kTituloPadrao);
        OrdemServio1->setText(kItemEditorPadrao);
        OrdemServio2->setText(kItemRelatorioPadrao);
    }
    atualizaItens();
    // Read for the current branch. When it is on, the toggle item is offered and the panel opens
    // at once.
    const bool exibe = foundation::LeParametroLogico(db::aliases::kBrixel, c.FilialAtual,
                                                     QStringLiteral("ExibeOsAbertoInicializacao"));
    Mn_ExibeOcultaOs->setVisible(exibe);
    if (exibe) ExibeOsAberto();
}

void TfoMenuOS::closeEvent(QCloseEvent* event)
{
    // Started with arguments (the parent program), leaving the menu ends the program. The
    // branch form shows again when the menu is released.
    if (!core::commandLineArgument(1).isEmpty()) quitProgram();
    event->accept();
}

void TfoMenuOS::Clientes1Click()
{
    abre(kCadastroCliFor);
}
void TfoMenuOS::Equipamentos1Click()
{
    abre(kCadEquipamentos);
}
void TfoMenuOS::Equipe1Click()
{
    abre(kCadResptec);
}
void TfoMenuOS::FichadeMateriais1Click()
{
    abre(kCadFichaMateriais);
}
void TfoMenuOS::Marcas1Click()
{
    abre(kCadMarcas);
}
void TfoMenuOS::Produtos1Click()
{
    abre(kCadProduto);
}
void TfoMenuOS::Qualificaes1Click()
{
    abre(kCadQualificacao);
}
void TfoMenuOS::TiposdeServio1Click()
{
    abre(kCadTipoServico);
}
void TfoMenuOS::Sair1Click()
{
    close();
}
void TfoMenuOS::AgendamentodeServios1Click()
{
    abre(kMovAgendaServicos);
}
void TfoMenuOS::ItensUsadosemOS1Click()
{
    abre(kRelItensUsadosEmOS);
}
void TfoMenuOS::ServiosporTcnico1Click()
{
    abre(kRelServicosPorTecnico);
}
void TfoMenuOS::OrdemServio2Click()
{
    // Resolved at click time, the same way atualizaItens sets the item's class.
    abre(ClasseRelatorioOS(contexto().NumeroClienteInstalacao));
}

void TfoMenuOS::OrdemServio1Click()
{
    const QString classe =
        ClasseEditorOrcamento(contexto().NumeroClienteInstalacao, foundation::parametros().GravacaoItensOS);
    // The firm editor is modal: once it closes, the panel shows what changed.
    if (abre(classe) && classe == kCadOrcamentosFervolinhoseCia && Mn_ExibeOcultaOs->isVisible()) ExibeOsAberto();
}

void TfoMenuOS::AgendadeServios1Click()
{
    // When the user lacks the AcessoAgServPlexon permission, the form is not opened.
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("AcessoAgServPlexon"), true)) return;
    abre(kConsultaAgendaServicos);
}

void TfoMenuOS::Mn_ExibeOcultaOsClick()
{
    if (PainelVisivel())
        OcultaOsAberto();
    else
        ExibeOsAberto();
}

bool TfoMenuOS::PainelVisivel() const
{
    // False until criaPainel runs, because PnlOsAberto stays null until then.
    return PnlOsAberto && !PnlOsAberto->isHidden();
}

void TfoMenuOS::criaPainel()
{
    // Owned by the window and created together with the panel, so it is null until the first
    // ExibeOsAberto. The hook and ActSelOsExecute check for this before using it.
    qrOsAberto_ = new db::Query(this);
    qrOsAberto_->setObjectName(QStringLiteral("qrOsAberto"));
    qrOsAberto_->setDatabaseName(db::aliases::kBrixel);

    // 300 pixels at least; a taller (maximised) window gives the list the rest.
    PnlOsAberto = painel(centralWidget(), QStringLiteral("PnlOsAberto"), 0);
    PnlOsAberto->setMinimumHeight(kAlturaPainel);
    auto* titulo = painel(PnlOsAberto, QStringLiteral("PnlTituloOsAberto"), 25);
    auto* textoTitulo = rotuloNegrito(titulo, QStringLiteral("LblTituloOsAberto"));
    textoTitulo->setText(QStringLiteral("Lista de OS em aberto :"));
    textoTitulo->setAlignment(Qt::AlignCenter);
    auto* linhaTitulo = new QHBoxLayout(titulo);
    linhaTitulo->setContentsMargins(4, 0, 4, 0);
    linhaTitulo->addWidget(textoTitulo);

    auto* rodape = painel(PnlOsAberto, QStringLiteral("PnlRodapeOsAberto"), 25);
    LblTotalAtrasado = rotuloNegrito(rodape, QStringLiteral("LblTotalAtrasado"));
    QPalette vermelho = LblTotalAtrasado->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    LblTotalAtrasado->setPalette(vermelho);
    LblTotalAberto = rotuloNegrito(rodape, QStringLiteral("LblTotalAberto"));
    auto* linhaRodape = new QHBoxLayout(rodape);
    linhaRodape->setContentsMargins(4, 0, 4, 0);
    linhaRodape->addWidget(LblTotalAtrasado);
    linhaRodape->addWidget(LblTotalAberto);
    linhaRodape->addStretch(1);

    GridOsAberto = new QTableView(PnlOsAberto);
    GridOsAberto->setObjectName(QStringLiteral("GridOsAberto"));
    GridOsAberto->setToolTip(QStringLiteral("Clique duas vezes para localizar no cadastro a OS selecionada"));
    // Each entry gives the field, the width in pixels and the heading. DataPrevSai and HoraPrevSai
    // each feed two columns, under "Previsão"/"Hora Prev" and "Dt Agenda"/"Hora".
    modeloOsAberto_ = new ui::DatasetModel(qrOsAberto_,
                                           {{QStringLiteral("Situacao"), 46, QStringLiteral("Situacao")},
                                            {QStringLiteral("Tipo"), 26, QStringLiteral("Tipo")},
                                            {QStringLiteral("Codigo"), 53, QStringLiteral("Codigo")},
                                            {QStringLiteral("DataEntrada"), 64, QStringLiteral("Entrada")},
                                            {QStringLiteral("DataPrevSai"), 64, QStringLiteral("Previsão")},
                                            {QStringLiteral("HoraPrevSai"), 55, QStringLiteral("Hora Prev")},
                                            {QStringLiteral("Cod_Clifor"), 55, QStringLiteral("Cliente")},
                                            {QStringLiteral("NOME"), 200, QStringLiteral("Nome")},
                                            {QStringLiteral("DataPrevSai"), 75, QStringLiteral("Dt Agenda")},
                                            {QStringLiteral("HoraPrevSai"), 64, QStringLiteral("Hora")},
                                            {QStringLiteral("Garantia"), 44, QStringLiteral("Garantia")},
                                            {QStringLiteral("TELEFONE1"), 94, QStringLiteral("Fone")},
                                            {QStringLiteral("TELEFONE2"), 94, QStringLiteral("Fone 2")},
                                            {QStringLiteral("E_Mail"), 240, QStringLiteral("Email")}},
                                           this);
    ui::bindTableView(GridOsAberto, modeloOsAberto_);
    // QAction::trigger does nothing on a disabled action, so a double-click opens nothing when
    // there is no editor.
    connect(GridOsAberto, &QTableView::doubleClicked, ActSelOs, &QAction::trigger);

    auto* layout = new QVBoxLayout(PnlOsAberto);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titulo);
    layout->addWidget(GridOsAberto, 1);
    layout->addWidget(rodape);
    // Inserted at index 0 with stretch 1, above the constructor's stretch, so the panel takes the
    // window's added height.
    static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, PnlOsAberto, 1);
}

void TfoMenuOS::ExibeOsAberto()
{
    // The panel and its query are built once and reused on later shows.
    if (!PnlOsAberto) criaPainel();
    leOsAberto();
    PnlOsAberto->show();
    // 400 pixels leaves room for the panel's 300-pixel minimum plus the menu bar.
    resize(width(), kAlturaComPainel);
}

void TfoMenuOS::leOsAberto()
{
    // Closing before setting the SQL makes open() run the query again, so changes saved elsewhere
    // show up.
    qrOsAberto_->close();
    qrOsAberto_->setSql(data::openDocumentsSql());
    qrOsAberto_->open();

    const QDate hoje = os::Clock::today();
    totalAberto_ = qrOsAberto_->recordCount();
    totalAtrasado_ = 0;
    // The count runs over every record of the query, using one value of today for all of them.
    for (qrOsAberto_->first(); !qrOsAberto_->eof(); qrOsAberto_->next())
        if (OsAtrasada(qrOsAberto_->fieldByName(QStringLiteral("DataPrevSai")).asDate(), hoje)) ++totalAtrasado_;
    // Leaves the cursor on the first record again, since the loop left it past the end;
    // ActSelOsExecute reads the fields at the cursor.
    qrOsAberto_->first();
    // The given widths, widened where this font would cut the values (dates and times).
    for (int c = 0; c < modeloOsAberto_->columnCount(); ++c) {
        // Example: a column given 64 whose contents need 70 is widened to 70; if the contents need
        // only 50, it goes back to 64.
        const int dada = GridOsAberto->columnWidth(c);
        GridOsAberto->resizeColumnToContents(c);
        if (GridOsAberto->columnWidth(c) < dada) GridOsAberto->setColumnWidth(c, dada);
    }

    LblTotalAberto->setText(QStringLiteral("Total em aberto : %1").arg(totalAberto_));
    LblTotalAtrasado->setText(QStringLiteral("Total aberto a mais de 15 dias : %1  -  ").arg(totalAtrasado_));
}

void TfoMenuOS::OcultaOsAberto()
{
    if (PnlOsAberto) PnlOsAberto->hide();
    // The query's result is released while the panel is hidden; leOsAberto opens it again.
    if (qrOsAberto_) qrOsAberto_->close();
    // The window may only shrink once its layouts no longer count the hidden panel.
    centralWidget()->layout()->activate();
    layout()->activate();
    resize(width(), kAlturaSemPainel);
}

void TfoMenuOS::ActSelOsExecute()
{
    const AbreDocumentoPainel abreEditor = EditorDoPainel();
    // Nothing opens when no editor is wired, the panel was never created, the query was closed by
    // OcultaOsAberto, or no document is open.
    if (!abreEditor || !qrOsAberto_ || !qrOsAberto_->active() || qrOsAberto_->isEmpty()) return;
    // The query's current record supplies the two codes: the document first, then the client.
    abreEditor(qrOsAberto_->fieldByName(QStringLiteral("Codigo")).asInteger(),
               qrOsAberto_->fieldByName(QStringLiteral("Cod_Clifor")).asInteger());
}

QWidget* openMenuOS()
{
    // Returns whatever foMenuOS holds once MostraUnico has run.
    MostraUnico(foMenuOS);
    return foMenuOS;
}

}  // namespace plexon::shell
