// The list page of the product register: the grid, the search orders, the filters, the
// information panel, the pop-up menus and the button bar below every page.
#include "core/Contexto.h"
#include "customers/ConsultaMovProduto.h"
#include "foundation/AutorizaSenha.h"
#include "foundation/FormControls.h"
#include "foundation/LayoutGrid.h"
#include "foundation/Permissoes.h"
#include "foundation/ReportColumns.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "products/CadProduto.h"
#include "products/ConsFichaEstoque2.h"
#include "products/ConsSaldosPorProduto.h"
#include "products/ConsultaEntradasProdutos.h"
#include "products/FichadeEstoque.h"
#include "products/ProductListFilter.h"
#include "products/ProductPageRules.h"
#include "products/ProductSearchOrders.h"

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;

namespace {

// Object name of the filters panel's content. criaFiltros gives it to the widget and alturaPainel
// finds the widget by it, so both must use this same string.
constexpr const char* kConteudoFiltros = "PFiltrosAddConteudo";

// Builds the grid's columns in display order: ten fixed columns, then LISTA1 to LISTA10, then ten
// more, 30 in all. Text columns carry -1 decimals and numeric ones 2.
QList<ui::GridColumn> colunasListaProduto()
{
    struct Coluna {
        const char* campo;
        int largura;
        const char* titulo;
        int decimais;
    };
    // Each entry is field, width, title and decimals, in that order.
    static const Coluna colunas[] = {
        {"Filial", 35, "Filial", -1},          {"Cod_Reduz", 60, "Codigo", -1},
        {"REFERENCIA", 100, "Referência", -1}, {"NOME1", 280, "Descrição", -1},
        {"RefFornec", 100, "Ref. Fornec", -1}, {"MARCA", 100, "Marca", -1},
        {"QTD_EMB", 60, "Qtd. Emb.", 2},       {"CLAS_FISC", 70, "NCM", -1},
        {"PER_IPI_S", 50, "% Ipi", 2},         {"UNID_PAD", 40, "Unid.", -1},
    };
    QList<ui::GridColumn> lista;
    for (const Coluna& c : colunas)
        lista << ui::GridColumn{QLatin1String(c.campo), c.largura, QString::fromUtf8(c.titulo), c.decimais};
    // n = 3 gives field LISTA3, title "Lista 3", width 75 and two decimals.
    for (int n = 1; n <= 10; ++n)
        lista << ui::GridColumn{QStringLiteral("LISTA%1").arg(n), 75, QStringLiteral("Lista %1").arg(n), 2};
    static const Coluna finais[] = {
        {"LOCALIZA", 90, "Localiza", -1},        {"Classi", 110, "Classificação", -1},
        {"NOME2", 200, "Descrição 2", -1},       {"NomeNivel3", 150, "Nivel 3", -1},
        {"PRECO_ENTR", 80, "Preço Entrada", 2}, {"QTD_FIS", 70, "Saldo", 2},
        {"OBSERV1", 200, "Observação 1", -1},    {"OBSERV2", 200, "Observação 2", -1},
        {"PercPis", 50, "%Pis", 2},              {"PercCofins", 60, "%Cofins", 2},
    };
    for (const Coluna& c : finais)
        lista << ui::GridColumn{QLatin1String(c.campo), c.largura, QString::fromUtf8(c.titulo), c.decimais};
    return lista;
}

// The header of a collapsible panel: a flat button that the panel's handler toggles.
QPushButton* cabecalhoPainel(QWidget* painel, const QString& nome, const QString& texto)
{
    // Both panels use this header, so each one's header is kInfoFechado tall.
    QPushButton* b = ui::namedButton(painel, nome, texto);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold; padding: 0px;"));
    // The header's height equals kInfoFechado, so an information panel closed at that height shows
    // its header alone.
    b->setFixedHeight(kInfoFechado);
    return b;
}

// A collapsible panel at a height: its contents below the header show only when it is open.
void alturaPainel(QWidget* painel, const char* conteudo, int altura, int fechado)
{
    // setFixedHeight sets the minimum and maximum height together; the click handlers read
    // maximumHeight back to tell an open panel from a closed one.
    painel->setFixedHeight(altura);
    // The contents show only above the closed height: at exactly the closed height they are
    // hidden. A panel without a child of that name only changes height.
    if (QWidget* c = painel->findChild<QWidget*>(QLatin1String(conteudo))) c->setVisible(altura > fechado);
}

}  // namespace

// The button bar shared by every page: each button is created in PEdicaoProduto and wired to its
// handler, then laid out left to right in the listed order, with the stretch keeping them to the
// left.
void TFoCadProduto::criaBotoes()
{
    PEdicaoProduto = new QWidget;
    PEdicaoProduto->setObjectName(QStringLiteral("PEdicaoProduto"));
    BotaoIncluir = makeButton(PEdicaoProduto, QStringLiteral("BotaoIncluir"), QStringLiteral("Incluir"),
                              [this] { BotaoIncluirClick(); });
    BotaoAlterar = makeButton(PEdicaoProduto, QStringLiteral("BotaoAlterar"), QStringLiteral("Alterar"),
                              [this] { BotaoAlterarClick(); });
    BotaoExcluir = makeButton(PEdicaoProduto, QStringLiteral("BotaoExcluir"), QStringLiteral("Excluir"),
                              [this] { BotaoExcluirClick(); });
    BotaoGravar = makeButton(PEdicaoProduto, QStringLiteral("BotaoGravar"), QStringLiteral("Gravar"),
                             [this] { BotaoGravarClick(); });
    BotaoCancelar = makeButton(PEdicaoProduto, QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"),
                               [this] { BotaoCancelarClick(); });
    cancelsRecord(BotaoCancelar);
    BotaoAjuda = makeButton(PEdicaoProduto, QStringLiteral("BotaoAjuda"), QStringLiteral("Ajuda?"), [] {});
    BotaoFechar =
        makeButton(PEdicaoProduto, QStringLiteral("BotaoFechar"), QStringLiteral("Fechar"), [this] { BotaoFecharClick(); });
    BotaoConsultar = makeButton(PEdicaoProduto, QStringLiteral("BotaoConsultar"), QStringLiteral("Consultar"),
                                [this] { BotaoConsultarClick(); });
    BotaoImprimir = makeButton(PEdicaoProduto, QStringLiteral("BotaoImprimir"), QStringLiteral("Imprimir"),
                               [this] { BotaoImprimirClick(); });
    BotaoAtualizar = makeButton(PEdicaoProduto, QStringLiteral("BotaoAtualizar"), QStringLiteral("Atualizar"),
                                [this] { BotaoAtualizarClick(); });
    auto* linha = new QHBoxLayout(PEdicaoProduto);
    linha->setContentsMargins(0, 0, 0, 0);
    // The order of this list is the order the buttons appear in.
    for (QPushButton* b : {BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoGravar, BotaoCancelar, BotaoAjuda,
                           BotaoFechar, BotaoConsultar, BotaoImprimir, BotaoAtualizar})
        linha->addWidget(b);
    linha->addStretch(1);
}

// The list page: a search bar above, the grid over TEstProma through a DatasetModel with the
// columns from colunasListaProduto, and the filters and information panels below.
void TFoCadProduto::criaLista()
{
    QWidget* pagina = listPage();
    DbGrid_FoCadProduto = new QTableView;
    DbGrid_FoCadProduto->setObjectName(QStringLiteral("DbGrid_FoCadProduto"));
    // The model reads TEstProma directly, so the grid follows the table's position, index order
    // and filter.
    modelo_ = new ui::DatasetModel(TEstProma, colunasListaProduto(), this);
    ui::bindTableView(DbGrid_FoCadProduto, modelo_);
    DbGrid_FoCadProduto->setAlternatingRowColors(true);
    DbGrid_FoCadProduto->horizontalHeader()->setSectionsMovable(true);
    DbGrid_FoCadProduto->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both the view and its viewport get the form's event filter, because a table view receives
    // key events itself and mouse events through its viewport.
    DbGrid_FoCadProduto->installEventFilter(this);
    DbGrid_FoCadProduto->viewport()->installEventFilter(this);
    // A click in the grid fills the information panel when that panel is open.
    connect(DbGrid_FoCadProduto, &QTableView::clicked, this,
            [this] { runGuarded([this] { DbGrid_FoCadProdutoClick(); }); });

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The items follow OrdensPesquisaProduto's order, so the combo's index is what
    // OrdemProdutoDoItem, ChaveProduto, kOrdemFormula and kOrdemCodigo are matched against.
    for (const OrdemPesquisaProduto& o : OrdensPesquisaProduto()) ComboBox1->addItem(o.item);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { ComboBox1Change(); }); });
    EdPesquisa = foundation::edit(QStringLiteral("EdPesquisa"));
    // Every keystroke in the search box runs the incremental search of EdPesquisaChange.
    connect(EdPesquisa, &QLineEdit::textChanged, this, [this] { runGuarded([this] { EdPesquisaChange(); }); });
    Label1 = ui::fieldLabel(pagina, QStringLiteral("Label1"), QStringLiteral("Nome"), EdPesquisa);
    BtnPesquisa = makeButton(pagina, QStringLiteral("BtnPesquisa"), QStringLiteral("..."), [this] { BtnPesquisaClick(); });
    BtnPesquisa->setToolTip(QStringLiteral("Pesquisa"));
    BtnPesquisaObs = makeButton(pagina, QStringLiteral("BtnPesquisaObs"), QStringLiteral("Obs"),
                                [this] { BtnPesquisaObsClick(); });
    BtnPesquisaObs->setToolTip(QStringLiteral("Pesquisa por Observações"));
    BtnPesquisaAvancada = makeButton(pagina, QStringLiteral("BtnPesquisaAvancada"), QStringLiteral("Pesquisa Avançada"),
                                     [this] { BtnPesquisaAvancadaClick(); });

    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::fieldLabel(pagina, {}, QStringLiteral("Ordem de Pesquisa"), ComboBox1));
    busca->addWidget(ComboBox1);
    busca->addWidget(Label1);
    busca->addWidget(EdPesquisa, 1);
    busca->addWidget(BtnPesquisa);
    busca->addWidget(BtnPesquisaObs);
    busca->addWidget(BtnPesquisaAvancada);
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(busca);
    layout->addWidget(DbGrid_FoCadProduto, 1);
    // The panels must exist before they are added below the grid, filters first and information
    // last.
    criaFiltros(pagina);
    criaInfoAdicional(pagina);
    layout->addWidget(PFiltrosAdd);
    layout->addWidget(PInfoAddItem);
    // TabListaShow runs only when the form is visible and the page shown is the list page.
    connect(this, &foundation::RegisterForm::pageChanged, this, [this](int i) {
        if (isVisible() && PageControl1->widget(i) == listPage()) runGuarded([this] { TabListaShow(); });
    });
}

// The filters panel: a header that toggles it, then a grid of labels over fields, with Filtrar and
// Sem Filtro at the end of the field row.
void TFoCadProduto::criaFiltros(QWidget* pagina)
{
    PFiltrosAdd = new QWidget(pagina);
    PFiltrosAdd->setObjectName(QStringLiteral("PFiltrosAdd"));
    QPushButton* cabecalho = cabecalhoPainel(PFiltrosAdd, QStringLiteral("LblFiltrosAdd"),
                                             QStringLiteral("... Filtros Adicionais"));
    connect(cabecalho, &QPushButton::clicked, this, [this] { runGuarded([this] { PFiltrosAddClick(); }); });
    CbxSituacao = new QComboBox;
    CbxSituacao->setObjectName(QStringLiteral("CbxSituacao"));
    CbxSituacao->addItems({QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    CbxNcm = new QComboBox;
    CbxNcm->setObjectName(QStringLiteral("CbxNcm"));
    CbxNcm->addItems({QStringLiteral("Todos"), QStringLiteral("Preenchida"), QStringLiteral("Não Preenchida")});
    EdFiltroReferencia = foundation::edit(QStringLiteral("EdFiltroReferencia"), 16);
    EdFiltroRefFornec = foundation::edit(QStringLiteral("EdFiltroRefFornec"), 16);
    EdFiltroNome2 = foundation::edit(QStringLiteral("EdFiltroNome2"), 35);
    EdFiltroNome3 = foundation::edit(QStringLiteral("EdFiltroNome3"), 35);
    EdFiltroNcm = foundation::edit(QStringLiteral("EdFiltroNcm"), 8);
    EdFiltroUnidade = foundation::edit(QStringLiteral("EdFiltroUnidade"), 3);
    EdFiltroMarca = foundation::edit(QStringLiteral("EdFiltroMarca"), 20);
    EdFiltroOrigem = foundation::edit(QStringLiteral("EdFiltroOrigem"), 1);
    BtnFiltrar = makeButton(PFiltrosAdd, QStringLiteral("BtnFiltrar"), QStringLiteral("Filtrar"), [this] { BtnFiltrarClick(); });
    BtnSemFiltro = makeButton(PFiltrosAdd, QStringLiteral("BtnSemFiltro"), QStringLiteral("Sem Filtro"),
                              [this] { BtnSemFiltroClick(); });

    auto* grade = new QGridLayout;
    struct Campo {
        const char* rotulo;
        QWidget* campo;
    };
    // Each label goes in row 0 above its field in row 1. The ten fields take columns 0 to 9,
    // Filtrar column 10 and Sem Filtro column 11. NCM appears twice: as a text box for a code and
    // as a combo for filled or empty.
    const Campo campos[] = {{"Situação do Produto", CbxSituacao}, {"Referência", EdFiltroReferencia},
                            {"Ref. Fornecedor", EdFiltroRefFornec}, {"Nome 2", EdFiltroNome2},
                            {"Nome 3", EdFiltroNome3},              {"NCM", EdFiltroNcm},
                            {"Unidade", EdFiltroUnidade},           {"Marca", EdFiltroMarca},
                            {"Oirgem", EdFiltroOrigem},             {"NCM", CbxNcm}};
    int coluna = 0;
    for (const Campo& c : campos) {
        grade->addWidget(ui::fieldLabel(PFiltrosAdd, {}, QString::fromUtf8(c.rotulo), c.campo), 0, coluna);
        grade->addWidget(c.campo, 1, coluna++);
    }
    grade->addWidget(BtnFiltrar, 1, coluna++);
    grade->addWidget(BtnSemFiltro, 1, coluna);
    auto* conteudo = new QWidget(PFiltrosAdd);
    // alturaPainel finds this widget by kConteudoFiltros and hides it when the panel is closed.
    conteudo->setObjectName(QLatin1String(kConteudoFiltros));
    conteudo->setLayout(grade);
    auto* layout = new QVBoxLayout(PFiltrosAdd);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cabecalho);
    layout->addWidget(conteudo);
    // The stretch takes up the height left below the contents.
    layout->addStretch(1);
}

// The information panel: a header that toggles it and a six-column, read-only grid that
// preencheInfoAdicional fills.
void TFoCadProduto::criaInfoAdicional(QWidget* pagina)
{
    PInfoAddItem = new QWidget(pagina);
    PInfoAddItem->setObjectName(QStringLiteral("PInfoAddItem"));
    QPushButton* cabecalho = cabecalhoPainel(PInfoAddItem, QStringLiteral("LblInfoAddItem"),
                                             QStringLiteral("... Informações adicionais do item (Estatístico)"));
    connect(cabecalho, &QPushButton::clicked, this, [this] { runGuarded([this] { PInfoAddItemClick(); }); });
    // The column titles follow the order of the values preencheInfoAdicional builds, so a change
    // to one must be made to the other.
    DbGridInfoAddItem = ui::editGrid(PInfoAddItem, QStringLiteral("DbGridInfoAddItem"),
                                     {QStringLiteral("Estoque Fisico"), QStringLiteral("Saldo Ped Aberto"),
                                      QStringLiteral("Estoque Minimo"), QStringLiteral("Ponto de Encomenda"),
                                      QStringLiteral("Preço de Compra"), QStringLiteral("Ult Custo")},
                                     -1);
    // Read-only; its context menu is PopupInfo, connected in criaMenus.
    DbGridInfoAddItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbGridInfoAddItem->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(PInfoAddItem);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cabecalho);
    layout->addWidget(DbGridInfoAddItem, 1);
    // Starts closed, so DbGrid_FoCadProdutoClick fills nothing until the header opens it.
    // AlturaInfoAddItem finds the grid by the name given just above.
    AlturaInfoAddItem(kInfoFechado);
}

// Has to run after criaLista and criaInfoAdicional, because it connects to DbGrid_FoCadProduto and
// DbGridInfoAddItem, which those create.
void TFoCadProduto::criaMenus()
{
    PopupLista = new QMenu(this);
    PopupLista->setObjectName(QStringLiteral("PopupLista"));
    struct Item {
        QString nome;
        const char* texto;
        std::function<void()> acao;  // none: its form comes later, the item shows disabled
    };
    const Item itens[] = {
        {QStringLiteral("MnClonarProduto"), "Clonar Produto", [this] { MnClonarProdutoClick(); }},
        {QStringLiteral("MnConsultaEntradasCustos"), "Consulta Entradas e Custos", [this] { EntradasCustosClick(); }},
        // The installations that keep colours get the colour-and-size card.
        {kMenuFichaEstoque, "Consulta Ficha de Estoque",
         [this] {
             // The installation rule fichaPorCor picks which card opens; both get the current
             // product's code.
             RegrasDeInstalacaoProduto().fichaPorCor.holds() ? AbreFichaEstoque2(codigoAtual())
                                                             : AbreFichaEstoque(codigoAtual());
         }},
        {QStringLiteral("MnConsultaMovimentacao"), "Consulta Movimentação do Produto", [this] { MovimentacaoClick(); }},
        {QStringLiteral("MnConsultaSaldo"), "Consulta Saldo Produto",
         [this] { AbreConsSaldosPorProduto(codigoAtual()); }},
        {QStringLiteral("MnLogAlteracaoDescricao"), "Consulta Log de Alteração de Descrição do Produto",
         [this] { LogAlteracaoDescricaoClick(); }},
        {QStringLiteral("MnAliquotasImportacao"), "Cadastro de Alíquotas de Importação Por Origem",
         [this] { ImpImportacaoClick(); }},
        {QStringLiteral("MnRestauraColunasLista"), ">> Colunas do Grid - Restaurar Padrão",
         [this] { RestauraColunasClick(DbGrid_FoCadProduto); }},
    };
    // Each action gets its object name, so it can be found by name, and is enabled only when its
    // entry has an action.
    for (const Item& i : itens) {
        QAction* a = PopupLista->addAction(QString::fromUtf8(i.texto));
        a->setObjectName(i.nome);
        a->setEnabled(bool(i.acao));
        // The action is captured by value, so the connection keeps its own copy after the local
        // array is gone.
        if (i.acao) connect(a, &QAction::triggered, this, [this, acao = i.acao] { runGuarded(acao); });
    }
    PopupInfo = new QMenu(this);
    PopupInfo->setObjectName(QStringLiteral("PopupInfo"));
    QAction* restaura = PopupInfo->addAction(QStringLiteral(">> Colunas do Grid - Restaurar Padrão"));
    restaura->setObjectName(QStringLiteral("MnRestauraColunasInfo"));
    connect(restaura, &QAction::triggered, this,
            [this] { runGuarded([this] { RestauraColunasClick(DbGridInfoAddItem); }); });
    // customContextMenuRequested gives a scroll area's position in viewport coordinates, so it is
    // mapped from the viewport to the screen before the menu opens there.
    connect(DbGrid_FoCadProduto, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupLista->popup(DbGrid_FoCadProduto->viewport()->mapToGlobal(p));
    });
    connect(DbGridInfoAddItem, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupInfo->popup(DbGridInfoAddItem->viewport()->mapToGlobal(p));
    });
}

// Nothing is saved from the list page, so Gravar is disabled each time the list is shown.
void TFoCadProduto::TabListaShow()
{
    // The page buttons of the regions, sizes and observations follow the right to write.
    BotaoGravar->setEnabled(false);
}

// Changes the search order from the combo: the label, the table's index and a cleared search box.
void TFoCadProduto::ComboBox1Change()
{
    // The label beside the search box shows the chosen order's text.
    const OrdemPesquisaProduto& ordem = OrdemProdutoDoItem(ComboBox1->currentIndex());
    Label1->setText(ordem.item);
    // The table keeps its product and has the grid read the rows in the order's sequence.
    if (ComboBox1->currentIndex() != kOrdemFormula && TEstProma->indexName() != ordem.indice)
        TEstProma->setIndexName(ordem.indice);
    // buscando_ is set around the clear so the textChanged it fires reaches EdPesquisaChange and
    // returns at once, instead of searching with an empty text.
    buscando_ = true;
    EdPesquisa->clear();
    buscando_ = false;
    EdPesquisa->setFocus();
}

// Moves the table, and so the grid, to the product matching what has been typed, following the
// current order.
void TFoCadProduto::EdPesquisaChange()
{
    // Skips changes made by ComboBox1Change, and any change while the table is closed.
    if (buscando_ || !TEstProma->active()) return;
    const QString texto = EdPesquisa->text();
    const int item = ComboBox1->currentIndex();
    // The formula order searches the Formula field, case-insensitive and by partial key, whatever
    // the index.
    if (item == kOrdemFormula) {
        TEstProma->locate(QStringLiteral("Formula"), texto, {.caseInsensitive = true, .partialKey = true});
        return;
    }
    // In the other orders an empty box leaves the position where it is.
    if (texto.isEmpty()) return;
    // ChaveProduto builds the key for the chosen order from the text and the branch. With no key
    // nothing moves; with one, findNearest goes to the closest row in the index.
    if (const std::optional<QVariantList> chave = ChaveProduto(item, texto, contexto().FilialAtual))
        TEstProma->findNearest(*chave);
}

// Collects the filter fields into a FiltroProdutos and hands the condition CondicaoFiltro builds
// to aplicaCondicao. Installations 86 and 239 must pass password 171 first.
void TFoCadProduto::BtnFiltrarClick()
{
    if ((contexto().NumeroClienteInstalacao == 86 || contexto().NumeroClienteInstalacao == 239) &&
        !foundation::AutorizaSenha(171))
        return;
    FiltroProdutos f;
    f.situacao = CbxSituacao->currentIndex();
    f.referencia = EdFiltroReferencia->text();
    f.refFornec = EdFiltroRefFornec->text();
    f.nome2 = EdFiltroNome2->text();
    f.nome3 = EdFiltroNome3->text();
    f.ncm = EdFiltroNcm->text();
    f.unidade = EdFiltroUnidade->text();
    f.marca = EdFiltroMarca->text();
    f.origem = EdFiltroOrigem->text();
    f.ncmPreenchida = CbxNcm->currentIndex();
    const CondicaoLista c = CondicaoFiltro(contexto().FilialAtual, f);
    aplicaCondicao(c);
}

// Clears the listed text filters and applies the branch-only condition from CondicaoSemFiltro; the
// combos keep their selection. preambuloComando calls it before each command, then goes back to
// the product it was on.
void TFoCadProduto::BtnSemFiltroClick()
{
    for (QLineEdit* e : {EdFiltroReferencia, EdFiltroRefFornec, EdFiltroNome2, EdFiltroNome3, EdFiltroNcm,
                         EdFiltroUnidade, EdFiltroMarca})
        e->clear();
    const CondicaoLista c = CondicaoSemFiltro(contexto().FilialAtual);
    aplicaCondicao(c);
}

// Switches to the code order first, so what the selection writes into EdPesquisa is searched as a
// product code.
void TFoCadProduto::BtnPesquisaClick()
{
    if (ComboBox1->currentIndex() != kOrdemCodigo) {
        EdPesquisa->clear();
        ComboBox1->setCurrentIndex(kOrdemCodigo);
    }
    // A selection over the products, returning Cod_Reduz into EdPesquisa.
    foundation::SelecaoMultipla(db::aliases::kBrixel,
                                QStringLiteral(" SELECT Cod_Reduz as Codigo, Nome1 as Descricao FROM \"ESTPROMA.DB\" Estproma "),
                                QString(), QString(), QStringLiteral("Cod_Reduz"), QStringLiteral("Nome1"),
                                QStringLiteral("Codigo"), QString(), EdPesquisa, 1);
}

// The same selection over the NCM table, returning the NCM code into DbeClasFisc on the record
// page.
void TFoCadProduto::BtnNcmClick()
{
    foundation::SelecaoMultipla(
        db::aliases::kBrixel,
        QStringLiteral(" SELECT NCM as Codigo, Descricao as Descricao FROM \"EstpromaNCM.DB\" EstpromaNCM "), QString(),
        QString(), QStringLiteral("NCM"), QStringLiteral("Descricao"), QStringLiteral("Codigo"), QString(), DbeClasFisc,
        1);
}

void TFoCadProduto::PFiltrosAddClick()
{
    // A panel above its closed height closes; otherwise it opens to kFiltrosAberto.
    alturaPainel(PFiltrosAdd, kConteudoFiltros,
                 PFiltrosAdd->maximumHeight() > kFiltrosFechado ? kFiltrosFechado : kFiltrosAberto, kFiltrosFechado);
}

void TFoCadProduto::PInfoAddItemClick()
{
    // At kInfoFechado it opens to kInfoAberto; at any greater height it closes.
    AlturaInfoAddItem(PInfoAddItem->maximumHeight() > kInfoFechado ? kInfoFechado : kInfoAberto);
}

// Sets the filters panel to a given height, with its contents shown only above kFiltrosFechado.
void TFoCadProduto::AlturaFiltrosAdd(int altura)
{
    alturaPainel(PFiltrosAdd, kConteudoFiltros, altura, kFiltrosFechado);
}

void TFoCadProduto::AlturaInfoAddItem(int altura)
{
    // The grid is found by the object name given to it in criaInfoAdicional.
    alturaPainel(PInfoAddItem, "DbGridInfoAddItem", altura, kInfoFechado);
}

// The button stays disabled while the report column setup runs; the Reabilita guard enables it
// again on every way out of this method, including an exception.
void TFoCadProduto::BotaoImprimirClick()
{
    BotaoImprimir->setEnabled(false);
    struct Reabilita {
        QPushButton* b;
        ~Reabilita() { b->setEnabled(true); }
    } reabilita{BotaoImprimir};
    foundation::ConfiguraColunasRelatorio(QStringLiteral("Relatório de produtos"), DbGrid_FoCadProduto, objectName());
}

// Refreshes TEstProma; the grid reads it through its model.
void TFoCadProduto::BotaoAtualizarClick()
{
    // The product read again, and the grid the list, staying on the product while it exists.
    TEstProma->refresh();
}

// Erases the grid's saved layout, clears SalvarLayout, tells the user the form will close, then
// closes it. SalvarLayout is already false when close() runs.
void TFoCadProduto::RestauraColunasClick(QTableView* grid)
{
    foundation::ApagaLayoutGrid(grid);
    SalvarLayout = false;
    ui::information(QStringLiteral("Para concluir esta alteração, a tela será fechada!!!"));
    close();
}

// Opens the product's entries and costs with the current code, this form as parent.
void TFoCadProduto::EntradasCustosClick()
{
    AbreConsultaEntradasProdutos(codigoAtual(), this);
}

void TFoCadProduto::MovimentacaoClick()
{
    customers::AbreConsultaMovProduto(QString::number(codigoAtual()), QString());
}

// Shows, in a modal window, the description log that gravaLogDescricao writes: one row per product
// and day, oldest first. It needs the AcessoConsultaLogAlteraProduto permission.
void TFoCadProduto::LogAlteracaoDescricaoClick()
{
    if (!foundation::VerificaPermissaoUsuario(QStringLiteral("AcessoConsultaLogAlteraProduto"), true)) return;
    const int codigo = codigoAtual();
    // A code of 0 means no current product, and then nothing opens.
    if (!codigo) return;
    // The window lives on the stack; the query, the grid and the model are its children, so all of
    // them go when the method returns after execModal.
    QDialog janela(this);
    janela.setObjectName(QStringLiteral("FoLogAlteracaoProduto"));
    janela.setWindowTitle(QStringLiteral("Produto : %1 - %2").arg(codigo).arg(TEstProma->value(QStringLiteral("NOME1")).toString()));
    janela.resize(545, 400);
    auto* titulo = new QLabel(QStringLiteral("Log de Alteração da Descrição do Produto :"), &janela);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    // Filtered by the current branch and the product's code, in the same way gravaLogDescricao
    // keys its rows.
    auto* consulta = new db::Query(
        db::aliases::kBrixel,
        QStringLiteral("SELECT * FROM Sped_AlteraProduto WHERE Filial = ? AND Cod_Reduz = ? ORDER BY DataAlteracao"),
        &janela);
    consulta->addBindValue(contexto().FilialAtual);
    consulta->addBindValue(codigo);
    consulta->open();
    auto* grade = new QTableView(&janela);
    grade->setObjectName(QStringLiteral("GridLogAlteracao"));
    // Two columns: the day of the change and the description that change replaced.
    ui::bindTableView(grade, new ui::DatasetModel(consulta,
                                                  {{QStringLiteral("DataAlteracao"), 95, QStringLiteral("Data Altera")},
                                                   {QStringLiteral("Descricao"), 380, QStringLiteral("Descrição Anterior")}},
                                                  &janela));
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(titulo);
    layout->addWidget(grade, 1);
    ui::execModal(janela);
}

}  // namespace plexon::products
