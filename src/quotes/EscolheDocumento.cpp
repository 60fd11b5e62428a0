/*
 * Asks, in a modal dialog with two radio buttons, which type of document to include.
 * EscolheTipoDocumento creates the dialog once and reuses it, so the radio chosen last stays
 * checked on the next call. On each show, FormShow sets the captions for the current installation.
 * OK stores kTipoOrcamento or kTipoOrdemServico in TipoDocumentoEscolhido before accepting, and
 * the function returns that value only when the dialog is accepted.
 */
#include "quotes/EscolheDocumento.h"

#include "core/Contexto.h"
#include "core/NomesDocumento.h"
#include "platform/ui/Dialogs.h"
#include "quotes/DocumentKey.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace plexon::quotes {

TfoEscolheDocumento::TfoEscolheDocumento(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foEscolheDocumento"));
    setWindowTitle(QStringLiteral("Escolhe documento a incluir"));
    auto* grupo = new QGroupBox(QStringLiteral(" Incluir "), this);
    grupo->setObjectName(QStringLiteral("RadioGroup1"));
    rbOrcamento = new QRadioButton(grupo);
    rbOrcamento->setObjectName(QStringLiteral("rbOrcamento"));
    rbOrdemServico = new QRadioButton(grupo);
    rbOrdemServico->setObjectName(QStringLiteral("rbOrdemServico"));
    // The service order is preselected only when the dialog is built; later shows keep whatever
    // the user checked last.
    rbOrdemServico->setChecked(true);
    auto* colunas = new QHBoxLayout(grupo);
    colunas->addWidget(rbOrcamento);
    colunas->addWidget(rbOrdemServico);

    auto* botoes = new QDialogButtonBox(this);
    auto* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    auto* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("BitBtn2"));
    connect(ok, &QPushButton::clicked, this, &TfoEscolheDocumento::BitBtn1Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(botoes);
}

void TfoEscolheDocumento::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, so they do not set the captions again.
    if (!event->spontaneous()) FormShow();
}

void TfoEscolheDocumento::FormShow()
{
    // The dialog outlives a change of company and branch, so the captions follow each show.
    const bool marcacoes = core::contexto().NumeroClienteInstalacao == core::kInstalacaoMarcacoes;
    rbOrcamento->setText(marcacoes ? QStringLiteral("Marcação") : QStringLiteral("Orçamento"));
    rbOrdemServico->setText(marcacoes ? QStringLiteral("Consulta") : QStringLiteral("Ordem Serviço"));
}

void TfoEscolheDocumento::BitBtn1Click()
{
    // Any state other than the quote radio checked counts as a service order.
    TipoDocumentoEscolhido = rbOrcamento->isChecked() ? kTipoOrcamento : kTipoOrdemServico;
    accept();
}

QString EscolheTipoDocumento()
{
    if (!foEscolheDocumento) foEscolheDocumento = new TfoEscolheDocumento;
    // TipoDocumentoEscolhido keeps its old value after a cancel, so only the empty return tells
    // the caller that the dialog was cancelled.
    return ui::execModal(*foEscolheDocumento) == QDialog::Accepted ? TipoDocumentoEscolhido : QString();
}

}  // namespace plexon::quotes
