#include "platform/db/Collation.h"

#include <sqlite3.h>

namespace plexon::db {

namespace {

// Decodes one UTF-8 code point; advances i. Invalid bytes are taken as Latin-1.
char32_t decode(const unsigned char* s, int len, int& i)
{
    unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    if (extra == 0 || i + extra >= len) {
        ++i;
        return c;
    }
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = s[i + k];
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Lower case with accents kept (secondary level).
char32_t lowerOnly(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c < 0x100) return c;
    return QChar::toLower(c);
}

// Base letter of a Latin-1 letter, lower case (primary level).
char32_t baseLetter(char32_t c)
{
    c = lowerOnly(c);
    if (c < 0xE0 || c > 0xFF) {
        if (c == 0x153) return 'o';  // œ
        if (c == 0x161) return 's';  // š
        if (c == 0x17E) return 'z';  // ž
        if (c == 0x178 || c == 0xFF) return 'y';
        return c;
    }
    static const char32_t table[32] = {
        'a',  'a', 'a', 'a', 'a', 'a', 0xE6, 'c',   // à á â ã ä å æ ç
        'e',  'e', 'e', 'e', 'i', 'i', 'i',  'i',   // è é ê ë ì í î ï
        0xF0, 'n', 'o', 'o', 'o', 'o', 'o',  0xF7,  // ð ñ ò ó ô õ ö ÷
        'o',  'u', 'u', 'u', 'u', 'y', 0xFE, 'y',   // ø ù ú û ü ý þ ÿ
    };
    return table[c - 0xE0];
}

// Combining accents (a letter followed by its mark, as some keyboards and imports write it).
bool isCombiningMark(char32_t c)
{
    return c >= 0x300 && c <= 0x36F;
}

// The next character that counts at the primary level: marks are skipped; 0 at the end.
template <char32_t (*Map)(char32_t)>
char32_t nextPrimary(const unsigned char* s, int len, int& i)
{
    while (i < len) {
        const char32_t c = decode(s, len, i);
        if (!isCombiningMark(c)) return Map(c);
    }
    return 0;
}

template <char32_t (*Map)(char32_t)>
int compareLevel(const unsigned char* a, int la, const unsigned char* b, int lb)
{
    int i = 0, j = 0;
    for (;;) {
        const char32_t ca = nextPrimary<Map>(a, la, i);
        const char32_t cb = nextPrimary<Map>(b, lb, j);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

int collate(void*, int la, const void* a, int lb, const void* b)
{
    return compareFolded(static_cast<const char*>(a), la, static_cast<const char*>(b), lb);
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    QByteArray folded = foldText(storedText(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), folded.size(), SQLITE_TRANSIENT);
}

}  // namespace

QString foldText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        if (!isCombiningMark(ch.unicode())) out.append(QChar(static_cast<char16_t>(baseLetter(ch.unicode()))));
    return out;
}

QString storedText(const char* bytes, int size)
{
    // Plain ASCII, the usual stored text, needs neither decoding nor the check below.
    unsigned char high = 0;
    for (int i = 0; i < size; ++i) high |= static_cast<unsigned char>(bytes[i]);
    if (high < 0x80) return QString::fromLatin1(bytes, size);
    QString text = QString::fromUtf8(bytes, size);
    if (!text.contains(QChar::ReplacementCharacter)) return text;
    // Not UTF-8 throughout: decoded as the collation reads it, a stray byte as its Latin-1 letter.
    text.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    for (int i = 0; i < size;) {
        const char32_t c = decode(s, size, i);
        text.append(QString::fromUcs4(&c, 1));
    }
    return text;
}

int compareFolded(const char* a, int lenA, const char* b, int lenB)
{
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    return compareLevel<baseLetter>(ua, lenA, ub, lenB);
}

void registerFolding(sqlite3* db)
{
    sqlite3_create_collation(db, kFoldCollation, SQLITE_UTF8, nullptr, collate);
    sqlite3_create_function(db, kFoldFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunction, nullptr,
                            nullptr);
}

}  // namespace plexon::db
