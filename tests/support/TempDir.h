#pragma once
// A temporary folder for one test, removed when the test ends.
#include <QString>
#include <QTemporaryDir>

namespace plexon::test {

class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // Path of a file or subfolder inside the temporary folder.
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Creates (with parents) and returns a subfolder.
    QString mkdir(const QString& name) const;

private:
    QTemporaryDir dir_;
};

}  // namespace plexon::test
