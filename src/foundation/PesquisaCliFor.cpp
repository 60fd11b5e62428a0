/*
 * A quick search dialog over every CLIFOR row. A show triggered by the program resets "Ordem" to
 * NOME without a signal, then MontaPesquisa rebuilds the query with that item's ORDER BY. A change
 * of "Ordem" rebuilds the query the same way. Typing scans the model's rows in the chosen column
 * and moves to the first row whose value starts with the text. OK stores the current row's code
 * through guardaCodigo, and done stores 0 for every other ending. PesquisaRapidaCliFor reuses the
 * dialog while one exists and returns the code from the context.
 */
#include "foundation/PesquisaCliFor.h"

#include "core/Contexto.h"
#include "core/TypedInteger.h"
#include "data/DataTables.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/OrderBy.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace plexon::core;

namespace plexon::foundation {

namespace {

// The items of "Ordem": the column searched and the order of the list.
struct Ordem {
    QString item;
    // Must match a model column's field name; Edit1Change finds the column to scan by it.
    QString campo;
    QString ordem;
};

const QList<Ordem>& ordens()
{
    // The list index is the combo index. CÓDIGO must stay first, because kOrdemCodigo points at
    // it.
    static const QList<Ordem> lista{
        {QStringLiteral("CÓDIGO"), QStringLiteral("COD_CLIFOR"), QStringLiteral("ORDER BY COD_CLIFOR")},
        {QStringLiteral("NOME"), QStringLiteral("NOME"), QStringLiteral("ORDER BY NOME")},
        {QStringLiteral("FANTASIA"), QStringLiteral("FANTASIA"), QStringLiteral("ORDER BY FANTASIA")},
        {QStringLiteral("FONE"), QStringLiteral("TELEFONE1"), QStringLiteral("ORDER BY TELEFONE1")},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), QStringLiteral("ORDER BY CIDADE, NOME")},
        {QStringLiteral("BAIRRO"), QStringLiteral("BAIRRO"), QStringLiteral("ORDER BY BAIRRO")},
        {QStringLiteral("ENDEREÇO"), QStringLiteral("ENDERECO"), QStringLiteral("ORDER BY ENDERECO")},
    };
    return lista;
}

constexpr int kOrdemCodigo = 0;
// Must equal an item's text exactly, or setCurrentText leaves the previous choice.
const QString kOrdemInicial = QStringLiteral("NOME");

}  // namespace

TfoPesquisaCliFor::TfoPesquisaCliFor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foPesquisaCliFor"));
    setWindowTitle(QStringLiteral("Pesquisa de Clientes / Fornecedores"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 420);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const Ordem& o : ordens()) ComboBox1->addItem(o.item);
    auto* rotulo = ui::fieldLabel(this, QStringLiteral("Label1"), QStringLiteral("Ordem"), ComboBox1);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The filter reads focus reasons that the textChanged signal alone cannot give.
    Edit1->installEventFilter(this);

    const ui::SearchList lista = ui::searchList(this, db::aliases::kBrixel,
                                                {{QStringLiteral("COD_CLIFOR"), 60, QStringLiteral("CÓDIGO")},
                                                 {QStringLiteral("NOME"), 240},
                                                 {QStringLiteral("FANTASIA"), 160},
                                                 {QStringLiteral("CIDADE"), 130},
                                                 {QStringLiteral("TELEFONE1"), 100, QStringLiteral("FONE")},
                                                 {QStringLiteral("BAIRRO"), 130},
                                                 {QStringLiteral("ENDERECO"), 240, QStringLiteral("ENDEREÇO")}});
    qrPesq = lista.query;
    modelo_ = lista.model;
    DBGrid1 = lista.grid;

    Button1 = ui::namedButton(this, QStringLiteral("Button1"), QStringLiteral("OK"));
    Button1->setDefault(true);  // Enter in the search text takes the row found
    Button2 = ui::namedButton(this, QStringLiteral("Button2"), QStringLiteral("Fechar"));
    Button2->setAutoDefault(false);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfoPesquisaCliFor::MontaPesquisa);
    connect(Edit1, &QLineEdit::textChanged, this, &TfoPesquisaCliFor::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TfoPesquisaCliFor::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfoPesquisaCliFor::Button2Click);

    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo);
    topo->addWidget(ComboBox1);
    topo->addWidget(Edit1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({Button1, Button2}));
}

TfoPesquisaCliFor::~TfoPesquisaCliFor()
{
    if (foPesquisaCliFor == this) foPesquisaCliFor = nullptr;
}

void TfoPesquisaCliFor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing, and keep
    // the current order and text.
    if (!event->spontaneous()) FormShow();
}

void TfoPesquisaCliFor::FormShow()
{
    {
        // Blocks the signal so that the order change does not run MontaPesquisa twice. The
        // explicit call below still runs when the order is already NOME.
        const QSignalBlocker semEvento(ComboBox1);
        ComboBox1->setCurrentText(kOrdemInicial);
    }
    MontaPesquisa();
}

void TfoPesquisaCliFor::MontaPesquisa()
{
    // currentIndex is -1 when nothing is selected, and qMax turns it into 0.
    const int escolhida = qMax(0, ComboBox1->currentIndex());
    qrPesq->close();
    qrPesq->clearSql();
    qrPesq->addSql(QStringLiteral("SELECT COD_CLIFOR, NOME, FANTASIA, TELEFONE1, BAIRRO, ENDERECO, CIDADE"));
    qrPesq->addSql(QStringLiteral("  FROM CLIFOR"));
    qrPesq->addSql(db::foldedOrderBy(ordens()[escolhida].ordem));  // "ana" beside "ANA", "Édson" before "F"
    qrPesq->open();
    // If Edit1 lacked focus, this FocusIn has OtherFocusReason, so the filter empties the text.
    Edit1->setFocus();
}

bool TfoPesquisaCliFor::eventFilter(QObject* watched, QEvent* event)
{
    // Only the user entering the box empties it: focus coming back from a message box or
    // another window (the dialog reactivated) leaves the typed text alone.
    if (watched == Edit1 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) Edit1Enter();
    }
    return QDialog::eventFilter(watched, event);
}

void TfoPesquisaCliFor::Edit1Enter()
{
    Edit1->clear();
}

void TfoPesquisaCliFor::Edit1Change()
{
    const QString texto = Edit1->text();
    // Empty text keeps the current row. A query that failed to open is not scanned.
    if (texto.isEmpty() || !qrPesq->active()) return;
    const int escolhida = qMax(0, ComboBox1->currentIndex());
    int coluna = -1;
    for (int c = 0; c < modelo_->columns().size(); ++c)
        if (modelo_->columns()[c].field == ordens()[escolhida].campo) coluna = c;

    // Codes: the number typed as the start of the code; texts: the start, case and accents aside.
    QString procurado;
    if (escolhida == kOrdemCodigo) {
        // Leading zeros are dropped: "007" becomes "7" and lands on the first code starting with
        // 7, such as 7, 70 or 712. Text that is not a number moves nothing.
        const std::optional<qint64> numero = typedInteger(texto);
        if (!numero) return;
        procurado = QString::number(*numero);
    } else {
        procurado = db::foldText(texto);
    }
    for (int linha = 0; linha < modelo_->rowCount(); ++linha) {
        const QString valor = modelo_->index(linha, coluna).data().toString();
        // Text order: "edso" folds like "Édson", so it matches that row whatever its case and
        // accents.
        const QString comparado = escolhida == kOrdemCodigo ? valor.trimmed() : db::foldText(valor);
        if (comparado.startsWith(procurado)) {
            modelo_->moveTo(linha);
            return;
        }
    }
}

void TfoPesquisaCliFor::guardaCodigo(int codigo)
{
    contexto().CodCliforPesquisado = codigo;
    CodCliforPesquisaRapida = codigo;
}

void TfoPesquisaCliFor::Button1Click()
{
    const bool temLinha = qrPesq->active() && !qrPesq->isEmpty();
    // With no rows the code stored is 0, but the dialog still ends with OK.
    guardaCodigo(temLinha ? qrPesq->fieldByName(QStringLiteral("COD_CLIFOR")).asInteger() : 0);
    accept();
}

void TfoPesquisaCliFor::Button2Click()
{
    reject();
}

void TfoPesquisaCliFor::done(int resultado)
{
    // Only OK goes through accept, so 0 here overrides nothing OK stored.
    if (resultado != Accepted) guardaCodigo(0);  // "Fechar", Esc and the close box alike
    qrPesq->close();
    QDialog::done(resultado);
}

int PesquisaRapidaCliFor()
{
    // The dialog deletes itself on close, which clears this pointer, so a later call usually
    // builds a new dialog.
    if (!foPesquisaCliFor) foPesquisaCliFor = new TfoPesquisaCliFor;
    ui::execModal(*foPesquisaCliFor);
    return contexto().CodCliforPesquisado;
}

}  // namespace plexon::foundation
