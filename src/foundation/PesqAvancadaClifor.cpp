/*
 * Shows the rows of a query written by the caller and lets the user pick one.
 * PesquisaAvancadaClifor builds the dialog, gives it the SQL and the bound values, and opens the
 * query while a unique_ptr still owns the dialog. Only then does it publish the dialog in
 * foPesqAvancadaClifor and run it modally. Picking a row copies its code and name into the
 * context. done closes the query on every way out. The dialog is deleted on close, and its
 * destructor clears the global pointer.
 */
#include "foundation/PesqAvancadaClifor.h"

#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

using namespace plexon::core;

namespace plexon::foundation {

TfoPesqAvancadaClifor::TfoPesqAvancadaClifor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foPesqAvancadaClifor"));
    setWindowTitle(QStringLiteral("Pesquisa Avançada de Clientes"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 380);

    const ui::SearchList lista = ui::searchList(this, db::aliases::kBrixel,
                                                {{QStringLiteral("COD_CLIFOR"), 70, QStringLiteral("Código")},
                                                 {QStringLiteral("NOME"), 360, QStringLiteral("Razão Social")}});
    qrPesq = lista.query;
    modelo_ = lista.model;
    DBGrid1 = lista.grid;
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfoPesqAvancadaClifor::DBGrid1DblClick);
    ui::enterRunsRowAction(DBGrid1, [this] { DBGrid1DblClick(); });

    Button1 = ui::namedButton(this, QStringLiteral("Button1"), QStringLiteral("Fechar"));
    // Stops Fechar from becoming the default button that Enter in the grid would press.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfoPesqAvancadaClifor::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({Button1}));
}

TfoPesqAvancadaClifor::~TfoPesqAvancadaClifor()
{
    if (foPesqAvancadaClifor == this) foPesqAvancadaClifor = nullptr;
}

void TfoPesqAvancadaClifor::DBGrid1DblClick()
{
    // Picking from an empty or closed list does nothing and the dialog stays open.
    if (!qrPesq->active() || qrPesq->isEmpty()) return;
    auto& c = contexto();
    c.CodCliforPesquisado = qrPesq->fieldByName(QStringLiteral("COD_CLIFOR")).asInteger();
    c.NomeCliforPesquisado = qrPesq->fieldByName(QStringLiteral("NOME")).asString();
    CodCliforPesquisaAvancada = c.CodCliforPesquisado;
    accept();
}

void TfoPesqAvancadaClifor::Button1Click()
{
    reject();
}

void TfoPesqAvancadaClifor::done(int resultado)
{
    // Esc and the close box end here too, so the query never outlives the dialog.
    qrPesq->close();
    QDialog::done(resultado);
}

bool PesquisaAvancadaClifor(const QString& sql, const ValoresPesquisa& valores)
{
    // Owned here until it shows: a failing query leaves no dialog behind.
    auto dialogo = std::make_unique<TfoPesqAvancadaClifor>();
    dialogo->qrPesq->setSql(sql);
    for (const auto& [nome, valor] : valores) dialogo->qrPesq->bindValue(nome, valor);
    dialogo->qrPesq->open();
    // Released only after open succeeds; if open throws, the unique_ptr deletes the dialog.
    foPesqAvancadaClifor = dialogo.release();
    return ui::execModal(*foPesqAvancadaClifor) == QDialog::Accepted;
}

}  // namespace plexon::foundation
