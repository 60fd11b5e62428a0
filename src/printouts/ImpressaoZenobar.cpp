#include "printouts/ImpressaoZenobar.h"

#include "core/Contexto.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportOutput.h"
#include "printouts/Letterheads.h"
#include "printouts/WorkshopBlocks.h"
#include "printouts/ZenobarReports.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plexon::printouts {

namespace {

const char* const kZenobarItems[] = {"Comprovante de Entrega",      "Ficha de Assistência Técnica",
                                     "Ficha Ass. Técnica Completa", "Ficha de Conserto",
                                     "Ficha de Conserto Completa",  "Orçamento",
                                     "Ordem de Serviço",            "Requisição de Materiais"};

}  // namespace

TfoImpressaoZenobar::TfoImpressaoZenobar(QWidget* parent)
    : FirmPrintoutFrame(kZenobarFormClass, kImpressaoCaption, parent)
{
    tbTecn = new db::Table(db::aliases::kBrixel, QStringLiteral("Resptec"), this);
    tbTecn->setObjectName(QStringLiteral("tbTecn"));
    tbDesloc = new db::Table(db::aliases::kBrixel, QStringLiteral("OrcaDesloc"), this);
    tbDesloc->setObjectName(QStringLiteral("tbDesloc"));
    qrAux = new db::Query(this);
    qrAux->setObjectName(QStringLiteral("qrAux"));
    // The trips follow the item query: opened and closed with it.
    qrImpr->afterOpen = [this](db::Dataset&) { tbDesloc->open(); };
    qrImpr->beforeClose = [this](db::Dataset&) { tbDesloc->close(); };

    RadioGroup1 = new QGroupBox(QStringLiteral(" Formulário "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* grupo = new QButtonGroup(this);
    auto* coluna = new QVBoxLayout(RadioGroup1);
    for (int i = 0; i < int(std::size(kZenobarItems)); ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kZenobarItems[i]), RadioGroup1);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        grupo->addButton(b, i);
        coluna->addWidget(b);
        itens << b;
    }
    itens[0]->setChecked(true);
    connect(grupo, &QButtonGroup::idClicked, this, &TfoImpressaoZenobar::RadioGroup1Click);

    Label1 = new QLabel(QStringLiteral("Aprovado por"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(40);
    Label1->setBuddy(Edit1);
    auto* aprovado = new QHBoxLayout;
    aprovado->addWidget(Label1);
    aprovado->addWidget(Edit1, 1);
    controles()->addWidget(RadioGroup1);
    controles()->addLayout(aprovado);
    RadioGroup1Click();
    resize(340, 380);
}

TfoImpressaoZenobar::~TfoImpressaoZenobar() = default;

ZenobarDocument TfoImpressaoZenobar::document() const
{
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i]->isChecked()) return ZenobarDocument(i);
    return ZenobarDocument::Comprovante;
}

void TfoImpressaoZenobar::RadioGroup1Click()
{
    const bool completa = document() == ZenobarDocument::FichaAssistCompleta;
    Label1->setVisible(completa);
    Edit1->setVisible(completa);
}

void TfoImpressaoZenobar::showEvent(QShowEvent* event)
{
    tbTecn->open();
    headerLines_ = letterheadLines(Letterhead::ThreeLine, editorDataset(QStringLiteral("TFilial")));
    // The trips of the document on the editor's screen.
    db::Dataset& header = editorDataset(QStringLiteral("tbOrca"));
    if (!tbDesloc->active()) tbDesloc->open();
    if (header.active() && !header.isEmpty())
        tbDesloc->setRange({header.value(QStringLiteral("Filial")), header.value(QStringLiteral("Tipo")),
                            header.value(QStringLiteral("Codigo"))});
    else
        tbDesloc->setRange({QVariant(), QVariant(), QVariant()});
    FirmPrintoutFrame::showEvent(event);
}

void TfoImpressaoZenobar::done(int result)
{
    tbTecn->close();
    FirmPrintoutFrame::done(result);
}

core::Currency TfoImpressaoZenobar::servicesTotal()
{
    db::Dataset& header = editorDataset(QStringLiteral("tbOrca"));
    if (!header.active() || header.isEmpty()) return {};
    qrAux->close();
    qrAux->setSql(QStringLiteral("SELECT SUM(TOTALITEM) AS TOTALSERV"
                                 "  FROM ORCAOFII"
                                 " WHERE FILIAL = :Filial"
                                 "   AND TIPO = :Tipo"
                                 "   AND NUMORCA = :Codigo"
                                 "   AND COD_REDUZ > 0"
                                 "   AND TIPOITEM = :TipoItem"));
    qrAux->bindValue(QStringLiteral("Filial"), core::contexto().FilialAtual);
    qrAux->bindValue(QStringLiteral("Tipo"), header.value(QStringLiteral("Tipo")));
    qrAux->bindValue(QStringLiteral("Codigo"), header.value(QStringLiteral("Codigo")));
    qrAux->bindValue(QStringLiteral("TipoItem"), QStringLiteral("Serv"));
    qrAux->open();
    const core::Currency total = core::Currency::fromDouble(qrAux->fieldByName(QStringLiteral("TOTALSERV")).asFloat());
    qrAux->close();
    return total;
}

void TfoImpressaoZenobar::keepPartsOnly()
{
    // The services leave the query's cache only; the items in the table stay as they are.
    db::Query& q = *qrImpr;
    if (!q.active()) return;
    q.first();
    while (!q.eof() && !q.isEmpty()) {
        if (isPart(q))
            q.next();
        else
            q.deleteRecord();
    }
    q.first();
}

std::unique_ptr<print::BandedReport> TfoImpressaoZenobar::prepareReport()
{
    const ZenobarDocument doc = document();
    core::Currency servicos;
    if (doc == ZenobarDocument::FichaAssistCompleta) {
        servicos = servicesTotal();
        keepPartsOnly();
    }
    auto sources = std::make_shared<const ZenobarSources>(ZenobarSources{
        *qrImpr, editorDataset(QStringLiteral("tbOrca")), editorDataset(QStringLiteral("tbOrca2")),
        editorDataset(QStringLiteral("tbCli")), editorDataset(QStringLiteral("tbEquipa")),
        editorDataset(QStringLiteral("tbEquipe")), editorDataset(QStringLiteral("TFilial")), *tbDesloc, *tbTecn,
        headerLines_, core::contexto().NumeroClienteInstalacao, Edit1->text(), servicos});
    return zenobarReport(doc, sources);
}

void TfoImpressaoZenobar::imprime()
{
    const std::unique_ptr<print::BandedReport> report = prepareReport();
    print::previewReport(*report);
}

}  // namespace plexon::printouts
