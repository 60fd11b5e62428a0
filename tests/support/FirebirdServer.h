#pragma once
// A Firebird server of its own for one test: the Debian server binary run from a temporary
// root (configuration, security database, lock and temporary folders) on a free local port,
// with one user, and databases created in that root through the embedded engine. The server
// ends with the object, and with the test program should that die first.
#include "support/TempDir.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace plexon::test {

class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // Empty when the server runs; otherwise what failed.
    const QString& error() const { return error_; }
    int port() const { return port_; }
    QString user() const { return QStringLiteral("PLEXON"); }
    QString password() const { return QStringLiteral("Senha#Remota1"); }

    // Creates the database `name` (UTF-8) in the root and runs the statements given (grants to
    // user() among them) as its owner. Returns its path, empty on failure (error() tells why).
    QString createDatabase(const QString& name, const QStringList& statements);

private:
    bool isql(const QString& script, const QStringList& arguments = {});
    bool prepareRoot();
    bool start();

    TempDir dir_;
    QString root_;
    int port_ = 0;
    QProcess server_;
    QString error_;
};

}  // namespace plexon::test
