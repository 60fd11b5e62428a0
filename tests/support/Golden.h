#pragma once
// Output compared byte for byte with a golden file.
#include <QByteArray>
#include <QString>

namespace plexon::test {

// Adds a test failure when `obtained` differs from the file at `goldenPath` (or the file is
// missing or empty), naming the first differing byte, and leaves what was obtained beside the
// test binary as "<file name>.obtido" for review.
void compareWithGolden(const QByteArray& obtained, const QString& goldenPath);

}  // namespace plexon::test
