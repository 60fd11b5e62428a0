// Banded reports: bands placed in order over a cursor's rows with group breaks, page breaks
// with repeated headers and a footer on every page, page numbers with the page count, masks,
// rich-text memos, page margins; written to PDF and read back with pdftotext, shown in the
// preview and saved from it as PDF, and several chained into one document.
#include "CupsServer.h"
#include "LayoutCheck.h"
#include "PdfText.h"

#include "platform/print/BandedReport.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportFormat.h"
#include "platform/print/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "support/RecordedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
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

// With no printer on the machine: neither the preview nor a PDF file needs one.
class BandedReportTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void TearDown() override
    {
        QLocale::setDefault(previous);
        ui::setDialogHandler({});
    }
    QLocale previous;
    test::NoCupsScheduler noPrinters;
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
        {2.5, "#,###,###.###", "2,5"},
        {1234.125, "#,###,###.###", "1.234,125"},
        {40.0, "#,###,###.###", "40"},
        {1.5, "0.0#", "1,5"},
        {1.25, "0.0#", "1,25"},
        {QDate(2024, 3, 5), kMaskDate, "05/03/2024"},
        {QDate(2024, 3, 5), kMaskWeekday, "terça-feira"},
        {QDate(2024, 3, 9), kMaskWeekday, "sábado"},
        {QDate(2024, 3, 5), "dd 'de' mmmm 'de' yyyy", "05 de março de 2024"},
        {QDate(2024, 3, 5), "dddd, d/mm/yy", "terça-feira, 5/03/24"},
        {QDateTime(QDate(2024, 2, 10), QTime(8, 0)), "mmmm/yyyy", "fevereiro/2024"},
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

// Where the first word of a text lands on the PDF page, in millimetres from its top left
// corner.
QPointF wordAt(const QList<test::PdfWord>& words, const QString& text, int page = 0)
{
    for (const test::PdfWord& w : words)
        if (w.page == page && w.text == text) return w.box.topLeft() * 25.4 / 72;
    ADD_FAILURE() << text.toStdString() << " not on page " << page;
    return {};
}

TEST_F(BandedReportTest, EachMarginMovesThePrintableArea)
{
    // The header's text starts at the printable area's top left corner; the 6 mm footer ends
    // at its bottom. A text's box starts a little below the top of its line.
    const struct {
        QMarginsF margins;  // left, top, right, bottom
        bool landscape;
        qreal left, top, footerTop;
    } cases[] = {
        {{10, 10, 10, 10}, false, 10, 10, 297 - 10 - 6},
        {{30, 40, 5, 50}, false, 30, 40, 297 - 50 - 6},
        {{15, 5, 20, 25}, true, 15, 5, 210 - 25 - 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        ItemReport r(items(1, 0));
        if (c.margins != QMarginsF(10, 10, 10, 10)) r.report.page.margins = c.margins;
        r.report.page.landscape = c.landscape;
        test::TempDir dir;
        const QString file = dir.file(QStringLiteral("r.pdf"));
        exportReportPdf(r.report, file);
        const auto words = test::pdfWords(file);
        const QPointF header = wordAt(words, QStringLiteral("RELAÇÃO"));
        EXPECT_NEAR(header.x(), c.left, 0.5);
        EXPECT_NEAR(header.y(), c.top, 1.5);
        const QPointF footer = wordAt(words, QStringLiteral("Rodapé"));
        EXPECT_NEAR(footer.x(), c.left, 0.5);
        EXPECT_NEAR(footer.y(), c.footerTop, 1.5);
    }
}

TEST_F(BandedReportTest, ABiggerBottomMarginBreaksPagesSooner)
{
    ItemReport tall(items(60, 0));
    const int pages = tall.report.layout();
    tall.report.page.margins.setBottom(150);
    EXPECT_GT(tall.report.layout(), pages);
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

// Answers the preview: "Salvar PDF" with `file` (cancelled when empty) in the file dialog.
struct PreviewAnswer {
    explicit PreviewAnswer(QString saveAs = {}) : file(std::move(saveAs)) {}

    QString file;
    int pagesShown = -1;
    QString title;
    QStringList dialogs;

    int operator()(QDialog& d)
    {
        dialogs << d.objectName();
        if (auto* chooser = qobject_cast<QFileDialog*>(&d)) {
            if (file.isEmpty()) return QDialog::Rejected;
            chooser->selectFile(file);
            return QDialog::Accepted;
        }
        d.show();
        title = d.windowTitle();
        if (auto* w = d.findChild<QPrintPreviewWidget*>()) {
            w->updatePreview();
            pagesShown = w->pageCount();
        }
        if (auto* save = d.findChild<QAction*>(kSavePdfActionName)) save->trigger();
        return QDialog::Rejected;
    }
};

TEST_F(BandedReportTest, ThePreviewSavesTheReportAsPdf)
{
    ItemReport r(items(60, 3));
    test::TempDir dir;
    test::RecordedDialogs dialogs;
    PreviewAnswer answer{dir.file(QStringLiteral("salvo"))};
    dialogs.modal = std::ref(answer);
    previewReport(r.report);

    EXPECT_EQ(answer.dialogs, QStringList({kPreviewObjectName, QStringLiteral("SaveFileDialog")}));
    const QString saved = answer.file + QStringLiteral(".pdf");  // the suffix is added
    ASSERT_TRUE(QFile::exists(saved));
    const QString text = test::pdfText(saved);
    EXPECT_EQ(text, pdfOf(r.report));
    EXPECT_TRUE(test::pdfInfo(saved).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(answer.pagesShown))));
    EXPECT_TRUE(dialogs.texts.isEmpty());

    // Cancelled: nothing written, nothing said.
    PreviewAnswer cancelled;
    dialogs.modal = std::ref(cancelled);
    previewReport(r.report);
    EXPECT_EQ(cancelled.dialogs.size(), 2);
    EXPECT_TRUE(dialogs.texts.isEmpty());
}

TEST_F(BandedReportTest, APdfThatCannotBeSavedFromThePreviewIsReported)
{
    ItemReport r(items(1, 0));
    test::RecordedDialogs dialogs;
    // A folder of the system where no file can be made, whoever runs the test.
    PreviewAnswer answer{QStringLiteral("/proc/relatorio.pdf")};
    dialogs.modal = std::ref(answer);
    previewReport(r.report);
    EXPECT_EQ(dialogs.texts, QStringList{QStringLiteral("Não foi possível gravar o arquivo /proc/relatorio.pdf.")});
    EXPECT_EQ(dialogs.kinds, QList<ui::MsgKind>{ui::MsgKind::Error});
}

TEST_F(BandedReportTest, ChainedReportsAreOneDocumentEachNumberingItsPages)
{
    ItemReport first(items(60, 0));
    ItemReport second(items(0, 2));
    second.report.findBand(BandKind::PageHeader)->elements.front().text = QStringLiteral("SEGUNDO");
    // A report handed over owns itself.
    auto third = std::make_unique<BandedReport>(QStringLiteral("Terceiro"));
    third->band(BandKind::Summary, 10).label(QStringLiteral("Fim do documento"), 0, 0, 100);

    ReportDocument document(QStringLiteral("Documento"));
    document.append(first.report).append(second.report).append(std::move(third));
    const int firstPages = first.report.layout();
    ASSERT_GE(firstPages, 2);
    ASSERT_EQ(document.layout(), firstPages + 2);

    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("doc.pdf"));
    exportReportPdf(document, file);
    const QString text = test::pdfText(file);
    EXPECT_TRUE(test::pdfInfo(file).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(firstPages + 2))));
    EXPECT_TRUE(test::pdfInfo(file).contains(QRegularExpression(QStringLiteral("Title:\\s+Documento"))));
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), firstPages + 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 1 de %1").arg(firstPages)));
    EXPECT_TRUE(pages[firstPages - 1].contains(QStringLiteral("Peça 60")));
    EXPECT_TRUE(pages[firstPages].contains(QStringLiteral("SEGUNDO")));
    EXPECT_TRUE(pages[firstPages].contains(QStringLiteral("Página 1 de 1")));
    EXPECT_TRUE(pages[firstPages].contains(QStringLiteral("Serviço 2")));
    EXPECT_FALSE(pages[firstPages].contains(QStringLiteral("Peça")));
    EXPECT_TRUE(pages[firstPages + 1].contains(QStringLiteral("Fim do documento")));

    // One preview window for all of them.
    test::RecordedDialogs dialogs;
    PreviewAnswer answer;
    dialogs.modal = std::ref(answer);
    previewReport(document);
    EXPECT_EQ(answer.pagesShown, firstPages + 2);
    EXPECT_EQ(answer.title, QStringLiteral("Documento"));
}

// A text set in one line is fitted in its box when placed: in smaller type down to the least
// size, then cut with "…" where its box is a fixed one; a one-line text in a box that is not
// fixed shrinks further before it is cut, never below six points; a wrapped text is fitted in
// its height.
TEST(BandFitTest, ATextWiderThanItsBoxIsSetSmallerThenCutWithAMark)
{
    const struct {
        const char* text;
        qreal width, height;
        bool wrap, fixed;
        bool smaller, cut;
    } cases[] = {
        {"CURTO", 40, 5, false, false, false, false},
        {"UM NOME QUE PASSA UM POUCO DA CAIXA", 58, 5, false, false, true, false},
        {"UM NOME MUITO MAIS LONGO DO QUE A CAIXA QUE O LAYOUT LHE DEU", 40, 5, false, true, true, true},
        {"UM NOME MUITO MAIS LONGO DO QUE A CAIXA QUE O LAYOUT LHE DEU", 60, 5, false, false, true, true},
        {"UM NOME MAIS LONGO DO QUE A CAIXA", 50, 5, false, false, true, false},
        {"Linha que cabe.", 60, 9, true, false, false, false},
        {"Um defeito descrito em muitas palavras que passa das duas linhas que a caixa tem e ainda segue "
         "com mais detalhes do que se espera numa ficha, e mais uma frase para ter certeza.",
         60, 9, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BandedReport report;
        ReportElement& e = report.band(BandKind::Title, 20).label(QString::fromUtf8(c.text), 10, 0, c.width, 10);
        e.wordWrap = c.wrap;
        e.fixedBox = c.fixed;
        e.box.setHeight(c.height);
        report.layout();
        const PlacedElement& placed = report.pageElements(0).front();
        EXPECT_EQ(placed.points < 10, c.smaller);
        EXPECT_GE(placed.points, qMax(kMinPoints, 10 * (c.wrap || c.fixed ? kMinFitScale : kMinFreeFitScale)));
        EXPECT_EQ(placed.text.endsWith(QStringLiteral("…")), c.cut);
        EXPECT_EQ(placed.cut, c.cut);
        if (!c.cut) {
            EXPECT_EQ(placed.text, QString::fromUtf8(c.text));
        }
        const QRectF ink = inkBox(placed);
        EXPECT_LE(ink.right(), 10 + c.width + 0.1);
        EXPECT_LE(ink.width(), c.width + 0.1);
    }
}

// No text is placed in type below six points: one given smaller is set at six, and one that
// does not fit its box at six is cut with "…" (wrapped, on its last whole line).
TEST(BandFitTest, NoTextIsPlacedInTypeBelowSixPoints)
{
    const struct {
        const char* text;
        qreal points, width;
        bool wrap;
        bool cut;
    } cases[] = {
        {"Rua das Palmeiras, 1200", 4.5, 80, false, false},
        {"Rua das Palmeiras, 1200 - Centro - Blumenau / SC - CEP 89010-000 - Fone 47 3333-4444", 5, 40, false, true},
        {"Observação", 3.9, 40, true, false},
        {"Um defeito descrito em muitas palavras que passa das duas linhas que a caixa tem e segue", 6.5, 30, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BandedReport report;
        ReportElement& e = report.band(BandKind::Title, 20).label(QString::fromUtf8(c.text), 0, 0, c.width, c.points);
        if (c.wrap) {
            e.wordWrap = true;
            e.fixedBox = true;
            e.box.setHeight(6);
        }
        report.band(BandKind::Title, 10).richText([] { return QStringLiteral("Memo"); }, 0, 0, 50, 4);
        report.layout();
        const auto& placed = report.pageElements(0);
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[0].points, kMinPoints);
        EXPECT_EQ(placed[1].points, kMinPoints);
        EXPECT_EQ(placed[0].cut, c.cut);
        EXPECT_EQ(placed[0].text.endsWith(QStringLiteral("…")), c.cut);
    }
}

// A page header of the later pages only: on every page but the first, and not on a page a band
// that breaks before it opens (a copy of its own).
TEST(BandFitTest, ALaterPagesHeaderSkipsTheFirstPageAndThePagesThatStartACopy)
{
    BandedReport report;
    ReportBand& header = report.band(BandKind::PageHeader, 7);
    header.laterPagesOnly = true;
    header.label(QStringLiteral("Ordem Nº 5 - continuação"), 0, 0, 100, 9);
    int row = 0;
    report.cursor = {[&row] { return (row = 0), true; }, [&row] { return ++row < 120; }};
    report.groupKey = [&row] { return QVariant(row / 60); };
    ReportBand& copy = report.band(BandKind::GroupHeader, 10);
    copy.pageBreakBefore = true;
    copy.field([&row] { return QStringLiteral("VIA %1").arg(row / 60 + 1); }, 0, 0, 50);
    report.band(BandKind::Detail, 8).field([&row] { return QStringLiteral("Linha %1").arg(row + 1); }, 0, 0, 50);
    const int pages = report.layout();
    ASSERT_GE(pages, 4);
    QStringList heads;
    for (int p = 0; p < pages; ++p) heads << report.pageTexts(p).value(0);
    int continued = 0;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p + 1);
        const bool opensCopy = heads[p].startsWith(QStringLiteral("VIA "));
        EXPECT_TRUE(opensCopy || heads[p] == QStringLiteral("Ordem Nº 5 - continuação")) << heads[p].toStdString();
        if (!opensCopy) ++continued;
    }
    EXPECT_EQ(heads.count(QStringLiteral("VIA 1")), 1);
    EXPECT_EQ(heads.count(QStringLiteral("VIA 2")), 1);
    EXPECT_EQ(continued, pages - 2);
    EXPECT_TRUE(test::layoutFaults(report, QStringLiteral("Ordem")).isEmpty());
}

// A memo that pushes moves what lies below its box as far as it grows, and the band with it;
// what stands beside it stays.
TEST(BandFitTest, AGrowingMemoPushesDownWhatLiesBelowItAndTheBandWithIt)
{
    for (const int lines : {1, 10}) {
        SCOPED_TRACE(lines);
        QStringList memo;
        for (int i = 0; i < lines; ++i) memo << QStringLiteral("Linha %1 do defeito").arg(i + 1);
        BandedReport report;
        ReportBand& b = report.band(BandKind::Title, 30);
        b.label(QStringLiteral("Defeito:"), 0, 5, 20);
        ReportElement& m = b.richText([memo] { return memo.join(QLatin1Char('\n')); }, 25, 5, 100);
        m.box.setHeight(10);
        m.pushesBelow = true;
        b.label(QStringLiteral("Ao lado"), 140, 8, 40);
        b.label(QStringLiteral("Abaixo"), 0, 16, 40);
        report.band(BandKind::Summary, 5).label(QStringLiteral("Depois"), 0, 0, 40);
        report.layout();
        const auto& placed = report.pageElements(0);
        ASSERT_EQ(placed.size(), 5u);
        const qreal growth = qMax<qreal>(0, placed[1].box.height() - 10);
        EXPECT_EQ(growth > 0, lines == 10);
        EXPECT_DOUBLE_EQ(placed[2].box.top(), 8);
        EXPECT_DOUBLE_EQ(placed[3].box.top(), 16 + growth);
        EXPECT_DOUBLE_EQ(placed[4].box.top(), 30 + growth);
        EXPECT_TRUE(test::layoutFaults(report, QStringLiteral("Ficha")).isEmpty());
    }
}

// The layout check names the document, the page and both elements of an overlap, and an
// element past the printable area; texts side by side and rules pass.
TEST(LayoutCheckTest, OverlapsAndTextsPastThePageAreNamed)
{
    BandedReport report(QStringLiteral("Ficha"));
    ReportBand& b = report.band(BandKind::Title, 40);
    b.label(QStringLiteral("Cliente:"), 0, 0, 20).name = QStringLiteral("Rotulo");
    b.label(QStringLiteral("ANA"), 20, 0, 30);
    b.rule(0, 5, 190);
    b.label(QStringLiteral("Observações"), 0, 10, 40).name = QStringLiteral("Obs");
    ReportElement& over = b.label(QStringLiteral("Linha um\nLinha dois"), 0, 6, 80);
    over.name = QStringLiteral("Defeito");
    b.label(QStringLiteral("Além da margem"), 180, 20, 60).name = QStringLiteral("Fora");
    report.layout();
    EXPECT_EQ(test::layoutFaults(report, QStringLiteral("Ficha")).join(QLatin1Char('|')).remove(QRegularExpression(" \\(.*?\\)")),
              QStringLiteral("Ficha, page 1: Obs over Defeito|Ficha, page 1: Fora past the page"));
}

// What a reader rejects is named: a text crossed by a rule or over a picture, a text cut where
// its box is not fixed, two amounts that touch. Texts beside a rule, a cut in a fixed box and
// amounts a space apart pass.
TEST(LayoutCheckTest, ReaderFaultsAreNamed)
{
    const struct {
        const char* name;
        std::function<void(ReportBand&)> build;
        const char* fault;  // empty: none
    } cases[] = {
        {"rule under a text", [](ReportBand& b) { b.label(QStringLiteral("Cliente"), 0, 0, 40); b.rule(0, 5, 100); }, ""},
        {"rule through a text", [](ReportBand& b) { b.label(QStringLiteral("Cliente"), 0, 0, 40); b.rule(0, 2, 100); },
         "\"Cliente\" crossed by a rule"},
        {"frame's edge through a text",
         [](ReportBand& b) { b.label(QStringLiteral("Cliente"), 0, 0, 40); b.frame(10, -2, 30, 8); },
         "\"Cliente\" crossed by a rule"},
        {"text in a frame", [](ReportBand& b) { b.label(QStringLiteral("Cliente"), 2, 2, 40); b.frame(0, 0, 60, 8); }, ""},
        {"text over a picture",
         [](ReportBand& b) {
             QImage logo(20, 10, QImage::Format_RGB32);
             logo.fill(Qt::gray);
             b.picture(logo, 0, 0, 40, 20);
             b.label(QStringLiteral("Cliente"), 10, 5, 40);
         },
         "\"Cliente\" over a picture"},
        // A box that is not fixed takes its text down to the least type before the cut.
        {"cut in a box that is not fixed, at the least type",
         [](ReportBand& b) { b.label(QStringLiteral("NOME ").repeated(60), 0, 0, 30).name = QStringLiteral("Nome"); }, ""},
        {"cut in a fixed box",
         [](ReportBand& b) { b.label(QStringLiteral("NOME ").repeated(60), 0, 0, 30).fixedBox = true; }, ""},
        {"amounts that touch",
         [](ReportBand& b) {
             b.label(QStringLiteral("149.999.999,85"), 0, 0, 30).align = Qt::AlignRight;
             b.label(QStringLiteral("449.999.999,55"), 30, 0, 30);
         },
         "amounts \"149.999.999,85\" and \"449.999.999,55\" touch"},
        {"amounts a space apart",
         [](ReportBand& b) {
             b.label(QStringLiteral("149.999.999,85"), 0, 0, 30).align = Qt::AlignRight;
             b.label(QStringLiteral("449.999.999,55"), 31, 0, 30);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BandedReport report;
        c.build(report.band(BandKind::Title, 40));
        report.layout();
        const QStringList faults = test::layoutFaults(report, QStringLiteral("Ficha"));
        EXPECT_EQ(faults, QString::fromUtf8(c.fault).isEmpty() ? QStringList{} : QStringList{QStringLiteral("Ficha, page 1: ") + QString::fromUtf8(c.fault)});
    }
}

// A list whose captions stand in the title: every page that continues it starts with them; a
// group's heading never ends a page without a row under it.
TEST(LayoutCheckTest, CaptionsRepeatOnEveryPageThatContinuesTheList)
{
    BandedReport report(QStringLiteral("Lista"));
    int row = 0;
    report.cursor = {[&row] { return (row = 0) < 90; }, [&row] { return ++row < 90; }};
    report.groupKey = [&row] { return QVariant(row < 20 ? 1 : 2); };
    ReportBand& title = report.band(BandKind::Title, 30);
    title.label(QStringLiteral("Ficha"), 0, 0, 50, 14, true);
    title.label(QStringLiteral("Código"), 0, 24, 20, 9, true).listCaption = true;
    title.label(QStringLiteral("Descrição"), 25, 24, 80, 9, true).listCaption = true;
    title.rule(0, 29, 190).listCaption = true;
    ReportBand& group = report.band(BandKind::GroupHeader, 6);
    group.field([&row] { return row < 20 ? QStringLiteral("Peças") : QStringLiteral("Serviços"); }, 0, 1, 50).bold = true;
    ReportBand& detail = report.band(BandKind::Detail, 5);
    detail.field([&row] { return QString::number(row + 1); }, 0, 0.5, 20, 9);
    detail.field([&row] { return QStringLiteral("Item %1").arg(row + 1); }, 25, 0.5, 80, 9);
    ReportBand& total = report.band(BandKind::Summary, 8);
    total.rule(0, 0.5, 190);
    total.label(QStringLiteral("Total"), 0, 2, 40, 9, true);
    report.layout();
    ASSERT_GE(report.pageCount(), 2);
    const QStringList faults = test::layoutFaults(report, QStringLiteral("Lista"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    for (int page = 1; page < report.pageCount(); ++page) {
        const QStringList texts = report.pageTexts(page);
        ASSERT_FALSE(texts.isEmpty());
        if (texts.first() == QStringLiteral("Total")) continue;  // the summary on a page of its own
        EXPECT_EQ(texts.mid(0, 2), (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")})) << page;
    }
}

// A list whose last row would go alone to a page of its own takes the row before it along; a row
// with the summary under it, or the only row of a page after a page of one row, stays where it is.
TEST(LayoutCheckTest, TheLastRowOfAListDoesNotGoAloneToAPageOfItsOwn)
{
    const struct {
        const char* name;
        int rows;
        qreal rowHeight, summary;
        int pages;
        const char* firstOfLastPage;
        qsizetype rowsOnLastPage;
    } cases[] = {
        {"alone", 50, 5, 0, 2, "Item 49", 2},
        {"one page", 49, 5, 0, 1, "Item 1", 49},
        {"with the summary", 50, 5, 8, 2, "Item 50", 1},
        {"after a page of one row", 2, 150, 0, 2, "Item 2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BandedReport report(QStringLiteral("Requisição"));
        int row = 0;
        const int rows = c.rows;
        report.cursor = {[&row, rows] { return (row = 0) < rows; }, [&row, rows] { return ++row < rows; }};
        ReportBand& title = report.band(BandKind::Title, 30);
        title.label(QStringLiteral("Requisição"), 0, 0, 50, 14, true);
        title.label(QStringLiteral("Descrição"), 0, 24, 80, 9, true).listCaption = true;
        title.rule(0, 29, 190).listCaption = true;
        report.band(BandKind::Detail, c.rowHeight).field([&row] { return QStringLiteral("Item %1").arg(row + 1); }, 0, 0.5, 80, 9);
        if (c.summary > 0) report.band(BandKind::Summary, c.summary).label(QStringLiteral("Total"), 0, 2, 40, 9, true);
        report.layout();
        ASSERT_EQ(report.pageCount(), c.pages);
        const QStringList lastRows = report.pageTexts(report.pageCount() - 1).filter(QStringLiteral("Item "));
        EXPECT_EQ(lastRows.value(0), QLatin1String(c.firstOfLastPage));
        EXPECT_EQ(lastRows.size(), c.rowsOnLastPage);
        EXPECT_TRUE(test::layoutFaults(report, QStringLiteral("Requisição")).isEmpty());
    }
}

// The check names a page that goes on with rows without the captions the list has, and a page
// that ends with a caption; a rule that would head a page is left out.
TEST(LayoutCheckTest, APageWithoutItsCaptionsOrEndingWithThemIsNamed)
{
    BandedReport report(QStringLiteral("Lista"));
    int row = 0, headers = 0;
    report.cursor = {[&row] { return (row = 0) < 70; }, [&row] { return ++row < 70; }};
    report.band(BandKind::Title, 20).label(QStringLiteral("Ficha"), 0, 0, 50, 14, true);
    ReportBand& captions = report.band(BandKind::ColumnHeader, 6);
    captions.label(QStringLiteral("Descrição"), 0, 0, 80, 9, true);
    captions.beforePrint = [&headers](ReportBand& b) { b.enabled = headers++ == 0; };  // the first page only
    report.band(BandKind::Detail, 5).field([&row] { return QStringLiteral("Item %1").arg(row + 1); }, 0, 0.5, 80, 9);
    ReportBand& closing = report.band(BandKind::Summary, 200);
    closing.rule(0, 0, 190);
    closing.label(QStringLiteral("Observações"), 0, 2, 40, 9, true).listCaption = true;
    report.layout();
    ASSERT_EQ(report.pageCount(), 3);
    EXPECT_EQ(test::layoutFaults(report, QStringLiteral("Lista")),
              (QStringList{QStringLiteral("Lista, page 2: the list goes on without its captions (\"Item 51\" heads the page)"),
                           QStringLiteral("Lista, page 3: ends with \"Observações\" and no row under it")}));
    EXPECT_EQ(report.pageElements(2).front().kind, ElementKind::Text);  // the summary's rule left out
}

// A column header band prints only on the pages that hold rows of its list: a summary that
// goes on to a page of its own comes without it.
TEST(LayoutCheckTest, AColumnHeaderDoesNotHeadAPageWithoutRows)
{
    BandedReport report(QStringLiteral("Carta"));
    int row = 0;
    report.cursor = {[&row] { return (row = 0) < 50; }, [&row] { return ++row < 50; }};
    report.band(BandKind::Title, 20).label(QStringLiteral("Carta"), 0, 0, 50, 14, true);
    report.band(BandKind::ColumnHeader, 6).label(QStringLiteral("QUANTIDADE"), 0, 0, 40, 9, true);
    report.band(BandKind::Detail, 5).field([&row] { return QStringLiteral("Item %1").arg(row + 1); }, 0, 0.5, 80, 9);
    report.band(BandKind::Summary, 120).label(QStringLiteral("Atenciosamente,"), 0, 100, 80, 9);
    report.layout();
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_TRUE(report.pageTexts(0).contains(QStringLiteral("QUANTIDADE")));
    EXPECT_FALSE(report.pageTexts(1).contains(QStringLiteral("QUANTIDADE")));
    EXPECT_TRUE(test::layoutFaults(report, QStringLiteral("Carta")).isEmpty());
}

}  // namespace
