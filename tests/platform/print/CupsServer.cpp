#include "CupsServer.h"

#include "platform/os/Processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

namespace plexon::test {

namespace {

const char* const kGenericPdfPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
}

QString socketUri(quint16 port)
{
    return QStringLiteral("socket://127.0.0.1:%1").arg(port);
}

}  // namespace

JobSink::JobSink()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto* buffer = new QByteArray;
            connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] { buffer->append(socket->readAll()); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                done_.append(*buffer);
                delete buffer;
                socket->deleteLater();
            });
        }
    });
}

bool JobSink::waitForJobs(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (done_.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return done_.size() >= count;
}

CupsServer::CupsServer()
{
    previousServer_ = qgetenv("CUPS_SERVER");
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (cupsd.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}).isEmpty()) {
        whyNot_ = QStringLiteral("cupsd or lpadmin is not installed (scripts/deps.sh installs them)");
        return;
    }
    if (::geteuid() != 0) {
        whyNot_ = QStringLiteral("a private CUPS scheduler needs root");
        return;
    }

    // The scheduler runs its filters as the user lp: the folders it reaches must be open to it.
    const QString root = dir_.path();
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    for (const char* sub : {"conf", "spool", "cache", "state", "log", "tmp"}) dir_.mkdir(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(dir_.file(QStringLiteral("tmp"))).constData(), 01777);
    const QString socket = dir_.file(QStringLiteral("cups.sock"));

    writeFile(dir_.file(QStringLiteral("conf/cupsd.conf")),
              QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket));
    writeFile(dir_.file(QStringLiteral("conf/cups-files.conf")),
              QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "SystemGroup root\n")
                  .arg(root));

    cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cupsd_.setStandardOutputFile(QProcess::nullDevice());
    // The scheduler ends with this process, even when the test crashes.
    cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir_.file(QStringLiteral("conf/cupsd.conf")),
                         QStringLiteral("-s"), dir_.file(QStringLiteral("conf/cups-files.conf"))});
    if (!cupsd_.waitForStarted()) {
        whyNot_ = QStringLiteral("cupsd did not start");
        return;
    }
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && cupsd_.state() == QProcess::Running) {
        if (QFileInfo::exists(socket) &&
            os::runProgram(QStringLiteral("lpstat"), {QStringLiteral("-r")}, {}, 5000) == 0) {
            running_ = true;
            return;
        }
        QThread::msleep(100);
    }
    whyNot_ = QStringLiteral("the private CUPS scheduler did not answer (see %1/log/error_log)").arg(root);
}

NoCupsScheduler::NoCupsScheduler() : previousServer_(qgetenv("CUPS_SERVER"))
{
    qputenv("CUPS_SERVER", QFile::encodeName(dir_.file(QStringLiteral("cups.sock"))));
}

NoCupsScheduler::~NoCupsScheduler()
{
    if (previousServer_.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", previousServer_);
}

CupsServer::~CupsServer()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished();
        }
    }
    if (previousServer_.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", previousServer_);
}

bool CupsServer::lpadmin(const QStringList& args)
{
    return running_ && os::runProgram(QStringLiteral("lpadmin"), args, {}, 30000) == 0;
}

bool CupsServer::addRawQueue(const QString& name, const JobSink& sink)
{
    return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), socketUri(sink.port())});
}

bool CupsServer::addPdfQueue(const QString& name, const JobSink& sink)
{
    return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), socketUri(sink.port()),
                    QStringLiteral("-D"), QStringLiteral("Impressora PDF de teste"), QStringLiteral("-P"),
                    QString::fromLatin1(kGenericPdfPpd)});
}

bool CupsServer::setDefault(const QString& name)
{
    return lpadmin({QStringLiteral("-d"), name});
}

}  // namespace plexon::test
