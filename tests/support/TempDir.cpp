/*
 * Makes a uniquely named folder under the system temp path, with subfolders inside it.
 */
#include "TempDir.h"

#include <QDir>

namespace plexon::test {

TempDir::TempDir() : dir_(QDir::tempPath() + "/plexon-test-XXXXXX") {}

QString TempDir::mkdir(const QString& name) const
{
    QDir().mkpath(file(name));
    return file(name);
}

}  // namespace plexon::test
