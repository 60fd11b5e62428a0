/*
 * Writes a QTextDocument as RTF, and saves and loads RTF files. writeRtf walks the blocks and
 * their fragments, putting each fragment in its own group with its font, size, colour, bold,
 * italic and underline words, while RtfTables numbers the fonts and colours it meets. The tables
 * are written into the header only after the body is built, since only then are they complete.
 * rtfEscape turns text into RTF's 7-bit form, and the file functions wrap writeRtf and readRtf,
 * adding the path to any RtfError.
 */
#include "platform/os/Encoding.h"
#include "platform/print/Rtf.h"

#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace plexon::print {

namespace {

// The fonts and colours a document uses, numbered in order of first use; font 0 is the
// document's default and colour 0 the automatic one.
struct RtfTables {
    QStringList fonts;
    QList<QColor> colors;

    // Returns the family's index, appending it on first use; a repeated family keeps its first
    // number.
    int font(const QString& family)
    {
        const int i = int(fonts.indexOf(family));
        if (i >= 0) return i;
        fonts << family;
        return int(fonts.size() - 1);
    }
    // Indices start at 1 because the header writes an empty automatic entry first, so the first
    // colour met is \cf1.
    int color(const QColor& c)
    {
        const int i = int(colors.indexOf(c));
        if (i >= 0) return i + 1;
        colors << c;
        return int(colors.size());
    }
    QByteArray header() const
    {
        QByteArray out = "{\\fonttbl";
        for (int i = 0; i < fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + rtfEscape(fonts[i]) + ";}";
        // The lone ';' after \colortbl is entry 0, the automatic colour.
        out += "}\r\n{\\colortbl ;";
        for (const QColor& c : colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ";";
        out += "}\r\n";
        return out;
    }
};

QByteArray alignmentWord(Qt::Alignment a)
{
    // Centre is tested first, so a value with several horizontal flags yields \qc before \qr or
    // \qj.
    if (a & Qt::AlignHCenter) return "\\qc";
    if (a & (Qt::AlignRight | Qt::AlignTrailing)) return "\\qr";
    if (a & Qt::AlignJustify) return "\\qj";
    return "\\ql";
}

QString familyOf(const QTextCharFormat& f, const QFont& fallback)
{
    const QStringList families = f.fontFamilies().toStringList();
    // A format with no family, or with an empty first one, takes the document's default font.
    return families.isEmpty() || families.first().isEmpty() ? fallback.family() : families.first();
}

}  // namespace

QByteArray rtfEscape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // Braces and backslash are escaped. A '\r' is dropped, so a CRLF becomes a single \line.
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator || c == '\n') {
            out += "\\line ";
        } else if (c == QChar::Nbsp) {
            out += "\\~";
        } else if (c == '\r') {
            continue;
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (const int b = os::windows1252Byte(c); b >= 0x80 && c >= 0x80) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            // \u takes a signed 16-bit number; a character beyond the basic plane goes as its
            // two UTF-16 halves.
            out += "\\u" + QByteArray::number(int(qint16(c))) + "?";
        }
    }
    return out;
}

QByteArray writeRtf(const QTextDocument& document)
{
    RtfTables tables;
    const QFont base = document.defaultFont();
    tables.font(base.family());
    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        body += "\\pard" + alignmentWord(bf.alignment());
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            // Sizes go as half points: a 10.5 pt fragment becomes \fs21.
            const qreal points = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
            body += "{\\f" + QByteArray::number(tables.font(familyOf(f, base)));
            body += "\\fs" + QByteArray::number(qRound(points * 2));
            // Only an explicit foreground is written; without one the text keeps the automatic
            // colour.
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
                body += "\\cf" + QByteArray::number(tables.color(f.foreground().color()));
            if (f.fontWeight() >= QFont::Bold) body += "\\b";
            if (f.fontItalic()) body += "\\i";
            if (f.fontUnderline()) body += "\\ul";
            body += ' ' + rtfEscape(fragment.text()) + "}";
        }
        // The last block ends without \par, so reading the file back adds no empty paragraph.
        if (block.next().isValid()) body += "\\par\r\n";
    }
    // \deff0 names font 0, the default family registered before the body was built.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n" + tables.header() + body + "}\r\n";
}

void saveRtfFile(const QTextDocument& document, const QString& path)
{
    QSaveFile file(path);
    // QSaveFile writes aside and replaces the file only on commit, so a failed write leaves the
    // old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(writeRtf(document)) < 0 || !file.commit())
        throw RtfError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
}

void loadRtfFile(const QString& path, QTextDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RtfError(QStringLiteral("Não foi possível ler o arquivo %1.").arg(path));
    try {
        readRtf(file.readAll(), document);
    } catch (const RtfError& e) {
        // The parser's message follows the file path on its own line.
        throw RtfError(QStringLiteral("%1\n%2").arg(path, e.message()));
    }
}

}  // namespace plexon::print
