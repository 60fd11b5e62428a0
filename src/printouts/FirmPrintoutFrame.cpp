/*
 * Builds the dialog shared by the firm forms: the item query and an empty fallback query owned by
 * the dialog, the form's control area above the Imprimir and Fechar buttons, and the editor's
 * datasets reachable only while present runs.
 */
#include "printouts/FirmPrintoutFrame.h"

#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBlocks.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::printouts {

FirmPrintoutFrame::FirmPrintoutFrame(const QString& formClass, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(formClass);
    setWindowTitle(caption);
    qrImpr = new db::Query(this);
    qrImpr->setObjectName(QStringLiteral("qrImpr"));
    qrImpr->setCachedUpdates(true);
    vazio_ = new db::Query(this);

    auto* layout = new QVBoxLayout(this);
    controles_ = new QVBoxLayout;
    layout->addLayout(controles_);
    btImprimir = ui::namedButton(this, QStringLiteral("btImprimir"), QStringLiteral("Imprimir"));
    btFechar = ui::namedButton(this, QStringLiteral("btFechar"), QStringLiteral("Fechar"));
    layout->addLayout(ui::buttonRow({btImprimir, btFechar}));
    connect(btImprimir, &QPushButton::clicked, this, &FirmPrintoutFrame::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void FirmPrintoutFrame::present(foundation::EditorDatasets& editor)
{
    editor_ = &editor;
    ui::execModal(*this);
    // Cleared after the modal run, so editorDataset then returns the empty query.
    editor_ = nullptr;
}

void FirmPrintoutFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set on every show so that Enter prints.
    btImprimir->setDefault(true);
    btImprimir->setFocus();
}

db::Dataset& FirmPrintoutFrame::editorDataset(const QString& name)
{
    db::Dataset* d = editor_ ? editor_->dataset(name) : nullptr;
    return d ? *d : *vazio_;
}

void FirmPrintoutFrame::btImprimirClick()
{
    // If imprime throws, accept is skipped and the form stays open.
    imprime();
    accept();
}

}  // namespace plexon::printouts
