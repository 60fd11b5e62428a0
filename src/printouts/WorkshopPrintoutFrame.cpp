/*
 * Sets up the form for the workshop printouts: one radio button per document name, a technician
 * table and a trips table. The trips table follows the print query, opening after it opens and
 * closing before it closes. When the form is shown it opens the technicians, composes the
 * letterhead lines and limits the trips to the document on the editor's screen. done() closes the
 * technicians again.
 */
#include "printouts/WorkshopPrintoutFrame.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plexon::printouts {

WorkshopPrintoutFrame::WorkshopPrintoutFrame(const QString& formClass, const QStringList& documents,
                                             Letterhead letterhead, QWidget* parent)
    : FirmPrintoutFrame(formClass, kImpressaoCaption, parent), letterhead_(letterhead)
{
    tbTecn = new db::Table(db::aliases::kBrixel, QStringLiteral("Resptec"), this);
    tbTecn->setObjectName(QStringLiteral("tbTecn"));
    tbDesloc = new db::Table(db::aliases::kBrixel, QStringLiteral("OrcaDesloc"), this);
    tbDesloc->setObjectName(QStringLiteral("tbDesloc"));
    // Ties the trips' open state to qrImpr, so trip fields are readable whenever the item query
    // is.
    qrImpr->afterOpen = [this](db::Dataset&) { tbDesloc->open(); };
    qrImpr->beforeClose = [this](db::Dataset&) { tbDesloc->close(); };

    RadioGroup1 = new QGroupBox(QStringLiteral(" Formulário "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* grupo = new QButtonGroup(this);
    auto* coluna = new QVBoxLayout(RadioGroup1);
    for (int i = 0; i < documents.size(); ++i) {
        auto* b = new QRadioButton(documents[i], RadioGroup1);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        grupo->addButton(b, i);
        coluna->addWidget(b);
        itens << b;
    }
    // With no documents, no button is checked and chosen() falls back to 0.
    if (!itens.isEmpty()) itens[0]->setChecked(true);
    // Sends every click to the virtual RadioGroup1Click, which does nothing here, so subclasses
    // can react to the choice.
    connect(grupo, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    controles()->addWidget(RadioGroup1);
}

int WorkshopPrintoutFrame::chosen() const
{
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i]->isChecked()) return i;
    return 0;
}

void WorkshopPrintoutFrame::showEvent(QShowEvent* event)
{
    tbTecn->open();
    headerLines_ = letterheadLines(letterhead_, editorDataset(QStringLiteral("TFilial")), firmEmail);
    // The trips of the document on the editor's screen, whatever rows the item query holds.
    db::Dataset& header = editorDataset(QStringLiteral("tbOrca"));
    // Opened here as well because setting the range needs an active table even before qrImpr
    // opens.
    if (!tbDesloc->active()) tbDesloc->open();
    const bool document = header.active() && !header.isEmpty();
    // Keys the trips by the header's Filial, Tipo and Codigo. With no header row, all three keys
    // are null.
    tbDesloc->setRange({document ? header.value(QStringLiteral("Filial")) : QVariant(),
                        document ? header.value(QStringLiteral("Tipo")) : QVariant(),
                        document ? header.value(QStringLiteral("Codigo")) : QVariant()});
    FirmPrintoutFrame::showEvent(event);
}

void WorkshopPrintoutFrame::done(int result)
{
    tbTecn->close();
    FirmPrintoutFrame::done(result);
}

}  // namespace plexon::printouts
