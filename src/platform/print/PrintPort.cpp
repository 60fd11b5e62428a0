/*
 * Turns a port text from the print set-up into a PortTarget. resolvePort tries, in order: a
 * Windows port name, looked up in the ini settings; a local absolute path, accepted only for
 * listed character devices; a system queue, given directly or as the share name in "\\host\queue";
 * and otherwise a file path, each of whose parts must be a safe child name. Every refusal is
 * returned as an Invalid target carrying the message to show, never thrown.
 */
#include "platform/print/PrintPort.h"

#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/print/Printers.h"

#include <QRegularExpression>

namespace plexon::print {

namespace {

const QRegularExpression& windowsPortPattern()
{
    // "LPT1:", "com3" and "prn" match, and capture 1 is the name without the colon; "LPT0" and
    // "LPT10" do not match and go on to the later rules.
    static const QRegularExpression re(QStringLiteral("^(LPT[1-9]|COM[1-9]|PRN):?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isAllowedDevice(const QString& path)
{
    // Only a whole-path match counts: "/dev/lp0" passes, while "/dev/lp" and "/dev/sda" do not.
    static const QRegularExpression re(
        QStringLiteral("^/dev/(usb/lp[0-9]+|lp[0-9]+|ttyS[0-9]+|ttyUSB[0-9]+|ttyACM[0-9]+|null)$"));
    return re.match(path).hasMatch();
}

// A queue name as the system accepts it: printable, no blank, "/", "\", "#", "?" or quotes.
bool isQueueName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[^\\s/\\\\#?'\"]+$"));
    // Rejects blanks, "/", "\", "#", "?" and quotes, and any name longer than 127 characters.
    return re.match(name).hasMatch() && name.size() <= 127;
}

PortTarget invalid(const QString& reason)
{
    return {PortTarget::Kind::Invalid, {}, reason};
}

PortTarget device(const QString& path)
{
    if (!isAllowedDevice(path)) return invalid(QStringLiteral("Destino de impressão não permitido: %1").arg(path));
    return {PortTarget::Kind::Device, path, {}};
}

PortTarget fromSetting(const QString& portName)
{
    const QString value = portSetting(portName);
    if (value.isEmpty())
        return invalid(QStringLiteral("A porta %1 não está configurada (seção [%2] de %3).")
                           .arg(portName, kPortSettingsSection, kPortSettingsFile));
    // A setting that starts with "/" passes the same device check as a typed path.
    if (value.startsWith(QLatin1Char('/'))) return device(value);
    if (!isQueueName(value))
        return invalid(QStringLiteral("A porta %1 está configurada com um destino inválido: %2").arg(portName, value));
    const QString queue = findPrinterQueue(value);
    // A valid name that no system queue matches is still returned as a Queue, spelled as the
    // setting has it; a match takes the system's spelling.
    return {PortTarget::Kind::Queue, queue.isEmpty() ? value : queue, {}};
}

PortTarget file(const QString& port)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // "\\srv\share\a.prn" is a share path and "C:\a.prn" a drive path; both drop their first two
    // characters before the parts are checked.
    const bool unc = port.startsWith(QLatin1String("\\\\"));
    const bool onDrive = drive.match(port).hasMatch();
    QString rest = port;
    if (unc)
        rest = port.mid(2);
    else if (onDrive)
        rest = port.mid(2);
    // Both separators split, and empty parts are skipped, so "a//b" gives two parts and a text of
    // only separators is refused.
    const QStringList parts = rest.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty()) return invalid(QStringLiteral("Destino de impressão inválido: %1").arg(port));
    for (const QString& part : parts)
        if (!os::Paths::isSafeChildName(part))
            return invalid(QStringLiteral("Destino de impressão inválido: %1").arg(port));
    // Drive and share paths are mapped as a whole; a relative path must resolve inside the program
    // folder, otherwise childPath gives nothing and the port is refused.
    if (unc || onDrive) return {PortTarget::Kind::File, os::Paths::localPath(port), {}};
    const auto local = os::Paths::childPath(os::Paths::programDir(), port);
    if (!local) return invalid(QStringLiteral("Destino de impressão inválido: %1").arg(port));
    return {PortTarget::Kind::File, *local, {}};
}

}  // namespace

QString portSetting(const QString& windowsPort)
{
    // " lpt1: " becomes the key "LPT1".
    QString key = windowsPort.trimmed().toUpper();
    if (key.endsWith(QLatin1Char(':'))) key.chop(1);
    return os::IniFile(os::Paths::programFile(kPortSettingsFile)).readString(kPortSettingsSection, key).trimmed();
}

PortTarget resolvePort(const QString& portText)
{
    QString port = portText.trimmed();
    // An empty port text means LPT1, the same default RawOutput names in its messages.
    if (port.isEmpty()) port = QStringLiteral("LPT1");

    const auto windowsPort = windowsPortPattern().match(port);
    // A Windows port name never falls through to the other rules; an unset setting is Invalid.
    if (windowsPort.hasMatch()) return fromSetting(windowsPort.captured(1).toUpper());

    // Paths starting with "//" are excluded here and go on to the queue and file rules.
    if (port.startsWith(QLatin1Char('/')) && !port.startsWith(QLatin1String("//"))) return device(port);

    // A queue matching case-insensitively wins over treating the text as a file.
    if (const QString queue = findPrinterQueue(port); !queue.isEmpty()) return {PortTarget::Kind::Queue, queue, {}};

    // A printer shared by another computer is reached through the queue of the same name.
    if (port.startsWith(QLatin1String("\\\\"))) {
        // "\\host\Laser" gives ["host", "Laser"]. Only exactly two parts are tried as a queue;
        // "\\host\dir\f.prn" goes on to be a file.
        const QStringList parts = port.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        if (parts.size() == 2)
            if (const QString queue = findPrinterQueue(parts[1]); !queue.isEmpty())
                return {PortTarget::Kind::Queue, queue, {}};
    }
    return file(port);
}

}  // namespace plexon::print
