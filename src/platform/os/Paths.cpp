/*
 * Maps the Windows paths the program handles (drive letters, network shares, relative names) onto
 * local folders under configurable roots, resolving each component without regard to letter case
 * against what is already on disk. The folder settings live in one mutex-guarded process-wide
 * state: settings() fills it from the environment on first use, configure() replaces it and
 * resetToEnvironment() empties it again, and every accessor reads a copy through settings().
 * localPath splits a path into components, folds "." and "..", picks the root for its form and
 * hands the rest to resolveBelow, which follows the entries on disk for as long as they exist. The
 * same walk serves programFile, installFile, existingSpelling and childPath; the write checks and
 * name validation stand beside it.
 */
#include "platform/os/Paths.h"

#include <QDir>
#include <QTemporaryFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace plexon::os {

namespace {

// The settings stay empty until settings() first fills them, and again after resetToEnvironment(),
// so the environment is read lazily.
struct State {
    QMutex mutex;
    std::optional<PathSettings> settings;  // unset: read the environment at first use
};

State& state()
{
    // A function-local static is built on the first call, and C++ makes that first construction
    // thread-safe.
    static State s;
    return s;
}

QString envOr(const char* name, const QString& fallback)
{
    // An unset variable and one set to an empty text both give the fallback.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QString absoluteClean(const QString& dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

// Empty fields from the environment when home is empty too; below the given home otherwise,
// so that a test that names its home is not redirected by variables of the shell.
PathSettings complete(PathSettings s)
{
    // A given home means no variable is consulted for any field: with home "/tmp/t" and installDir
    // empty, installDir becomes "/tmp/t/Brixel" even when PLEXON_INSTALL_DIR is set.
    const bool fromEnv = s.home.isEmpty();
    auto pick = [fromEnv](const char* var, const QString& fallback) {
        return fromEnv ? envOr(var, fallback) : fallback;
    };
    if (fromEnv) s.home = envOr("PLEXON_HOME", QDir::homePath() + "/.local/share/plexon");
    // Home is made absolute before the defaults are built from it, so every default folder is
    // absolute as well.
    s.home = absoluteClean(s.home);
    if (s.installDir.isEmpty()) s.installDir = pick("PLEXON_INSTALL_DIR", s.home + "/Brixel");
    if (s.dataRoot.isEmpty()) s.dataRoot = pick("PLEXON_DATA_ROOT", s.home + "/dados");
    if (s.programDir.isEmpty()) s.programDir = pick("PLEXON_PROGRAM_DIR", s.home + "/programa");
    // The alias path stays a Windows path and is neither made absolute nor cleaned; aliasDrive
    // takes its first three characters.
    if (s.aliasPath.isEmpty()) s.aliasPath = pick("PLEXON_ALIAS_PATH", QStringLiteral("C:\\Brixel\\"));
    // Given fields are cleaned too, so a relative folder passed to configure resolves against the
    // current directory at that moment.
    s.installDir = absoluteClean(s.installDir);
    s.dataRoot = absoluteClean(s.dataRoot);
    s.programDir = absoluteClean(s.programDir);
    return s;
}

const QRegularExpression& separators()
{
    static const QRegularExpression re(QStringLiteral("[\\\\/]"));
    return re;
}

QStringList splitComponents(const QString& path)
{
    // Both separators split, and empty parts are dropped, so "\\a//b\\" gives ["a", "b"].
    return path.split(separators(), Qt::SkipEmptyParts);
}

// Folds "." and "..", never climbing above the first component of the list.
QStringList fold(const QStringList& components)
{
    // Example: ["a", "..", "..", "b"] gives ["b"]; the second ".." finds the list empty and is
    // dropped, so the result never leaves the root it is later placed below.
    QStringList out;
    for (const QString& c : components) {
        if (c == QLatin1String(".")) continue;
        if (c == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out.append(c);
    }
    return out;
}

// The entry of dir named like name: the exact spelling when present, else the first entry
// (in name order) equal to it without regard to letter case; empty when there is none.
QString findEntry(const QString& dir, const QString& name)
{
    // The exact spelling is tried first, so it wins over an entry that differs only in case, and
    // the folder is listed only when it is missing.
    if (QFileInfo::exists(dir + QLatin1Char('/') + name)) return name;
    // Hidden and system entries are listed so that they can be matched too; sorting by name makes
    // the pick the same on every run when several entries match.
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

// Once a component is missing, every later one is kept as written without listing anything,
// because nothing can exist below a missing entry. Example: root "/d" holding "Empresa1", with
// ["EMPRESA1", "novo", "x"], gives "/d/Empresa1/novo/x". A root that is not a folder resolves
// nothing.
QString resolveBelow(const QString& root, const QStringList& components)
{
    QString path = root;
    bool onDisk = QFileInfo(root).isDir();
    for (const QString& c : components) {
        const QString found = onDisk ? findEntry(path, c) : QString();
        onDisk = !found.isEmpty();
        path += QLatin1Char('/') + (onDisk ? found : c);
    }
    return path;
}

bool startsWithCaseInsensitive(const QStringList& list, const QStringList& prefix)
{
    // A prefix longer than the list can never match.
    if (list.size() < prefix.size()) return false;
    for (int i = 0; i < prefix.size(); ++i)
        if (list[i].compare(prefix[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

}  // namespace

QString Paths::windowsInstallDir()
{
    return QStringLiteral("C:\\Arquivos de programas\\Brixel\\");
}

PathSettings Paths::configure(const PathSettings& settings)
{
    // Read before taking the lock: settings() locks the same mutex itself, and a QMutex held twice
    // by one thread deadlocks. The value returned is already completed, so putting it back
    // restores the same folders.
    const PathSettings previous = Paths::settings();
    QMutexLocker lock(&state().mutex);
    state().settings = complete(settings);
    return previous;
}

void Paths::resetToEnvironment()
{
    QMutexLocker lock(&state().mutex);
    // The next settings() call reads the environment again.
    state().settings.reset();
}

PathSettings Paths::settings()
{
    QMutexLocker lock(&state().mutex);
    if (!state().settings) state().settings = complete({});
    // A copy is returned, so a caller keeps a consistent set even if configure runs meanwhile.
    return *state().settings;
}

QString Paths::installDir()
{
    return settings().installDir;
}
QString Paths::dataRoot()
{
    return settings().dataRoot;
}
QString Paths::programDir()
{
    return settings().programDir;
}
QString Paths::aliasPath()
{
    return settings().aliasPath;
}
QString Paths::aliasDrive()
{
    // "C:\Brixel\" gives "C:\"; the text is not checked to be a drive.
    return aliasPath().left(3);
}

QString Paths::localPath(const QString& path)
{
    if (path.isEmpty()) return {};
    // A path with a single leading slash is already local and is returned untouched, without
    // folding or case resolution; "//" counts as a network share.
    if (path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//"))) return path;

    // One snapshot serves the whole mapping, so a concurrent configure cannot mix two sets of
    // roots.
    const PathSettings s = settings();
    // One letter then a colon; the rest may be empty or even relative ("C:a" maps like "C:\a").
    static const QRegularExpression drivePattern(QStringLiteral("^([A-Za-z]):(.*)$"));

    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"))) {
        // Network share: \\host\share\... ; the share of the terminal-server client has a
        // folder of its own, any other host lives under "unc".
        QStringList parts = splitComponents(path);
        // A path of separators alone, such as "\\", names no host.
        if (parts.isEmpty()) return s.dataRoot + QStringLiteral("/unc");
        // Example: "\\Server\Share\..\x" gives host "Server", prefix ["unc", "server", "Share"]
        // and rest ["..", "x"] folded to ["x"], so ".." cannot climb above the share.
        const QString host = parts.takeFirst();
        QStringList prefix;
        if (host.compare(QLatin1String("tsclient"), Qt::CaseInsensitive) == 0)
            prefix = {QStringLiteral("tsclient")};
        else
            prefix = {QStringLiteral("unc"), host.toLower()};
        if (!parts.isEmpty()) prefix.append(parts.takeFirst());  // the share is the root
        // The mapped prefix is resolved case-insensitively as well, so an existing "UNC" or
        // "Server" folder is reused.
        return resolveBelow(s.dataRoot, prefix + fold(parts));
    }

    const auto drive = drivePattern.match(path);
    if (drive.hasMatch()) {
        const QString letter = drive.captured(1).toUpper();
        // Folding comes before the install check, so a path that reaches the install folder
        // through ".." still maps to installDir.
        const QStringList rest = fold(splitComponents(drive.captured(2)));
        // mid(2) drops the "C:" of the install folder; its remaining components are compared
        // case-insensitively.
        const QStringList install = splitComponents(windowsInstallDir().mid(2));
        // Only the install folder's own drive letter matches; any other drive, or the same drive
        // elsewhere, lands under dataRoot with the letter upper-cased, so "c:\a" gives
        // dataRoot/C/a.
        if (letter == windowsInstallDir().left(1) && startsWithCaseInsensitive(rest, install))
            return resolveBelow(s.installDir, rest.mid(install.size()));
        return resolveBelow(s.dataRoot, QStringList{letter} + rest);
    }

    // Relative: the program runs with its own folder as the current one.
    return resolveBelow(s.programDir, fold(splitComponents(path)));
}

QString Paths::existingSpelling(const QString& absolutePath)
{
    if (QFileInfo::exists(absolutePath)) return absolutePath;
    // Resolving below "/" yields "//a/b", because a separator is added after the root; mid(1)
    // drops the doubled slash.
    return resolveBelow(QStringLiteral("/"), fold(splitComponents(QDir::cleanPath(absolutePath)))).mid(1);
}

QString Paths::programFile(const QString& name)
{
    // The name is folded, so ".." cannot leave the program folder, and either separator may be
    // used.
    return resolveBelow(programDir(), fold(splitComponents(name)));
}

QString Paths::installFile(const QString& name)
{
    return resolveBelow(installDir(), fold(splitComponents(name)));
}

bool Paths::ensureDir(const QString& path)
{
    const QString local = localPath(path);
    // Empty input fails without touching the disk; mkpath also reports true for a folder that
    // already exists.
    return !local.isEmpty() && QDir().mkpath(local);
}

bool Paths::canWriteIn(const QString& folder)
{
    // Walks up to the nearest existing folder; a file found on the way, or reaching the top
    // without finding a folder, means no folder can be made there.
    QString pasta = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(pasta).isDir()) {
        const QString acima = QFileInfo(pasta).path();
        if (QFileInfo::exists(pasta) || acima == pasta) return false;
        pasta = acima;
    }
    // QTemporaryFile removes its file when destroyed, so the probe leaves nothing behind.
    QTemporaryFile prova(pasta + QStringLiteral("/.plexon-gravacao-XXXXXX"));
    return prova.open();
}

bool Paths::canWriteFile(const QString& file)
{
    // The process's effective identity, as an open for writing checks it, not the login's.
    return ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) == 0;
}

bool Paths::isSafeChildName(const QString& name)
{
    // Names of blanks alone are refused.
    if (name.trimmed().isEmpty()) return false;
    bool onlyDots = true;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) return false;
        // Control characters and DEL are refused.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
        // Only names made of nothing but dots and spaces stay flagged, so "...", " . " and ".."
        // are all refused.
        if (c != QLatin1Char('.') && c != QLatin1Char(' ')) onlyDots = false;
    }
    return !onlyDots;  // ".", "..", ". ." would mean the folder or its parent on Windows
}

std::optional<QString> Paths::childPath(const QString& folder, const QString& relativeName)
{
    if (folder.isEmpty()) return std::nullopt;
    // Empty parts are kept so that a leading separator (an absolute name) or a doubled one yields
    // an empty component, which isSafeChildName refuses; "C:" is refused for its colon.
    const QStringList components = relativeName.split(separators());  // keeps empty parts
    for (const QString& c : components)
        if (!isSafeChildName(c)) return std::nullopt;
    // No folding is needed, because no component can be "." or ".."; the folder itself is mapped
    // by localPath first.
    return resolveBelow(QDir::cleanPath(localPath(folder)), components);
}

}  // namespace plexon::os
