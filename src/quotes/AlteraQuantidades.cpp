/*
 * Lists one document's items from OrcaOfii in a grid and saves each quantity edit at once through
 * DocumentItems::alteraQuantidade. guardados_ keeps the stored quantity and net unit price of each
 * row, in row order, so that a refused edit can restore its row and a new total can be shown as
 * price times quantity. Fechar deletes the items whose stored quantity is zero or less.
 * mostraAlteraQuantidades holds the document's record lock for the whole modal run.
 */
#include "quotes/AlteraQuantidades.h"

#include "foundation/RegisterForm.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace plexon::quotes {

using core::Currency;

namespace {

// The order of the selected columns must match Coluna, because FormShow reads q.field(c) by those
// enum values.
const QString kItens = QStringLiteral(
    "SELECT NumOrca, TipoItem, Item, Descr_Prod, Cod_Reduz, Referencia, Quantidade, Unid_Pad, PrecoUniLiq,"
    " TotalItem FROM OrcaOfii WHERE Filial = ? AND Tipo = ? AND NumOrca = ? ORDER BY Descr_Prod, TipoItem, Item");
enum Coluna { kNumero, kTipoItem, kItem, kDescricao, kCodigo, kReferencia, kQuantidade, kUnidade, kPreco, kTotal };

}  // namespace

TfoAlteraQuantidades::TfoAlteraQuantidades(db::Database& banco, DocumentKey documento, VerificacaoSaldo verificacao,
                                           QWidget* parent)
    : QDialog(parent), banco_(banco), itens_(banco, std::move(documento)), verificacao_(verificacao)
{
    setObjectName(QStringLiteral("foAlteraQuantidades"));
    setWindowTitle(QStringLiteral("Altera Quantidades"));
    resize(820, 420);
    DBGrid1 = ui::editGrid(
        this, QStringLiteral("DBGrid1"),
        {QStringLiteral("Número"), QStringLiteral("Tipo"), QStringLiteral("Item"), QStringLiteral("Descrição"),
         QStringLiteral("Código"), QStringLiteral("Referência"), QStringLiteral("Quantidade"), QStringLiteral("Unid."),
         QStringLiteral("Preço Unit."), QStringLiteral("Total")},
        kDescricao);
    // Only quantity edits are saved; FormShow makes every other column read-only.
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (i->column() == kQuantidade) foundation::RegisterForm::runGuarded([this, i] { gravaQuantidade(i->row()); });
    });
    auto* fechar = ui::namedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Fechar"));
    connect(fechar, &QPushButton::clicked, this,
            [this] { foundation::RegisterForm::runGuarded([this] { BitBtn1Click(); }); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({fechar}));
}

void TfoAlteraQuantidades::FormShow()
{
    const DocumentKey& doc = itens_.documento();
    banco_.ensureTablesOf(kItens);
    db::Query q(banco_.folder(), kItens);
    q.addBindValue(doc.filial);
    q.addBindValue(doc.tipo);
    q.addBindValue(doc.codigo);
    q.open();
    // Blocking signals while the grid fills keeps itemChanged from calling gravaQuantidade for
    // each new item.
    const QSignalBlocker bloqueio(DBGrid1);
    DBGrid1->setRowCount(0);
    // guardados_ gets one entry per row, appended in row order, so the stored values of row r are
    // guardados_[r].
    guardados_.clear();
    for (q.first(); !q.eof(); q.next()) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        for (int c : {kNumero, kTipoItem, kItem, kDescricao, kCodigo, kReferencia, kUnidade}) {
            auto* i = new QTableWidgetItem(q.field(c).asString());
            i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            DBGrid1->setItem(r, c, i);
        }
        auto* preco = new QTableWidgetItem(Currency::fromDouble(q.field(kPreco).asFloat()).toString(2));
        preco->setFlags(preco->flags() & ~Qt::ItemIsEditable);
        DBGrid1->setItem(r, kPreco, preco);
        auto* total = new QTableWidgetItem;
        total->setFlags(total->flags() & ~Qt::ItemIsEditable);
        DBGrid1->setItem(r, kTotal, total);
        DBGrid1->setItem(r, kQuantidade, new QTableWidgetItem);
        for (int c : {kQuantidade, kPreco, kTotal})
            DBGrid1->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        guardados_.append(
            {Currency::fromDouble(q.field(kQuantidade).asFloat()), Currency::fromDouble(q.field(kPreco).asFloat())});
        // The first total shown is TotalItem as stored; after an edit it is the price times the
        // new quantity.
        mostraLinha(r, guardados_.last().quantidade, Currency::fromDouble(q.field(kTotal).asFloat()));
    }
}

void TfoAlteraQuantidades::mostraLinha(int linha, Currency quantidade, Currency total)
{
    // Signals are blocked because writing the quantity cell would otherwise fire itemChanged and
    // save the value again.
    const QSignalBlocker bloqueio(DBGrid1);
    DBGrid1->item(linha, kQuantidade)->setText(quantidade.toString(2));
    DBGrid1->item(linha, kTotal)->setText(total.toString(2));
}

bool TfoAlteraQuantidades::gravaQuantidade(int linha)
{
    const QString texto = DBGrid1->item(linha, kQuantidade)->text().trimmed();
    const QString tipoItem = DBGrid1->item(linha, kTipoItem)->text();
    const int item = DBGrid1->item(linha, kItem)->text().toInt();
    const Currency preco = guardados_[linha].precoUniLiq;
    const Currency antes = guardados_[linha].quantidade;
    // An empty cell counts as Currency(), the value Fechar compares against; text that does not
    // parse gives no value.
    const std::optional<Currency> nova = texto.isEmpty() ? Currency() : Currency::tryParse(texto);
    if (!nova) {
        mostraLinha(linha, antes, antes * preco);
        ui::error(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
        return false;
    }
    // An unchanged quantity writes nothing and counts as saved.
    if (*nova == antes) return true;
    const ResultadoGravacao r = itens_.alteraQuantidade(tipoItem, item, *nova, verificacao_);
    if (!r.gravado) {
        // A refused save puts the stored values back; a quantity of 2 at a price of 12.50 shows a
        // total of 25.00 again.
        mostraLinha(linha, antes, antes * preco);
        if (r.saldoCurto) ui::warning(mensagemSaldoInsuficiente(*r.saldoCurto));
        return false;
    }
    guardados_[linha].quantidade = *nova;
    // A price of 12.50 with a new quantity of 3 shows 37.50. A short balance is still reported
    // after a successful save.
    mostraLinha(linha, *nova, preco * *nova);
    if (r.saldoCurto) ui::warning(mensagemSaldoInsuficiente(*r.saldoCurto));
    return true;
}

void TfoAlteraQuantidades::BitBtn1Click()
{
    // The choice rests on the stored quantities, not on the cell text, so a typed value that was
    // refused deletes nothing.
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (guardados_[r].quantidade <= Currency())
            itens_.excluiGuardado(DBGrid1->item(r, kTipoItem)->text(), DBGrid1->item(r, kItem)->text().toInt());
    accept();
}

bool mostraAlteraQuantidades(db::Database& banco, const DocumentKey& documento, VerificacaoSaldo verificacao)
{
    db::RecordLock trava;
    try {
        trava = db::RecordLock::acquire(banco.recordLocks(), QStringLiteral("OrcaOfic"),
                                        {documento.filial, documento.tipo, documento.codigo});
    } catch (const db::DbError& e) {
        // Only a lock held elsewhere is reported here; any other database error propagates to the
        // caller.
        if (!e.isRecordLocked()) throw;
        ui::message(QStringLiteral("Existe outro usuário alterando este registro"), ui::MsgKind::Plain, ui::Ok,
                    QStringLiteral("Registro bloqueado"));
        return false;
    }
    // trava stays in scope until execModal returns, so the lock covers the whole time the dialog
    // is open.
    TfoAlteraQuantidades dialogo(banco, documento, verificacao);
    dialogo.FormShow();
    ui::execModal(dialogo);
    return true;
}

}  // namespace plexon::quotes
