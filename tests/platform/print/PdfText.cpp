#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace plexon::test {

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

template <typename F>
QString viaFile(const QByteArray& pdf, F read)
{
    QTemporaryFile file;
    if (!file.open()) return {};
    file.write(pdf);
    file.flush();
    return read(file.fileName());
}

}  // namespace

QString pdfText(const QString& pdfFile)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
}
QString pdfInfo(const QString& pdfFile)
{
    return run(QStringLiteral("pdfinfo"), {pdfFile});
}
QString pdfTextOf(const QByteArray& pdf)
{
    return viaFile(pdf, pdfText);
}
QString pdfInfoOf(const QByteArray& pdf)
{
    return viaFile(pdf, pdfInfo);
}

QList<PdfWord> pdfWords(const QString& pdfFile)
{
    static const QRegularExpression item(QStringLiteral(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = -1;
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(5).isNull() && m.captured(1).isNull()) {
            ++page;
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({page, m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

}  // namespace plexon::test
