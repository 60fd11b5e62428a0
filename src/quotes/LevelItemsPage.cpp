/*
 * Builds the "Itens" page and runs the item panel through one cycle. A button either appends a new
 * row to `tbOrcai_` (novaLinha) or locks the current one (btAltItClick). carregaPainel then copies
 * the row into the boxes, and abrePainel(true) turns off the grid and tree buttons. Leaving a
 * price box writes the panel back through gravaPainel and recomputes the net price. btGrvItClick
 * or btCanItClick ends the cycle with abrePainel(false). `painelAberto_`, `ModoItem` and
 * `guardado_` are the state that tells the handlers which cycle is running, and the grid follows
 * `tbOrcai_` through its scrolled and dataChanged signals.
 */
#include "quotes/LevelItemsPage.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/DatasetHelpers.h"
#include "foundation/FormControls.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/LeaveCheck.h"
#include "quotes/CadOrcamentosPorNiveis.h"
#include "quotes/EscolheProdServ.h"
#include "quotes/ItemPricing.h"
#include "quotes/LabourPage.h"
#include "quotes/LevelDiscount.h"
#include "quotes/LevelRowSave.h"
#include "quotes/LevelTree.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::quotes {

using core::Currency;

namespace {

const QString kSemGrupo = QStringLiteral("Impossível incluir Item sem Grupo e Subgrupo.");
const QString kItemNoGrupo =
    QStringLiteral("Para incluir um Item você deve estar posicionado em um Item ou em um Subgrupo.");
const QString kSqlAplicacoes = QStringLiteral("SELECT Codigo, Descricao FROM Aplicacoes ORDER BY Descricao");
// COALESCE turns a null variant into an empty one, so null and empty variants come back as a
// single empty value; carregaFichas drops it.
const QString kSqlFichas = QStringLiteral(
    "SELECT DISTINCT COALESCE(COMPLFICHA, '') FROM FICHATEC WHERE FILIAL = ? AND COD_REDUZ = ? ORDER BY 1");

// A line edit the user cannot change.
QLineEdit* mostrador(const QString& nome)
{
    QLineEdit* e = foundation::edit(nome);
    e->setReadOnly(true);
    return e;
}

Currency valorItemNivel(db::Table& t, const QString& campo)
{
    return Currency::fromDouble(t.value(campo).toDouble());
}

}  // namespace

LevelItemsPage::LevelItemsPage(TfoCadOrcamentosPorNiveis& editor)
    : QObject(&editor), editor_(editor), tbOrcai_(editor.tbOrcai)
{
    setObjectName(QStringLiteral("LevelItemsPage"));
    QWidget* pagina = editor_.TabItens;
    DBGrid2 = new QTableView;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The tree's own order: quantity, net price and total before the gross price and discounts.
    const QList<ui::GridColumn> precos = colunasPrecos(3);
    QList<ui::GridColumn> colunas{{QStringLiteral("Cod_Reduz"), 70, QStringLiteral("Código")},
                                  {QStringLiteral("Descr_Prod"), 300, QStringLiteral("Descrição")},
                                  precos[0],
                                  precos[4],
                                  precos[5],
                                  precos[1],
                                  precos[2],
                                  precos[3]};
    // `colunas[2]` is precos[0], the quantity column; only its title changes here.
    colunas[2].title = QStringLiteral("Quant.");
    auto* modelo = new ui::DatasetModel(tbOrcai_, colunas, this);
    ui::bindTableView(DBGrid2, modelo);
    // Both signals rerun DBGridRowChange, so the Técnicos button follows the current row as the
    // cursor moves or the row's values change.
    connect(tbOrcai_, &db::Dataset::scrolled, this, [this] { DBGridRowChange(); });
    connect(tbOrcai_, &db::Dataset::dataChanged, this, [this] { DBGridRowChange(); });

    // Wraps editor_.makeButton so each button calls a member handler. The pointer to member and
    // `this` are captured by value, so the click lambda stays valid after the constructor returns.
    const auto botao = [&](QWidget* pai, const char* nome, const char* titulo, void (LevelItemsPage::*handler)()) {
        return editor_.makeButton(pai, QLatin1String(nome), QString::fromUtf8(titulo),
                             [this, handler] { (this->*handler)(); });
    };
    btIncGrupo = botao(pagina, "btIncGrupo", "Incluir Grupo", &LevelItemsPage::btIncGrupoClick);
    btIncSubgrupo = botao(pagina, "btIncSubgrupo", "Incluir Subgrupo", &LevelItemsPage::btIncSubgrupoClick);
    btIncItem = botao(pagina, "btIncItem", "Incluir Item", &LevelItemsPage::btIncItemClick);
    btAltIt = botao(pagina, "btAltIt", "Alterar", &LevelItemsPage::btAltItClick);
    btExcIt = botao(pagina, "btExcIt", "Excluir", &LevelItemsPage::btExcItClick);
    // Voltar calls the editor's own handler rather than one of this page.
    btVoltar = editor_.makeButton(pagina, QStringLiteral("btVoltar"), QStringLiteral("Voltar"),
                             [this] { editor_.btVoltarClick(); });
    btTecnicos = botao(pagina, "btTecnicos", "Técnicos", &LevelItemsPage::btTecnicosClick);
    ui::keepPlaceWhenHidden(btTecnicos);  // shown for a service row only

    pnItem = new QWidget;
    pnItem->setObjectName(QStringLiteral("pnItem"));
    btPecasServicos = botao(pnItem, "btPecasServicos", "Peças / Serviços", &LevelItemsPage::btPecasServicosClick);
    btGrvIt = botao(pnItem, "btGrvIt", "Gravar", &LevelItemsPage::btGrvItClick);
    btCanIt = botao(pnItem, "btCanIt", "Cancelar", &LevelItemsPage::btCanItClick);
    criaPainel();

    auto* botoes = new QHBoxLayout;
    for (QWidget* b : QList<QWidget*>{btIncGrupo, btIncSubgrupo, btIncItem, btAltIt, btExcIt, btTecnicos})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btVoltar);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(botoes);
    layout->addWidget(pnItem);

    // The labour page gets TabItensShow as a callback, the same handler that redisplays this page
    // and restores an open panel.
    servicosTecnico = new LabourPage(editor_, {editor_.TabServicosTecnico,
                                               editor_.tbOrca,
                                               tbOrcai_,
                                               true,
                                               [this] { TabItensShow(); },
                                               {}});
    // Starting closed also sets the enabled state of every button and clears the panel's boxes.
    abrePainel(false);
}

void LevelItemsPage::criaPainel()
{
    DBEditDescrProd = foundation::edit(QStringLiteral("DBEditDescrProd"), 60);
    DBEditDescrProd2 = foundation::edit(QStringLiteral("DBEditDescrProd2"), 60);
    // aplicacoes_ keeps the combo together with its query; TabItensShow refills it through
    // preencheTodos each time the page shows.
    cbAplicacao = aplicacoes_.adiciona(new QComboBox, kSqlAplicacoes);
    cbAplicacao->setObjectName(QStringLiteral("cbAplicacao"));
    DBEditQuantidade = foundation::edit(QStringLiteral("DBEditQuantidade"));
    DBEditPrecoUniBru = foundation::edit(QStringLiteral("DBEditPrecoUniBru"));
    DBEditValDesc = foundation::edit(QStringLiteral("DBEditValDesc"));
    DBEditPerDesc = foundation::edit(QStringLiteral("DBEditPerDesc"));
    DBEditPrecoUniLiq = mostrador(QStringLiteral("DBEditPrecoUniLiq"));
    DBEditTotalItem = mostrador(QStringLiteral("DBEditTotalItem"));
    cbComplFicha = new QComboBox;
    cbComplFicha->setObjectName(QStringLiteral("cbComplFicha"));
    DBEditValorTotal = mostrador(QStringLiteral("DBEditValorTotal"));
    // numeros_ owns the six numeric boxes. carrega, grava, mostra and limpa move values between
    // them and the row, and grava can refuse a typed number.
    numeros_.ligaPrecos(DBEditQuantidade, DBEditPrecoUniBru, DBEditValDesc, DBEditPerDesc, DBEditPrecoUniLiq,
                        DBEditTotalItem);
    DBEditValorTotal->setAlignment(Qt::AlignRight);
    const auto aoSair = [this](QLineEdit* e, auto handler) {
        ui::checkOnLeave(e, [this, handler] {
            // The painelAberto_ test keeps a leave event that fires after the panel closed from
            // writing the cleared boxes into the grid's current row. The handler's bool result is
            // discarded.
            if (painelAberto_) TfoCadOrcamentosPorNiveis::runGuarded([this, handler] { (this->*handler)(); });
            return true;  // a refused value puts the focus back itself
        });
    };
    aoSair(DBEditQuantidade, &LevelItemsPage::CalculaPrecoLiq);
    aoSair(DBEditPrecoUniBru, &LevelItemsPage::CalculaPrecoLiq);
    aoSair(DBEditValDesc, &LevelItemsPage::edValDescExit);
    aoSair(DBEditPerDesc, &LevelItemsPage::edPerDescExit);

    auto* g = new QGridLayout(pnItem);
    g->setContentsMargins(0, 0, 0, 0);
    // Labels go in even columns and controls in the odd ones, which are the stretched columns. For
    // example, campo(0, 2, "Descrição", box, 3) puts the label in column 2 and the box across
    // columns 3 to 5.
    const auto campo = [g](int linha, int coluna, const char* rotulo, QWidget* controle, int largura = 1) {
        auto* l = new QLabel(QString::fromUtf8(rotulo));
        l->setBuddy(controle);
        g->addWidget(l, linha, coluna);
        g->addWidget(controle, linha, coluna + 1, 1, largura);
    };
    g->addWidget(btPecasServicos, 0, 0, 1, 2);
    campo(0, 2, "Descrição", DBEditDescrProd, 3);
    // The second description has no label and sits under the first, across the same columns 3 to
    // 5.
    g->addWidget(DBEditDescrProd2, 1, 3, 1, 3);
    campo(2, 0, "Aplicação", cbAplicacao);
    campo(2, 2, "Ficha Técnica", cbComplFicha);
    campo(2, 4, "Quantidade", DBEditQuantidade);
    campo(3, 0, "Preço Un.Bruto", DBEditPrecoUniBru);
    campo(3, 2, "Desconto R$", DBEditValDesc);
    campo(3, 4, "Desconto %", DBEditPerDesc);
    campo(4, 0, "Preço Un.Líquido", DBEditPrecoUniLiq);
    campo(4, 2, "Total do Item", DBEditTotalItem);
    campo(4, 4, "Total do Orçamento", DBEditValorTotal);
    g->addLayout(ui::buttonRow({btGrvIt, btCanIt}), 5, 0, 1, 6);
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    // Chains the tab order through the panel in reading order, ending on Gravar and Cancelar.
    QWidget* anterior = btPecasServicos;
    for (QWidget* w : QList<QWidget*>{DBEditDescrProd, DBEditDescrProd2, cbAplicacao, cbComplFicha, DBEditQuantidade,
                                      DBEditPrecoUniBru, DBEditValDesc, DBEditPerDesc, btGrvIt, btCanIt}) {
        QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

// An inactive or empty header gives a default key with an empty `tipo`. Each include button tests
// that and does nothing when there is no document.
DocumentKey LevelItemsPage::documento() const
{
    db::Table& cab = *editor_.tbOrca;
    if (!cab.active() || cab.isEmpty()) return {};
    return {cab.value(QStringLiteral("Filial")).toInt(), cab.value(QStringLiteral("Tipo")).toString(),
            cab.value(QStringLiteral("Codigo")).toInt()};
}

bool LevelItemsPage::temLinhas() const
{
    return tbOrcai_->active() && !tbOrcai_->isEmpty();
}

// Gives 0 when there are no rows. For example, a subgroup added to an empty tree gets Nivel1 0 and
// Nivel2 equal to ultimoNivel2(..., 0) + 1.
int LevelItemsPage::nivelAtual(const char* campo) const
{
    return temLinhas() ? tbOrcai_->value(QLatin1String(campo)).toInt() : 0;
}

// Switches between browsing and editing. The tree buttons also need editor_.Editavel(), and
// Técnicos also needs a service-order document. For example, a closed panel on a read-only
// document leaves only the grid and Voltar enabled.
void LevelItemsPage::abrePainel(bool aberto)
{
    painelAberto_ = aberto;
    const bool livre = !aberto;
    const bool editavel = editor_.Editavel();
    DBGrid2->setEnabled(livre);
    for (QWidget* b : {btIncGrupo, btIncSubgrupo, btIncItem, btAltIt, btExcIt}) b->setEnabled(livre && editavel);
    btTecnicos->setEnabled(livre && editavel && documento().tipo == kTipoOrdemServico);
    // Leaving the page is always possible, even on a document that may only be looked at.
    btVoltar->setEnabled(livre);
    pnItem->setEnabled(aberto);
    // Stays off while a stored row is being changed, so only a new row can take a product from the
    // picker.
    btPecasServicos->setEnabled(aberto && ModoItem != kModoAlteraLinha);
    if (aberto) return;
    // A closed panel shows no row: what it showed last is not what the grid's row stores.
    carregados_.clear();
    for (QLineEdit* e : {DBEditDescrProd, DBEditDescrProd2}) e->clear();
    numeros_.limpa();
    cbAplicacao->setCurrentIndex(0);
    cbComplFicha->clear();
}

// Formats the header's ValorTotal to two decimals, or zero when there is no header row.
void LevelItemsPage::mostraTotal()
{
    db::Table& cab = *editor_.tbOrca;
    const bool tem = cab.active() && !cab.isEmpty();
    DBEditValorTotal->setText(
        Currency::fromDouble(tem ? cab.value(QStringLiteral("ValorTotal")).toDouble() : 0).toString(2));
}

// With the panel open nothing is reread, so typed values survive a trip to another page. Otherwise
// the rows are refreshed first, so the enabled buttons and the Técnicos visibility reflect what is
// stored.
void LevelItemsPage::TabItensShow()
{
    aplicacoes_.preencheTodos();
    if (painelAberto_) {  // a row still being entered stays as typed
        abrePainel(true);
        mostraTotal();
        DBEditQuantidade->setFocus();
        return;
    }
    if (tbOrcai_->active()) tbOrcai_->refresh();
    abrePainel(false);
    mostraTotal();
    DBGridRowChange();
    DBGrid2->setFocus();
}

void LevelItemsPage::DBGridRowChange()
{
    // Needs both the document type and the row's TipoItem; with no rows, temLinhas stops the field
    // read before it happens.
    btTecnicos->setVisible(documento().tipo == kTipoOrdemServico && temLinhas() &&
                           tbOrcai_->value(QStringLiteral("TipoItem")).toString() == kTipoItemServico);
}

// The item number comes from storage through ProximoItem before the append. guardado_ is reset so
// the save treats the row as new. The three levels fix the row's place in the tree. For example, a
// new item under group 2 and subgroup 3, whose last item is 4, gets levels 2, 3, 5.
void LevelItemsPage::novaLinha(const QString& modo, int nivel1, int nivel2, int nivel3)
{
    const DocumentKey doc = documento();
    ModoItem = modo;
    Nivel1Atual = nivel1;
    Nivel2Atual = nivel2;
    Nivel3Atual = nivel3;
    NumeroItem = ProximoItem(tbOrcai_->database(), doc);
    guardado_.reset();
    // The key and level fields must be on the appended row before carregaPainel reads it and
    // carregaFichas queries by branch.
    tbOrcai_->append();
    tbOrcai_->setValue(QStringLiteral("Filial"), doc.filial);
    tbOrcai_->setValue(QStringLiteral("Tipo"), doc.tipo);
    tbOrcai_->setValue(QStringLiteral("NumOrca"), doc.codigo);
    tbOrcai_->setValue(QStringLiteral("Item"), NumeroItem);
    tbOrcai_->setValue(QStringLiteral("Nivel1"), nivel1);
    tbOrcai_->setValue(QStringLiteral("Nivel2"), nivel2);
    tbOrcai_->setValue(QStringLiteral("Nivel3"), nivel3);
    carregaPainel();
    abrePainel(true);
}

void LevelItemsPage::btIncGrupoClick()
{
    if (documento().tipo.isEmpty()) return;
    // One past the last stored Nivel1, with levels 2 and 3 at zero, which marks a group row.
    novaLinha(kModoNovoGrupo, ultimoNivel1(tbOrcai_->database(), documento()) + 1, 0, 0);
}

void LevelItemsPage::btIncSubgrupoClick()
{
    if (documento().tipo.isEmpty()) return;
    const int nivel1 = nivelAtual("Nivel1");
    novaLinha(kModoNovoSubgrupo, nivel1, ultimoNivel2(tbOrcai_->database(), documento(), nivel1) + 1, 0);
}

void LevelItemsPage::btIncItemClick()
{
    if (documento().tipo.isEmpty()) return;
    if (!temLinhas()) {
        ui::message(kSemGrupo);
        return;
    }
    // A group row has Nivel2 0, so the current row must be a subgroup or an item; its Nivel1 and
    // Nivel2 carry over to the new item.
    const int nivel1 = nivelAtual("Nivel1"), nivel2 = nivelAtual("Nivel2");
    if (nivel2 == 0) {
        ui::message(kItemNoGrupo);
        return;
    }
    novaLinha(kModoNovoItem, nivel1, nivel2, ultimoNivel3(tbOrcai_->database(), documento(), nivel1, nivel2) + 1);
}

void LevelItemsPage::btAltItClick()
{
    if (!temLinhas()) return;
    // The row's record lock keeps it ours; its stock stays reserved until the save moves it.
    if (!core::EditaRegistro(*tbOrcai_)) return;
    ModoItem = kModoAlteraLinha;
    // Snapshots the stored type, item, product, quantity and net price before the panel can change
    // them, and hands them to gravaLinhaNivel so the save sees the row as it was stored.
    guardado_ = ItemGuardado{
        tbOrcai_->value(QStringLiteral("TipoItem")).toString(), tbOrcai_->value(QStringLiteral("Item")).toInt(),
        tbOrcai_->value(QStringLiteral("Cod_Reduz")).toInt(), valorItemNivel(*tbOrcai_, QStringLiteral("Quantidade")),
        valorItemNivel(*tbOrcai_, QStringLiteral("PrecoUniLiq"))};
    carregaPainel();
    abrePainel(true);
    DBEditQuantidade->setFocus();
}

void LevelItemsPage::btExcItClick()
{
    if (!temLinhas()) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro ?"))) return;
    // excluiLinhaNivel returns an empty string when the delete went through, and the refusal text
    // otherwise.
    if (const QString recusa = excluiLinhaNivel(*tbOrcai_, *editor_.tbOrca); !recusa.isEmpty()) {
        ui::message(recusa);
        DBGrid2->setFocus();
        return;
    }
    // As after a save, the header record is taken into edit before the items are reread and the
    // total redisplayed.
    core::EditaRegistro(*editor_.tbOrca);
    tbOrcai_->refresh();
    mostraTotal();
    DBGrid2->setFocus();
}

// carregados_ records each description as shown, so gravaPainel writes it back only when the user
// changed it.
void LevelItemsPage::carregaPainel()
{
    carregados_.clear();
    for (auto [e, campo] : {std::pair{DBEditDescrProd, "Descr_Prod"}, std::pair{DBEditDescrProd2, "Descr_Prod2"}}) {
        e->setText(tbOrcai_->value(QLatin1String(campo)).toString());
        carregados_.insert(e, e->text());
    }
    numeros_.carrega(*tbOrcai_);
    const QVariant aplicacao = tbOrcai_->value(QStringLiteral("Aplicacao"));
    // A null Aplicacao, or one the combo does not hold (findData gives -1), selects index 0
    // through qMax.
    cbAplicacao->setCurrentIndex(qMax(0, aplicacao.isNull() ? 0 : cbAplicacao->findData(aplicacao)));
    carregaFichas();
}

// Starts with an empty entry and adds each non-blank variant of the product's technical sheet at
// the document's branch. It then appends the row's stored variant if the list lacks it, so a
// variant missing from FICHATEC still shows. A product of 0 or below skips the query. A stored
// empty variant matches the first entry, and nothing is added for it.
void LevelItemsPage::carregaFichas()
{
    cbComplFicha->clear();
    cbComplFicha->addItem(QString());
    const int produto = tbOrcai_->value(QStringLiteral("Cod_Reduz")).toInt();
    if (produto > 0) {
        db::Database& banco = tbOrcai_->database();
        banco.ensureTablesOf(kSqlFichas);
        db::Query q(banco.folder(), kSqlFichas);
        q.addBindValue(documento().filial);
        q.addBindValue(produto);
        q.open();
        for (q.first(); !q.eof(); q.next())
            if (!q.field(0).asString().trimmed().isEmpty()) cbComplFicha->addItem(q.field(0).asString().trimmed());
    }
    const QString escolhida = tbOrcai_->value(QStringLiteral("ComplFicha")).toString().trimmed();
    if (cbComplFicha->findText(escolhida) < 0) cbComplFicha->addItem(escolhida);
    cbComplFicha->setCurrentIndex(cbComplFicha->findText(escolhida));
}

bool LevelItemsPage::gravaPainel()
{
    // Numbers come first: a refused number returns false before any description, application or
    // variant is written.
    if (!numeros_.grava(*tbOrcai_)) return false;
    for (auto [e, campo] : {std::pair{DBEditDescrProd, "Descr_Prod"}, std::pair{DBEditDescrProd2, "Descr_Prod2"}})
        if (e->text() != carregados_.value(e)) {
            tbOrcai_->setValue(QLatin1String(campo), e->text());
            carregados_.insert(e, e->text());
        }
    tbOrcai_->setValue(QStringLiteral("Aplicacao"), cbAplicacao->currentData());
    tbOrcai_->setValue(QStringLiteral("ComplFicha"), cbComplFicha->currentText());
    return true;
}

// The panel is written to the row first, because quotes::CalculaPrecoLiq computes from the row's
// fields; afterwards only the two derived boxes are redisplayed.
void LevelItemsPage::CalculaPrecoLiq()
{
    if (!gravaPainel()) return;
    quotes::CalculaPrecoLiq(*tbOrcai_);
    numeros_.mostra(*tbOrcai_, {QStringLiteral("PrecoUniLiq"), QStringLiteral("TotalItem")});
}

bool LevelItemsPage::saiDoDesconto(QLineEdit* deixado, const QString& campo)
{
    if (!gravaPainel()) return false;
    // On a conflict, VerificaDescontoDuplo has already zeroed the field in the row, and mostra
    // copies that 0 into the box. For example, with ValDesc 10 and PerDesc 5, leaving PerDesc sets
    // PerDesc to 0 and keeps the focus there.
    if (!VerificaDescontoDuplo(*tbOrcai_, campo)) {
        numeros_.mostra(*tbOrcai_, {campo});
        deixado->setFocus();
        return false;
    }
    CalculaPrecoLiq();
    return true;
}

bool LevelItemsPage::edValDescExit()
{
    return saiDoDesconto(DBEditValDesc, QStringLiteral("ValDesc"));
}

bool LevelItemsPage::edPerDescExit()
{
    return saiDoDesconto(DBEditPerDesc, QStringLiteral("PerDesc"));
}

void LevelItemsPage::btGrvItClick()
{
    // A closed panel or a refused number ends here with nothing saved.
    if (!painelAberto_ || !gravaPainel()) return;
    // Both discounts can only meet here when the panel was saved without leaving the field.
    if (temDescontoDuplo(*tbOrcai_)) {
        ui::message(kDescontoDuplo);
        DBEditValDesc->setFocus();
        return;
    }
    // Recomputed here so a save made without leaving a price box still stores a net price and
    // total that match the boxes.
    quotes::CalculaPrecoLiq(*tbOrcai_);
    numeros_.mostra(*tbOrcai_, {QStringLiteral("PrecoUniLiq"), QStringLiteral("TotalItem")});
    // confereItemNaTela gets a lookup from field name to its box in numeros_.
    if (!confereItemNaTela(*tbOrcai_, [this](const QString& campo) { return numeros_.caixa(campo); })) return;
    if (!confereDescontoCabecalho()) return;
    // On a failure the engine's message shows and the row stays open in the panel.
    const GravacaoLinha r =
        gravaLinhaNivel(*tbOrcai_, *editor_.tbOrca, guardado_, ModoItem, core::contexto().NumeroClienteInstalacao);
    if (!r.recusa.isEmpty()) {
        ui::message(r.recusa);
        return;
    }
    // After a save, the rows are reread and the cursor is placed by the TipoItem and Item that the
    // save returned in `r`, which also replace NumeroItem.
    core::EditaRegistro(*editor_.tbOrca);
    NumeroItem = r.item;
    guardado_.reset();
    tbOrcai_->refresh();
    tbOrcai_->locate({QStringLiteral("TipoItem"), QStringLiteral("Item")}, {r.tipoItem, r.item});
    abrePainel(false);
    mostraTotal();
    DBGrid2->setFocus();
}

bool LevelItemsPage::confereDescontoCabecalho()
{
    if (tbOrcai_->value(QStringLiteral("Nivel3")).toInt() >= 1) return true;  // an item row prices nothing
    db::Table& cab = *editor_.tbOrca;
    // Takes the header's discounts from the header table and the row's price from linhaComPreco.
    const std::optional<RecusaItem> recusa =
        RecusaDescontoCabecalho(tbOrcai_->database(), documento(), valorItemNivel(cab, QStringLiteral("ValDesc")),
                                valorItemNivel(cab, QStringLiteral("PerDesc")), linhaComPreco(*tbOrcai_));
    if (!recusa) return true;
    // On a refusal, the focus goes to the percent box when the row carries a percentage, and to
    // the money box otherwise.
    ui::message(recusa->mensagem);
    (valorItemNivel(*tbOrcai_, QStringLiteral("PerDesc")) > 0 ? DBEditPerDesc : DBEditValDesc)->setFocus();
    return false;
}

void LevelItemsPage::btCanItClick()
{
    // cancel drops the appended row or the pending edit. guardado_ is reset so the next open
    // starts without a stored snapshot.
    tbOrcai_->cancel();
    guardado_.reset();
    abrePainel(false);
    DBGridRowChange();
    DBGrid2->setFocus();
}

void LevelItemsPage::btTecnicosClick()
{
    servicosTecnico->mostra();
}

void LevelItemsPage::btPecasServicosClick()
{
    if (!painelAberto_ || !gravaPainel()) return;  // what was typed stays with the row
    // The product sources are created and opened on the first click only; later clicks reuse them.
    if (!fontes_.tbPec) {
        fontes_ = criaFontesProdutos(&editor_, EditorServido::PorNiveis);
        reabreFontesProdutos(*fontes_.tbPec, *fontes_.qrServ);
    }
    mostraEscolheProdServ(fontes_.tbPec, fontes_.qrServ, *tbOrcai_, EditorServido::PorNiveis, ModoItem);
    // The picker is given the row, and carregaPainel then reloads the boxes from it, including the
    // variants of whatever product the row now holds.
    carregaPainel();
    DBEditQuantidade->setFocus();
}

void LevelItemsPage::fecha()
{
    // An open row goes through btCanItClick, so it is dropped and the grid restored before the
    // labour page closes.
    if (painelAberto_) btCanItClick();
    servicosTecnico->fecha();
}

}  // namespace plexon::quotes
