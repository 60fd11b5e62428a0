// The preview's export filters: a report written as PDF, spreadsheet, web page and RTF and read
// back with the tools a user's programs stand for (pdftotext, xlsx2csv, unrtf, an HTML parse),
// texts escaped as they are printed, amounts as numbers in the spreadsheet, and the filters
// reached from the preview's "Exportar" menu.
#include "PdfText.h"

#include "platform/print/BandedReport.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportExport.h"
#include "platform/print/ReportOutput.h"
#include "support/RecordedDialogs.h"
#include "support/QStringPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTextDocument>
#include <QMenu>
#include <QToolButton>

using namespace plexon;
using namespace plexon::print;

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString fileText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Two reports in one document: a title with characters every format must escape, rows of a
// description and a right-aligned amount, a total in bold; the second report on a page of its own.
struct ExportedReports {
    QStringList names{QStringLiteral("Parafuso <M6> & porca"), QStringLiteral("Serviço {montagem} \\ ajuste")};
    QStringList values{QStringLiteral("1.234,56"), QStringLiteral("-0,50")};
    int row = 0;
    BandedReport first{QStringLiteral("A & B <Ltda> {x}")};
    BandedReport second{QStringLiteral("Anexo")};
    ReportDocument document{QStringLiteral("A & B <Ltda> {x}")};

    ExportedReports()
    {
        first.band(BandKind::Title, 10).label(QStringLiteral("A & B <Ltda> {x}"), 0, 0, 150, 12, true);
        ReportBand& detail = first.band(BandKind::Detail, 6);
        detail.field([this] { return names[row]; }, 0, 0, 120);
        detail.field([this] { return values[row]; }, 150, 0, 40, 10, Qt::AlignRight);
        first.cursor.first = [this] { return (row = 0) < names.size(); };
        first.cursor.next = [this] { return ++row < names.size(); };
        ReportBand& summary = first.band(BandKind::Summary, 6);
        summary.label(QStringLiteral("Total Geral"), 0, 0, 100).bold = true;
        summary.label(QStringLiteral("1.234,06"), 150, 0, 40).align = Qt::AlignRight;
        second.band(BandKind::Title, 10).label(QStringLiteral("Ação"), 0, 0, 100);
        document.append(first).append(second);
    }
};

TEST(ReportExportTest, ThePdfHoldsTheTexts)
{
    ExportedReports r;
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("r.pdf"));
    exportReportPdf(r.document, path);
    const QString text = test::pdfText(path);
    EXPECT_TRUE(text.contains(QLatin1String("A & B <Ltda> {x}"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Serviço {montagem} \\ ajuste")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ação")));
}

TEST(ReportExportTest, TheSpreadsheetPutsValuesInOneColumnAsNumbers)
{
    ExportedReports r;
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("r.xlsx"));
    exportReportXlsx(r.document, path);
    const QString csv = run(QStringLiteral("xlsx2csv"), {path});
    EXPECT_EQ(csv.toStdString(),
              QStringLiteral("A & B <Ltda> {x},\n"
                             "Parafuso <M6> & porca,1234.56\n"
                             "Serviço {montagem} \\ ajuste,-0.5\n"
                             "Total Geral,1234.06\n"
                             "\n"
                             "Ação,\n").toStdString());
}

// A text cut to fit its box on the page ("…") goes into its cell whole.
TEST(ReportExportTest, ASpreadsheetCellHoldsTheWholeValueThePageCut)
{
    const QString longo = QStringLiteral("K45 MÁQUINA WAGNER ASSUNÇÃO COM MOTOR TRIFÁSICO E PAINEL DE COMANDO DIGITAL");
    BandedReport report{QStringLiteral("Lista")};
    report.band(BandKind::Title, 10).label(longo, 0, 0, 30);
    ReportDocument document{QStringLiteral("Lista")};
    document.append(report);
    test::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("r.pdf"));
    exportReportPdf(document, pdf);
    ASSERT_TRUE(test::pdfText(pdf).contains(QStringLiteral("…"))) << "the page cuts it";
    const QString path = dir.file(QStringLiteral("r.xlsx"));
    exportReportXlsx(document, path);
    EXPECT_EQ(run(QStringLiteral("xlsx2csv"), {path}).trimmed(), longo);
}

TEST(ReportExportTest, TheWebPageShowsTheTextsAsWritten)
{
    ExportedReports r;
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("r.html"));
    exportReportHtml(r.document, path);
    const QString html = fileText(path);
    EXPECT_TRUE(html.contains(QLatin1String("<title>A &amp; B &lt;Ltda&gt; {x}</title>")));
    EXPECT_FALSE(html.contains(QLatin1String("<Ltda>")));
    EXPECT_FALSE(html.contains(QLatin1String("<M6>")));
    QTextDocument parsed;
    parsed.setHtml(html);
    const QString text = parsed.toPlainText();
    for (const QString& t : {QStringLiteral("A & B <Ltda> {x}"), QStringLiteral("Parafuso <M6> & porca"),
                             QStringLiteral("Serviço {montagem} \\ ajuste"), QStringLiteral("1.234,56"),
                             QStringLiteral("Ação")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString();
    EXPECT_EQ(html.count(QLatin1String("class=\"page\"")), 2);
}

TEST(ReportExportTest, TheRtfReadsAsWrittenInUnrtf)
{
    ExportedReports r;
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("r.rtf"));
    exportReportRtf(r.document, path);
    // unrtf writes Latin-1 and puts every tab stop's text on a line of its own.
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    unrtf.waitForFinished();
    QStringList lines = QString::fromLatin1(unrtf.readAllStandardOutput()).split(QChar(u'\n'));
    lines.removeIf([](const QString& l) {
        return l.startsWith(QLatin1String("###")) || l.startsWith(QLatin1String("-----")) || l.trimmed().isEmpty();
    });
    for (QString& l : lines) l = l.simplified();
    EXPECT_EQ(lines.join(QChar(u'|')),
              QStringLiteral("A & B <Ltda> {x}|Parafuso <M6> & porca|1.234,56|Serviço {montagem} \\ ajuste|-0,50|"
                             "Total Geral|1.234,06|Ação"));
}

TEST(ReportExportTest, AFileThatCannotBeWrittenIsAnError)
{
    ExportedReports r;
    for (auto write : {exportReportXlsx, exportReportHtml, exportReportRtf})
        EXPECT_THROW(write(r.document, QStringLiteral("/proc/nao/relatorio")), PrintError);
}

// Opens the preview's "Exportar" menu and runs the filter named `action`, saving to `file`.
struct ExportAnswer {
    QString action;
    QString file;
    QStringList captions{};
    QStringList dialogs{};

    int operator()(QDialog& d)
    {
        dialogs << d.objectName();
        if (auto* chooser = qobject_cast<QFileDialog*>(&d)) {
            chooser->selectFile(file);
            return QDialog::Accepted;
        }
        auto* button = d.findChild<QToolButton*>(kExportButtonName);
        if (!button || !button->menu()) return QDialog::Rejected;
        for (QAction* a : button->menu()->actions()) captions << a->text();
        if (auto* a = button->menu()->findChild<QAction*>(action)) a->trigger();
        return QDialog::Rejected;
    }
};

TEST(ReportExportTest, ThePreviewOffersTheFourFilters)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("ExportarPdf"), QStringLiteral("pdf")},
        {QStringLiteral("ExportarXlsx"), QStringLiteral("xlsx")},
        {QStringLiteral("ExportarHtml"), QStringLiteral("html")},
        {QStringLiteral("ExportarRtf"), QStringLiteral("rtf")},
    };
    for (const auto& [action, suffix] : cases) {
        ExportedReports r;
        test::TempDir dir;
        test::RecordedDialogs dialogs;
        ExportAnswer answer{action, dir.file(QStringLiteral("saida"))};
        dialogs.modal = std::ref(answer);
        previewReport(r.document);
        EXPECT_EQ(answer.captions, QStringList({QStringLiteral("Documento PDF"), QStringLiteral("Planilha do Excel"),
                                                QStringLiteral("Página HTML"), QStringLiteral("Documento RTF")}));
        EXPECT_EQ(answer.dialogs, QStringList({kPreviewObjectName, QStringLiteral("SaveFileDialog")}));
        EXPECT_TRUE(QFile::exists(answer.file + QLatin1Char('.') + suffix)) << suffix.toStdString();
        EXPECT_TRUE(dialogs.texts.isEmpty());
    }
}

}  // namespace
