/*
 * Finds a part or a service in two datasets owned by the caller, a parts table and a services
 * query, and copies the chosen one into the caller's item dataset. Entering a search field clears
 * the fields above the same grid and switches the parts index or the services order. Typing then
 * moves the cursor to the first match. The OK of either grid writes the type, code, price, unit
 * and description into the item, recomputes the net price and accepts. The dialog deletes itself
 * when closed, and mostraEscolheProdServ builds a new one whenever the global pointer is null,
 * which done and the destructor set.
 */
#include "quotes/EscolheProdServ.h"

#include "core/Contexto.h"
#include "core/TypedInteger.h"
#include "foundation/FormControls.h"
#include "platform/db/Collation.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"
#include "quotes/ItemPricing.h"

#include <QAction>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace plexon::core;

namespace plexon::quotes {

namespace {

constexpr int kInstalacaoFocoNaPeca = 160;        // the part code field takes the focus
constexpr int kInstalacaoSegundaDescricao = 191;  // a part's `NOME3` becomes the second description line
constexpr int kInstalacaoSegundaLista = 224;      // prices from the second list

const QString kIndiceCodigo;  // the primary index: branch, code
const QString kIndiceReferencia = QStringLiteral("referencia do produto");
const QString kIndiceNome = QStringLiteral("Nome");
const QString kPeca = QStringLiteral("Peca");
const QString kServico = QStringLiteral("Serv");

// A bare search field, named so it can be found by object name.
QLineEdit* campoDeBusca(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

// Label and field side by side.
void adicionaCampo(QHBoxLayout* linha, QWidget* pai, const QString& rotulo, QLineEdit* campo, int esticar)
{
    linha->addWidget(ui::fieldLabel(pai, {}, rotulo, campo));
    linha->addWidget(campo, esticar);
}

// The grid shows the model's dataset in the columns given when the model was built.
QTableView* grade(QWidget* pai, const QString& nome, ui::DatasetModel* modelo)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    ui::bindTableView(g, modelo);
    return g;
}

}  // namespace

TfoEscolheProdServ::TfoEscolheProdServ(db::Table* tbPec, db::Query* qrServ, db::Dataset* item, EditorServido editor,
                                       QWidget* parent)
    : QDialog(parent), tbPec_(tbPec), qrServ_(qrServ), item_(item), editor_(editor)
{
    setObjectName(QStringLiteral("foEscolheProdServ"));
    setWindowTitle(QStringLiteral("Seleção de Peças e Serviços"));
    // The dialog is deleted after each close; done clears foEscolheProdServ first so that no call
    // reuses a pointer to a deleted dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);

    auto* servicos = new QGroupBox(QStringLiteral("Serviços"), this);
    servicos->setObjectName(QStringLiteral("GroupBoxServ"));
    modeloServ_ =
        new ui::DatasetModel(qrServ,
                             {{QStringLiteral("COD_REDUZ"), 70, QStringLiteral("Código")},
                              {QStringLiteral("NOME1"), 380, QStringLiteral("Descrição")},
                              {QStringLiteral("UNID_PAD"), 50, QStringLiteral("Unid.")},
                              foundation::colunaPreco(QStringLiteral("LISTA1"), 100, QStringLiteral("Preço Unit."))},
                             this);
    DBGridServ = grade(servicos, QStringLiteral("DBGridServ"), modeloServ_);
    EdCodServ = campoDeBusca(servicos, QStringLiteral("EdCodServ"));
    EdNomeServ = campoDeBusca(servicos, QStringLiteral("EdNomeServ"));
    BtOkServ = ui::namedButton(servicos, QStringLiteral("BtOkServ"), QStringLiteral("OK"));
    BtFechar = ui::namedButton(servicos, QStringLiteral("BtFechar"), QStringLiteral("Fechar"));
    auto* buscaServ = new QHBoxLayout;
    adicionaCampo(buscaServ, servicos, QStringLiteral("Código"), EdCodServ, 1);
    adicionaCampo(buscaServ, servicos, QStringLiteral("Descrição"), EdNomeServ, 3);
    buscaServ->addWidget(BtOkServ);
    buscaServ->addWidget(BtFechar);
    auto* layoutServ = new QVBoxLayout(servicos);
    layoutServ->addWidget(DBGridServ, 1);
    layoutServ->addLayout(buscaServ);

    auto* pecas = new QGroupBox(QStringLiteral("Peças"), this);
    pecas->setObjectName(QStringLiteral("GroupBoxPec"));
    modeloPec_ =
        new ui::DatasetModel(tbPec,
                             {{QStringLiteral("Cod_Reduz"), 70, QStringLiteral("Código")},
                              {QStringLiteral("REFERENCIA"), 120, QStringLiteral("Referência")},
                              {QStringLiteral("NOME1"), 300, QStringLiteral("Descrição")},
                              {QStringLiteral("UNID_PAD"), 50, QStringLiteral("Unid.")},
                              foundation::colunaPreco(QStringLiteral("LISTA1"), 100, QStringLiteral("Preço Unit.")),
                              {QStringLiteral("SaldoFisico"), 90, QStringLiteral("Saldo"), 2}},
                             this);
    DBGridPec = grade(pecas, QStringLiteral("DBGridPec"), modeloPec_);
    ObservacoesDoProduto1 = new QAction(QStringLiteral("Observações do Produto"), DBGridPec);
    ObservacoesDoProduto1->setObjectName(QStringLiteral("ObservacoesDoProduto1"));
    DBGridPec->addAction(ObservacoesDoProduto1);
    // Right-clicking the parts grid shows only the observations action.
    DBGridPec->setContextMenuPolicy(Qt::ActionsContextMenu);
    EdCodPec = campoDeBusca(pecas, QStringLiteral("EdCodPec"));
    EdRefPec = campoDeBusca(pecas, QStringLiteral("EdRefPec"));
    EdNomePec = campoDeBusca(pecas, QStringLiteral("EdNomePec"));
    BtOkPec = ui::namedButton(pecas, QStringLiteral("BtOkPec"), QStringLiteral("OK"));
    auto* buscaPec = new QHBoxLayout;
    adicionaCampo(buscaPec, pecas, QStringLiteral("Código"), EdCodPec, 1);
    adicionaCampo(buscaPec, pecas, QStringLiteral("Referência"), EdRefPec, 2);
    adicionaCampo(buscaPec, pecas, QStringLiteral("Descrição"), EdNomePec, 3);
    buscaPec->addWidget(BtOkPec);
    auto* layoutPec = new QVBoxLayout(pecas);
    layoutPec->addWidget(DBGridPec, 1);
    layoutPec->addLayout(buscaPec);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(servicos, 2);
    layout->addWidget(pecas, 3);

    // Enter moves on from every field; it presses a button only when the button has the focus.
    for (QPushButton* b : {BtOkServ, BtFechar, BtOkPec}) b->setAutoDefault(false);
    ui::EnterMovesFocus::install(this);
    // The dialog filters these fields so that eventFilter sees each FocusIn and can reset the
    // search.
    for (QLineEdit* e : {EdCodServ, EdNomeServ, EdCodPec, EdRefPec, EdNomePec}) e->installEventFilter(this);

    connect(EdCodPec, &QLineEdit::textChanged, this, &TfoEscolheProdServ::EdCodPecChange);
    connect(EdRefPec, &QLineEdit::textChanged, this, &TfoEscolheProdServ::EdRefPecChange);
    connect(EdNomePec, &QLineEdit::textChanged, this, &TfoEscolheProdServ::EdNomePecChange);
    connect(EdCodServ, &QLineEdit::textChanged, this, &TfoEscolheProdServ::EdCodServChange);
    connect(EdNomeServ, &QLineEdit::textChanged, this, &TfoEscolheProdServ::EdNomeServChange);
    connect(BtOkPec, &QPushButton::clicked, this, &TfoEscolheProdServ::BtOkPecClick);
    connect(BtOkServ, &QPushButton::clicked, this, &TfoEscolheProdServ::BtOkServClick);
    connect(BtFechar, &QPushButton::clicked, this, &TfoEscolheProdServ::BtFecharClick);
    connect(ObservacoesDoProduto1, &QAction::triggered, this, &TfoEscolheProdServ::ObservacoesDoProduto1Click);
}

TfoEscolheProdServ::~TfoEscolheProdServ()
{
    if (foEscolheProdServ == this) foEscolheProdServ = nullptr;
}

void TfoEscolheProdServ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfoEscolheProdServ::FormShow()
{
    // The level editor keeps its lists as they stand; the others read them afresh.
    if (editor_ != EditorServido::PorNiveis || !tbPec_->active() || !qrServ_->active())
        reabreFontesProdutos(*tbPec_, *qrServ_);
    // At this installation the main editor starts in the part code field, and that focus also runs
    // EdCodPecEnter through the event filter.
    if (editor_ == EditorServido::Principal && contexto().NumeroClienteInstalacao == kInstalacaoFocoNaPeca)
        EdCodPec->setFocus();
}

bool TfoEscolheProdServ::eventFilter(QObject* watched, QEvent* event)
{
    // Only the user entering a field counts: focus coming back from a message box (the
    // conversion error of a code) leaves the typed text alone.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Focus returning on window activation or after a popup does not count as entering a
        // field.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (watched == EdCodPec) EdCodPecEnter();
            if (watched == EdRefPec) EdRefPecEnter();
            if (watched == EdNomePec) EdNomePecEnter();
            if (watched == EdCodServ) EdCodServEnter();
            if (watched == EdNomeServ) EdNomeServEnter();
        }
    }
    // The event is always passed on, so the fields still receive their focus.
    return QDialog::eventFilter(watched, event);
}

void TfoEscolheProdServ::entraEmPeca(const QString& indice)
{
    // Clearing emits textChanged, but procuraPeca returns on an empty text, so clearing does not
    // move the cursor.
    for (QLineEdit* e : {EdCodPec, EdRefPec, EdNomePec}) e->clear();
    // With the table closed only the fields are cleared.
    if (!tbPec_->active()) return;
    tbPec_->setIndexName(indice);
    // The model reloads so that the grid shows the rows in the order of the new index.
    modeloPec_->reload();
}

void TfoEscolheProdServ::EdCodPecEnter()
{
    entraEmPeca(kIndiceCodigo);
}

void TfoEscolheProdServ::EdRefPecEnter()
{
    entraEmPeca(kIndiceReferencia);
}

void TfoEscolheProdServ::EdNomePecEnter()
{
    entraEmPeca(kIndiceNome);
}

void TfoEscolheProdServ::procuraPeca(QLineEdit* campo, bool numerico)
{
    const QString texto = campo->text();
    if (texto.isEmpty() || !tbPec_->active()) return;
    QVariant valor = texto;
    if (numerico) {
        // The code must parse as an integer through typedInteger, so "12" searches for code 12,
        // while text that does not parse leaves the cursor where it is.
        const std::optional<qint64> codigo = typedInteger(texto);
        if (!codigo) return;
        valor = *codigo;
    }
    // The field searches its own index, however it got its text.
    const QString indice = campo == EdCodPec ? kIndiceCodigo : campo == EdRefPec ? kIndiceReferencia : kIndiceNome;
    // The index is changed only when it differs, which avoids a reload on every keystroke.
    if (tbPec_->indexName() != indice) {
        tbPec_->setIndexName(indice);
        modeloPec_->reload();
    }
    // The key starts with the current branch, as the code index does, followed by the typed value.
    tbPec_->findNearest({contexto().FilialAtual, valor});
}

void TfoEscolheProdServ::EdCodPecChange()
{
    procuraPeca(EdCodPec, true);
}

void TfoEscolheProdServ::EdRefPecChange()
{
    procuraPeca(EdRefPec, false);
}

void TfoEscolheProdServ::EdNomePecChange()
{
    procuraPeca(EdNomePec, false);
}

void TfoEscolheProdServ::entraEmServico(const QString& ordem)
{
    for (QLineEdit* e : {EdCodServ, EdNomeServ}) e->clear();
    // ordenaServicos reorders the services query by code or by name.
    ordenaServicos(*qrServ_, ordem);
}

void TfoEscolheProdServ::EdCodServEnter()
{
    entraEmServico(kServicosPorCodigo);
}

void TfoEscolheProdServ::EdNomeServEnter()
{
    entraEmServico(kServicosPorNome);
}

void TfoEscolheProdServ::EdCodServChange()
{
    const QString texto = EdCodServ->text();
    if (texto.isEmpty() || !qrServ_->active()) return;
    const std::optional<qint64> codigo = typedInteger(texto);
    if (!codigo) return;
    // The search scans every loaded row for an exact code; rows with a null code are skipped, the
    // first match wins, and without a match the cursor stays.
    const int campo = qrServ_->fieldByName(QStringLiteral("COD_REDUZ")).index();
    for (int r = 0; r < qrServ_->recordCount(); ++r) {
        const QVariant v = qrServ_->rowAt(r).values.value(campo);
        if (!v.isNull() && v.toLongLong() == *codigo) {
            qrServ_->gotoBookmark(qrServ_->rowAt(r).id);
            return;
        }
    }
}

void TfoEscolheProdServ::EdNomeServChange()
{
    const QString texto = EdNomeServ->text();
    if (texto.isEmpty() || !qrServ_->active()) return;
    // Both the typed text and each name pass through db::foldText, so the prefix comparison
    // follows that folding; the first row whose name starts with the text wins.
    const QString procurado = db::foldText(texto);
    const int campo = qrServ_->fieldByName(QStringLiteral("NOME1")).index();
    for (int r = 0; r < qrServ_->recordCount(); ++r)
        if (db::foldText(qrServ_->rowAt(r).values.value(campo).toString()).startsWith(procurado)) {
            qrServ_->gotoBookmark(qrServ_->rowAt(r).id);
            return;
        }
}

// Only in the level editor, mode I2 indents the name by three spaces and mode I3 by six: "Motor"
// in I3 becomes "      Motor". Every other mode and every other editor keeps the name as it is.
QString TfoEscolheProdServ::descricao(const QString& nome) const
{
    if (editor_ != EditorServido::PorNiveis) return nome;
    if (ModoItem == QStringLiteral("I2")) return QString(3, QLatin1Char(' ')) + nome;
    if (ModoItem == QStringLiteral("I3")) return QString(6, QLatin1Char(' ')) + nome;
    return nome;
}

void TfoEscolheProdServ::copiaProduto(db::Dataset& origem, const QString& tipoItem)
{
    const bool peca = tipoItem == kPeca;
    const int instalacao = contexto().NumeroClienteInstalacao;
    item_->setValue(QStringLiteral("TipoItem"), tipoItem);
    item_->setValue(QStringLiteral("Cod_Reduz"), origem.value(QStringLiteral("Cod_Reduz")));
    if (peca) item_->setValue(QStringLiteral("Referencia"), origem.value(QStringLiteral("REFERENCIA")));
    // The second list applies only at that installation, and never in the Firma editor.
    const bool segundaLista = instalacao == kInstalacaoSegundaLista && editor_ != EditorServido::Firma;
    // The gross price is set before CalculaPrecoLiq, so the net price is worked out from the price
    // just taken.
    item_->setValue(QStringLiteral("PrecoUniBru"),
                    origem.value(segundaLista ? QStringLiteral("LISTA2") : QStringLiteral("LISTA1")));
    // The net price and the total follow the price taken, with the quantity and discounts typed.
    CalculaPrecoLiq(*item_);
    item_->setValue(QStringLiteral("Unid_Pad"), origem.value(QStringLiteral("UNID_PAD")));
    // An existing row of the level editor keeps its (indented) description.
    if (editor_ != EditorServido::PorNiveis || ModoItem != QStringLiteral("A"))
        item_->setValue(QStringLiteral("Descr_Prod"),
                        descricao(origem.fieldByName(QStringLiteral("NOME1")).asString()));
    if (peca && editor_ == EditorServido::Principal && instalacao == kInstalacaoSegundaDescricao) {
        // An empty third line leaves what was typed as the second one.
        const QString nome3 = origem.fieldByName(QStringLiteral("NOME3")).asString();
        if (!nome3.trimmed().isEmpty()) item_->setValue(QStringLiteral("Descr_Prod2"), nome3);
    }
    // The item is written but not posted; what to do with it after the accept is left to the
    // caller.
    accept();
}

void TfoEscolheProdServ::BtOkPecClick()
{
    copiaProduto(*tbPec_, kPeca);
}

void TfoEscolheProdServ::BtOkServClick()
{
    copiaProduto(*qrServ_, kServico);
}

void TfoEscolheProdServ::BtFecharClick()
{
    reject();
}

void TfoEscolheProdServ::ObservacoesDoProduto1Click()
{
    // Nothing is shown when no part is open or the table is empty.
    if (!tbPec_->active() || tbPec_->isEmpty()) return;
    db::Query linhas(tbPec_->databaseName(), QStringLiteral("SELECT Observacao FROM ObseProd"
                                                            " WHERE Filial = ? AND Cod_Reduz = ? ORDER BY Sequencia"));
    linhas.addBindValue(tbPec_->value(QStringLiteral("Filial")));
    linhas.addBindValue(tbPec_->value(QStringLiteral("Cod_Reduz")));
    linhas.open();
    QString texto;
    // The lines come in Sequencia order, each after a newline, so the message starts with an empty
    // line; with no observations the message is empty.
    for (linhas.first(); !linhas.eof(); linhas.next()) texto += QLatin1Char('\n') + linhas.field(0).asString();
    ui::message(texto);
}

void TfoEscolheProdServ::done(int resultado)
{
    // The pointer is cleared before the close, so it never points to the dialog that
    // WA_DeleteOnClose is about to delete.
    if (foEscolheProdServ == this) foEscolheProdServ = nullptr;  // the next call creates a new one
    QDialog::done(resultado);
}

int mostraEscolheProdServ(db::Table* tbPec, db::Query* qrServ, db::Dataset& item, EditorServido editor,
                          const QString& modoItem)
{
    // The datasets and the editor are taken only when a new dialog is built; because each close
    // clears the pointer, each call normally builds one with its own arguments.
    if (!foEscolheProdServ) foEscolheProdServ = new TfoEscolheProdServ(tbPec, qrServ, &item, editor);
    // ModoItem is set on every call, before the show, so that descricao and copiaProduto see the
    // current mode.
    foEscolheProdServ->ModoItem = modoItem;
    // Returns QDialog::Accepted only after one of the OK buttons has copied a product into the
    // item.
    return ui::execModal(*foEscolheProdServ);
}

}  // namespace plexon::quotes
