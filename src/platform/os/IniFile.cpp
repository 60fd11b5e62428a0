#include "platform/os/IniFile.h"

#include "platform/os/Encoding.h"
#include "platform/os/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <sys/stat.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace plexon::os {

namespace {

constexpr int kWriteLockTimeoutMs = 10000;

struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    QString text;   // the line as stored
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed
};

Line parseLine(const QString& text)
{
    Line line{Line::Other, text, {}, {}};
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        line.kind = Line::Section;
        line.name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
    } else if (!t.startsWith(QLatin1Char(';'))) {
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq > 0) {
            line.kind = Line::Key;
            line.name = t.left(eq).trimmed();
            line.value = t.mid(eq + 1).trimmed();
        }
    }
    return line;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A file's text: UTF-8 when its bytes are valid UTF-8 (what an editor of today writes, with or
// without its mark), Windows-1252 otherwise (what the program and older editors write). A
// Windows-1252 text with accents is no valid UTF-8 in practice.
QString decodeIni(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

// The file's lines with their kinds, and its line ending (CRLF unless the file uses LF).
struct Document {
    std::vector<Line> lines;
    QByteArray eol = "\r\n";

    static Document load(const QString& path)
    {
        Document doc;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return doc;
        const QByteArray bytes = file.readAll();
        if (bytes.contains('\n') && !bytes.contains("\r\n")) doc.eol = "\n";
        QStringList texts = decodeIni(bytes).split(QLatin1Char('\n'));
        if (!texts.isEmpty() && texts.last().isEmpty()) texts.removeLast();
        for (QString& t : texts) {
            if (t.endsWith(QLatin1Char('\r'))) t.chop(1);
            doc.lines.push_back(parseLine(t));
        }
        return doc;
    }

    bool save(const QString& path) const
    {
        QByteArray bytes;
        for (const Line& line : lines) bytes += toWindows1252(line.text) + eol;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(bytes);
        return file.commit();
    }

    // Index of the header of the section's first occurrence, or -1.
    int findSection(const QString& section) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Section && sameName(lines[i].name, section)) return int(i);
        return -1;
    }

    // One past the last line of the section whose header is at index header.
    int sectionEnd(int header) const
    {
        size_t i = size_t(header) + 1;
        while (i < lines.size() && lines[i].kind != Line::Section) ++i;
        return int(i);
    }

    int findKey(int header, const QString& key) const
    {
        for (int i = header + 1, end = sectionEnd(header); i < end; ++i)
            if (lines[size_t(i)].kind == Line::Key && sameName(lines[size_t(i)].name, key)) return i;
        return -1;
    }

    const Line* keyLine(const QString& section, const QString& key) const
    {
        const int header = findSection(section);
        const int at = header < 0 ? -1 : findKey(header, key);
        return at < 0 ? nullptr : &lines[size_t(at)];
    }
};

// The parsed files that reads share, each kept with the identity, size and modification time the
// file had when it was parsed: a read that finds any of them changed (a write by this program or
// another workstation, a file replaced or removed) parses the file again. A file modified within
// the last seconds is parsed at every read, since a second write within the file system's time
// step could leave its time, size and identity as they were.
class DocumentCache {
public:
    std::shared_ptr<const Document> get(const QString& path)
    {
        const std::optional<Stamp> stamp = Stamp::of(path);
        std::lock_guard lock(mutex_);
        if (!stamp) {
            entries_.remove(path);
            return empty();
        }
        const auto found = entries_.constFind(path);
        if (found != entries_.cend() && found->stamp == *stamp) return found->document;
        auto document = std::make_shared<const Document>(Document::load(path));
        if (stamp->settled())
            entries_.insert(path, {*stamp, document});
        else
            entries_.remove(path);
        return document;
    }

    void forget(const QString& path)
    {
        std::lock_guard lock(mutex_);
        entries_.remove(path);
    }

private:
    static constexpr qint64 kTimeStepNs = 2'000'000'000;  // the coarsest file time step in use (FAT)

    struct Stamp {
        dev_t device;
        ino_t inode;
        off_t size;
        qint64 modifiedNs;

        static std::optional<Stamp> of(const QString& path)
        {
            struct stat st;
            if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
            return Stamp{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
        }
        bool settled() const { return QDateTime::currentMSecsSinceEpoch() * 1'000'000 - modifiedNs > kTimeStepNs; }
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const Document> document;
    };

    static std::shared_ptr<const Document> empty()
    {
        static const auto none = std::make_shared<const Document>();
        return none;
    }

    std::mutex mutex_;
    QHash<QString, Entry> entries_;
};

DocumentCache& documents()
{
    static DocumentCache cache;
    return cache;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) || s.contains(QChar(0));
}

bool validSection(const QString& section)
{
    const QString s = section.trimmed();
    return !s.isEmpty() && !s.contains(QLatin1Char(']')) && !hasLineBreak(s);
}

bool validKey(const QString& key)
{
    const QString k = key.trimmed();
    return !k.isEmpty() && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char('[')) &&
           !k.startsWith(QLatin1Char(';')) && !hasLineBreak(k);
}

// Reads, changes and writes the file while holding a lock beside it, so that two writers
// (processes or threads) do not lose each other's keys. edit returns false for "no change".
bool modify(const QString& path, const std::function<bool(Document&)>& edit)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kWriteLockTimeoutMs)) return false;
    Document doc = Document::load(path);
    if (!edit(doc)) return true;
    documents().forget(path);
    return doc.save(path);
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(Paths::localPath(path)) {}

bool IniFile::exists() const
{
    return QFileInfo(path_).isFile();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto doc = documents().get(path_);
    const Line* line = doc->keyLine(section.trimmed(), key.trimmed());
    if (!line) return defaultValue;
    const QString& v = line->value;
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) return v.mid(1, v.size() - 2);
    return v;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    QString text = readString(section, key);
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        text = text.mid(2);
        base = 16;
    } else if (text.startsWith(QLatin1Char('$'))) {
        text = text.mid(1);
        base = 16;
    }
    bool ok = false;
    const int value = text.toInt(&ok, base);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (!validSection(section) || !validKey(key) || hasLineBreak(value)) return false;
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    return modify(path_, [&](Document& doc) {
        const Line line = parseLine(k + QLatin1Char('=') + value);
        int header = doc.findSection(s);
        if (header < 0) {
            if (!doc.lines.empty() && !doc.lines.back().text.trimmed().isEmpty())
                doc.lines.push_back(parseLine(QString()));
            doc.lines.push_back(parseLine(QLatin1Char('[') + s + QLatin1Char(']')));
            doc.lines.push_back(line);
            return true;
        }
        if (const int at = doc.findKey(header, k); at >= 0) {
            doc.lines[size_t(at)] = line;
            return true;
        }
        // After the section's last key, before the blank or comment lines that close it.
        int insertAt = header + 1;
        for (int i = header + 1, end = doc.sectionEnd(header); i < end; ++i)
            if (doc.lines[size_t(i)].kind == Line::Key) insertAt = i + 1;
        doc.lines.insert(doc.lines.begin() + insertAt, line);
        return true;
    });
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseSection(const QString& section)
{
    if (!exists()) return true;
    return modify(path_, [&](Document& doc) {
        const int header = doc.findSection(section.trimmed());
        if (header < 0) return false;
        doc.lines.erase(doc.lines.begin() + header, doc.lines.begin() + doc.sectionEnd(header));
        return true;
    });
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    if (!exists()) return true;
    return modify(path_, [&](Document& doc) {
        const int header = doc.findSection(section.trimmed());
        const int at = header < 0 ? -1 : doc.findKey(header, key.trimmed());
        if (at < 0) return false;
        doc.lines.erase(doc.lines.begin() + at);
        return true;
    });
}

bool IniFile::sectionExists(const QString& section) const
{
    return documents().get(path_)->findSection(section.trimmed()) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return documents().get(path_)->keyLine(section.trimmed(), key.trimmed()) != nullptr;
}

QStringList IniFile::readSection(const QString& section) const
{
    const auto doc = documents().get(path_);
    QStringList keys;
    const int header = doc->findSection(section.trimmed());
    if (header < 0) return keys;
    for (int i = header + 1, end = doc->sectionEnd(header); i < end; ++i) {
        const Line& line = doc->lines[size_t(i)];
        if (line.kind == Line::Key && !keys.contains(line.name, Qt::CaseInsensitive)) keys.append(line.name);
    }
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList sections;
    const auto doc = documents().get(path_);
    for (const Line& line : doc->lines)
        if (line.kind == Line::Section && !sections.contains(line.name, Qt::CaseInsensitive))
            sections.append(line.name);
    return sections;
}

}  // namespace plexon::os
