#include "support/TestInstall.h"

#include "platform/db/Database.h"
#include "platform/os/Paths.h"

#include <QDir>

namespace plexon::test {

TestInstall::TestInstall() : alias_(db::aliases::resolve(QStringLiteral("Brixel")))
{
    for (const QString& f : {installDir(), dataRoot(), programDir()}) QDir().mkpath(f);
    paths_ = std::make_unique<os::ScopedPaths>(os::PathSettings{.home = dir_.path(),
                                                                .installDir = installDir(),
                                                                .dataRoot = dataRoot(),
                                                                .programDir = programDir(),
                                                                .aliasPath = QStringLiteral("C:\\")});
}

TestInstall::~TestInstall()
{
    db::Database::closeAll();
    db::aliases::set(QStringLiteral("Brixel"), alias_);
}

QString TestInstall::companyFolder(const QString& diretorio) const
{
    const QString local = os::Paths::localPath(QStringLiteral("C:\\") + diretorio);
    QDir().mkpath(local);
    return local;
}

QString TestInstall::programFile(const QString& name) const
{
    return QDir(programDir()).filePath(name);
}

}  // namespace plexon::test
