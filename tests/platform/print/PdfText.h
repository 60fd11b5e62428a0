#pragma once
// What poppler's tools read from a PDF file: its text (layout kept) and its page count and
// size. Empty when the tool is missing or the file is not a PDF.
#include <QByteArray>
#include <QString>

namespace plexon::test {

QString pdfText(const QString& pdfFile);
QString pdfInfo(const QString& pdfFile);
// The same for PDF bytes, written to a temporary file first.
QString pdfTextOf(const QByteArray& pdf);
QString pdfInfoOf(const QByteArray& pdf);

}  // namespace plexon::test
