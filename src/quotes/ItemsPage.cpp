/*
 * Runs the items page of the quote editor: a grid over the item dataset `tbOrcai_`, the buttons
 * beside it, the item panel with its size grid, and the header totals. "Incluir" and "Alterar" put
 * the item record in insert or edit state, set `ModoItem` to "I" or "A" and load the record into
 * the panel. While `ModoItem` is set, `painelAberto()` is true, the panel is enabled and the item
 * grid is locked. "Gravar" writes the panel back and checks the item and its grid, then hands the
 * record to `DocumentItems::gravaETotaliza`. "Cancelar" cancels the record, and both clear
 * `ModoItem` and close the panel. The header totals are read from `editor_.tbOrca` after each save
 * or delete.
 */
#include "quotes/ItemsPage.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "data/SaldoFisicoMes.h"
#include "foundation/FormControls.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/LeaveCheck.h"
#include "quotes/BuscaComponEquip.h"
#include "quotes/CadOrcamentos.h"
#include "quotes/EscolheProdServ.h"
#include "quotes/ItemPricing.h"
#include "quotes/LabourPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace plexon::quotes {

using core::Currency;

namespace {

const QString kCobrado = QStringLiteral("COBRADO");
// Written as the charge type of every new item in `IncluirClick`, and the combo's index 1 in
// `carregaPainel`; any other stored value shows as index 0.
const QString kGarantia = QStringLiteral("GARANTIA");
const QString kGradeNaoFecha = QStringLiteral("As quantidades da grade não fecham com a quantidade do item");
// Passed as the last argument of `SaldoFisicoMes` in `avisaSaldoDoMes`.
constexpr int kDepositoSaldoDoMes = 1;
// `leGrade` keeps only this many leading characters of a size: "XXXXL" is read as "XXXX", so two
// sizes that share their first four characters count as repeated.
constexpr int kTamanhoSize = 4;

// A `maximo` of zero or less leaves Qt's default maximum length.
QLineEdit* edit(const QString& nome, bool somenteLeitura = false, int maximo = 0)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

}  // namespace

// The page is a child `QObject` of the editor, so Qt deletes it with the editor. `tbOrcai_` is the
// editor's item table, shared rather than owned.
ItemsPage::ItemsPage(TfoCadOrcamentos& editor, QWidget* pagina, QGroupBox* gbGrade)
    : QObject(&editor), editor_(editor), tbOrcai_(editor.tbOrcai)
{
    setObjectName(QStringLiteral("ItemsPage"));
    DBGrid2 = new QTableView;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    QList<ui::GridColumn> colunas{{QStringLiteral("TipoItem"), 40, QStringLiteral("Tipo")},
                                  {QStringLiteral("Item"), 40},
                                  {QStringLiteral("Cod_Reduz"), 60, QStringLiteral("Código")},
                                  {QStringLiteral("Descr_Prod"), 250, QStringLiteral("Descrição")}};
    // The grid shows the four item columns followed by the price columns that `colunasPrecos`
    // returns.
    auto* modelo = new ui::DatasetModel(tbOrcai_, colunas << colunasPrecos(3), this);
    ui::bindTableView(DBGrid2, modelo);
    // Both moving to another row and a change of the data refresh what depends on the current row:
    // the technician button, the unit label and, with no item open, the size grid.
    connect(tbOrcai_, &db::Dataset::scrolled, this, [this] { ItemRowChange(); });
    connect(tbOrcai_, &db::Dataset::dataChanged, this, [this] { ItemRowChange(); });
    lbUnidade = new QLabel;
    lbUnidade->setObjectName(QStringLiteral("lbUnidade"));

    // Each button calls its `ItemsPage` handler through the member pointer. The editor's
    // `makeButton` decides how the click is run.
    const auto botao = [&](const char* nome, const char* titulo, void (ItemsPage::*handler)()) {
        return editor_.makeButton(pagina, QLatin1String(nome), QString::fromUtf8(titulo),
                             [this, handler] { (this->*handler)(); });
    };
    btnIncItem = botao("btnIncItem", "Incluir", &ItemsPage::IncluirClick);
    btnAltItem = botao("btnAltItem", "Alterar", &ItemsPage::AlterarClick);
    btnExcItem = botao("btnExcItem", "Excluir", &ItemsPage::ExcluirClick);
    btnEncerrar = botao("btnEncerrar", "Encerrar", &ItemsPage::EncerrarClick);
    btnTecnico = botao("btnTecnico", "Técnico", &ItemsPage::TecnicoClick);
    ui::keepPlaceWhenHidden(btnTecnico);  // shown for a service row only
    // `btnTecnico` is left out: `PageEnter` enables it by the document type, and `ItemRowChange`
    // shows it by the row.
    for (QWidget* b : {btnIncItem, btnAltItem, btnExcItem, btnEncerrar}) editor_.trackEditavel(b);

    pnItem = new QWidget;
    pnItem->setObjectName(QStringLiteral("pnItem"));
    criaPainel(pnItem);
    criaGrade(gbGrade);

    auto* totais = new QGroupBox(QStringLiteral(" Totais "));
    totais->setObjectName(QStringLiteral("gbTotais"));
    auto* lt = new QHBoxLayout(totais);
    DBEditValorPecas = edit(QStringLiteral("DBEditValorPecas"), true);
    DBEditValorMO = edit(QStringLiteral("DBEditValorMO"), true);
    DBEditValorTotal = edit(QStringLiteral("DBEditValorTotal"), true);
    const QList<std::pair<const char*, QLineEdit*>> rotulos{
        {"Peças", DBEditValorPecas}, {"Serviços", DBEditValorMO}, {"Geral", DBEditValorTotal}};
    for (const auto& [rotulo, e] : rotulos) {
        auto* l = new QLabel(QString::fromUtf8(rotulo));
        // The two labels are kept so that `aplicaPerfil` can recaption them. `aplicaPerfil` must
        // not run before this constructor has set them.
        if (e == DBEditValorPecas) lbPecas_ = l;
        if (e == DBEditValorMO) lbServicos_ = l;
        l->setBuddy(e);
        e->setAlignment(Qt::AlignRight);
        lt->addWidget(l);
        lt->addWidget(e);
    }

    auto* botoes = new QVBoxLayout;
    for (QWidget* b : {btnIncItem, btnAltItem, btnExcItem, btnEncerrar, btnTecnico}) botoes->addWidget(b);
    botoes->addStretch(1);
    auto* unidade = new QHBoxLayout;
    unidade->addWidget(new QLabel(QStringLiteral("Unid.: ")));
    unidade->addWidget(lbUnidade, 1);
    botoes->addLayout(unidade);
    auto* topo = new QHBoxLayout;
    topo->addWidget(DBGrid2, 1);
    topo->addLayout(botoes);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(pnItem, 1);
    baixo->addWidget(gbGrade);
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(topo, 1);
    layout->addLayout(baixo);
    layout->addWidget(totais);
    // The page starts closed: grid and item buttons enabled, panel disabled and empty.
    abrePainel(false);
}

void ItemsPage::aplicaPerfil(const InstallationProfile& perfil)
{
    btnPecasServicos->setText(perfil.rotuloPecasServicos);
    lbPecas_->setText(perfil.rotuloPecas);
    lbServicos_->setText(perfil.rotuloServicos);
}

void ItemsPage::criaPainel(QWidget* painel)
{
    btnPecasServicos = ui::namedButton(painel, QStringLiteral("btnPecasServicos"), QStringLiteral("Peças / Serviços"));
    connect(btnPecasServicos, &QPushButton::clicked, this,
            [this] { TfoCadOrcamentos::runGuarded([this] { PecasServicosClick(); }); });
    DBEditDescrProd = edit(QStringLiteral("DBEditDescrProd"), false, 60);
    DBEditQuantidade = edit(QStringLiteral("DBEditQuantidade"));
    DBEditPrecoUniBru = edit(QStringLiteral("DBEditPrecoUniBru"));
    DBEditValDesc = edit(QStringLiteral("DBEditValDesc"));
    DBEditPerDesc = edit(QStringLiteral("DBEditPerDesc"));
    DBEditPrecoUniLiq = edit(QStringLiteral("DBEditPrecoUniLiq"), true);
    DBEditTotalItem = edit(QStringLiteral("DBEditTotalItem"), true);
    DBEditDescrProd2 = edit(QStringLiteral("DBEditDescrProd2"), false, 60);
    DBComboTipoCobranca = new QComboBox;
    DBComboTipoCobranca->setObjectName(QStringLiteral("DBComboTipoCobranca"));
    DBComboTipoCobranca->addItems({kCobrado, kGarantia});
    lbTipoCobranca = new QLabel(QStringLiteral("Tipo Cobrança"));
    lbTipoCobranca->setBuddy(DBComboTipoCobranca);
    btnGravarItem = ui::namedButton(painel, QStringLiteral("btnGravarItem"), QStringLiteral("Gravar"));
    btnCancelarItem = ui::namedButton(painel, QStringLiteral("btnCancelarItem"), QStringLiteral("Cancelar"));
    btnItensEquip = ui::namedButton(painel, QStringLiteral("btnItensEquip"), QStringLiteral("Itens do Equipamento"));
    connect(btnGravarItem, &QPushButton::clicked, this,
            [this] { TfoCadOrcamentos::runGuarded([this] { GravarClick(); }); });
    connect(btnCancelarItem, &QPushButton::clicked, this,
            [this] { TfoCadOrcamentos::runGuarded([this] { CancelarClick(); }); });
    connect(btnItensEquip, &QPushButton::clicked, this,
            [this] { TfoCadOrcamentos::runGuarded([this] { ItensEquipamentoClick(); }); });

    // From here on the six number boxes are read, written, shown and cleared only through
    // `numeros_`.
    numeros_.ligaPrecos(DBEditQuantidade, DBEditPrecoUniBru, DBEditValDesc, DBEditPerDesc, DBEditPrecoUniLiq,
                        DBEditTotalItem);
    for (QLineEdit* e : {DBEditQuantidade, DBEditPrecoUniBru, DBEditValDesc, DBEditPerDesc}) {
        ui::checkOnLeave(e, [this] {
            // Recalculates only while an item is open, because only then is the item record in the
            // insert or edit state that `CalculaPrecoLiq` writes into.
            if (painelAberto()) TfoCadOrcamentos::runGuarded([this] { CalculaPrecoLiq(); });
            return true;  // a refused number puts the focus back itself
        });
    }

    auto* g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(btnPecasServicos, 0, 0, 1, 2);
    const auto campo = [g](int linha, int coluna, const char* rotulo, QWidget* controle, int largura = 1) {
        auto* l = new QLabel(QString::fromUtf8(rotulo));
        l->setBuddy(controle);
        g->addWidget(l, linha, coluna);
        g->addWidget(controle, linha, coluna + 1, 1, largura);
    };
    campo(0, 2, "Descrição", DBEditDescrProd, 5);
    campo(1, 0, "Quantidade", DBEditQuantidade);
    campo(1, 2, "Preço Un.Bruto", DBEditPrecoUniBru);
    campo(1, 4, "Desconto R$", DBEditValDesc);
    campo(2, 0, "Desconto %", DBEditPerDesc);
    campo(2, 2, "Preço Un.Líquido", DBEditPrecoUniLiq);
    g->addWidget(lbTipoCobranca, 2, 4);
    g->addWidget(DBComboTipoCobranca, 2, 5);
    auto* acoes = new QHBoxLayout;
    acoes->addWidget(btnGravarItem);
    acoes->addWidget(btnCancelarItem);
    acoes->addStretch(1);
    acoes->addWidget(btnItensEquip);
    g->addLayout(acoes, 3, 0, 1, 4);
    campo(3, 4, "Total do Item", DBEditTotalItem);
    g->addWidget(DBEditDescrProd2, 4, 0, 1, 6);
    // Columns 1, 3 and 5 hold the controls; the label columns keep their natural width.
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    // Tab order as the panel reads.
    QWidget* anterior = btnPecasServicos;
    for (QWidget* w : QList<QWidget*>{DBEditDescrProd, DBEditQuantidade, DBEditPrecoUniBru, DBEditValDesc,
                                      DBEditPerDesc, DBEditPrecoUniLiq, DBComboTipoCobranca, btnGravarItem,
                                      btnCancelarItem, DBEditTotalItem, DBEditDescrProd2}) {
        QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

void ItemsPage::criaGrade(QGroupBox* gbGrade)
{
    // The grid starts with no rows; `carregaGrade` fills it.
    DBGridGrade = ui::editGrid(gbGrade, QStringLiteral("DBGridGrade"),
                               {QStringLiteral("Tamanho"), QStringLiteral("Quantidade")}, 0);
    DBGridGrade->setMinimumWidth(180);
    DBGridGrade->setMaximumHeight(140);
    // A new row is always there to type the next size into.
    connect(DBGridGrade, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        const int ultima = DBGridGrade->rowCount() - 1;
        const QTableWidgetItem* digitado = DBGridGrade->item(linha, coluna);
        if (linha == ultima && digitado && !digitado->text().trimmed().isEmpty())
            DBGridGrade->insertRow(DBGridGrade->rowCount());
    });
    auto* l = new QVBoxLayout(gbGrade);
    l->addWidget(DBGridGrade);
}

// An empty key means no open header. `IncluirClick` refuses to add on an empty `tipo`.
DocumentKey ItemsPage::documento() const
{
    db::Table& cab = *editor_.tbOrca;
    if (!cab.active() || cab.isEmpty()) return {};
    return {cab.value(QStringLiteral("Filial")).toInt(), cab.value(QStringLiteral("Tipo")).toString(),
            cab.value(QStringLiteral("Codigo")).toInt()};
}

DocumentItems ItemsPage::itens() const
{
    // Built on each call from the current header key, so it always addresses the document shown.
    return DocumentItems(tbOrcai_->database(), documento());
}

// The profile's setting maps to a check level: `Recusa` to `Recusa`, `Aviso` to `Aviso`, and
// `SaldoDoMes` to `Nenhuma`, whose month check is `avisaSaldoDoMes` instead. The result is what
// `verificacaoSaldo` makes of that level for the document.
VerificacaoSaldo verificacaoDoEditor(db::Database& banco, const DocumentKey& documento,
                                     const InstallationProfile& perfil)
{
    VerificacaoSaldo v = VerificacaoSaldo::Recusa;
    switch (perfil.saldoDoItem) {
        case SaldoDoItem::Recusa:
            v = VerificacaoSaldo::Recusa;
            break;
        case SaldoDoItem::Aviso:
            v = VerificacaoSaldo::Aviso;
            break;
        case SaldoDoItem::SaldoDoMes:
            v = VerificacaoSaldo::Nenhuma;
            break;
    }
    return verificacaoSaldo(banco, documento, v);
}

VerificacaoSaldo ItemsPage::verificacao() const
{
    return verificacaoDoEditor(tbOrcai_->database(), documento(), editor_.perfil());
}

// The item buttons also need the editor to be editable. Opening changes only enablement. Closing
// also clears the panel but leaves `ModoItem` to the caller, so `painelAberto()` still follows
// `ModoItem`.
void ItemsPage::abrePainel(bool aberto)
{
    DBGrid2->setEnabled(!aberto);
    for (QWidget* b : {btnIncItem, btnAltItem, btnExcItem, btnEncerrar}) b->setEnabled(!aberto && editor_.Editavel());
    pnItem->setEnabled(aberto);
    DBGridGrade->setEditTriggers(aberto ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    if (aberto) return;
    // Cleared with the fields, so no stale loaded text survives into the next item.
    carregados_.clear();
    for (QLineEdit* e : {DBEditDescrProd, DBEditDescrProd2}) e->clear();
    numeros_.limpa();
    DBComboTipoCobranca->setCurrentIndex(0);
}

// Each description is recorded as loaded, so `gravaPainel` writes a description back only when its
// text differs from what was loaded.
void ItemsPage::carregaPainel()
{
    carregados_.clear();
    const auto mostra = [this](QLineEdit* e, const QString& texto) {
        e->setText(texto);
        carregados_.insert(e, texto);
    };
    mostra(DBEditDescrProd, tbOrcai_->value(QStringLiteral("Descr_Prod")).toString());
    mostra(DBEditDescrProd2, tbOrcai_->value(QStringLiteral("Descr_Prod2")).toString());
    numeros_.carrega(*tbOrcai_);
    const QString cobranca = tbOrcai_->value(QStringLiteral("TipoCobranca")).toString();
    DBComboTipoCobranca->setCurrentIndex(cobranca == kGarantia ? 1 : 0);
}

// Numbers first: if `numeros_` refuses one, `false` returns before any description or charge type
// is written.
bool ItemsPage::gravaPainel()
{
    const auto mudou = [this](QLineEdit* e) { return e->text() != carregados_.value(e); };
    if (!numeros_.grava(*tbOrcai_)) return false;
    for (auto [e, campo] : {std::pair{DBEditDescrProd, "Descr_Prod"}, std::pair{DBEditDescrProd2, "Descr_Prod2"}})
        if (mudou(e)) tbOrcai_->setValue(QLatin1String(campo), e->text());
    // Without the charge-type fields shown, the record keeps its stored value, which is `kCobrado`
    // for an item added here.
    if (editor_.perfil().mostraCamposNota7)
        tbOrcai_->setValue(QStringLiteral("TipoCobranca"), DBComboTipoCobranca->currentText());
    return true;
}

// The read-only net price and item total are left out, since they follow from the boxes that are
// included. Grid cells never filled in have no item and add nothing.
QStringList ItemsPage::textosDoPainel() const
{
    QStringList textos;
    for (const QLineEdit* e : {DBEditDescrProd, DBEditQuantidade, DBEditPrecoUniBru, DBEditValDesc, DBEditPerDesc,
                               DBEditDescrProd2})
        textos << e->text();
    textos << DBComboTipoCobranca->currentText();
    for (int r = 0; r < DBGridGrade->rowCount(); ++r)
        for (int c = 0; c < DBGridGrade->columnCount(); ++c)
            if (const QTableWidgetItem* i = DBGridGrade->item(r, c)) textos << i->text();
    return textos;
}

void ItemsPage::mostraValores(const QStringList& campos)
{
    numeros_.mostra(*tbOrcai_, campos);
}

// Signals are blocked so that setting cells does not trigger the auto-append in `criaGrade`. A new
// item ("I") has no stored grid yet and starts empty. An editable grid gets one empty row at the
// end to type into.
void ItemsPage::carregaGrade(bool editavel)
{
    const QSignalBlocker bloqueio(DBGridGrade);
    DBGridGrade->setRowCount(0);
    GradeItem linhas;
    if (tbOrcai_->active() && !tbOrcai_->isEmpty() && ModoItem != QLatin1String("I"))
        linhas = itens().grade(tbOrcai_->value(QStringLiteral("TipoItem")).toString(),
                               tbOrcai_->value(QStringLiteral("Item")).toInt());
    for (const LinhaGrade& l : linhas) {
        const int r = DBGridGrade->rowCount();
        DBGridGrade->insertRow(r);
        DBGridGrade->setItem(r, 0, new QTableWidgetItem(l.tamanho));
        // Quantities are shown with no decimals.
        DBGridGrade->setItem(r, 1, new QTableWidgetItem(foundation::textoNumero(l.quantidade.toDouble(), 0)));
    }
    if (editavel) DBGridGrade->insertRow(DBGridGrade->rowCount());
}

// Returns `nullopt` after showing the error, and the caller then stops the save.
std::optional<GradeItem> ItemsPage::leGrade()
{
    GradeItem grade;
    QStringList tamanhos;
    for (int r = 0; r < DBGridGrade->rowCount(); ++r) {
        const auto texto = [&](int c) {
            const QTableWidgetItem* i = DBGridGrade->item(r, c);
            return i ? i->text().trimmed() : QString();
        };
        // A quantity typed without a size counts as the item's quantity without a size.
        const QString tamanho = texto(0).left(kTamanhoSize), quantidade = texto(1);
        if (tamanho.isEmpty() && quantidade.isEmpty()) continue;
        // Rows with both cells blank are skipped. A size with a blank quantity counts as zero:
        // ("M", "") gives M with 0.
        const std::optional<Currency> q = quantidade.isEmpty() ? Currency() : Currency::tryParse(quantidade);
        if (!q) {
            ui::error(QStringLiteral("'%1' não é um valor numérico válido").arg(quantidade));
            return std::nullopt;
        }
        // A blank size is checked as the empty string too. Rows ("", "3") and ("", "1") refuse the
        // second with the no-size message; ("P", "2") twice gives "Tamanho repetido na grade: P".
        if (tamanhos.contains(tamanho)) {
            ui::error(tamanho.isEmpty() ? QStringLiteral("Mais de uma linha da grade sem tamanho.")
                                        : QStringLiteral("Tamanho repetido na grade: %1").arg(tamanho));
            return std::nullopt;
        }
        tamanhos << tamanho;
        grade.append({tamanho.isEmpty() ? QStringLiteral("") : tamanho, *q});
    }
    return grade;
}

void ItemsPage::focaLinhaAPreencher()
{
    const auto texto = [this](int r, int c) {
        const QTableWidgetItem* i = DBGridGrade->item(r, c);
        return i ? i->text().trimmed() : QString();
    };
    const auto primeira = [this](const std::function<bool(int)>& serve) {
        for (int r = 0; r < DBGridGrade->rowCount(); ++r)
            if (serve(r)) return r;
        return -1;
    };
    // A size still without its quantity; else the row without a size that holds a quantity
    // (the grid takes only one such row: that quantity is the one to correct); else the first
    // row still empty, where the next size goes.
    int linha = primeira([&](int r) { return !texto(r, 0).isEmpty() && texto(r, 1).isEmpty(); });
    if (linha < 0) linha = primeira([&](int r) { return texto(r, 0).isEmpty() && !texto(r, 1).isEmpty(); });
    if (linha < 0) linha = primeira([&](int r) { return texto(r, 1).isEmpty(); });
    DBGridGrade->setFocus();
    // When no row matches, the first row is used. The cursor is put on the quantity column.
    DBGridGrade->setCurrentCell(qMax(0, linha), 1);
}

// A closed or empty header shows zero in each total box, formatted with two decimals.
void ItemsPage::mostraTotais()
{
    db::Table& cab = *editor_.tbOrca;
    const bool tem = cab.active() && !cab.isEmpty();
    for (auto [e, campo] : {std::pair{DBEditValorPecas, "ValorPecas"}, std::pair{DBEditValorMO, "ValorMO"},
                            std::pair{DBEditValorTotal, "ValorTotal"}}) {
        const QVariant v = tem ? cab.value(QLatin1String(campo)) : QVariant();
        e->setText(Currency::fromDouble(v.toDouble()).toString(2));
    }
}

void ItemsPage::PageShow()
{
    const InstallationProfile& p = editor_.perfil();
    btnItensEquip->setVisible(p.mostraEquipamento);
    lbTipoCobranca->setVisible(p.mostraCamposNota7);
    DBComboTipoCobranca->setVisible(p.mostraCamposNota7);
    mostraTotais();
    // Coming back to an item left open on another page: it is still being entered, as typed.
    if (painelAberto()) {
        abrePainel(true);
        DBEditQuantidade->setFocus();
        return;
    }
    // With no item open, the panel is cleared and the grid and row-dependent controls are reloaded
    // from the current row.
    abrePainel(false);
    carregaGrade(false);
    ItemRowChange();
    DBGrid2->setFocus();
}

void ItemsPage::PageEnter()
{
    // Only for a service-order document. `ItemRowChange` separately hides the button on rows that
    // are not services.
    btnTecnico->setEnabled(documento().tipo == kTipoOrdemServico);
}

void ItemsPage::ItemRowChange()
{
    // The technician button needs a service order and a service row. The size grid is reloaded
    // only with no item open, so an open item's typed grid is not overwritten by moving rows.
    const bool tem = tbOrcai_->active() && !tbOrcai_->isEmpty();
    btnTecnico->setVisible(documento().tipo == kTipoOrdemServico && tem &&
                           tbOrcai_->value(QStringLiteral("TipoItem")).toString() == kTipoItemServico);
    lbUnidade->setText(tem ? tbOrcai_->value(QStringLiteral("Unid_Pad")).toString() : QString());
    if (!painelAberto()) carregaGrade(false);
}

void ItemsPage::IncluirClick()
{
    const DocumentKey doc = documento();
    if (doc.tipo.isEmpty()) return;
    ModoItem = QStringLiteral("I");
    // The number is taken before `append`, from the items already stored.
    NumeroItem = itens().proximoNumero();
    // A new item has no stored state for `gravaETotaliza` to compare against.
    guardado_.reset();
    tbOrcai_->append();
    tbOrcai_->setValue(QStringLiteral("Filial"), doc.filial);
    tbOrcai_->setValue(QStringLiteral("NumOrca"), doc.codigo);
    tbOrcai_->setValue(QStringLiteral("Tipo"), doc.tipo);
    tbOrcai_->setValue(QStringLiteral("Item"), NumeroItem);
    tbOrcai_->setValue(QStringLiteral("TipoCobranca"), kCobrado);
    // The panel is loaded from the fresh record after its keys are set, so it shows the record's
    // defaults. The opened texts are taken only once the panel and grid are filled.
    carregaPainel();
    carregaGrade(true);
    abrePainel(true);
    textosAbertos_ = textosDoPainel();
}

void ItemsPage::AlterarClick()
{
    if (!tbOrcai_->active() || tbOrcai_->isEmpty()) return;
    // The item's record lock keeps it ours; its stock stays reserved until the save moves it.
    if (!core::EditaRegistro(*tbOrcai_)) return;
    ModoItem = QStringLiteral("A");
    // Captures the stored type, number, product code, quantity and net price before anything is
    // typed. `gravaETotaliza` receives them as the state the item had before the change.
    guardado_ = ItemGuardado{tbOrcai_->value(QStringLiteral("TipoItem")).toString(),
                             tbOrcai_->value(QStringLiteral("Item")).toInt(),
                             tbOrcai_->value(QStringLiteral("Cod_Reduz")).toInt(),
                             Currency::fromDouble(tbOrcai_->value(QStringLiteral("Quantidade")).toDouble()),
                             Currency::fromDouble(tbOrcai_->value(QStringLiteral("PrecoUniLiq")).toDouble())};
    carregaPainel();
    carregaGrade(true);
    abrePainel(true);
    textosAbertos_ = textosDoPainel();
    DBEditQuantidade->setFocus();
}

void ItemsPage::ExcluirClick()
{
    if (!tbOrcai_->active() || tbOrcai_->isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Confirma exclusão do registro ?"))) return;
    // The delete also stores the document totals; `assumeTotais` copies them into the header when
    // it is being edited.
    itens().excluiETotaliza(*tbOrcai_);
    assumeTotais();
    DBGrid2->setFocus();
}

bool ItemsPage::avisaSaldoDoMes()
{
    // Only with the month-balance setting, and only when `verificacaoSaldo` at warning level
    // leaves a check to do for this document.
    if (editor_.perfil().saldoDoItem != SaldoDoItem::SaldoDoMes ||
        verificacaoSaldo(tbOrcai_->database(), documento(), VerificacaoSaldo::Aviso) == VerificacaoSaldo::Nenhuma)
        return false;
    // The balance is for the current month, given as year and month digits, for the row's product.
    const Currency saldo = data::SaldoFisicoMes(
        tbOrcai_->databaseName(), documento().filial, os::Clock::today().toString(QStringLiteral("yyyyMM")),
        tbOrcai_->value(QStringLiteral("Cod_Reduz")).toInt(), QString(), kDepositoSaldoDoMes);
    // A quantity equal to the balance passes; only a larger one warns. The warning does not stop
    // the save, and `GravarClick` ignores the returned flag.
    if (Currency::fromDouble(tbOrcai_->value(QStringLiteral("Quantidade")).toDouble()) <= saldo) return false;
    ui::warning(QStringLiteral("Produto sem saldo: %1").arg(saldo.toString(2, false), 12));
    return true;
}

void ItemsPage::GravarClick()
{
    if (!painelAberto()) return;
    // The panel is written into the record and the product choice confirmed before the net price
    // is recalculated, so the price comes from what was typed.
    if (!gravaPainel() || !confereEscolhaNaTela(*tbOrcai_, btnPecasServicos)) return;
    quotes::CalculaPrecoLiq(*tbOrcai_);
    mostraValores({QStringLiteral("PrecoUniLiq"), QStringLiteral("TotalItem")});
    // On a refused value the focus goes to the box `numeros_` returns for the named field, and the
    // panel stays open.
    if (!confereItemNaTela(*tbOrcai_, [this](const QString& campo) { return numeros_.caixa(campo); })) return;
    const bool peca = tbOrcai_->value(QStringLiteral("TipoItem")).toString() == kTipoItemPeca;
    std::optional<GradeItem> grade;
    // The grid is read only where the profile shows it. Its quantities must add up to the item's
    // quantity only for parts: a part of quantity 5 with rows 2 and 2 is refused and the cursor is
    // put on the row to correct.
    if (editor_.perfil().mostraGrade) {
        grade = leGrade();
        if (!grade) return;
        if (peca && !DocumentItems::gradeFecha(
                        *grade, Currency::fromDouble(tbOrcai_->value(QStringLiteral("Quantidade")).toDouble()))) {
            ui::message(kGradeNaoFecha);
            focaLinhaAPreencher();
            return;
        }
    }
    if (peca) avisaSaldoDoMes();
    // The header's stored totals follow the item in its unit, whatever becomes of the header.
    const ResultadoGravacao r = itens().gravaETotaliza(*tbOrcai_, guardado_, verificacao(), grade);
    // When not saved, the panel stays open with the item record in the same state so the quantity
    // can be lowered.
    if (!r.gravado) {
        ui::warning(mensagemSaldoInsuficiente(r.saldoCurto.value_or(Currency())));
        DBEditQuantidade->setFocus();
        return;
    }
    ModoItem.clear();
    guardado_.reset();
    // A save that went through can still report a short balance; it is shown only as a warning.
    if (r.saldoCurto) ui::warning(mensagemSaldoInsuficiente(*r.saldoCurto));
    assumeTotais();
    QCoreApplication::processEvents();
    abrePainel(false);
    carregaGrade(false);
    DBGrid2->setFocus();
}

// Drops the record's pending changes. It is also the path by which `cancelaItemAberto` and
// `ItensEquipamentoClick` close an item.
void ItemsPage::CancelarClick()
{
    tbOrcai_->cancel();
    ModoItem.clear();
    guardado_.reset();
    abrePainel(false);
    carregaGrade(false);
    DBGrid2->setFocus();
}

bool ItemsPage::itemAberto() const
{
    // The item's row may already be gone with a unit that rolled back while the page still
    // counts the item as being entered.
    return painelAberto() || !ModoItem.isEmpty() || tbOrcai_->state() == db::DatasetState::Insert ||
           tbOrcai_->state() == db::DatasetState::Edit;
}

void ItemsPage::cancelaItemAberto()
{
    if (itemAberto()) CancelarClick();
}

void ItemsPage::EncerrarClick()
{
    editor_.PageControl1->setCurrentWidget(editor_.TabSheet2);
}

void ItemsPage::TecnicoClick()
{
    // The labour page alone until its "Voltar".
    editor_.servicosTecnico->mostra();
}

void ItemsPage::PecasServicosClick()
{
    // The typed values are written into the record first, so the picker works on them and
    // reloading the panel afterwards does not lose them.
    if (!painelAberto() || !gravaPainel()) return;  // what was typed stays with the item
    // The picker's sources are made once, on the first use, and kept in `fontes_`.
    if (!fontes_.tbPec) fontes_ = criaFontesProdutos(&editor_, EditorServido::Principal);
    mostraEscolheProdServ(fontes_.tbPec, fontes_.qrServ, *tbOrcai_, EditorServido::Principal);
    carregaPainel();
    ItemRowChange();
    DBEditQuantidade->setFocus();
}

void ItemsPage::ItensEquipamentoClick()
{
    // The components come as items of their own: an item the user changed is saved or given up
    // first; one opened and left as it came is dropped.
    if (textosDoPainel() != textosAbertos_ && !editor_.detailEditsClosed()) return;
    CancelarClick();
    db::Table& cab = *editor_.tbOrca;
    mostraBuscaComponEquip(tbOrcai_->database(), documento(), cab.value(QStringLiteral("Cod_Equipto")).toInt(),
                           cab.value(QStringLiteral("Origem")).toString(), editor_.perfil(), verificacao());
    // The components were stored directly, so the item table is re-read and the next item number
    // recomputed from it.
    tbOrcai_->refresh();
    NumeroItem = itens().proximoNumero();
    assumeTotais();  // stored with the components
    abrePainel(false);
    DBGrid2->setFocus();
}

void ItemsPage::CalculaPrecoLiq()
{
    // The panel is written first, so the price is recalculated from the typed boxes. A refused
    // number stops before any calculation.
    if (!gravaPainel()) return;
    quotes::CalculaPrecoLiq(*tbOrcai_);
    mostraValores({QStringLiteral("PrecoUniLiq"), QStringLiteral("TotalItem")});
}

void ItemsPage::adicionaServicoDeslocamento()
{
    db::Table& cab = *editor_.tbOrca;
    db::Table& complemento = *editor_.tbOrca2;
    Currency deslocamentos;
    // The complement record's three trip values, summed, go with the header's stored `ValorMO` to
    // `incluiServicoDeslocamento`. The totals are recomputed only when it reports a change.
    for (const char* campo : {"ValorTotKm", "ValorTotHr", "ValorTotDesp"})
        deslocamentos += Currency::fromDouble(complemento.value(QLatin1String(campo)).toDouble());
    if (incluiServicoDeslocamento(tbOrcai_->database(), documento(),
                                  Currency::fromDouble(cab.value(QStringLiteral("ValorMO")).toDouble()), deslocamentos))
        CalculaTotais();
}

void ItemsPage::assumeTotais()
{
    db::Table& cab = *editor_.tbOrca;
    // Only a header in edit state takes the stored totals; one being inserted is left as it is.
    // The boxes show the header either way.
    if (cab.state() == db::DatasetState::Edit) assumeTotaisGravados(cab);
    mostraTotais();
}

void ItemsPage::CalculaTotais()
{
    db::Table& cab = *editor_.tbOrca;
    // The totals are recomputed only into a header in insert or edit state. They are shown in
    // either case.
    if (cab.state() == db::DatasetState::Insert || cab.state() == db::DatasetState::Edit) quotes::CalculaTotais(cab);
    mostraTotais();
}

}  // namespace plexon::quotes
