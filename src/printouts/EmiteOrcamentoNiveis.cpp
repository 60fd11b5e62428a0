/*
 * Builds the level-quote form shared by four firms, each described by one row of a fixed table:
 * form class, letterhead, four flags and a quantity mask. The constructor lays out the
 * opening-text box, the document-type radio group, the print-option boxes (shown only for a quote)
 * and the merge box (shown only for members that merge items). prepareReport optionally merges
 * equal items in qrImpress through tbTmp270. It then trims and rewrites the query's rows in
 * removeRowsNotPrinted, and builds either the quote or the production sheet from the same sources.
 * imprime only previews.
 */
#include "printouts/EmiteOrcamentoNiveis.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportOutput.h"
#include "printouts/EqualItemsMerge.h"
#include "printouts/LevelLetterRows.h"
#include "printouts/LevelReports.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plexon::printouts {

namespace {

// Three of the four members use this mask; the last row of the table gives its own.
const QString kMaskQuantity = QStringLiteral("#,###,##0.000");

QCheckBox* namedCheckBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// Checking one box of a pair unchecks the other.
void exclusivePair(QCheckBox* checked, QCheckBox* other)
{
    // Acts only when the clicked box has just been checked. Unchecking a box leaves its partner
    // alone, so clicks can turn both off but never leave both on.
    if (checked->isChecked()) other->setChecked(false);
}

}  // namespace

const std::array<LevelFamilyMember, 4>& levelFamilyMembers()
{
    // A function-local static keeps the returned reference valid for the program's life. The third
    // row gives no letterhead (std::nullopt), and only the last row sets all four flags.
    static const std::array<LevelFamilyMember, 4> members{{
        {QStringLiteral("TfoEmiteOrcamentoOuOP"), Letterhead::LevelStandard, false, false, false, false, kMaskQuantity},
        {QStringLiteral("TfoEmiteOrcamentoSelvanor"), Letterhead::LevelWithFax, true, false, false, false,
         kMaskQuantity},
        {QStringLiteral("TfoEmiteOrcamentoGravilona"), std::nullopt, true, false, false, false, kMaskQuantity},
        {QStringLiteral("TfoEmiteOrcamentoMarquel"), Letterhead::LevelWithFax, true, true, true, true,
         QStringLiteral("#,###,###.###")},
    }};
    return members;
}

TfoEmiteOrcamentoNiveis::TfoEmiteOrcamentoNiveis(const LevelFamilyMember& member, QWidget* parent)
    : FirmPrintoutFrame(member.formClass, kLevelFamilyCaption, parent), member_(member)
{
    // A scratch table that mergeEqualItems uses when the merge box is checked.
    tbTmp270 = new db::Table(this);
    tbTmp270->setObjectName(QStringLiteral("tbTmp270"));

    auto* prezados = new QLabel(QStringLiteral("PREZADOS SENHORES:"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    prezados->setBuddy(Memo1);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Tipo de documento "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* documentos = new QButtonGroup(this);
    auto* colunaDocumentos = new QVBoxLayout(RadioGroup1);
    const QString textos[] = {QStringLiteral("Orçamento"), QStringLiteral("Ficha de Produção")};
    QRadioButton* itens[2];
    // Button ids 0 and 1 match their index, so Quote is id 0 and the production sheet is id 1.
    for (int i = 0; i < 2; ++i) {
        itens[i] = new QRadioButton(textos[i], RadioGroup1);
        itens[i]->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        documentos->addButton(itens[i], i);
        colunaDocumentos->addWidget(itens[i]);
    }
    RadioGroup1_0 = itens[0];
    RadioGroup1_1 = itens[1];
    // The slot ignores the clicked id and reads the buttons' state through document().
    connect(documentos, &QButtonGroup::idClicked, this, &TfoEmiteOrcamentoNiveis::RadioGroup1Click);

    GroupBox1 = new QGroupBox(QStringLiteral(" Imprimir "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* caixas = new QGridLayout(GroupBox1);
    CheckBox1 = namedCheckBox(GroupBox1, QStringLiteral("CheckBox1"), QStringLiteral("Grupo com valor"));
    CheckBox2 = namedCheckBox(GroupBox1, QStringLiteral("CheckBox2"), QStringLiteral("Grupo sem valor"));
    CheckBox3 = namedCheckBox(GroupBox1, QStringLiteral("CheckBox3"), QStringLiteral("Subgrupo com valor"));
    CheckBox4 = namedCheckBox(GroupBox1, QStringLiteral("CheckBox4"), QStringLiteral("Subgrupo sem valor"));
    caixas->addWidget(CheckBox1, 0, 0);
    caixas->addWidget(CheckBox2, 0, 1);
    caixas->addWidget(CheckBox3, 1, 0);
    caixas->addWidget(CheckBox4, 1, 1);
    connect(CheckBox1, &QCheckBox::clicked, this, &TfoEmiteOrcamentoNiveis::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TfoEmiteOrcamentoNiveis::CheckBox2Click);
    connect(CheckBox3, &QCheckBox::clicked, this, &TfoEmiteOrcamentoNiveis::CheckBox3Click);
    connect(CheckBox4, &QCheckBox::clicked, this, &TfoEmiteOrcamentoNiveis::CheckBox4Click);
    // The print-option boxes stay hidden until Quote is chosen. Since no radio button starts
    // checked, document() starts as None.
    GroupBox1->setVisible(false);

    CheckBox5 = namedCheckBox(this, QStringLiteral("CheckBox5"), QStringLiteral("Juntar itens iguais"));
    CheckBox5->setVisible(member.mergesEqualItems);

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(RadioGroup1);
    escolhas->addWidget(GroupBox1);
    escolhas->addStretch();
    controles()->addWidget(prezados);
    controles()->addWidget(Memo1);
    controles()->addLayout(escolhas);
    controles()->addWidget(CheckBox5);
    resize(560, 360);
}

TfoEmiteOrcamentoNiveis::~TfoEmiteOrcamentoNiveis() = default;

LevelDocument TfoEmiteOrcamentoNiveis::document() const
{
    // Returns None while neither button is checked, as on a freshly opened form.
    if (RadioGroup1_0->isChecked()) return LevelDocument::Quote;
    if (RadioGroup1_1->isChecked()) return LevelDocument::ProductionSheet;
    return LevelDocument::None;
}

void TfoEmiteOrcamentoNiveis::RadioGroup1Click()
{
    GroupBox1->setVisible(document() == LevelDocument::Quote);
}

void TfoEmiteOrcamentoNiveis::CheckBox1Click()
{
    exclusivePair(CheckBox1, CheckBox2);
}
void TfoEmiteOrcamentoNiveis::CheckBox2Click()
{
    exclusivePair(CheckBox2, CheckBox1);
}
void TfoEmiteOrcamentoNiveis::CheckBox3Click()
{
    exclusivePair(CheckBox3, CheckBox4);
}
void TfoEmiteOrcamentoNiveis::CheckBox4Click()
{
    exclusivePair(CheckBox4, CheckBox3);
}

LetterRows TfoEmiteOrcamentoNiveis::removeRowsNotPrinted()
{
    const LevelDocument doc = document();
    // Groups print if either group box is checked, and with values only through CheckBox1;
    // subgroups follow the same rule with boxes 3 and 4. Example: only "Grupo sem valor" checked
    // gives {true, false, false, false}.
    const LetterChoice escolha{CheckBox1->isChecked() || CheckBox2->isChecked(), CheckBox1->isChecked(),
                               CheckBox3->isChecked() || CheckBox4->isChecked(), CheckBox3->isChecked()};
    db::Query& q = *qrImpr;
    QList<TreeAmount> linhas;
    // The first pass copies every row's levels, quantity and net unit price so quoteLetterRows can
    // decide each item against the whole tree.
    for (q.first(); !q.eof() && !q.isEmpty(); q.next())
        linhas << TreeAmount{q.fieldByName(QStringLiteral("Item")).asInteger(),
                             q.fieldByName(QStringLiteral("Nivel1")).asInteger(),
                             q.fieldByName(QStringLiteral("Nivel2")).asInteger(),
                             q.fieldByName(QStringLiteral("Nivel3")).asInteger(),
                             core::Currency::fromDouble(q.fieldByName(QStringLiteral("Quantidade")).asFloat()),
                             core::Currency::fromDouble(q.fieldByName(QStringLiteral("PrecoUniLiq")).asFloat())};
    const QHash<int, LetterRow> linhasDaCarta = quoteLetterRows(linhas, escolha);
    LetterRows impressas;
    // The letter has a value column when either groups or subgroups print with values.
    impressas.values = escolha.groupValues || escolha.subgroupValues;
    // A deleted row brings the next one under the cursor; a kept row is passed.
    q.first();
    while (!q.eof() && !q.isEmpty()) {
        const bool group = q.fieldByName(QStringLiteral("Nivel2")).asInteger() == 0;
        bool keep = true;
        if (doc == LevelDocument::Quote) {
            const int numero = q.fieldByName(QStringLiteral("Item")).asInteger();
            // An item number not in the map gets a default-constructed LetterRow.
            const LetterRow linha = linhasDaCarta.value(numero);
            keep = linha.printed;
            // Kept rows without a value are recorded by item number so the report can leave their
            // price out.
            if (keep && !linha.withValue) impressas.withoutValue.insert(numero);
            // Only rows whose quantity quoteLetterRows supplied get their quantity and unit price
            // rewritten to the computed amounts.
            if (keep && linha.withValue && linha.quantity) {
                // In the query's cache only: the row's value is now what it holds.
                q.edit();
                q.setValue(QStringLiteral("Quantidade"), linha.quantity->toDouble());
                q.setValue(QStringLiteral("PrecoUniLiq"), linha.unitPrice.toDouble());
                q.post();
            }
        } else if (doc == LevelDocument::ProductionSheet) {
            // The production sheet drops group rows (Nivel2 of 0). With no document chosen, every
            // row is kept.
            keep = !group;
        }
        if (keep)
            q.next();
        else
            q.deleteRecord();
    }
    // The report starts reading from the first remaining row.
    q.first();
    return impressas;
}

std::unique_ptr<print::BandedReport> TfoEmiteOrcamentoNiveis::prepareReport()
{
    // Merging runs before trimming, so the trimming pass sees the merged rows.
    if (member_.mergesEqualItems && CheckBox5->isChecked()) mergeEqualItems(*qrImpr, *tbTmp270);
    const LetterRows linhas = removeRowsNotPrinted();
    auto sources = std::make_shared<const LevelReportSources>(LevelReportSources{
        member_, *qrImpr, editorDataset(QStringLiteral("tbOrca")), editorDataset(QStringLiteral("tbOrca2")),
        editorDataset(QStringLiteral("tbCli")), editorDataset(QStringLiteral("TVencto")),
        editorDataset(QStringLiteral("TFilial")), readFirmLayout(member_.formClass), Memo1->toPlainText(), linhas});
    // Any choice other than Quote, including None, builds the production sheet.
    return document() == LevelDocument::Quote ? levelQuoteReport(sources) : levelProductionSheet(sources);
}

void TfoEmiteOrcamentoNiveis::imprime()
{
    const std::unique_ptr<print::BandedReport> report = prepareReport();
    // This form only previews; it asks no question and prints nothing itself.
    print::previewReport(*report);
}

}  // namespace plexon::printouts
