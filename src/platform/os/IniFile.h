#pragma once
// Ini files with the rules of the Windows profile functions: sections and keys without regard
// to letter case, a missing file, section or key reads as the default, values trimmed of
// surrounding blanks (and of one pair of surrounding double quotes). Every write goes to disk
// at once and keeps the other sections, keys, their order and comment lines. Stored in
// Windows-1252.
#include <QString>
#include <QStringList>

namespace plexon::os {

class IniFile {
public:
    // A Windows or local path (mapped with Paths::localPath).
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal as "0x1F" / "$1F"; the default when the text is not a number.
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    // True when the value reads as a non-zero integer ("1"); text such as "True" is not a
    // number and gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;

    // Writes create the file (and its folder) and the section when missing. They fail (false)
    // on a write error or on names or values that would break the file's lines: an empty
    // section or key, a section with "]", a key with "=" or starting with "[" or ";", line
    // breaks anywhere.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);  // "1" / "0"

    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSection(const QString& section) const;  // its keys, in file order
    QStringList readSections() const;                       // section names, in file order

private:
    QString path_;
};

}  // namespace plexon::os
