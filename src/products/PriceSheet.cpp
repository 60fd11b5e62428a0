/*
 * Shows a price worksheet of the Precos rows with seven margin factors. Typing a purchase field
 * recomputes the row's net price, margin prices and product cost, and typing a price writes the
 * matching list price. Each change edits tbPrecos, runs its rule, gathers the product-side values
 * in a Gravacoes, and gravaLinha writes the row together with either the register's own product
 * (through proprio_) or the Estproma record in one transaction. Margin factors typed in the boxes
 * go through GravaFatorMargem, which stores the factor and runs a column statement over the
 * prices. abreTabelas must run before use. TabSheet9Show repositions the worksheet on the
 * register's product, and fechaTabelas cancels pending edits and closes every table.
 */
#include "products/PriceSheet.h"

#include "core/Contexto.h"
#include "core/DatasetHelpers.h"
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "foundation/RegisterForm.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/LeaveCheck.h"
#include "products/PriceSheetRules.h"
#include "products/PriceSheetTables.h"
#include "products/ProductRegisterContext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

using core::contexto;
using core::Currency;

namespace {

// The eight purchase fields whose change recomputes the net price. recalculaLiquido reads them
// into PurchaseChain in this same order, so the two lists must stay aligned.
const QStringList kCamposCompra = {"PrecoCompra", "DescPer", "DescVlr", "AcrePer",
                                    "AcrePer2",    "AcrePer3", "AcreVlr1", "AcreVlr2"};
// Titles for Margem1 to Margem7 in that order: margin n uses index n - 1.
const QStringList kTitulosMargem = {"20 %", "25 %", "30 %", "35 %", "40 %", "45 %", "50 %"};

QString campoMargem(int n)
{
    return QStringLiteral("Margem%1").arg(n);
}

QString rotuloMargem(int n)
{
    // These labels name the margin boxes and are the names listed in the zero-factor message.
    return n == 1 ? QStringLiteral("Marg.1") : QStringLiteral("Marg. %1").arg(n);
}

Currency valorPlanilha(db::Dataset& ds, const QString& campo)
{
    return Currency::fromDouble(ds.value(campo).toDouble());
}

QList<ui::GridColumn> colunasPlanilha()
{
    // The columns run in this order: code, description and brand; the eight purchase fields and
    // PrecoCompraLiq; the seven margins; then retail, index and wholesale, 22 in all. editavel and
    // TeclaMargem look fields up by column position.
    QList<ui::GridColumn> c = {{"Cod_Reduz", 60, "Código"}, {"Descricao", 220, "Descrição"}, {"Marca", 90, "Marca"}};
    const QStringList titulos = {"$ Compra",   "% Desc.",    "$ Desc.",    "% Acres.1", "% Acres. 2",
                                 "% Acres. 3", "$ Acres. 1", "$ Acres. 2", "$ Base"};
    const QStringList campos = kCamposCompra + QStringList{"PrecoCompraLiq"};
    // titulos and campos match one to one: nine titles for the eight purchase fields plus
    // PrecoCompraLiq, shown as "$ Base".
    for (int i = 0; i < campos.size(); ++i) c.append({campos[i], 70, titulos[i], 2});
    for (int n = 1; n <= 7; ++n) c.append({campoMargem(n), 60, kTitulosMargem[n - 1], 2});
    c.append({"PrecoVarejo", 70, "$ Varejo", 2});
    c.append({"IndiceAtacado", 45, "Índice"});
    c.append({"PrecoAtacado", 70, "$ Atacado", 2});
    return c;
}

// The worksheet's grid: the purchase fields and the two prices are typed over, each change
// running its rule on the row.
class PriceSheetModel : public ui::DatasetModel {
public:
    PriceSheetModel(db::Dataset* ds, PriceSheet* planilha)
        : ui::DatasetModel(ds, colunasPlanilha(), planilha), planilha_(planilha)
    {
    }
    // Only the purchase fields, PrecoCompraLiq and the two prices accept typing, and none of them
    // does while bloqueado is set. Codes, descriptions, margins and the index stay read-only.
    bool editavel(int coluna) const
    {
        const QString campo = columns().at(coluna).field;
        return !bloqueado && (kCamposCompra.contains(campo) || campo == QLatin1String("PrecoCompraLiq") ||
                              campo == QLatin1String("PrecoVarejo") || campo == QLatin1String("PrecoAtacado"));
    }
    // Set by aplicaBloqueio to !escreve() of the worksheet.
    bool bloqueado = false;

protected:
    Qt::ItemFlags cellFlags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = ui::DatasetModel::cellFlags(index);
        return index.isValid() && editavel(index.column()) ? f | Qt::ItemIsEditable : f;
    }
    bool setCellData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || !editavel(index.column())) return false;
        foundation::RegisterForm::runGuarded([&] {
            // Moves the dataset to the edited row first, so AlteraCampo works on that row and not
            // on the previously current one.
            moveTo(index.row());
            const QString texto = value.toString().trimmed();
            QVariant numero;
            if (!texto.isEmpty()) {
                bool ok = false;
                // An empty cell becomes a null value. Other text is read in the current locale, so
                // "12,5" gives 12.5 where the comma is the decimal separator.
                numero = QLocale().toDouble(texto, &ok);
                // Raised inside runGuarded, so text that is not a number writes nothing.
                if (!ok) throw db::DbError(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto),
                                           db::DbError::Kind::InvalidValue);
            }
            planilha_->AlteraCampo(columns().at(index.column()).field, numero);
        });
        return true;
    }

private:
    PriceSheet* planilha_;
};

}  // namespace

// What a change writes into the row's product: list 1, list 2, last cost.
struct PriceSheet::Gravacoes {
    // Product field name to value (ULTIMOCUST, LISTA1 or LISTA2). Being a map, it keeps one value
    // per field, and a later insert replaces an earlier one.
    QMap<QString, double> campos;
    // Labels of margins for which MarginPrice gave no price. Those margin columns keep their
    // stored values and are named together in one message after the row is written.
    QStringList margensZeradas;
};

PriceSheet::PriceSheet(SheetOwnProduct proprio, QWidget* parent) : QWidget(parent), proprio_(std::move(proprio))
{
    setObjectName(QStringLiteral("PriceSheet"));
    ui::swallowEnterOn(this);  // Enter on the worksheet moves nothing: the register's rule stops here
    auto tabela = [this](const char* nome, const char* tabela) {
        auto* t = new db::Table(db::aliases::kBrixel, QLatin1String(tabela), this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    // tbPrecos drives the grid. tbPrec reaches the same Precos table separately, so TabSheet9Show
    // can write the register's product row without moving the grid's current row.
    tbPrecos = tabela("tbPrecos", "Precos");
    tbPrec = tabela("tbPrec", "Precos");
    tbMargem = tabela("tbMargem", "Margens");
    tbInd = tabela("tbInd", "Indices");
    tbProd = tabela("tbProd", "Estproma");
    // Runs after the tables exist, because the margin boxes and the grid model bind to them.
    criaPagina();
}

void PriceSheet::criaPagina()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    foundation::FieldGrid m(this, margens_, 7);
    for (int n = 1; n <= 7; ++n) {
        QLineEdit* e = m.field(rotuloMargem(n),
                               QStringLiteral("DbeMargem%1").arg(n), tbMargem, campoMargem(n));
        e->setMinimumWidth(60);
        // Always returns true, so leaving a margin box is never held back, even when its factor is
        // refused.
        ui::checkOnLeave(e, [this, n] {
            foundation::RegisterForm::runGuarded([this, n] { MargemExit(n); });
            return true;
        });
        EdMargens << e;
    }
    GbMargens = foundation::groupBox(QStringLiteral(" Margens "), QStringLiteral("GbMargens"), m.layout());
    layout->addWidget(GbMargens);

    DbgAlteraListaPrecos = new QTableView(this);
    DbgAlteraListaPrecos->setObjectName(QStringLiteral("DbgAlteraListaPrecos"));
    // Lets eventFilter catch F11 and F12 on the grid.
    DbgAlteraListaPrecos->installEventFilter(this);
    auto* modelo = new PriceSheetModel(tbPrecos, this);
    modelo_ = modelo;
    ui::bindTableView(DbgAlteraListaPrecos, modelo_);
    // AnyKeyPressed means typing over a cell starts editing it directly.
    DbgAlteraListaPrecos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed);
    layout->addWidget(DbgAlteraListaPrecos, 1);
    // Each move to another row refreshes the description, brand, index and supplier reference
    // below the grid.
    connect(modelo_, &ui::DatasetModel::currentRowChanged, this,
            [this] { foundation::RegisterForm::runGuarded([this] { mostraLinha(); }); });

    PnlInferior = new QWidget(this);
    PnlInferior->setObjectName(QStringLiteral("PnlInferior"));
    auto* inferior = new QGridLayout(PnlInferior);
    inferior->setContentsMargins(0, 0, 0, 0);
    auto rotulo = [this](const char* texto) { return new QLabel(QString::fromUtf8(texto), PnlInferior); };
    EdPesquisaCodigo = foundation::edit(QStringLiteral("EdPesquisaCodigo"));
    EdPesquisaDescricao = foundation::edit(QStringLiteral("EdPesquisaDescricao"));
    EdPesquisaMarca = foundation::edit(QStringLiteral("EdPesquisaMarca"));
    EdDescricao = foundation::edit(QStringLiteral("EdDescricao"));
    EdMarca = foundation::edit(QStringLiteral("EdMarca"));
    EdRefFornec = foundation::edit(QStringLiteral("EdRefFornec"));
    for (QLineEdit* e : {EdDescricao, EdMarca, EdRefFornec}) e->setReadOnly(true);
    CbIndices = new QComboBox(PnlInferior);
    CbIndices->setObjectName(QStringLiteral("CbIndices"));
    CbIndices->setMinimumWidth(120);
    BtnGravarPrecos = new QPushButton(QStringLiteral("Gravar"), PnlInferior);
    BtnGravarPrecos->setObjectName(QStringLiteral("BtnGravarPrecos"));
    inferior->addWidget(rotulo("Código"), 0, 0);
    inferior->addWidget(EdPesquisaCodigo, 1, 0);
    inferior->addWidget(rotulo("Descrição"), 0, 1);
    inferior->addWidget(EdPesquisaDescricao, 1, 1);
    inferior->addWidget(rotulo("Marca"), 0, 2);
    inferior->addWidget(EdPesquisaMarca, 1, 2);
    inferior->addWidget(rotulo("Índices"), 0, 3);
    inferior->addWidget(CbIndices, 1, 3);
    inferior->addWidget(rotulo("Ref.Fornec."), 0, 4);
    inferior->addWidget(EdRefFornec, 1, 4);
    inferior->addWidget(EdDescricao, 2, 0, 1, 2);
    inferior->addWidget(EdMarca, 2, 2);
    inferior->addWidget(BtnGravarPrecos, 2, 4);
    inferior->setColumnStretch(1, 2);
    layout->addWidget(PnlInferior);

    // Entering a search box reorders the grid through eventFilter before anything is typed.
    for (QLineEdit* e : {EdPesquisaCodigo, EdPesquisaDescricao, EdPesquisaMarca}) e->installEventFilter(this);
    connect(EdPesquisaCodigo, &QLineEdit::textEdited, this, [this](const QString& t) {
        foundation::RegisterForm::runGuarded([&] { EdPesquisaChange(1, t); });
    });
    connect(EdPesquisaDescricao, &QLineEdit::textEdited, this, [this](const QString& t) {
        foundation::RegisterForm::runGuarded([&] { EdPesquisaChange(2, t); });
    });
    connect(EdPesquisaMarca, &QLineEdit::textEdited, this, [this](const QString& t) {
        foundation::RegisterForm::runGuarded([&] { EdPesquisaChange(3, t); });
    });
    // activated fires only on a user's choice, so the setCurrentIndex in mostraLinha does not
    // re-run this. Items without positive data are ignored.
    connect(CbIndices, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const int codigo = CbIndices->itemData(i).toInt();
        if (codigo > 0) foundation::RegisterForm::runGuarded([&] { IndiceAtacadoChange(codigo); });
    });
    connect(BtnGravarPrecos, &QPushButton::clicked, this,
            [this] { foundation::RegisterForm::runGuarded([this] { BtnGravarPrecosClick(); }); });
}

void PriceSheet::abreTabelas()
{
    // Makes sure a margins row exists before tbMargem opens, so fator and the margin boxes have a
    // record to read.
    GaranteLinhaMargens(tbMargem->database());
    tbMargem->open();
    // Resetting ordem_ makes the next reabrePrecos call reopen tbPrecos whatever order is asked
    // for.
    ordem_ = 0;
    tbPrecos->open();
    tbProd->open();
    tbPrec->open();
    tbInd->open();
    modelo_->reload();
    // The indices load before mostraLinha, since it selects the row's index in CbIndices by its
    // data.
    carregaIndices();
    margens_.load();
    mostraLinha();
}

void PriceSheet::fechaTabelas()
{
    for (db::Table* t : {tbPrecos, tbProd, tbPrec, tbInd, tbMargem}) {
        // A row left in edit or insert is cancelled, so nothing half-typed is written on close.
        if (t->active() && t->state() != db::DatasetState::Browse) t->cancel();
        t->close();
    }
}

void PriceSheet::bloqueia(bool bloqueado)
{
    bloqueado_ = bloqueado;
    aplicaBloqueio();
}

void PriceSheet::consulta(bool consultando)
{
    consultando_ = consultando;
    aplicaBloqueio();
}

void PriceSheet::aplicaBloqueio()
{
    static_cast<PriceSheetModel*>(modelo_)->bloqueado = !escreve();
    GbMargens->setEnabled(escreve());
    // The search panel follows only bloqueado_, while the grid, margin boxes, index box and Gravar
    // follow escreve().
    PnlInferior->setEnabled(!bloqueado_);
    CbIndices->setEnabled(escreve());
    BtnGravarPrecos->setEnabled(escreve());
}

void PriceSheet::carregaIndices()
{
    CbIndices->clear();
    // Each item reads "code; index" with the index to four decimals (code 3 with index 1.1 shows
    // "3; 1,1000" in a comma-decimal locale), and the code is kept as item data.
    for (tbInd->first(); !tbInd->eof(); tbInd->next())
        CbIndices->addItem(QStringLiteral("%1; %2").arg(tbInd->value(QStringLiteral("Codigo")).toInt())
                               .arg(QLocale().toString(tbInd->value(QStringLiteral("Indice")).toDouble(), 'f', 4)),
                           tbInd->value(QStringLiteral("Codigo")));
}

void PriceSheet::mostraLinha()
{
    const bool linha = tbPrecos->active() && !tbPrecos->isEmpty();
    EdDescricao->setText(linha ? tbPrecos->value(QStringLiteral("Descricao")).toString() : QString());
    EdMarca->setText(linha ? tbPrecos->value(QStringLiteral("Marca")).toString() : QString());
    // findData returns -1 when the row's index is not in the list, which leaves the box blank.
    CbIndices->setCurrentIndex(linha ? CbIndices->findData(tbPrecos->value(QStringLiteral("IndiceAtacado"))) : -1);
    QString referencia;
    // The supplier reference comes from Estproma, found by the row's branch and code. This moves
    // tbProd's current record.
    if (linha && tbProd->active() &&
        tbProd->locate(QStringList{"Filial", "Cod_Reduz"},
                       {tbPrecos->value(QStringLiteral("Filial")), tbPrecos->value(QStringLiteral("Cod_Reduz"))}))
        referencia = tbProd->value(QStringLiteral("RefFornec")).toString();
    EdRefFornec->setText(referencia);
}

void PriceSheet::TabSheet9Show()
{
    if (!tbPrec->active()) return;
    const int codigo = proprio_.codigo();
    // The product's row takes its name and brand as the page shows, unless nothing may be
    // written (a consulted product): the worksheet then lists the rows as stored.
    if (codigo && !db::readOnlyNow(tbPrec->database())) {
        const int filial = contexto().FilialAtual;
        if (!tbPrec->locate(QStringList{"Filial", "Cod_Reduz"}, {filial, codigo})) {
            tbPrec->insert();
            tbPrec->setValue(QStringLiteral("Filial"), filial);
            tbPrec->setValue(QStringLiteral("Cod_Reduz"), codigo);
        } else if (!core::EditaRegistro(*tbPrec)) {
            return;
        }
        tbPrec->setValue(QStringLiteral("Descricao"), proprio_.valor(QStringLiteral("NOME1")));
        tbPrec->setValue(QStringLiteral("Marca"), proprio_.valor(QStringLiteral("MARCA")));
        if (!core::GravaRegistroChave(*tbPrec)) {
            tbPrec->cancel();
            return;
        }
    }
    // tbPrecos is refreshed so the grid shows what was just written through tbPrec.
    tbPrecos->refresh();
    modelo_->reload();
    if (!bloqueado_ && codigo) {
        EdPesquisaCodigo->setFocus();
        // Reopens the grid in code order and clears the box before the code is typed in.
        EdPesquisaCodigoEnter();
        EdPesquisaCodigo->setText(QString::number(codigo));
        // setText does not emit textEdited, so the search runs by a direct call.
        EdPesquisaChange(1, EdPesquisaCodigo->text());
        DbgAlteraListaPrecos->setFocus();
    }
    mostraLinha();
}

void PriceSheet::reabrePrecos(int ordem)
{
    // Reopening only when the order changes keeps the grid stable while focus moves between boxes
    // of the same order.
    if (ordem_ == ordem) return;
    ordem_ = ordem;
    // The current row's key is kept so the same product stays current after the index changes.
    const QVariantList chave = tbPrecos->isEmpty() ? QVariantList()
                                                   : QVariantList{tbPrecos->value(QStringLiteral("Filial")),
                                                                  tbPrecos->value(QStringLiteral("Cod_Reduz"))};
    tbPrecos->close();
    // Order 1 uses the table's default order, 2 description then brand, and 3 brand then
    // description.
    tbPrecos->setIndexName(ordem == 2 ? QStringLiteral("DescrMarca") : ordem == 3 ? QStringLiteral("MarcaDescr") : QString());
    tbPrecos->open();
    if (!chave.isEmpty()) tbPrecos->locate(QStringList{"Filial", "Cod_Reduz"}, chave);
    modelo_->reload();
}

void PriceSheet::EdPesquisaCodigoEnter()
{
    // Entering the code box clears it, so each code search starts from empty text.
    EdPesquisaCodigo->clear();
    reabrePrecos(1);
}

void PriceSheet::EdPesquisaDescricaoEnter()
{
    reabrePrecos(2);
}

void PriceSheet::EdPesquisaMarcaEnter()
{
    reabrePrecos(3);
}

void PriceSheet::EdPesquisaChange(int ordem, const QString& texto)
{
    // Clearing a box moves nothing.
    if (texto.isEmpty()) return;
    if (ordem == 1) {
        bool ok = false;
        const int codigo = texto.trimmed().toInt(&ok);
        // Non-integer text in the code box is refused by throwing, which ends the search with
        // nothing located.
        if (!ok) throw db::DbError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto),
                                   db::DbError::Kind::InvalidValue);
        tbPrecos->locate(QStringLiteral("Cod_Reduz"), codigo);
    } else {
        tbPrecos->locate(ordem == 2 ? QStringLiteral("Descricao") : QStringLiteral("Marca"), texto,
                         db::LocateOptions{true, true});
    }
}

bool PriceSheet::linhaDoProprio()
{
    // False whenever the register has no product (code 0), even for a row whose code is 0.
    return tbPrecos->value(QStringLiteral("Filial")).toInt() == contexto().FilialAtual &&
           tbPrecos->value(QStringLiteral("Cod_Reduz")).toInt() == proprio_.codigo() && proprio_.codigo() != 0;
}

double PriceSheet::fator(int n)
{
    // 0 when the margins table is closed or has no row, the same as a zeroed factor.
    return tbMargem->active() && !tbMargem->isEmpty() ? tbMargem->value(campoMargem(n)).toDouble() : 0.0;
}

void PriceSheet::AlteraCampo(const QString& campo, const QVariant& valor)
{
    if (!tbPrecos->active() || tbPrecos->isEmpty()) return;
    // The register's own product changes only while the register is editing it. Otherwise the user
    // is told why and nothing is touched.
    if (linhaDoProprio() && !proprio_.emEdicao()) {
        ui::message(QStringLiteral("Este é o produto do cadastro, que não está em alteração: use \"Alterar\" para "
                                   "mudar seus preços."));
        return;
    }
    // The row enters edit before the value is set. Any failure while setting it or running the
    // rules cancels the row and passes the error on.
    if (!core::EditaRegistro(*tbPrecos)) return;
    Gravacoes g;
    try {
        tbPrecos->setValue(campo, valor);
        aplicaRegras(campo, g);
    } catch (...) {
        tbPrecos->cancel();
        throw;
    }
    gravaLinha(g);
}

void PriceSheet::aplicaRegras(const QString& campo, Gravacoes& g)
{
    // PrecoCompraLiq and IndiceAtacado match none of these cases, so typing PrecoCompraLiq just
    // stores the value with no rule run.
    if (kCamposCompra.contains(campo)) recalculaLiquido(g);
    if (campo == QLatin1String("PrecoVarejo")) precoVarejo(g);
    if (campo == QLatin1String("PrecoAtacado")) precoAtacado(g);
}

void PriceSheet::recalculaLiquido(Gravacoes& g)
{
    db::Table& r = *tbPrecos;
    PurchaseChain c;
    Currency* campos[] = {&c.precoCompra, &c.descPer, &c.descVlr, &c.acrePer, &c.acrePer2, &c.acrePer3, &c.acreVlr1, &c.acreVlr2};
    // Reads the eight fields into the chain through the pointer table, whose order matches
    // kCamposCompra.
    for (int i = 0; i < kCamposCompra.size(); ++i) *campos[i] = valorPlanilha(r, kCamposCompra[i]);
    const Currency liquido = NetPurchasePrice(c);
    r.setValue(QStringLiteral("PrecoCompraLiq"), liquido.toDouble());
    const int instalacao = contexto().NumeroClienteInstalacao;
    for (int n = 1; n <= 7; ++n) {
        // Each margin price is derived from the net price and that margin's factor. When
        // MarginPrice gives nothing, the column keeps its stored value and its label is recorded.
        const std::optional<Currency> preco = MarginPrice(instalacao, liquido, fator(n));
        if (preco)
            r.setValue(campoMargem(n), preco->toDouble());
        else
            g.margensZeradas << rotuloMargem(n);
    }
    // The net price also becomes the product's last cost.
    g.campos.insert(QStringLiteral("ULTIMOCUST"), liquido.toDouble());
}

void PriceSheet::CalculaPrecoCompraLiq()
{
    if (!tbPrecos->active() || tbPrecos->isEmpty()) return;
    // Replays PrecoCompra with its own value, which reruns the whole purchase chain on the current
    // row.
    AlteraCampo(QStringLiteral("PrecoCompra"), tbPrecos->value(QStringLiteral("PrecoCompra")));
}

void PriceSheet::precoVarejo(Gravacoes& g)
{
    g.campos.insert(QStringLiteral("LISTA1"),
                    ListPriceFromSheet(valorPlanilha(*tbPrecos, QStringLiteral("PrecoVarejo"))).toDouble());
    // A retail change also recomputes wholesale from the row's index, with no message when the
    // index is missing. In that case wholesale stays as it was.
    atacadoPeloIndice(g, false);
}

void PriceSheet::precoAtacado(Gravacoes& g)
{
    g.campos.insert(QStringLiteral("LISTA2"),
                    ListPriceFromSheet(valorPlanilha(*tbPrecos, QStringLiteral("PrecoAtacado"))).toDouble());
}

bool PriceSheet::atacadoPeloIndice(Gravacoes& g, bool avisa)
{
    const QVariant codigo = tbPrecos->value(QStringLiteral("IndiceAtacado"));
    // A null index or a code missing from Indices leaves wholesale unchanged. This locate also
    // moves tbInd's current record.
    if (codigo.isNull() || !tbInd->locate(QStringLiteral("Codigo"), codigo)) {
        if (avisa) ui::message(QStringLiteral("Índice não cadastrado!"));
        return false;
    }
    const Currency atacado = WholesalePrice(valorPlanilha(*tbPrecos, QStringLiteral("PrecoVarejo")),
                                            tbInd->value(QStringLiteral("Indice")).toDouble());
    tbPrecos->setValue(QStringLiteral("PrecoAtacado"), atacado.toDouble());
    precoAtacado(g);
    return true;
}

void PriceSheet::IndiceAtacadoChange(int codigo)
{
    if (!tbPrecos->active() || tbPrecos->isEmpty()) return;
    if (!tbInd->locate(QStringLiteral("Codigo"), codigo)) {
        ui::message(QStringLiteral("Índice não cadastrado!"));
        // Puts the box back on the row's own index after the refused choice.
        mostraLinha();
        return;
    }
    if (linhaDoProprio() && !proprio_.emEdicao()) {
        // Called only for the message AlteraCampo gives in this case; nothing is written.
        AlteraCampo(QStringLiteral("IndiceAtacado"), codigo);  // says why nothing changes
        return;
    }
    if (!core::EditaRegistro(*tbPrecos)) return;
    Gravacoes g;
    try {
        tbPrecos->setValue(QStringLiteral("IndiceAtacado"), codigo);
        // With avisa set, an index the table cannot find is reported. The row still saves with the
        // new index code.
        atacadoPeloIndice(g, true);
    } catch (...) {
        tbPrecos->cancel();
        throw;
    }
    gravaLinha(g);
}

bool PriceSheet::gravaLinha(Gravacoes& g)
{
    db::Table& r = *tbPrecos;
    const int filial = r.value(QStringLiteral("Filial")).toInt();
    const int codigo = r.value(QStringLiteral("Cod_Reduz")).toInt();
    const bool proprio = linhaDoProprio();
    try {
        // For the register's product, the values go to the register's record and the Precos row is
        // saved alone.
        if (proprio) {
            // The register's record takes the prices; they are saved with it by its "Gravar".
            for (auto it = g.campos.cbegin(); it != g.campos.cend(); ++it) proprio_.grava(it.key(), it.value());
            if (!core::GravaRegistroChave(r)) r.cancel();
        } else {
            // The product is looked up only when there are product fields to write.
            const bool produto = !g.campos.isEmpty() && tbProd->locate(QStringList{"Filial", "Cod_Reduz"}, {filial, codigo});
            // Another workstation editing that product is asked about before anything is written.
            if (produto && !core::EditaRegistro(*tbProd)) {
                r.cancel();
                return false;
            }
            // The product and the Precos row are posted in one transaction. On any failure both
            // are cancelled, the grid reloads and the error passes on.
            db::WriteTransaction unidade(r.database());
            if (produto) {
                for (auto it = g.campos.cbegin(); it != g.campos.cend(); ++it) tbProd->setValue(it.key(), it.value());
                tbProd->post();
            }
            r.post();
            unidade.commit();
        }
    } catch (...) {
        if (tbProd->state() != db::DatasetState::Browse) tbProd->cancel();
        if (r.state() != db::DatasetState::Browse) r.cancel();
        modelo_->reload();
        throw;
    }
    modelo_->reload();
    mostraLinha();
    if (!g.margensZeradas.isEmpty())
        ui::message(QStringLiteral("Fator zerado em %1: os preços dessa margem ficam como estavam.")
                        .arg(g.margensZeradas.join(QStringLiteral(", "))));
    // True when the row was saved and not left in edit.
    return r.state() == db::DatasetState::Browse;
}

void PriceSheet::TeclaMargem(bool varejo)
{
    const QModelIndex atual = DbgAlteraListaPrecos->currentIndex();
    // Works only on a margin cell and only while writing is allowed. F12 copies the cell's value
    // into retail and F11 into wholesale, each then running its rule.
    if (!atual.isValid() || !escreve()) return;
    const QString campo = modelo_->columns().at(atual.column()).field;
    if (!campo.startsWith(QLatin1String("Margem"))) return;
    modelo_->moveTo(atual.row());
    AlteraCampo(varejo ? QStringLiteral("PrecoVarejo") : QStringLiteral("PrecoAtacado"), tbPrecos->value(campo));
}

void PriceSheet::MargemExit(int n)
{
    const QString texto = EdMargens[n - 1]->text().trimmed();
    double novo = 0;
    // An empty box means factor 0. Text that is not a number puts the stored values back in the
    // boxes before being refused.
    if (!texto.isEmpty()) {
        bool ok = false;
        novo = QLocale().toDouble(texto, &ok);
        if (!ok) {
            margens_.load();
            throw db::DbError(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto),
                              db::DbError::Kind::InvalidValue);
        }
    }
    // The box shows the stored factor to four decimals: a value equal to the one shown leaves
    // the factor, and the prices made with it, as stored.
    const QVariant atual = tbMargem->value(campoMargem(n));
    // Empty over an empty factor, or a value equal as Currency to the stored one (a stored 1.35
    // shown as "1,3500"), changes nothing.
    if (texto.isEmpty() ? atual.isNull()
                        : (!atual.isNull() && Currency::fromDouble(novo) == Currency::fromDouble(atual.toDouble())))
        return;
    if (!core::EditaRegistro(*tbMargem)) {
        margens_.load();
        return;
    }
    bool reescrita = false;
    try {
        reescrita = GravaFatorMargem(*tbMargem, contexto().NumeroClienteInstalacao, n, novo);
    } catch (...) {
        margens_.load();
        throw;
    }
    // The boxes are reloaded from the table and tbPrecos refreshed, since the statement run by
    // GravaFatorMargem writes outside this dataset.
    margens_.load();
    tbPrecos->refresh();
    modelo_->reload();
    // False from GravaFatorMargem means no statement was run: the factor was stored but no price
    // was rewritten.
    if (!reescrita)
        ui::message(QStringLiteral("Fator zerado em %1: os preços dessa margem ficam como estavam.").arg(rotuloMargem(n)));
}

// Stores factor n and, when MarginColumnStatement gives one, runs its statement, both in one
// transaction. Returns whether a statement existed. On failure an unposted factor is cancelled and
// the error passes on.
bool GravaFatorMargem(db::Table& margens, int instalacao, int n, double fator)
{
    const std::optional<MarginColumnUpdate> comando = MarginColumnStatement(instalacao, n, fator);
    try {
        db::WriteTransaction unidade(margens.database());
        margens.setValue(campoMargem(n), fator);
        margens.post();
        if (comando) margens.database().exec(comando->sql, {comando->parametro});
        unidade.commit();
    } catch (...) {
        if (margens.state() != db::DatasetState::Browse) margens.cancel();
        throw;
    }
    return comando.has_value();
}

void PriceSheet::BtnGravarPrecosClick()
{
    // Posts any pending edit in tbPrecos, then in tbMargem, stopping at the first refusal without
    // returning to the main page.
    for (db::Table* t : {tbPrecos, tbMargem})
        if (t->state() == db::DatasetState::Edit || t->state() == db::DatasetState::Insert)
            if (!core::GravaRegistroChave(*t)) return;
    proprio_.mostraPrincipal();
}

bool PriceSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Each search box reorders the grid to its own order when it gains focus.
    if (event->type() == QEvent::FocusIn) {
        if (watched == EdPesquisaCodigo) foundation::RegisterForm::runGuarded([this] { EdPesquisaCodigoEnter(); });
        if (watched == EdPesquisaDescricao) foundation::RegisterForm::runGuarded([this] { EdPesquisaDescricaoEnter(); });
        if (watched == EdPesquisaMarca) foundation::RegisterForm::runGuarded([this] { EdPesquisaMarcaEnter(); });
    }
    if (watched == DbgAlteraListaPrecos && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // F11 and F12 on the grid are consumed here even when TeclaMargem does nothing.
        if (tecla == Qt::Key_F11 || tecla == Qt::Key_F12) {
            foundation::RegisterForm::runGuarded([&] { TeclaMargem(tecla == Qt::Key_F12); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace plexon::products
