#pragma once
// Windows-1252, the code page of the ini files, text spools and exported text files.
#include <QByteArray>
#include <QString>

namespace plexon::os {

// Bytes of the code page to text. Every byte has a character: 0x80-0x9F follow the Windows
// table; the five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the
// control characters of the same number, as Windows itself decodes them.
QString fromWindows1252(const QByteArray& bytes);

// Text to bytes of the code page; a character with no byte becomes '?' (one per character,
// also for characters outside the basic plane).
QByteArray toWindows1252(const QString& text);

// The byte of one character, or -1 when the code page has none.
int windows1252Byte(char32_t codePoint);

}  // namespace plexon::os
