/*
 * Lists the current branch's price lists from NOMLISTA in a combo box and returns the product
 * price field of the list the user picks. FormShow reopens the table restricted to the branch on
 * every show and keeps only the codes that campoDaListaPreco maps to a field. OK stores that field
 * in CampoListaPreco and accepts, and done closes the table however the dialog is closed.
 * EscolheListaPreco creates the dialog on first use and returns the field only when it is
 * accepted.
 */
#include "quotes/EscolheListaPreco.h"

#include "core/Contexto.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace plexon::quotes {

namespace {
// The highest list number that has a price field in the product; codes 1 up to this one are
// accepted.
constexpr int kUltimaLista = 10;
const QString kListaInicial = QStringLiteral("1");
}  // namespace

QString campoDaListaPreco(const QString& codigoLista)
{
    bool ok = false;
    // Surrounding spaces are trimmed and the rest must parse as an integer: " 3 " gives "Lista3",
    // while "0", "11" or "A" give an empty text.
    const int numero = codigoLista.trimmed().toInt(&ok);
    if (!ok || numero < 1 || numero > kUltimaLista) return {};
    return QStringLiteral("Lista%1").arg(numero);
}

TfoEscolheListaPreco::TfoEscolheListaPreco(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foEscolheListaPreco"));
    setWindowTitle(QStringLiteral("Seleção da Lista de Preços"));
    tbNomLista = new db::Table(db::aliases::kBrixel, QStringLiteral("NOMLISTA"), this);
    tbNomLista->setObjectName(QStringLiteral("tbNomLista"));

    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(220);
    BitBtn1 = ui::namedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TfoEscolheListaPreco::BitBtn1Click);

    auto* linha = new QHBoxLayout;
    linha->addWidget(
        ui::fieldLabel(this, QStringLiteral("Label1"), QStringLiteral("Lista de Preços"), DBLookupComboBox1));
    linha->addWidget(DBLookupComboBox1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addLayout(ui::buttonRow({BitBtn1}));
}

void TfoEscolheListaPreco::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfoEscolheListaPreco::FormShow()
{
    tbNomLista->close();
    // The range is the current branch, read again on each show, so the combo follows a change of
    // branch.
    tbNomLista->setRange({core::contexto().FilialAtual});
    tbNomLista->open();
    DBLookupComboBox1->clear();
    for (tbNomLista->first(); !tbNomLista->eof(); tbNomLista->next()) {
        // A code that names no price field of the product ("0", "A") cannot be chosen.
        const QString codigo = tbNomLista->fieldByName(QStringLiteral("Lista")).asString();
        if (campoDaListaPreco(codigo).isEmpty()) continue;
        // The item's data keeps the raw code; the field name is derived again at OK.
        DBLookupComboBox1->addItem(tbNomLista->fieldByName(QStringLiteral("Descricao")).asString(), codigo);
    }
    // List 1 is selected when it is present; otherwise findData returns -1 and qMax turns that
    // into the first entry.
    DBLookupComboBox1->setCurrentIndex(qMax(0, DBLookupComboBox1->findData(kListaInicial)));
}

void TfoEscolheListaPreco::BitBtn1Click()
{
    const QString campo = campoDaListaPreco(DBLookupComboBox1->currentData().toString());
    // With an empty combo there is no current data, so OK leaves the dialog open.
    if (campo.isEmpty()) return;  // no list to choose
    CampoListaPreco = campo;
    accept();
}

void TfoEscolheListaPreco::done(int resultado)
{
    // Runs for OK, Escape and the window's close button alike, so the table never stays open after
    // the dialog is closed.
    tbNomLista->close();
    QDialog::done(resultado);
}

QString EscolheListaPreco()
{
    if (!foEscolheListaPreco) foEscolheListaPreco = new TfoEscolheListaPreco;
    return ui::execModal(*foEscolheListaPreco) == QDialog::Accepted ? CampoListaPreco : QString();
}

}  // namespace plexon::quotes
