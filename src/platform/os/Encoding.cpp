/*
 * Converts between Windows-1252 bytes and text one character at a time: bytes below 0x80 and from
 * 0xA0 to 0xFF are the code point of the same number, and only 0x80-0x9F go through the kHigh
 * table, in both directions.
 */
#include "platform/os/Encoding.h"

#include <QList>
#include <QStringView>

namespace plexon::os {

namespace {

// Characters of the bytes 0x80-0x9F; undefined bytes keep their own number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
    }
    return text;
}

int windows1252Byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
    // Any other code point has a byte only if one of the 32 table entries holds it.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == codePoint) return 0x80 + i;
    return -1;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Converting to UCS-4 first makes a surrogate pair a single code point, so a character outside
    // the basic plane becomes one '?' rather than two.
    for (char32_t cp : QStringView(text).toUcs4()) {
        const int b = windows1252Byte(cp);
        bytes.append(b < 0 ? '?' : char(b));
    }
    return bytes;
}

}  // namespace plexon::os
