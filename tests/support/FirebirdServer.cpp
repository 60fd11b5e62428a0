/*
 * Runs a Firebird server of its own for a test in two steps, each stopping at its first failure
 * and leaving the reason in error_. The constructor first builds the root: links to the system's
 * shared files, a configuration naming a free local port, and a security database made through
 * isql with the one user. Only if that succeeds does it start the server binary from that root and
 * wait until its port accepts connections. The server process and every isql run get the same
 * FIREBIRD, FIREBIRD_LOCK and FIREBIRD_TMP variables, which point them all at this root's files.
 */
#include "support/FirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <sys/prctl.h>
#include <csignal>

namespace plexon::test {

namespace {

// Where Debian 12 puts the server, its tools and its shared root (messages, plugins).
const QString kServidor = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
const QString kRaizSistema = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
constexpr int kEsperaServidorMs = 20000;

// Listening on port 0 lets the system pick a free port; the listener closes as s leaves scope,
// freeing the port for the server, and 0 is returned when listening fails, which prepareRoot
// treats as a failure.
int portaLivre()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
    return s.serverPort();
}

}  // namespace

// root_ is initialised from dir_.mkdir, so it relies on dir_ being declared before root_, as it is
// in the class.
FirebirdServer::FirebirdServer() : root_(dir_.mkdir(QStringLiteral("firebird")))
{
    if (prepareRoot()) start();
}

FirebirdServer::~FirebirdServer()
{
    // Nothing of a test's server needs keeping: no orderly shutdown.
    if (server_.state() != QProcess::NotRunning) {
        server_.kill();
        server_.waitForFinished();
    }
}

bool FirebirdServer::prepareRoot()
{
    for (const QString& f : {kServidor, kIsql}) {
        if (!QFile::exists(f)) {
            error_ = f + QStringLiteral(" is missing (scripts/deps.sh installs the Firebird server and tools)");
            return false;
        }
    }
    // Links, not copies, give the server its messages, character sets, libraries and plugins under
    // root_ without duplicating the system's files.
    for (const QString& item : {QStringLiteral("firebird.msg"), QStringLiteral("intl"), QStringLiteral("lib"),
                                QStringLiteral("plugins"), QStringLiteral("UDF"), QStringLiteral("plugins.conf")})
        QFile::link(kRaizSistema + QLatin1Char('/') + item, root_ + QLatin1Char('/') + item);
    QDir(root_).mkpath(QStringLiteral("lock"));
    QDir(root_).mkpath(QStringLiteral("tmp"));
    const QString seguranca = root_ + QStringLiteral("/security3.fdb");
    port_ = portaLivre();
    QFile conf(root_ + QStringLiteral("/firebird.conf"));
    if (port_ == 0 || !conf.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("no free port or configuration file");
        return false;
    }
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\n"
                              "ServerMode = Super\n"
                              "AuthServer = Srp\n"
                              "UserManager = Srp\n"
                              "WireCrypt = Enabled\n")
                   .arg(port_)
                   .arg(seguranca)
                   .toUtf8());
    conf.close();
    // Opened for writing only so the file exists, empty.
    QFile(root_ + QStringLiteral("/databases.conf")).open(QIODevice::WriteOnly);
    // An empty database serves as the security database: the user manager adds its tables.
    return isql(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';\n"
                               "CREATE USER %2 PASSWORD '%3' USING PLUGIN Srp;\nCOMMIT;\n")
                    .arg(seguranca, user(), password()));
}

bool FirebirdServer::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root_);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root_ + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), root_ + QStringLiteral("/tmp"));
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before the server's program starts: the kernel sends it SIGKILL when the
    // test program dies.
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.start(kServidor, {});
    if (!server_.waitForStarted()) {
        error_ = QStringLiteral("the server did not start: ") + server_.errorString();
        return false;
    }
    // Polls for at most 20 seconds: each try waits up to 500 ms for a connection, then sleeps 100
    // ms; a server that has exited ends the wait at once, and its merged output becomes part of
    // error_.
    const QDeadlineTimer prazo(kEsperaServidorMs);
    while (!prazo.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port_));
        if (s.waitForConnected(500)) return true;
        if (server_.state() == QProcess::NotRunning) break;
        QThread::msleep(100);
    }
    error_ = QStringLiteral("the server did not listen on port %1: %2")
                 .arg(port_)
                 .arg(QString::fromLocal8Bit(server_.readAll()));
    return false;
}

QString FirebirdServer::createDatabase(const QString& name, const QStringList& statements)
{
    const QString caminho = root_ + QLatin1Char('/') + name;
    // SYSDBA creates the database, so it owns it and runs the given statements.
    QString script = QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;\n").arg(caminho);
    for (const QString& s : statements) script += s + QStringLiteral(";\n");
    script += QStringLiteral("COMMIT;\n");
    // -ch UTF8 makes isql read the script's UTF-8 text as such.
    return isql(script, {QStringLiteral("-ch"), QStringLiteral("UTF8")}) ? caminho : QString();
}

bool FirebirdServer::isql(const QString& script, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root_);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root_ + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), root_ + QStringLiteral("/tmp"));
    // Credentials set in the calling environment are dropped so they are not used in place of
    // those the script names.
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -bail stops at the first failing statement, so later statements never run on a half-made
    // database.
    p.start(kIsql, QStringList{QStringLiteral("-q"), QStringLiteral("-bail")} + arguments);
    if (!p.waitForStarted()) {
        error_ = QStringLiteral("isql-fb did not start");
        return false;
    }
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QByteArray saida = p.readAll();
    // Success needs a normal exit, exit code 0, and no "Statement failed" in the merged output.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || saida.contains("Statement failed")) {
        error_ = QStringLiteral("isql-fb failed: ") + QString::fromUtf8(saida);
        return false;
    }
    return true;
}

}  // namespace plexon::test
