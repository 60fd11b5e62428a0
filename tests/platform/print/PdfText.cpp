#include "PdfText.h"

#include <QProcess>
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

}  // namespace plexon::test
