#pragma once
// A whole install of the program in a temporary folder: install, data and program folders,
// alias path "C:\" (so a company folder "X\Y" lives in dataRoot()/C/X/Y). The programs a test
// starts find the same install through the environment. At the end the database connections
// are closed and the previous folders, environment and alias "Brixel" put back.
#include "support/TempDir.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

namespace plexon::os {
class ScopedPaths;
}

namespace plexon::test {

class TestInstall {
public:
    TestInstall();
    ~TestInstall();
    TestInstall(const TestInstall&) = delete;
    TestInstall& operator=(const TestInstall&) = delete;

    QString installDir() const { return dir_.file("Brixel"); }
    QString dataRoot() const { return dir_.file("dados"); }
    QString programDir() const { return dir_.file("programa"); }
    // Local folder of a company folder named as the company table names it ("Plexon\Emp1"),
    // created when missing.
    QString companyFolder(const QString& diretorio) const;
    // A file of the program folder ("Login.ini").
    QString programFile(const QString& name) const;

private:
    void useOwnSchemas() const;
    void shareWithChildProcesses();
    TempDir dir_;
    QList<QPair<const char*, std::optional<QByteArray>>> previousEnvironment_;
    std::unique_ptr<os::ScopedPaths> paths_;
    QString alias_;
};

}  // namespace plexon::test
