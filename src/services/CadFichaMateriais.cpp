// The material sheets: list with its pop-up menu, and the sheet's own page.
#include "services/CadFichaMateriais.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/ListSearch.h"
#include "foundation/FormControls.h"
#include "foundation/SelecaoMultipla.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/OrderedGridModel.h"
#include "platform/ui/WheelAsArrowKeys.h"
#include "services/EditableGridModel.h"
#include "services/MaterialSheetOrder.h"
#include "services/MaterialSheetReport.h"
#include "services/SearchBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::services {

using core::contexto;

namespace {

// The database name given to the sheet and item tables, to the customer lookups and to the sheet
// helpers (snapshot, delete, clone) in this file.
const QString kBancoFichas = QStringLiteral("Brixel");
// The sheet list's orders, by the index of the clicked title, and how its search box matches.
struct OrdemFicha {
    // The ORDER BY clause appended to the list's query, where A is the sheet table and B is the
    // customer table joined to it.
    const char* ordem;
    // The list model's column that the search box positions on, matched by name.
    const char* campo;
    // How the typed text is matched: Inicio for every order except the date order, which uses
    // Data.
    core::BuscaLista busca;
};
// The name of a customer of the branch; nothing for a code of no customer there.
std::optional<QString> nomeClienteFicha(int codigo)
{
    // The positional binds follow the placeholders: branch first, then the code. A customer
    // registered only under another branch therefore counts as none.
    db::Query q(kBancoFichas, QStringLiteral("SELECT Nome FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"));
    q.addBindValue(contexto().FilialAtual);
    q.addBindValue(codigo);
    q.open();
    // An empty result gives nullopt. BotaoGravarClick treats that as no valid customer, and
    // EdClienteChange shows it as a blank name.
    if (q.isEmpty()) return std::nullopt;
    return q.field(0).asString();
}

// Indexed by the clicked title's column, so the five entries follow the list model's five columns
// in order. The date, customer code and customer name orders end with A.CODIGO, so rows tied on
// the first column keep a fixed order.
const OrdemFicha kOrdensFicha[] = {
    {"ORDER BY A.CODIGO", "Codigo", core::BuscaLista::Inicio},
    {"ORDER BY A.DATA, A.CODIGO", "Data", core::BuscaLista::Data},
    {"ORDER BY A.DESCRICAO", "Descricao", core::BuscaLista::Inicio},
    {"ORDER BY A.COD_CLIFOR, A.CODIGO", "Cod_Clifor", core::BuscaLista::Inicio},
    {"ORDER BY B.NOME, A.CODIGO", "NOME", core::BuscaLista::Inicio},
};

}  // namespace

// The datasets are created first because the page builders below hand them to grid models and
// field bindings.
TFoCadFichaMateriais::TFoCadFichaMateriais(QWidget* parent) : RegisterForm(parent)
{
    setObjectName(QStringLiteral("FoCadFichaMateriais"));
    setWindowTitle(QStringLiteral("Cadastro de Ficha de Materiais"));
    freeOnClose(FoCadFichaMateriais);
    tbFicha = new db::Table(kBancoFichas, QStringLiteral("FichaMateriais"), this);
    tbFicha->setObjectName(QStringLiteral("tbFicha"));
    // qrFichas has no SQL of its own. AbreListaFichas rebuilds it on every opening, as
    // AbreListaMateriais does for qrProdutos.
    qrFichas = new db::Query(this);
    qrFichas->setObjectName(QStringLiteral("qrFichas"));
    tbItens = new db::Table(kBancoFichas, QStringLiteral("FichaMatItens"), this);
    tbItens->setObjectName(QStringLiteral("tbItens"));
    qrProdutos = new db::Query(this);
    qrProdutos->setObjectName(QStringLiteral("qrProdutos"));
    // criaMateriais must run before addDetailEdit below, because it creates DBEditQtdInicial and
    // PanelEscolha, which that call receives.
    criaLista();
    criaCadastro();
    criaMateriais();
    // Hands RegisterForm the item-editing state (itemEmEdicao) and the way to cancel it
    // (BtCancelarItemClick), together with the item's first quantity box and the choice panel.
    addDetailEdit({QStringLiteral("Materiais"), DBEditQtdInicial, [this] { return itemEmEdicao(); },
                   [this] { BtCancelarItemClick(); }, {PanelEscolha}});
    // Filial and Codigo form the sheet key; ligaItens also uses them to limit tbItens to the
    // sheet's items.
    detailsFollow(tbFicha, {QStringLiteral("Filial"), QStringLiteral("Codigo")});
    roda_ = new ui::WheelAsArrowKeys(this);
    resize(1000, 640);
}

TFoCadFichaMateriais::~TFoCadFichaMateriais() = default;

void TFoCadFichaMateriais::criaLista()
{
    QWidget* pagina = listPage();
    // Each change of the search text calls EdPesquisaChange, which moves the list's current row.
    EdPesquisa = caixaPesquisa(QStringLiteral("EdPesquisa"), this, [this] { EdPesquisaChange(); });
    // The column order here must match kOrdensFicha. A title click's column index selects both the
    // ORDER BY and the field the search matches.
    modeloLista_ = new ui::OrderedGridModel(qrFichas,
                                            {{QStringLiteral("Codigo"), 70, QStringLiteral("Código")},
                                             {QStringLiteral("Data"), 90, QStringLiteral("Data")},
                                             {QStringLiteral("Descricao"), 330, QStringLiteral("Descrição")},
                                             {QStringLiteral("Cod_Clifor"), 80, QStringLiteral("Cod.Cliente")},
                                             {QStringLiteral("NOME"), 300, QStringLiteral("Cliente")}},
                                            this);
    DBGrid1 = gradeOrdenada(QStringLiteral("DBGrid1"), modeloLista_, [this](int c) { DBGrid1TitleClick(c); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Every menu action runs its handler through runGuarded rather than calling it directly from
    // the Qt signal. This covers cloning, printing and order generation.
    const auto item = [this](const char* nome, const QString& texto, void (TFoCadFichaMateriais::*handler)()) {
        QAction* a = PopupMenu1->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    };
    item("ClonarFicha1", QStringLiteral("Clonar Ficha"), &TFoCadFichaMateriais::ClonarFicha1Click);
    item("ImprimirFichaCompleta1", QStringLiteral("Imprimir Ficha - Completa"),
         &TFoCadFichaMateriais::ImprimirFichaCompleta1Click);
    item("ImprimirFichaSoComQuantidade1", QStringLiteral("Imprimir Ficha - Só itens com quantidade"),
         &TFoCadFichaMateriais::ImprimirFichaSoComQuantidade1Click);
    item("GerarPedido1", QStringLiteral("Gerar Pedido"), &TFoCadFichaMateriais::GerarPedido1Click);
    // customContextMenuRequested gives the point in viewport coordinates for a table view, so it
    // is mapped from the viewport to place the menu at the click.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    BotaoIncluir = makeButton(pagina, QStringLiteral("BotaoIncluir"), QStringLiteral("Incluir"), [this] { BotaoIncluirClick(); });
    BotaoAlterar = makeButton(pagina, QStringLiteral("BotaoAlterar"), QStringLiteral("Alterar"), [this] { BotaoAlterarClick(); });
    BotaoExcluir = makeButton(pagina, QStringLiteral("BotaoExcluir"), QStringLiteral("Excluir"), [this] { BotaoExcluirClick(); });
    BotaoFechar = makeButton(pagina, QStringLiteral("BotaoFechar"), QStringLiteral("Fechar"), [this] { BotaoFecharClick(); });
    // The list page stacks the search row, the grid (which takes the spare height) and the button
    // row.
    auto* layout = new QVBoxLayout(pagina);
    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::fieldLabel(pagina, QStringLiteral("LabelPesquisa"), QStringLiteral("Pesquisar"), EdPesquisa));
    busca->addWidget(EdPesquisa, 1);
    layout->addLayout(busca);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BotaoIncluir, BotaoAlterar, BotaoExcluir, BotaoFechar}));
}

void TFoCadFichaMateriais::criaCadastro()
{
    TabCadastro = addPage(QStringLiteral("TabCadastro"), QStringLiteral("Cadastro"));
    DBEditCodigo = foundation::edit(QStringLiteral("DBEditCodigo"));
    // The code is shown but never typed; it is read from the stored record.
    DBEditCodigo->setEnabled(false);
    DBEditDescricao = foundation::edit(QStringLiteral("DBEditDescricao"));
    // Only code and description are bound to the record. The customer box is left unbound because
    // BotaoGravarClick validates it and writes Cod_Clifor itself, and BotaoAlterarClick fills it
    // from the record.
    fields().bind(DBEditCodigo, tbFicha, QStringLiteral("Codigo"));
    fields().bind(DBEditDescricao, tbFicha, QStringLiteral("Descricao"));
    EdCliente = foundation::edit(QStringLiteral("EdCliente"));
    EdCliente->setMaximumWidth(90);
    // Every change re-reads the customer's name. Non-numeric text makes EdClienteChange throw, and
    // that throw goes through runGuarded.
    connect(EdCliente, &QLineEdit::textChanged, this, [this] { runGuarded([this] { EdClienteChange(); }); });
    BtPesqCliente = makeButton(TabCadastro, QStringLiteral("BtPesqCliente"), QStringLiteral("..."),
                               [this] { BtPesqClienteClick(); });
    BtPesqCliente->setToolTip(QStringLiteral("Aciona o cadastro de clientes e fornecedores"));
    BtPesqCliente->setMaximumWidth(30);
    LbNomeCliente = new QLabel;
    LbNomeCliente->setObjectName(QStringLiteral("LbNomeCliente"));
    LbNomeCliente->setMinimumWidth(300);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(EdCliente);
    cliente->addWidget(BtPesqCliente);
    cliente->addWidget(LbNomeCliente, 1);

    BotaoGravar = makeButton(TabCadastro, QStringLiteral("BotaoGravar"), QStringLiteral("Gravar"), [this] { BotaoGravarClick(); });
    BotaoCancelar =
        makeButton(TabCadastro, QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"), [this] { BotaoCancelarClick(); });
    cancelsRecord(BotaoCancelar);
    BotaoMateriais =
        makeButton(TabCadastro, QStringLiteral("BotaoMateriais"), QStringLiteral("Materiais"), [this] { BotaoMateriaisClick(); });
    auto* grade = ui::labelledGrid({
        {ui::fieldLabel(TabCadastro, QString(), QStringLiteral("Código:"), DBEditCodigo), DBEditCodigo},
        {ui::fieldLabel(TabCadastro, QString(), QStringLiteral("Descrição:"), DBEditDescricao), DBEditDescricao},
    });
    // The customer row is a layout (box, button, name label), not a single widget, so it is placed
    // by hand in row 2, below the two rows given to labelledGrid.
    grade->addWidget(ui::fieldLabel(TabCadastro, QString(), QStringLiteral("Cliente:"), EdCliente), 2, 0);
    grade->addLayout(cliente, 2, 1);
    auto* layout = new QVBoxLayout(TabCadastro);
    layout->addLayout(grade);
    layout->addStretch(1);
    layout->addLayout(ui::buttonRow({BotaoGravar, BotaoCancelar, BotaoMateriais}));
}

void TFoCadFichaMateriais::FormShow()
{
    // Each dataset is opened only when closed, so showing the form again keeps them as they are.
    if (!tbFicha->active()) tbFicha->open();
    // ligaItens sets the item range before the table opens. With tbItens closed, it only sets the
    // range without reopening.
    if (!tbItens->active()) {
        ligaItens();
        tbItens->open();
    }
    // Every showing starts the product list ordered by name (3) and the sheet list by code (0),
    // whatever order was clicked last time.
    OrdemProduto = 3;
    modeloProd_->setOrderColumn(OrdemProduto);
    AbreListaMateriais();
    // An empty ModoDocumento means no sheet is open for inclusion or alteration; FormClose relies
    // on this.
    ModoDocumento.clear();
    OrdemLista = 0;
    modeloLista_->setOrderColumn(0);
    mostraLista();
    AbreListaFichas();
}

void TFoCadFichaMateriais::FormClose()
{
    // A sheet left open is cancelled: a new one would otherwise stay without a customer, unlisted.
    if (!ModoDocumento.isEmpty()) runGuarded([this] { BotaoCancelarClick(); });
    // The casts give the braced list a single element type; tables and queries would otherwise not
    // form one initializer list.
    for (db::Dataset* d : {static_cast<db::Dataset*>(tbFicha), static_cast<db::Dataset*>(qrFichas),
                           static_cast<db::Dataset*>(tbItens), static_cast<db::Dataset*>(qrProdutos)})
        d->close();
}

void TFoCadFichaMateriais::mostraLista()
{
    // Back on the list page, the grid takes the focus so the arrow keys move through the sheets at
    // once.
    showList();
    DBGrid1->setFocus();
}

void TFoCadFichaMateriais::AbreListaFichas()
{
    // The query is closed before its SQL is replaced and rebuilt.
    qrFichas->close();
    qrFichas->clearSql();
    // A sheet whose customer is gone (deleted, or never of the branch) stays listed with its
    // customer's code and no name: nothing else reaches it. One being included (no customer
    // before its Gravar) is no sheet yet.
    qrFichas->addSql(QStringLiteral("SELECT A.*, B.NOME"));
    qrFichas->addSql(QStringLiteral("  FROM FICHAMATERIAIS A LEFT JOIN CLIFOR B"));
    qrFichas->addSql(QStringLiteral("    ON B.FILIAL = A.FILIAL AND B.COD_CLIFOR = A.COD_CLIFOR"));
    // PFIL is a named parameter, bound by name after the ORDER BY is added.
    qrFichas->addSql(QStringLiteral(" WHERE A.FILIAL = :PFIL AND A.COD_CLIFOR <> 0"));
    // OrdemLista must be 0 to 4. DBGrid1TitleClick and FormShow are the only places that set it,
    // and both keep it in that range.
    qrFichas->addSql(QLatin1String(kOrdensFicha[OrdemLista].ordem));
    qrFichas->bindValue(QStringLiteral("PFIL"), contexto().FilialAtual);
    qrFichas->open();
}

void TFoCadFichaMateriais::DBGrid1TitleClick(int coluna)
{
    // A column outside the orders is ignored. For example, -1 or 5 leaves the order and the list
    // untouched.
    if (coluna < 0 || coluna >= int(std::size(kOrdensFicha))) return;
    OrdemLista = coluna;
    modeloLista_->setOrderColumn(coluna);
    AbreListaFichas();
}

void TFoCadFichaMateriais::EdPesquisaEnter()
{
    // Called from eventFilter when the box gains focus, so each visit starts a fresh search.
    EdPesquisa->clear();
}

void TFoCadFichaMateriais::EdPesquisaChange()
{
    // With OrdemLista 4, for example, the typed text is matched against the NOME column using
    // Inicio.
    const OrdemFicha& ordem = kOrdensFicha[OrdemLista];
    core::PosicionaLista(*modeloLista_, QLatin1String(ordem.campo), ordem.busca, EdPesquisa->text());
}

std::pair<int, int> TFoCadFichaMateriais::fichaDaLista()
{
    // Gives {0, 0} when the list is closed or empty. Callers test only the code, treating 0 as no
    // sheet.
    if (!qrFichas->active() || qrFichas->isEmpty()) return {0, 0};
    return {qrFichas->value(QStringLiteral("Filial")).toInt(), qrFichas->value(QStringLiteral("Codigo")).toInt()};
}

bool TFoCadFichaMateriais::localizaFichaDaLista()
{
    const auto [filial, codigo] = fichaDaLista();
    // A code of 0 skips the lookup. findKey fails if the sheet was deleted since the list was
    // read.
    return codigo != 0 && tbFicha->findKey({filial, codigo});
}

int TFoCadFichaMateriais::codigoFicha()
{
    // Reads the current tbFicha record: the list's sheet after localizaFichaDaLista, or the new
    // sheet after BotaoIncluirClick.
    return tbFicha->value(QStringLiteral("Codigo")).toInt();
}

bool TFoCadFichaMateriais::fichaEmEdicao() const
{
    return tbFicha->state() == db::DatasetState::Insert || tbFicha->state() == db::DatasetState::Edit;
}

void TFoCadFichaMateriais::BotaoIncluirClick()
{
    // The mode is set before the record is created, so the failure path below has to clear it
    // again.
    ModoDocumento = foundation::kIncludeMode;
    // A new sheet has nothing to put back, so Desfazer is emptied rather than left holding the
    // items of an earlier sheet.
    Desfazer.clear();
    tbFicha->append();
    tbFicha->setValue(QStringLiteral("Filial"), contexto().FilialAtual);
    tbFicha->setValue(QStringLiteral("Data"), os::Clock::today());
    // The new sheet is stored at once. If that fails, the append is cancelled, the mode is cleared
    // and the error is rethrown, leaving the form as it was.
    try {
        postNewSheet(*tbFicha);
    } catch (...) {
        tbFicha->cancel();
        ModoDocumento.clear();
        throw;
    }
    // The stored sheet is reopened for editing. ligaItens runs after the store, so the item range
    // uses the sheet's new code.
    core::EditaRegistro(*tbFicha);
    ligaItens();
    fields().load();
    // A new sheet starts with no customer; BotaoGravarClick will not save it until one is chosen.
    EdCliente->clear();
    showPages({TabCadastro}, TabCadastro);
    DBEditDescricao->setFocus();
}

void TFoCadFichaMateriais::BotaoAlterarClick()
{
    // Nothing happens when the list is empty or its sheet is gone.
    if (!localizaFichaDaLista()) return;
    // If the record cannot be put in edit, the mode stays empty and the page is not shown.
    if (!core::EditaRegistro(*tbFicha)) return;
    ModoDocumento = foundation::kAlterMode;
    // The items are snapshotted before anything on the materials page can change them.
    // BtCancelarItensClick puts them back from this copy.
    Desfazer = snapshotItems(kBancoFichas, tbFicha->value(QStringLiteral("Filial")).toInt(), codigoFicha());
    ligaItens();
    tbItens->first();
    fields().load();
    showPages({TabCadastro}, TabCadastro);
    // Setting the text fires EdClienteChange, which fills in the customer's name.
    EdCliente->setText(tbFicha->value(QStringLiteral("Cod_Clifor")).toString());
    DBEditDescricao->setFocus();
}

void TFoCadFichaMateriais::EdClienteChange()
{
    const QString texto = EdCliente->text().trimmed();
    // A cleared box blanks the name label without raising an error.
    if (texto.isEmpty()) {
        LbNomeCliente->clear();
        return;
    }
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    // Surrounding spaces are trimmed first, so " 12 " gives 12, while "12a" throws.
    if (!numero) throw db::DbError(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto), db::DbError::Kind::InvalidValue);
    // A number belonging to no customer of the branch shows a blank name, not an error.
    LbNomeCliente->setText(nomeClienteFicha(codigo).value_or(QString()));
}

void TFoCadFichaMateriais::BtPesqClienteClick()
{
    // The choice is limited to the current branch's customers by the where text built here.
    foundation::SelecaoMultipla(kBancoFichas, QStringLiteral(" SELECT Cod_Clifor as Codigo, Nome as Descricao FROM Clifor "),
                                QStringLiteral(" Where filial=%1").arg(contexto().FilialAtual), QString(),
                                QStringLiteral("Cod_Clifor"), QStringLiteral("Nome"), QStringLiteral("Codigo"), QString(),
                                EdCliente, 1);
}

void TFoCadFichaMateriais::BotaoGravarClick()
{
    // An item still open on the materials page stops the save.
    if (!detailEditsClosed()) return;
    // The sheet is listed only with a customer of its branch, so no other code is kept.
    bool numero = false;
    const int cliente = EdCliente->text().trimmed().toInt(&numero);
    // For example, an empty or "abc" box fails the number test. "999" with no such customer in the
    // branch fails the lookup. Both show the message and keep the page open.
    if (!numero || !nomeClienteFicha(cliente)) {
        ui::message(QStringLiteral("Escolha um cliente para esta ficha."));
        return;
    }
    // Reopens the record for editing when it is not already in insert or edit; if that is refused,
    // nothing is saved.
    if (!fichaEmEdicao() && !core::EditaRegistro(*tbFicha)) return;
    // The bound boxes are stored first, and Cod_Clifor is set after them from the validated
    // number.
    fields().store(tbFicha);
    tbFicha->setValue(QStringLiteral("Cod_Clifor"), cliente);
    const db::Table::RecordSave gravar(*tbFicha);  // a sheet being included is one from now on
    tbFicha->post();
    ModoDocumento.clear();
    mostraLista();
    AbreListaFichas();
}

void TFoCadFichaMateriais::BotaoCancelarClick()
{
    // Any open item is cancelled before the sheet is.
    cancelDetailEdits();
    // Branch and code are read before the cancel, so they belong to the sheet being abandoned.
    const int filial = tbFicha->value(QStringLiteral("Filial")).toInt();
    const int codigo = codigoFicha();
    if (fichaEmEdicao()) tbFicha->cancel();
    // A new sheet goes whole, with the items entered meanwhile.
    if (ModoDocumento == foundation::kIncludeMode && codigo != 0) deleteSheet(kBancoFichas, filial, codigo);
    ModoDocumento.clear();
    mostraLista();
    AbreListaFichas();
}

void TFoCadFichaMateriais::BotaoExcluirClick()
{
    // The confirmation comes first, even on an empty list; in that case nothing is found and
    // nothing is deleted.
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro"))) return;
    if (localizaFichaDaLista())
        deleteSheet(kBancoFichas, tbFicha->value(QStringLiteral("Filial")).toInt(), codigoFicha());
    // The table is refreshed so it no longer holds the deleted record; the list is then read
    // again.
    tbFicha->refresh();
    AbreListaFichas();
}

void TFoCadFichaMateriais::BotaoFecharClick()
{
    close();
}

void TFoCadFichaMateriais::ClonarFicha1Click()
{
    if (!ui::confirm(QStringLiteral("Confirma clonagem desta ficha?"))) return;
    const auto [filial, codigo] = fichaDaLista();
    if (codigo == 0) return;
    // The clone goes into the current branch. A returned 0 means no sheet was made, so the list is
    // not reread.
    const int numero = cloneSheet(kBancoFichas, filial, codigo, contexto().FilialAtual);
    if (numero == 0) return;
    AbreListaFichas();
    ui::message(QStringLiteral("Gerou Ficha Nº: %1").arg(numero));
}

void TFoCadFichaMateriais::ImprimirFichaCompleta1Click()
{
    const auto [filial, codigo] = fichaDaLista();
    // false prints every item. ImprimirFichaSoComQuantidade1Click passes true to print only items
    // with a quantity.
    if (codigo != 0) MontaValoresImpressao(filial, codigo, false);
}

void TFoCadFichaMateriais::ImprimirFichaSoComQuantidade1Click()
{
    const auto [filial, codigo] = fichaDaLista();
    if (codigo != 0) MontaValoresImpressao(filial, codigo, true);
}

void TFoCadFichaMateriais::GerarPedido1Click()
{
    const auto [filial, codigo] = fichaDaLista();
    // A menu click on an empty list does nothing.
    if (codigo != 0) GeraPedidoFicha(filial, codigo);
}

bool TFoCadFichaMateriais::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a search box clears it, so every search starts from empty text.
    if (event->type() == QEvent::FocusIn) {
        if (watched == EdPesquisa) runGuarded([this] { EdPesquisaEnter(); });
        if (watched == EdPesqProd) runGuarded([this] { EdPesqProdEnter(); });
    }
    // Leaving any of the three quantity boxes recomputes the balance, in addition to the
    // recomputation on each edit.
    if (event->type() == QEvent::FocusOut &&
        (watched == DBEditQtdInicial || watched == DBEditQtdCompl || watched == DBEditQtdRetorno))
        runGuarded([this] { CalculaSaldoItem(); });
    // The event is always passed on, so focus handling still reaches the boxes themselves.
    return RegisterForm::eventFilter(watched, event);
}

}  // namespace plexon::services
