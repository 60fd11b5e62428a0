// Pages drawn in a fixed-pitch font, printed to a PDF file through the printer path and
// read back with pdftotext.
#include "PdfText.h"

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
