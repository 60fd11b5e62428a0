/*
 * Modal product search. PesquisaAvancadaProdutos takes a ready SQL text and its bind values, then
 * opens the query in a grid of code, description and unit. It returns true only when a row is
 * chosen by double click or Enter, and the chosen code is stored in CodProdutoPesquisaAvancada.
 * The query is closed in done, however the dialog ends.
 */
#include "products/PesqAvancadaProdutos.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

TfoPesqAvancadaProdutos::TfoPesqAvancadaProdutos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foPesqAvancadaProdutos"));
    setWindowTitle(QStringLiteral("Pesquisa Avançada de Produtos"));
    resize(560, 400);
    // The list reads through the kBrixel alias, and the query text is set later by
    // PesquisaAvancadaProdutos.
    const ui::SearchList lista = ui::searchList(this, db::aliases::kBrixel,
                                                {{QStringLiteral("COD_REDUZ"), 70, QStringLiteral("Código")},
                                                 {QStringLiteral("NOME1"), 340, QStringLiteral("Descrição")},
                                                 {QStringLiteral("UNID_PAD"), 60, QStringLiteral("Unidade")}});
    qrPesq = lista.query;
    DBGrid1 = lista.grid;
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfoPesqAvancadaProdutos::DBGrid1DblClick);
    // Enter on the grid picks the row just as a double click does.
    ui::enterRunsRowAction(DBGrid1, [this] { DBGrid1DblClick(); });
    Button1 = ui::namedButton(this, QStringLiteral("Button1"), QStringLiteral("Fechar"));
    // Not auto-default, so Enter is left to the grid's row action instead of pressing Fechar.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfoPesqAvancadaProdutos::Button1Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({Button1}));
}

void TfoPesqAvancadaProdutos::DBGrid1DblClick()
{
    // With no rows, picking does nothing and the dialog stays open.
    if (!qrPesq->active() || qrPesq->isEmpty()) return;
    CodProdutoPesquisaAvancada = qrPesq->fieldByName(QStringLiteral("COD_REDUZ")).asInteger();
    accept();
}

void TfoPesqAvancadaProdutos::Button1Click()
{
    reject();
}

// Every way of ending the dialog (accept, reject or Escape) passes through done, so the query is
// closed each time.
void TfoPesqAvancadaProdutos::done(int resultado)
{
    qrPesq->close();
    QDialog::done(resultado);
}

bool PesquisaAvancadaProdutos(const QString& sql, const QVariantList& valores)
{
    TfoPesqAvancadaProdutos dialogo;
    dialogo.qrPesq->setSql(sql);
    // The values are bound in list order to the SQL's positional placeholders.
    for (const QVariant& v : valores) dialogo.qrPesq->addBindValue(v);
    dialogo.qrPesq->open();
    return ui::execModal(dialogo) == QDialog::Accepted;
}

}  // namespace plexon::products
