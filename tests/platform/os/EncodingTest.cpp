/*
 * Checks the conversion between text and Windows-1252 bytes. It covers the 0x80 to 0x9F range,
 * where the code page differs from Latin-1, and a round trip of all 256 byte values. It also
 * checks that accented letters take single bytes and that each character the code page lacks
 * becomes one question mark.
 */
#include "platform/os/Encoding.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace plexon::os;

namespace {

TEST(Encoding, HighRangeFollowsTheWindowsTable)
{
    const struct {
        unsigned char byte;
        char16_t character;
    } table[] = {
        {0x80, u'€'}, {0x82, u'‚'}, {0x83, u'ƒ'}, {0x84, u'„'}, {0x85, u'…'}, {0x86, u'†'}, {0x87, u'‡'},
        {0x88, u'ˆ'}, {0x89, u'‰'}, {0x8A, u'Š'}, {0x8B, u'‹'}, {0x8C, u'Œ'}, {0x8E, u'Ž'}, {0x91, u'‘'},
        {0x92, u'’'}, {0x93, u'“'}, {0x94, u'”'}, {0x95, u'•'}, {0x96, u'–'}, {0x97, u'—'}, {0x98, u'˜'},
        {0x99, u'™'}, {0x9A, u'š'}, {0x9B, u'›'}, {0x9C, u'œ'}, {0x9E, u'ž'}, {0x9F, u'Ÿ'},
    };
    for (const auto& e : table) {
        const QByteArray byte(1, char(e.byte));
        EXPECT_EQ(fromWindows1252(byte), QString(QChar(e.character))) << int(e.byte);
        EXPECT_EQ(toWindows1252(QString(QChar(e.character))), byte) << int(e.byte);
    }
}

TEST(Encoding, EveryByteRoundTrips)
{
    QByteArray all;
    // Builds every byte value in order, so index b of the decoded text belongs to byte b.
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
    // The bytes the code page leaves undefined decode to the control character of their number.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text.at(b).unicode(), b);
}

TEST(Encoding, PortugueseAccentsAreSingleBytes)
{
    const QString text = QString::fromUtf8("Razão Ação Ç é ô ü º ª");
    const QByteArray bytes = toWindows1252(text);
    EXPECT_EQ(bytes, QByteArray("Raz\xE3o A\xE7\xE3o \xC7 \xE9 \xF4 \xFC \xBA \xAA"));
    EXPECT_EQ(fromWindows1252(bytes), text);
}

TEST(Encoding, UnrepresentableCharactersBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(toWindows1252(QString::fromUtf8("a日本b")), QByteArray("a??b"));
    EXPECT_EQ(toWindows1252(QString::fromUtf8("Ω😀x")), QByteArray("??x"));  // 😀 is two UTF-16 units
    // Maps one code point to its byte, here one from the high range and the last byte value.
    EXPECT_EQ(windows1252Byte(U'€'), 0x80);
    EXPECT_EQ(windows1252Byte(U'ÿ'), 0xFF);
    // A code point with no byte in the code page, as U+0100, gives -1.
    EXPECT_EQ(windows1252Byte(0x0100), -1);
}

}  // namespace
