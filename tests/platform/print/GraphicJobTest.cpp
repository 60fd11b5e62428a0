// Pages drawn in a fixed-pitch font, printed to a PDF file through the printer path and
// read back with pdftotext.
#include "PdfText.h"
#include "TextPageCheck.h"

#include "platform/print/GraphicJob.h"
#include "platform/print/PrintError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSizeF>

using namespace plexon;

namespace {

QStringList cells(const QString& text, int width)
{
    QStringList out;
    for (int i = 0; i < width; ++i) out.append(i < text.size() ? QString(text.at(i)) : QStringLiteral(" "));
    return out;
}

QSizeF pageSize(const QString& info)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

TEST(GraphicJobTest, PagesOfAJobGoIntoOnePdfDocument)
{
    test::TempDir dir;
    const QString pdf = dir.file("relatorio.pdf");
    print::GraphicJob job({{}, pdf}, {true, 8, "OS"});

    QList<QStringList> first{cells("OS:MATRIZ", 80), cells("Preço unitário   12,50", 80), cells("", 80)};
    // A control cell takes its column and draws nothing.
    QStringList withControl = cells(" Segunda pagina", 80);
    withControl[0] = QString(QChar(15));
    job.printPage(first);
    job.printPage({withControl});
    job.finish();

    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains("OS:MATRIZ")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Preço unitário   12,50")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Segunda pagina")) << qPrintable(text);
    EXPECT_FALSE(text.contains(QChar(15)));
    const QString info = test::pdfInfo(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << qPrintable(info);
    const QSizeF size = pageSize(info);
    EXPECT_GT(size.width(), size.height()) << "landscape";
}

TEST(GraphicJobTest, FixedPitchKeepsColumnsAligned)
{
    test::TempDir dir;
    const QString pdf = dir.file("colunas.pdf");
    print::GraphicJob job({{}, pdf}, {false, 12, "OS"});
    job.printPage({cells("ABC       DEF", 40), cells("iiiiiiiiiiXYZ", 40)});
    job.finish();
    const QStringList lines = test::pdfText(pdf).split('\n');
    ASSERT_GE(lines.size(), 2);
    // With a proportional font the narrow i's would pull XYZ to the left of DEF.
    EXPECT_EQ(lines[0].indexOf("DEF"), lines[1].indexOf("XYZ")) << qPrintable(lines.join('\n'));
}

// A page of more lines and columns than the format's font holds is drawn in a smaller font:
// the first and the last line, and the last column, are on the page.
TEST(GraphicJobTest, TheFontShrinksSoThatEveryLineAndColumnIsOnThePage)
{
    const struct {
        bool landscape;
        qreal points;
        int lines, columns;
        bool shrinks;
    } cases[] = {{false, 12, 70, 80, true},
                 {true, 12, 50, 80, true},
                 {false, 7, 99, 132, false},
                 {true, 8, 73, 208, true},
                 {false, 12, 20, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 lines, %2 columns").arg(c.lines).arg(c.columns).toStdString());
        test::TempDir dir;
        const QString pdf = dir.file("pagina.pdf");
        test::DrawnPageWatch watch;
        print::GraphicJob job({{}, pdf}, {c.landscape, c.points, "OS"});
        QList<QStringList> page;
        for (int l = 1; l <= c.lines; ++l)
            page << cells(QStringLiteral("LINHA %1").arg(l, 3, 10, QLatin1Char('0')).leftJustified(c.columns - 4, '.') +
                              QStringLiteral("FIM%1").arg(l % 10),
                          c.columns);
        job.printPage(page);
        job.finish();
        EXPECT_TRUE(watch.faults.isEmpty()) << qPrintable(watch.faults.join('\n'));
        ASSERT_EQ(watch.pages.size(), 1);
        if (c.shrinks)
            EXPECT_LT(watch.pages[0].pointSize, c.points);
        else
            EXPECT_DOUBLE_EQ(watch.pages[0].pointSize, c.points);
        const QString text = test::pdfText(pdf);
        EXPECT_TRUE(text.contains("LINHA 001")) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("LINHA %1").arg(c.lines, 3, 10, QLatin1Char('0'))));
        EXPECT_TRUE(text.contains(QStringLiteral("FIM%1").arg(c.lines % 10)));
    }
}

// What the layout check of drawn text pages takes for an amount and what for a broken one.
TEST(TextPageCheckTest, FiguresReadAsOneWholeAmountOrAreBroken)
{
    for (const char* whole : {"9.999.999,99", "599.999.999,40", "1,00", "-3,50", "12,5", "1.234,560", "Total:",
                              "10.", "05/03/2024", "13:30:15", "12.345.678/0001-90", "89010-000", "PAG..:0000000001",
                              "Nr.:", "............", "R$", "2024"})
        EXPECT_FALSE(test::isBrokenAmount(QString::fromUtf8(whole))) << whole;
    for (const char* broken : {"9.999.9999.999.999,", "599.999.99", "149.999.999,85449.999.999,55", "1.234,5612,00",
                               "12,0012,00", "1.2345,00"})
        EXPECT_TRUE(test::isBrokenAmount(QString::fromUtf8(broken))) << broken;

    print::DrawnPage page{{cells("ITEM 1   9.999.999,99", 30), cells("CLIENTE MUITO LONGO \u2026", 30)},
                          QSizeF(100, 30), 7, 4.2, 8};
    EXPECT_EQ(test::textPageFaults(page, "OS", 1),
              QStringList{"OS, page 1, line 2: cut at column 21: \"CLIENTE MUITO LONGO \u2026\""});
    EXPECT_TRUE(test::textPageFaults(page, "OS", 1, {{15, 25}}).isEmpty()) << "a declared fixed box";
    page.pointSize = 5;
    EXPECT_EQ(test::textPageFaults(page, "OS", 1, {{15, 25}}), QStringList{"OS, page 1: type of 5.0 pt, below 6"});
    page.pointSize = 7;
    page.area = QSizeF(80, 12);
    EXPECT_EQ(test::textPageFaults(page, "OS", 1, {{1, 30}}),
              (QStringList{"OS, page 1, line 1: past the page's right edge (88.2 of 80.0 pt)",
                           "OS, page 1, line 2: below the page (16.0 of 12.0 pt)",
                           "OS, page 1, line 2: past the page's right edge (88.2 of 80.0 pt)"}));

    // A row of dashes that a text was written over; captions that run into dashes of their own
    // or stand apart from them are no fault.
    print::DrawnPage regua{{cells("---39-000101-ITEM 39--------1,000", 40), cells("MATERIAL--------------", 40),
                            cells("------- MAO-OBRA -------", 40), cells("Total ------------->   71,00", 40)},
                           QSizeF(200, 60), 7, 4.2, 8};
    EXPECT_EQ(test::textPageFaults(regua, "Orc", 2),
              QStringList{"Orc, page 2, line 1: text over a rule: \"---39-000101-ITEM 39--------1,000\""});
}

// A page whose lines pass the sheet even at 6 points is drawn at 6 points on as many sheets as
// it takes, every line once, in order.
TEST(GraphicJobTest, LinesThatPassASheetAtSixPointsGoOnToTheNextSheet)
{
    test::TempDir dir;
    const QString pdf = dir.file("pagina.pdf");
    test::DrawnPageWatch watch;
    print::GraphicJob job({{}, pdf}, {false, 7, "OS"});
    QList<QStringList> page;
    for (int l = 1; l <= 150; ++l) page << cells(QStringLiteral("LINHA %1 FIM").arg(l, 3, 10, QLatin1Char('0')), 100);
    job.printPage(page);
    job.finish();
    EXPECT_TRUE(watch.faults.isEmpty()) << qPrintable(watch.faults.join('\n'));
    ASSERT_EQ(watch.pages.size(), 2);
    EXPECT_DOUBLE_EQ(watch.pages[0].pointSize, 6);
    EXPECT_DOUBLE_EQ(watch.pages[1].pointSize, 6);
    EXPECT_EQ(watch.pages[0].lines.size() + watch.pages[1].lines.size(), 150);
    EXPECT_TRUE(test::pdfInfo(pdf).contains(QRegularExpression("Pages:\\s+2\\n")));
    const QString text = test::pdfText(pdf);
    qsizetype where = -1;
    for (int l = 1; l <= 150; ++l) {
        const QString line = QStringLiteral("LINHA %1 FIM").arg(l, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(text.count(line), 1) << qPrintable(line);
        EXPECT_GT(text.indexOf(line), where) << qPrintable(line);
        where = text.indexOf(line);
    }
}

// The blank lines a page is padded with to its length (the lines per page of the print set-up,
// as many as the user types) keep their room while the page fits a sheet; past what a sheet
// holds even in the least type they neither shrink the type below what the written lines need
// nor make a sheet of their own (a short list at 132 lines in landscape printed a blank second
// sheet).
TEST(GraphicJobTest, BlankLinesAtTheEndOfAPageMakeNoSheetOfTheirOwn)
{
    const struct {
        bool landscape;
        qreal points;
        int columns, written, padded;
        bool fitsASheet;
    } cases[] = {{true, 8, 160, 12, 132, false},
                 {false, 7, 100, 12, 200, false},
                 {false, 7, 100, 150, 300, false},
                 {true, 8, 160, 6, 73, true},
                 {false, 12, 80, 20, 66, true}};
    auto draw = [](const auto& c, int length) {
        test::TempDir dir;
        const QString pdf = dir.file("pagina.pdf");
        test::DrawnPageWatch watch;
        print::GraphicJob job({{}, pdf}, {c.landscape, c.points, "OS"});
        QList<QStringList> page;
        for (int l = 1; l <= length; ++l)
            page << cells(l <= c.written ? QStringLiteral("LINHA %1 FIM").arg(l, 3, 10, QLatin1Char('0')) : QString(), c.columns);
        job.printPage(page);
        job.finish();
        EXPECT_TRUE(watch.faults.isEmpty()) << qPrintable(watch.faults.join('\n'));
        EXPECT_TRUE(test::pdfInfo(pdf).contains(
            QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(watch.pages.size()))));
        return watch.pages;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 lines written of %2").arg(c.written).arg(c.padded).toStdString());
        const QList<print::DrawnPage> padded = draw(c, c.padded);
        const QList<print::DrawnPage> written = draw(c, c.written);
        ASSERT_FALSE(padded.isEmpty());
        ASSERT_FALSE(written.isEmpty());
        if (c.fitsASheet) {
            // The page's length holds: one sheet in the type that length takes.
            ASSERT_EQ(padded.size(), 1);
            EXPECT_EQ(padded[0].lines.size(), c.padded);
            EXPECT_LT(padded[0].pointSize, written[0].pointSize);
            continue;
        }
        // Drawn as the written lines alone are: the same sheets, type and lines.
        ASSERT_EQ(padded.size(), written.size());
        for (qsizetype i = 0; i < padded.size(); ++i) {
            EXPECT_DOUBLE_EQ(padded[i].pointSize, written[i].pointSize);
            EXPECT_EQ(padded[i].lines, written[i].lines);
        }
        EXPECT_EQ(padded.last().lines.last().join(QString()).trimmed(),
                  QStringLiteral("LINHA %1 FIM").arg(c.written, 3, 10, QLatin1Char('0')));
    }
}

TEST(GraphicJobTest, AnUnknownPrinterIsAnError)
{
    print::GraphicJob job({"FilaQueNaoExiste", {}}, {false, 12, "OS"});
    try {
        job.printPage({cells("x", 10)});
        ADD_FAILURE() << "no error";
    } catch (const print::PrintError& e) {
        EXPECT_EQ(e.message(), "Impressora FilaQueNaoExiste não encontrada.");
    }
}

}  // namespace
