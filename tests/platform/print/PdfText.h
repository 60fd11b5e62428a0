#pragma once
// What poppler's tools read from a PDF file: its text (layout kept) and its page count and
// size. Empty when the tool is missing or the file is not a PDF.
#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

namespace plexon::test {

QString pdfText(const QString& pdfFile);
QString pdfInfo(const QString& pdfFile);
// The same for PDF bytes, written to a temporary file first.
QString pdfTextOf(const QByteArray& pdf);
QString pdfInfoOf(const QByteArray& pdf);

// The words of a PDF file with their boxes in points from the page's top left corner.
struct PdfWord {
    int page = 0;  // 0-based
    QString text;
    QRectF box;
};
QList<PdfWord> pdfWords(const QString& pdfFile);

}  // namespace plexon::test
