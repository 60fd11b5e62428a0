// Banded reports: bands placed in order over a cursor's rows with group breaks, page breaks
// with repeated headers and a footer on every page, page numbers with the page count, masks,
// rich-text memos; written to PDF and read back with pdftotext, and shown in the preview.
#include "PdfText.h"

#include "platform/print/BandedReport.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportFormat.h"
#include "platform/print/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QRegularExpression>

using namespace plexon;
using namespace plexon::print;

namespace {

struct Item {
    QString type;
    QString name;
    double value;
};

// A report of item rows grouped by type, with a subtotal per group and a grand total.
class ItemReport {
public:
    explicit ItemReport(std::vector<Item> items) : items_(std::move(items))
    {
        report.cursor.first = [this] { return (row_ = 0) < int(items_.size()); };
        report.cursor.next = [this] { return ++row_ < int(items_.size()); };
        report.groupKey = [this] { return current().type; };
        report.onStart = [this] { total_ = 0; };

        ReportBand& header = report.band(BandKind::PageHeader, 8);
        header.label(QStringLiteral("RELAÇÃO DE ITENS"), 0, 0, 120, 12, true);
        header.pageNumber(QStringLiteral("Página %1 de %2"), 140, 0, 50);
        report.band(BandKind::Title, 10).label(QStringLiteral("Título só na primeira página"), 0, 2, 150);
        ReportBand& group = report.band(BandKind::GroupHeader, 7);
        group.field([this] { return QStringLiteral("Grupo ") + current().type; }, 0, 1, 100, 10).bold = true;
        group.beforePrint = [this](ReportBand&) { subtotal_ = 0; };
        ReportBand& detail = report.band(BandKind::Detail, 6);
        detail.field([this] { return current().name; }, 5, 0, 100);
        detail.field([this] { return formatNumber(current().value, kMaskMoney); }, 150, 0, 40, 10, Qt::AlignRight);
        detail.beforePrint = [this](ReportBand&) {
            subtotal_ += current().value;
            total_ += current().value;
        };
        ReportBand& footer = report.band(BandKind::GroupFooter, 7);
        footer.label(QStringLiteral("Subtotal"), 100, 1, 40);
        footer.field([this] { return formatNumber(subtotal_, kMaskMoney); }, 150, 1, 40, 10, Qt::AlignRight);
        ReportBand& summary = report.band(BandKind::Summary, 20);
        summary.label(QStringLiteral("Total Geral"), 100, 1, 40).name = QStringLiteral("rotulo");
        summary.field([this] { return formatNumber(total_, kMaskMoney); }, 150, 1, 40, 10, Qt::AlignRight);
        summary.richText([this] { return memo; }, 0, 8, 190);
        report.band(BandKind::PageFooter, 6).label(QStringLiteral("Rodapé"), 0, 0, 50, 8);
    }

    BandedReport report{QStringLiteral("Itens")};
    QString memo;

private:
    const Item& current() const { return items_[std::size_t(row_)]; }
    std::vector<Item> items_;
    int row_ = 0;
    double subtotal_ = 0, total_ = 0;
};

std::vector<Item> items(int parts, int services)
{
    std::vector<Item> v;
    for (int i = 1; i <= parts; ++i)
        v.push_back({QStringLiteral("Peca"), QStringLiteral("Peça %1").arg(i), 1000.5 * i});
    for (int i = 1; i <= services; ++i)
        v.push_back({QStringLiteral("Serv"), QStringLiteral("Serviço %1").arg(i), 10.25});
    return v;
}

QString pdfOf(BandedReport& report)
{
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("r.pdf"));
    exportReportPdf(report, file);
    return test::pdfText(file);
}

class BandedReportTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void TearDown() override
    {
        QLocale::setDefault(previous);
        ui::setDialogHandler({});
    }
    QLocale previous;
};

TEST_F(BandedReportTest, GroupsTotalsAndMemoReadBackFromPdf)
{
    ItemReport r(items(2, 1));
    r.memo = QStringLiteral("<p>Entrega em <b>15 dias</b></p><p>Garantia de 90 dias</p>");
    ASSERT_EQ(r.report.layout(), 1);
    const QString text = pdfOf(r.report);
    const QStringList expected{"RELAÇÃO DE ITENS",
                               "Página 1 de 1",
                               "Título só na primeira página",
                               "Grupo Peca",
                               "Peça 1",
                               "1.000,50",
                               "Peça 2",
                               "2.001,00",
                               "Subtotal",
                               "3.001,50",
                               "Grupo Serv",
                               "Serviço 1",
                               "10,25",
                               "Subtotal",
                               "10,25",
                               "Total Geral",
                               "3.011,75",
                               "Entrega em 15 dias",
                               "Garantia de 90 dias",
                               "Rodapé"};
    qsizetype at = 0;
    for (const QString& e : expected) {
        const qsizetype found = text.indexOf(e, at);
        ASSERT_GE(found, 0) << e.toStdString() << " missing after offset " << at << " in\n" << text.toStdString();
        at = found + e.size();
    }
}

TEST_F(BandedReportTest, LongListsBreakPagesRepeatingThePageHeaderAndFooter)
{
    ItemReport r(items(60, 0));
    const int pages = r.report.layout();
    ASSERT_GE(pages, 2);
    const QString text = pdfOf(r.report);
    EXPECT_EQ(text.count(QStringLiteral("RELAÇÃO DE ITENS")), pages);
    EXPECT_EQ(text.count(QStringLiteral("Rodapé")), pages);
    EXPECT_EQ(text.count(QStringLiteral("Título só na primeira página")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("Peça 60")));
    // Every row is placed once.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Peça \\d+\\b"))), 60);
}

TEST_F(BandedReportTest, HandlersSwitchElementsAndBandsOff)
{
    ItemReport r(items(1, 0));
    ReportBand* summary = r.report.findBand(BandKind::Summary);
    summary->beforePrint = [](ReportBand& b) { b.element(QStringLiteral("rotulo")).enabled = false; };
    r.report.findBand(BandKind::Title)->beforePrint = [](ReportBand& b) { b.enabled = false; };
    r.report.layout();
    const QStringList texts = r.report.pageTexts(0);
    EXPECT_FALSE(texts.contains(QStringLiteral("Total Geral")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Título só na primeira página")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Subtotal")));
    EXPECT_THROW(summary->element(QStringLiteral("nenhum")), std::out_of_range);
}

TEST_F(BandedReportTest, ReportWithoutRowsPrintsItsFixedBandsOnly)
{
    ItemReport r({});
    ASSERT_EQ(r.report.layout(), 1);
    const QStringList texts = r.report.pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Total Geral")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Subtotal")));
}

TEST_F(BandedReportTest, MasksFollowThePortugueseLocale)
{
    struct Case {
        QVariant value;
        QString mask;
        QString expected;
    };
    const Case cases[] = {
        {1234567.891, kMaskMoney, "1.234.567,89"},
        {0.5, kMaskMoney, "0,50"},
        {-12.3, kMaskMoney, "-12,30"},
        {1234.5, "0.000", "1234,500"},
        {7, "#,##0", "7"},
        {QDate(2024, 3, 5), kMaskDate, "05/03/2024"},
        {QDate(2024, 3, 5), kMaskWeekday, "terça-feira"},
        {QDate(2024, 3, 9), kMaskWeekday, "sábado"},
        {QTime(13, 30), {}, "13:30:00"},
        {QString("texto"), {}, "texto"},
        {QVariant(), kMaskMoney, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(formatValue(c.value, c.mask), c.expected) << c.expected.toStdString();
}

TEST_F(BandedReportTest, PlainMemoKeepsItsLineBreaks)
{
    EXPECT_EQ(richTextHtml(QStringLiteral("<p>x</p>")), QStringLiteral("<p>x</p>"));
    ItemReport r(items(1, 0));
    r.memo = QStringLiteral("primeira linha\nsegunda < linha");
    const QString text = pdfOf(r.report);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("primeira linha\\s*\\n\\s*segunda < linha"))));
}

TEST_F(BandedReportTest, PdfThatCannotBeWrittenIsAnError)
{
    ItemReport r(items(1, 0));
    test::TempDir dir;
    EXPECT_THROW(exportReportPdf(r.report, dir.file(QStringLiteral("falta/r.pdf"))), PrintError);
}

TEST_F(BandedReportTest, PreviewShowsEveryPage)
{
    ItemReport r(items(60, 3));
    const int pages = r.report.layout();
    int shown = -1;
    QString name;
    ui::DialogHandler h;
    h.modal = [&](QDialog& d) {
        name = d.objectName();
        d.show();
        if (auto* w = d.findChild<QPrintPreviewWidget*>()) {
            w->updatePreview();
            shown = w->pageCount();
        }
        return int(QDialog::Rejected);
    };
    ui::setDialogHandler(h);
    previewReport(r.report);
    EXPECT_EQ(name, kPreviewObjectName);
    EXPECT_EQ(shown, pages);
}

}  // namespace
