/*
 * Passes only when the golden file exists, is not empty and matches byte for byte; otherwise it
 * writes the obtained bytes to the working directory and reports where the two first differ.
 */
#include "support/Golden.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plexon::test {

void compareWithGolden(const QByteArray& obtained, const QString& goldenPath)
{
    QFile golden(goldenPath);
    const QByteArray expected = golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray();
    // An empty or unreadable golden file always fails, even when nothing was obtained.
    if (!expected.isEmpty() && obtained == expected) return;
    const QString name = QFileInfo(goldenPath).fileName();
    QFile out(QDir::current().filePath(name + QStringLiteral(".obtido")));
    if (out.open(QIODevice::WriteOnly)) out.write(obtained);
    // Ends at the shorter length when one is a prefix of the other: 10 obtained bytes that match
    // the first 10 of 12 expected give 10.
    qsizetype i = 0;
    while (i < obtained.size() && i < expected.size() && obtained[i] == expected[i]) ++i;
    ADD_FAILURE() << qPrintable(name) << " differs at byte " << i << " (got " << obtained.size() << " bytes, expected "
                  << expected.size() << "); written to " << qPrintable(out.fileName());
}

}  // namespace plexon::test
