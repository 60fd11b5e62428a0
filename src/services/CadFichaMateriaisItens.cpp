// The materials page of the material sheets: the item panel (grid typed over, re-pricing, undo)
// and the choice panel (the item's values and the product list). Of the two panels only one is
// enabled at a time, painted light yellow.
#include "services/CadFichaMateriais.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "core/ListSearch.h"
#include "foundation/FormControls.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/OrderedGridModel.h"
#include "services/EditableGridModel.h"
#include "services/RepricingPassword.h"
#include "services/SearchBox.h"
#include "platform/db/Values.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::services {

using core::contexto;

namespace {

// The product list's orders and the field its search box matches.
struct OrdemMaterial {
    // The clause appended last by AbreListaMateriais.
    const char* ordem;
    // The product model's column that EdPesqProdChange searches.
    const char* campo;
};
// Indexed by OrdemProduto and by the product grid's title column. The four entries follow the
// model's first four columns; UNID_PAD, column 4, has no order.
const OrdemMaterial kOrdensMaterial[] = {
    {"ORDER BY COD_REDUZ", "COD_REDUZ"},
    {"ORDER BY REFERENCIA", "REFERENCIA"},
    {"ORDER BY MARCA", "MARCA"},
    {"ORDER BY NOME1", "NOME1"},
};
// Columns of the item grid that are never typed: item, code, balance, unit price.
const QList<int> kColunasItemSoLeitura{0, 1, 8, 10};
// In the order the balance calculation takes them: initial, complement, return. afterTyped also
// uses this list to decide whether a typed column affects the balance.
const QStringList kQuantidadesItem{QStringLiteral("Qtd_Inicial"), QStringLiteral("Qtd_Compl"),
                                   QStringLiteral("Qtd_Retorno")};

// The balance from the item's three quantities as they stand in the dataset.
void setItemBalance(db::Dataset& itens)
{
    // Qtd_Saldo is never typed. It is always written here from the three quantities currently held
    // in the record.
    itens.setValue(QStringLiteral("Qtd_Saldo"),
                   CalculaSaldoItem(itens.value(kQuantidadesItem[0]).toDouble(), itens.value(kQuantidadesItem[1]).toDouble(),
                                    itens.value(kQuantidadesItem[2]).toDouble())
                       .toDouble());
}

}  // namespace

void TFoCadFichaMateriais::criaMateriais()
{
    TabMateriais = addPage(QStringLiteral("TabMateriais"), QStringLiteral("Materiais"));
    criaPainelItens();
    criaPainelEscolha();
    // The item panel sits above the choice panel, with equal stretch.
    auto* layout = new QVBoxLayout(TabMateriais);
    layout->addWidget(PanelItens, 1);
    layout->addWidget(PanelEscolha, 1);
}

void TFoCadFichaMateriais::criaPainelItens()
{
    PanelItens = painelAlternado(QStringLiteral("PanelItens"));
    const auto coluna = [](const char* campo, int largura, const char* titulo, int decimais = -1) {
        return ui::GridColumn{QLatin1String(campo), largura, QString::fromUtf8(titulo), decimais};
    };
    // Column indices follow this list: Item 0, Cod_Reduz 1, Qtd_Saldo 8, Vlr_Unitario 10.
    // kColunasItemSoLeitura depends on those positions, so reordering the list means updating it.
    modeloItens_ = new EditableGridModel(tbItens,
                                         {coluna("Item", 40, "Item"), coluna("Cod_Reduz", 60, "Código"),
                                          coluna("Descricao", 210, "Descrição"), coluna("Unidade", 45, "Unid."),
                                          coluna("Qtd_Separada", 70, "Separado", 1), coluna("Qtd_Inicial", 70, "Qt.Inicial", 1),
                                          coluna("Qtd_Compl", 70, "Qt.Compl.", 1), coluna("Qtd_Retorno", 70, "Qtd.Ret.", 1),
                                          coluna("Qtd_Saldo", 70, "Qt.Saldo", 1), coluna("Faturado", 35, "Fat."),
                                          coluna("Vlr_Unitario", 85, "Vlr.Unitario", 2),
                                          coluna("GerarPedido", 85, "GerarPedido")},
                                         this);
    modeloItens_->setReadOnlyColumns(kColunasItemSoLeitura);
    // The field name is compared case-insensitively. Typing into Qtd_Separada or the price leaves
    // the balance alone; typing into any of the three quantities rewrites it.
    modeloItens_->afterTyped = [](db::Dataset& itens, const QString& campo) {
        if (kQuantidadesItem.contains(campo, Qt::CaseInsensitive)) setItemBalance(itens);
    };
    DBGridItens = new QTableView;
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    ui::bindTableView(DBGridItens, modeloItens_);

    BtIncluirItem = makeButton(PanelItens, QStringLiteral("BtIncluirItem"), QStringLiteral("Incluir"),
                               [this] { BtIncluirItemClick(); });
    BtAlterarItem = makeButton(PanelItens, QStringLiteral("BtAlterarItem"), QStringLiteral("Alterar"),
                               [this] { BtAlterarItemClick(); });
    BtExcluirItem = makeButton(PanelItens, QStringLiteral("BtExcluirItem"), QStringLiteral("Excluir"),
                               [this] { BtExcluirItemClick(); });
    BtEncerrar = makeButton(PanelItens, QStringLiteral("BtEncerrar"), QStringLiteral("Encerrar"), [this] { BtEncerrarClick(); });
    BtCancelarItens = makeButton(PanelItens, QStringLiteral("BtCancelarItens"), QStringLiteral("Cancelar"),
                                 [this] { BtCancelarItensClick(); });

    GbAlterarPrecos = new QGroupBox(QStringLiteral(" Alterar Preços "));
    GbAlterarPrecos->setObjectName(QStringLiteral("GbAlterarPrecos"));
    RbAumentar = new QRadioButton(QStringLiteral("Aumentar"));
    RbAumentar->setObjectName(QStringLiteral("RbAumentar"));
    RbDiminuir = new QRadioButton(QStringLiteral("Diminuir"));
    RbDiminuir->setObjectName(QStringLiteral("RbDiminuir"));
    EdPercentual = new QDoubleSpinBox;
    EdPercentual->setObjectName(QStringLiteral("EdPercentual"));
    // The percentage runs from 0 to 999.999 with three decimals; the direction comes from the two
    // radio buttons.
    EdPercentual->setDecimals(3);
    EdPercentual->setRange(0, 999.999);
    BtOkPrecos = makeButton(GbAlterarPrecos, QStringLiteral("BtOkPrecos"), QStringLiteral("OK"), [this] { BtOkPrecosClick(); });
    auto* precos = new QHBoxLayout(GbAlterarPrecos);
    precos->addWidget(RbAumentar);
    precos->addWidget(RbDiminuir);
    precos->addWidget(ui::fieldLabel(GbAlterarPrecos, QString(), QStringLiteral("Percentual"), EdPercentual));
    precos->addWidget(EdPercentual);
    precos->addWidget(BtOkPrecos);

    auto* botoes = ui::buttonRow({BtIncluirItem, BtAlterarItem, BtExcluirItem, BtEncerrar, BtCancelarItens});
    botoes->addWidget(GbAlterarPrecos);
    auto* layout = new QVBoxLayout(PanelItens);
    layout->addWidget(DBGridItens, 1);
    layout->addLayout(botoes);
}

void TFoCadFichaMateriais::criaPainelEscolha()
{
    PanelEscolha = painelAlternado(QStringLiteral("PanelEscolha"));
    struct CampoItem {
        // A reference to the member pointer, so the loop below sets the member itself.
        QLineEdit*& edit;
        const char* nome;
        const char* campo;
        const char* legenda;
    };
    const CampoItem campos[] = {
        {DBEditDescrItem, "DBEditDescrItem", "Descricao", "Descrição"},
        {DBEditUnidade, "DBEditUnidade", "Unidade", "Unidade"},
        {DBEditVlrUnitario, "DBEditVlrUnitario", "Vlr_Unitario", "Vlr. Unitário"},
        {DBEditQtdInicial, "DBEditQtdInicial", "Qtd_Inicial", "Qtd. Inicial"},
        {DBEditQtdCompl, "DBEditQtdCompl", "Qtd_Compl", "Qtd. Compl."},
        {DBEditQtdRetorno, "DBEditQtdRetorno", "Qtd_Retorno", "Qtd. Retornou"},
        {DBEditQtdSaldo, "DBEditQtdSaldo", "Qtd_Saldo", "Qtd. Saldo"},
    };
    auto* grade = new QGridLayout;
    int posicao = 0;
    for (const CampoItem& c : campos) {
        c.edit = foundation::edit(QLatin1String(c.nome));
        camposItem_.bind(c.edit, tbItens, QLatin1String(c.campo));
        // Description (position 0) takes row 0 alone. The other six go three per row: 1 to row 1
        // column 0, 3 to row 1 column 4, 4 to row 2 column 0, 6 to row 2 column 4.
        const int linha = posicao == 0 ? 0 : 1 + (posicao - 1) / 3;
        const int col = posicao == 0 ? 0 : ((posicao - 1) % 3) * 2;
        grade->addWidget(ui::fieldLabel(PanelEscolha, QString(), QString::fromUtf8(c.legenda), c.edit), linha, col);
        // Each label goes in column col and its box in col + 1. The description box spans 5
        // columns, reaching across the three pairs below it.
        grade->addWidget(c.edit, linha, col + 1, 1, posicao == 0 ? 5 : 1);
        ++posicao;
    }
    // The balance is shown but never typed; CalculaSaldoItem fills it.
    DBEditQtdSaldo->setEnabled(false);
    for (QLineEdit* e : {DBEditQtdInicial, DBEditQtdCompl, DBEditQtdRetorno}) {
        e->installEventFilter(this);
        // textEdited fires only for the user's typing, not for setText. Filling the boxes through
        // load() or writing the balance therefore does not trigger a recalculation.
        connect(e, &QLineEdit::textEdited, this, [this] { runGuarded([this] { CalculaSaldoItem(); }); });
    }

    // Each change of the search text moves the product list's current row.
    EdPesqProd = caixaPesquisa(QStringLiteral("EdPesqProd"), this, [this] { EdPesqProdChange(); });
    CbContendo = new QCheckBox(QStringLiteral("Contendo na Descrição -->"));
    CbContendo->setObjectName(QStringLiteral("CbContendo"));
    connect(CbContendo, &QCheckBox::clicked, this, [this] { runGuarded([this] { CbContendoClick(); }); });
    EdContendo = foundation::edit(QStringLiteral("EdContendo"));
    BtBuscar = makeButton(PanelEscolha, QStringLiteral("BtBuscar"), QStringLiteral("Buscar"), [this] { BtBuscarClick(); });
    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::fieldLabel(PanelEscolha, QString(), QStringLiteral("Pesquisar"), EdPesqProd));
    busca->addWidget(EdPesqProd, 1);
    busca->addWidget(CbContendo);
    busca->addWidget(EdContendo, 1);
    busca->addWidget(BtBuscar);

    modeloProd_ = new ui::OrderedGridModel(qrProdutos,
                                           {{QStringLiteral("COD_REDUZ"), 70, QStringLiteral("Código")},
                                            {QStringLiteral("REFERENCIA"), 120, QStringLiteral("Referência")},
                                            {QStringLiteral("MARCA"), 120, QStringLiteral("Marca")},
                                            {QStringLiteral("NOME1"), 330, QStringLiteral("Descrição")},
                                            {QStringLiteral("UNID_PAD"), 50, QStringLiteral("Unid.")}},
                                           this);
    // A title click re-sorts the products through DBGridProdTitleClick.
    DBGridProd = gradeOrdenada(QStringLiteral("DBGridProd"), modeloProd_, [this](int c) { DBGridProdTitleClick(c); });
    // A double click copies the chosen product into the open item.
    connect(DBGridProd, &QTableView::doubleClicked, this, [this] { runGuarded([this] { DBGridProdDblClick(); }); });

    BtGravarItem = makeButton(PanelEscolha, QStringLiteral("BtGravarItem"), QStringLiteral("Gravar"),
                              [this] { BtGravarItemClick(); });
    BtCancelarItem = makeButton(PanelEscolha, QStringLiteral("BtCancelarItem"), QStringLiteral("Cancelar"),
                                [this] { BtCancelarItemClick(); });
    auto* layout = new QVBoxLayout(PanelEscolha);
    layout->addLayout(grade);
    layout->addLayout(busca);
    layout->addWidget(DBGridProd, 1);
    layout->addLayout(ui::buttonRow({BtGravarItem, BtCancelarItem}));
}

void TFoCadFichaMateriais::ligaItens()
{
    // The items of the sheet in `tbFicha`.
    const bool aberta = tbItens->active();
    // Close and reopen happen only when the table is already open. With it closed, as in FormShow,
    // only the range is set.
    if (aberta) tbItens->close();
    // The range is the branch and code of tbFicha's current record.
    tbItens->setRange({tbFicha->value(QStringLiteral("Filial")).toInt(), codigoFicha()});
    if (aberta) tbItens->open();
}

bool TFoCadFichaMateriais::itemEmEdicao() const
{
    return tbItens->state() == db::DatasetState::Insert || tbItens->state() == db::DatasetState::Edit;
}

void TFoCadFichaMateriais::BotaoMateriaisClick()
{
    // Each visit resets repricing to an increase of 0 percent.
    RbAumentar->setChecked(true);
    EdPercentual->setValue(0);
    camposItem_.load();
    showPages({TabMateriais}, TabMateriais);
    // Starts with the item panel enabled and the choice panel disabled.
    ativaPainel(PanelItens, PanelEscolha);
}

void TFoCadFichaMateriais::BtEncerrarClick()
{
    // Drops only an open item. Items already stored stay, and the sheet page comes back.
    if (itemEmEdicao()) tbItens->cancel();
    showPages({TabCadastro}, TabCadastro);
}

void TFoCadFichaMateriais::BtIncluirItemClick()
{
    // The new number is the last row's Item plus one. For example, after item 7 comes 8, and an
    // empty table gives 1.
    tbItens->last();
    const int item = tbItens->isEmpty() ? 1 : tbItens->value(QStringLiteral("Item")).toInt() + 1;
    tbItens->append();
    tbItens->setValue(QStringLiteral("Filial"), tbFicha->value(QStringLiteral("Filial")));
    tbItens->setValue(QStringLiteral("Cod_Ficha"), codigoFicha());
    tbItens->setValue(QStringLiteral("Item"), item);
    // Everything numeric starts at zero. A Cod_Reduz of 0 marks that no product has been chosen
    // yet, which BtGravarItemClick refuses.
    for (const char* campo : {"Cod_Reduz", "Qtd_Inicial", "Qtd_Compl", "Qtd_Retorno", "Qtd_Saldo", "Vlr_Unitario",
                              "Qtd_Separada"})
        tbItens->setValue(QLatin1String(campo), 0);
    camposItem_.load();
    // The choice panel takes over and the focus goes to the product search.
    ativaPainel(PanelEscolha, PanelItens);
    EdPesqProd->setFocus();
}

void TFoCadFichaMateriais::BtAlterarItemClick()
{
    // Nothing happens with no items. If editing is refused, the panels stay as they are.
    if (!tbItens->active() || tbItens->isEmpty()) return;
    if (!core::EditaRegistro(*tbItens)) return;
    camposItem_.load();
    ativaPainel(PanelEscolha, PanelItens);
    DBEditQtdInicial->setFocus();
}

void TFoCadFichaMateriais::BtExcluirItemClick()
{
    if (!tbItens->active() || tbItens->isEmpty()) return;
    // Deletes straight from the item panel, without opening the choice panel.
    if (ui::confirm(QStringLiteral("Confirma exclusão do registro"))) tbItens->deleteRecord();
}

void TFoCadFichaMateriais::DBGridProdDblClick()
{
    // Works only while an item is open and a product row exists.
    if (!itemEmEdicao() || !qrProdutos->active() || qrProdutos->isEmpty()) return;
    const int produto = qrProdutos->value(QStringLiteral("COD_REDUZ")).toInt();
    // The item's own number is passed along with the product. A returned item number means the
    // product is already on that item, and the choice stops with a message naming it.
    const std::optional<int> lancado =
        itemWithProduct(db::aliases::kBrixel, tbItens->value(QStringLiteral("Filial")).toInt(), codigoFicha(), produto,
                        tbItens->value(QStringLiteral("Item")).toInt());
    if (lancado) {
        ui::message(QStringLiteral("Material já lançado no item %1.").arg(*lancado));
        return;
    }
    // The typed boxes are stored first, so quantities already typed survive the reload at the end.
    camposItem_.store(tbItens);
    tbItens->setValue(QStringLiteral("Cod_Reduz"), produto);
    tbItens->setValue(QStringLiteral("Descricao"), qrProdutos->value(QStringLiteral("NOME1")));
    tbItens->setValue(QStringLiteral("Unidade"), qrProdutos->value(QStringLiteral("UNID_PAD")));
    // The product's LISTA1 price passes through core::Currency before it becomes the unit price.
    tbItens->setValue(QStringLiteral("Vlr_Unitario"),
                      core::Currency::fromDouble(qrProdutos->value(QStringLiteral("LISTA1")).toDouble()).toDouble());
    camposItem_.load();
    DBEditQtdInicial->setFocus();
}

void TFoCadFichaMateriais::CalculaSaldoItem()
{
    // The values come from the boxes, not the record. An empty box counts as 0, and each box is
    // parsed with the current locale.
    if (!itemEmEdicao()) return;
    double quantidades[3] = {0, 0, 0};
    const QLineEdit* edits[3] = {DBEditQtdInicial, DBEditQtdCompl, DBEditQtdRetorno};
    for (int i = 0; i < 3; ++i) {
        const QString texto = edits[i]->text().trimmed();
        if (texto.isEmpty()) continue;
        bool ok = false;
        quantidades[i] = QLocale().toDouble(texto, &ok);
        // Returns before any value is written, so a half-typed number leaves the record unchanged.
        if (!ok) return;  // still being typed
    }
    for (int i = 0; i < 3; ++i) tbItens->setValue(kQuantidadesItem[i], quantidades[i]);
    setItemBalance(*tbItens);
    // Shown with one decimal, the same as the balance column in the grid.
    DBEditQtdSaldo->setText(foundation::textoNumero(tbItens->value(QStringLiteral("Qtd_Saldo")), 1));
}

void TFoCadFichaMateriais::BtGravarItemClick()
{
    if (!itemEmEdicao()) return;
    if (tbItens->value(QStringLiteral("Cod_Reduz")).toInt() == 0) {
        ui::message(QStringLiteral("Falta escolher o material."));
        return;
    }
    // The boxes are stored and the balance recomputed from them, so the saved balance matches the
    // saved quantities.
    camposItem_.store(tbItens);
    setItemBalance(*tbItens);
    tbItens->post();
    ativaPainel(PanelItens, PanelEscolha);
    DBGridItens->setFocus();
}

void TFoCadFichaMateriais::BtCancelarItemClick()
{
    if (itemEmEdicao()) tbItens->cancel();
    // Reloads the boxes so they show the current row again.
    camposItem_.load();
    ativaPainel(PanelItens, PanelEscolha);
}

void TFoCadFichaMateriais::BtCancelarItensClick()
{
    if (!ui::confirmGivingUpTyping(QStringLiteral("Confirma o cancelamento de todas alterações feitas?"))) return;
    if (itemEmEdicao()) tbItens->cancel();
    // Puts back the snapshot taken when the sheet was opened for altering. For a sheet being
    // included, Desfazer was emptied in BotaoIncluirClick.
    restoreItems(db::aliases::kBrixel, tbFicha->value(QStringLiteral("Filial")).toInt(), codigoFicha(), Desfazer);
    // Refreshing shows the items as stored after the restore.
    tbItens->refresh();
    tbItens->first();
}

void TFoCadFichaMateriais::BtOkPrecosClick()
{
    const ui::InputAnswer senha =
        ui::inputBox(QStringLiteral("Alterar preços"), QStringLiteral("Senha"), QString(), true);
    if (!senha.accepted) return;
    // Only SenhaPrecos::Confere goes on to reprice.
    switch (confereSenhaPrecos(senha.value)) {
        case SenhaPrecos::NaoConfigurada:
            ui::message(kSenhaPrecosNaoConfigurada, ui::MsgKind::Warning);
            return;
        case SenhaPrecos::NaoConfere:
            ui::message(kSenhaPrecosIncorreta, ui::MsgKind::Warning);
            return;
        case SenhaPrecos::Confere:
            break;
    }
    // Any open item is cancelled first, because the table is refreshed afterwards.
    if (itemEmEdicao()) tbItens->cancel();
    // Reprices the whole sheet by EdPercentual, raising prices when RbAumentar is checked and
    // lowering them otherwise.
    repriceSheet(db::aliases::kBrixel, tbFicha->value(QStringLiteral("Filial")).toInt(), codigoFicha(),
                 EdPercentual->value(), RbAumentar->isChecked());
    tbItens->refresh();
    tbItens->first();
}

void TFoCadFichaMateriais::AbreListaMateriais()
{
    qrProdutos->close();
    qrProdutos->clearSql();
    // The values from addBindValue add up across openings, so they are cleared. Without this, a
    // second opening would carry the previous values.
    qrProdutos->clearBindings();
    qrProdutos->addSql(QStringLiteral("SELECT FILIAL, COD_REDUZ, REFERENCIA, MARCA, NOME1, UNID_PAD, LISTA1"));
    qrProdutos->addSql(QStringLiteral("  FROM ESTPROMA"));
    qrProdutos->addSql(QStringLiteral(" WHERE FILIAL = ?"));
    qrProdutos->addBindValue(contexto().FilialAtual);
    // The pattern is bound after the branch, matching the order of the two placeholders. It is
    // upper-cased before binding.
    if (CbContendo->isChecked()) {
        qrProdutos->addSql(QStringLiteral("AND NOME1 LIKE ?") + QLatin1String(db::kLikeEscape));
        qrProdutos->addBindValue(db::containsPattern(EdContendo->text().toUpper()));
    }
    qrProdutos->addSql(QLatin1String(kOrdensMaterial[OrdemProduto].ordem));
    qrProdutos->open();
}

void TFoCadFichaMateriais::DBGridProdTitleClick(int coluna)
{
    // A click on the unit column (4) or outside the grid is ignored.
    if (coluna < 0 || coluna >= int(std::size(kOrdensMaterial))) return;
    OrdemProduto = coluna;
    modeloProd_->setOrderColumn(coluna);
    AbreListaMateriais();
}

void TFoCadFichaMateriais::EdPesqProdEnter()
{
    // Clears the box when it gains focus, through eventFilter.
    EdPesqProd->clear();
}

void TFoCadFichaMateriais::EdPesqProdChange()
{
    // The third argument is true only when the list is ordered by code.
    PesquisaNaLista(*modeloProd_, QLatin1String(kOrdensMaterial[OrdemProduto].campo), OrdemProduto == 0,
                    EdPesqProd->text());
}

void TFoCadFichaMateriais::CbContendoClick()
{
    // Unchecking empties the filter text and reloads every product. Checking reloads filtered by
    // the current text.
    if (!CbContendo->isChecked()) EdContendo->clear();
    AbreListaMateriais();
}

void TFoCadFichaMateriais::BtBuscarClick()
{
    // Reloads with the current filter, so text typed after checking the box takes effect.
    AbreListaMateriais();
}

}  // namespace plexon::services
