/*
 * Turns RTF bytes into a QTextDocument with a small hand-written parser. Parser::run walks the
 * bytes once: braces push and pop a stack of GroupState copies, control words and symbols change
 * the top state or emit characters, and plain bytes become characters. Characters of the document
 * destination gather in a pending string with one format, and reach the cursor when the format
 * changes, a group opens or closes, or a paragraph ends. Font and colour table text instead fills
 * the lookup tables that later \f and \cf words read. Any error throws RtfError, and readRtf
 * parses into a scratch document first.
 */
#include "platform/os/Encoding.h"
#include "platform/print/Rtf.h"

#include <QColor>
#include <cctype>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace plexon::print {

namespace rtf_reader {

// Where the text of a group goes.
enum class Destination {
    Text,       // the document
    FontTable,  // font names
    ColorTable, // colour entries
    Skip,       // dropped: pictures, objects, field instructions, document information...
};

// The state each group copies from its parent as it opens and drops as it closes, so formatting
// set inside braces ends at the closing brace.
struct GroupState {
    Destination destination = Destination::Text;
    QTextCharFormat chars;
    Qt::Alignment align = Qt::AlignLeft;
    int unicodeSkip = 1;  // \ucN: characters that stand in for each \u
};

// Destinations that hold no text of the document. Field instructions (which may name files or
// addresses) are among them: a field contributes only its shown result.
bool skippedDestination(const QByteArray& word)
{
    // A word in this list changes the destination only when it is the first control word of its
    // group (see apply).
    static const QList<QByteArray> words = {
        "info",       "stylesheet", "pict",     "object",      "fldinst",    "header",     "headerl",
        "headerr",    "headerf",    "footer",   "footerl",     "footerr",    "footerf",    "footnote",
        "listtable",  "listoverridetable",      "rsidtbl",     "generator",  "filetbl",    "revtbl",
        "themedata",  "colorschememapping",     "latentstyles", "datastore", "xmlnstbl",   "nonshppict",
        "bkmkstart",  "bkmkend",    "xe",       "tc",          "private",    "mmathPr",    "pgdsctbl",
    };
    return words.contains(word);
}

// One parse of one input into one document; it holds a reference to the input, so the bytes must
// outlive it.
class Parser {
public:
    Parser(const QByteArray& in, QTextDocument& doc) : in_(in), cursor_(&doc) {}
    Parser(const Parser&) = delete;

    void run()
    {
        skipWhitespace();
        // Only whitespace may come before the opening "{\rtf"; anything else is rejected before
        // the document is touched.
        if (!in_.mid(pos_).startsWith("{\\rtf"))
            throw RtfError(QStringLiteral("O texto não está no formato RTF."));
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                // This brace closes the outermost group, so its alignment is kept for the last
                // paragraph, which has no \par to apply it.
                if (stack_.size() == 1) lastAlign_ = state().align;
                closeGroup();
                // Bytes after the outermost closing brace are never read.
                if (stack_.empty()) {
                    finish();
                    return;
                }
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                continue;
            } else {
                if (stack_.empty()) throw malformed();
                // Each plain byte is decoded on its own as Windows-1252; a byte outside every
                // group is an error.
                character(os::fromWindows1252(QByteArray(1, c)).at(0));
            }
        }
        // The input ran out before the outermost group closed.
        throw RtfError(QStringLiteral("O texto RTF está incompleto."));
    }

private:
    static RtfError malformed() { return RtfError(QStringLiteral("O texto RTF está malformado.")); }

    GroupState& state() { return stack_.back(); }

    void skipWhitespace()
    {
        while (pos_ < in_.size() && QChar::isSpace(uchar(in_[pos_]))) ++pos_;
    }

    void openGroup()
    {
        if (int(stack_.size()) >= kRtfMaxDepth)
            throw RtfError(QStringLiteral("O texto RTF tem grupos aninhados demais."));
        // Text gathered so far is written before the new group can change the state it was
        // gathered under.
        flush();
        stack_.push_back(stack_.empty() ? GroupState() : state());
        // The next control word is the group's first, the only place where a destination is
        // recognised.
        groupStart_ = true;
    }

    void closeGroup()
    {
        if (stack_.empty()) throw malformed();
        flush();
        // A font entry whose ';' never came is still stored: {\fonttbl{\f1 Arial}} records font 1
        // as "Arial".
        if (state().destination == Destination::FontTable && fontNumber_ >= 0) endFontName();
        stack_.pop_back();
        groupStart_ = false;
    }

    void controlWord()
    {
        if (pos_ >= in_.size()) throw RtfError(QStringLiteral("O texto RTF está incompleto."));
        const char c = in_[pos_];
        if (!std::isalpha(uchar(c))) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const int start = pos_;
        while (pos_ < in_.size() && std::isalpha(uchar(in_[pos_]))) ++pos_;
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasParam = false;
        int param = 0;
        const int numStart = pos_;
        if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(uchar(in_[pos_])))) {
            ++pos_;
            while (pos_ < in_.size() && std::isdigit(uchar(in_[pos_])) && pos_ - numStart < 11) ++pos_;
            param = in_.mid(numStart, pos_ - numStart).toInt(&hasParam);
        }
        // One space after a control word is its delimiter, not text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        // The flag is read before being cleared, so only the first word of a group can name a
        // destination.
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        if (stack_.empty()) throw malformed();
        apply(word, hasParam, param, atGroupStart);
    }

    void controlSymbol(char c)
    {
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        if (stack_.empty()) throw malformed();
        switch (c) {
            case '\\':
            case '{':
            case '}':
                character(QChar::fromLatin1(c));
                break;
            case '~':
                character(QChar::Nbsp);
                break;
            case '_':
                character(QChar(u'-'));
                break;
            case '-':  // optional hyphen
                break;
            case '*':
                // An ignorable destination: its group is dropped unless it is one we read.
                if (atGroupStart) {
                    pendingStar_ = true;
                    // Keeps groupStart_ set, so the word after \* is still taken as the group's
                    // destination word.
                    groupStart_ = true;  // the destination's word follows
                }
                break;
            case '\'': {
                if (pos_ + 2 > in_.size()) throw RtfError(QStringLiteral("O texto RTF está incompleto."));
                bool ok = false;
                const int byte = in_.mid(pos_, 2).toInt(&ok, 16);
                pos_ += 2;
                if (!ok) throw malformed();
                if (skipCount_ > 0) {
                    --skipCount_;
                    break;
                }
                character(os::fromWindows1252(QByteArray(1, char(byte))).at(0));
                break;
            }
            // A backslash before a line end counts as \par.
            case '\r':
            case '\n':
                paragraph();
                break;
            // Other control symbols are ignored.
            default:
                break;
        }
    }

    void apply(const QByteArray& w, bool hasParam, int n, bool atGroupStart)
    {
        GroupState& s = state();
        const bool star = pendingStar_;
        pendingStar_ = false;
        // \bin is handled in every destination before any other test, so braces inside its bytes
        // never reach the group stack; a negative count skips nothing, and a count past the end
        // stops at the end.
        if (w == "bin" && hasParam) {  // raw bytes, braces included, that belong to a picture
            pos_ = qMin(qsizetype(in_.size()), qsizetype(pos_) + qMax(0, n));
            return;
        }
        // Only the group's first word chooses its destination. \fonttbl and \colortbl are read
        // even after \*, while a listed word, or any other word after \*, drops the whole group
        // with its children.
        if (atGroupStart) {
            if (w == "fonttbl") { s.destination = Destination::FontTable; return; }
            if (w == "colortbl") { s.destination = Destination::ColorTable; return; }
            if (skippedDestination(w) || star) { s.destination = Destination::Skip; return; }
        }
        if (s.destination == Destination::Skip) return;
        if (skipCount_ > 0 && s.destination == Destination::Text) {
            --skipCount_;  // a control word standing in for the last \u
            return;
        }
        // A toggle is on without a parameter or with a nonzero one: \b and \b1 set bold, \b0
        // clears it.
        const bool on = !hasParam || n != 0;
        if (s.destination == Destination::FontTable) {
            if (w == "f") {
                // A new \f before any ';' ends the previous entry first.
                if (fontNumber_ >= 0) endFontName();
                fontNumber_ = n;
            }
            return;
        }
        if (s.destination == Destination::ColorTable) {
            // Components stay -1 until given, so a ';' with no \red before it stores an invalid
            // colour, as the automatic first entry does.
            if (w == "red") red_ = n;
            else if (w == "green") green_ = n;
            else if (w == "blue") blue_ = n;
            return;
        }
        // From here on the words act only in the document destination.
        if (w == "par") paragraph();
        else if (w == "line") character(QChar::LineSeparator);
        else if (w == "tab") character(QChar(u'\t'));
        else if (w == "page" || w == "sect") paragraph();
        else if (w == "emdash") character(QChar(0x2014));
        else if (w == "endash") character(QChar(0x2013));
        else if (w == "bullet") character(QChar(0x2022));
        else if (w == "lquote") character(QChar(0x2018));
        else if (w == "rquote") character(QChar(0x2019));
        else if (w == "ldblquote") character(QChar(0x201C));
        else if (w == "rdblquote") character(QChar(0x201D));
        else if (w == "u" && hasParam) {
            character(QChar(char16_t(n < 0 ? n + 65536 : n)));
            skipCount_ = s.unicodeSkip;
        } else if (w == "uc" && hasParam) s.unicodeSkip = qBound(0, n, 10);
        else {
            // Text gathered so far is written before a format or alignment word changes the state.
            flush();
            formatWord(w, hasParam, n, on);
        }
    }

    void formatWord(const QByteArray& w, bool hasParam, int n, bool on)
    {
        GroupState& s = state();
        QTextCharFormat& f = s.chars;
        if (w == "plain") f = QTextCharFormat();
        else if (w == "pard") s.align = Qt::AlignLeft;
        else if (w == "b") f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (w == "i") f.setFontItalic(on);
        else if (w == "ul") f.setFontUnderline(on);
        else if (w == "ulnone") f.setFontUnderline(false);
        else if (w == "fs" && hasParam && n > 0) f.setFontPointSize(qMin(n, 3276) / 2.0);
        else if (w == "f" && hasParam) {
            // An \f number the font table did not define leaves the family as it was.
            const QString family = fonts_.value(n);
            if (!family.isEmpty()) f.setFontFamilies(QStringList{family});
        } else if (w == "cf" && hasParam) {
            // Colour 0, a number outside the table and an invalid entry all clear the foreground
            // to the default.
            if (n > 0 && n < colors_.size() && colors_[n].isValid())
                f.setForeground(colors_[n]);
            else
                f.clearForeground();
        }
        else if (w == "ql") s.align = Qt::AlignLeft;
        else if (w == "qc") s.align = Qt::AlignHCenter;
        else if (w == "qr") s.align = Qt::AlignRight;
        else if (w == "qj") s.align = Qt::AlignJustify;
    }

    void character(QChar c)
    {
        GroupState& s = state();
        switch (s.destination) {
            case Destination::Skip:
                return;
            case Destination::FontTable:
                // A ';' ends the current font entry; name characters count only after an \f
                // number.
                if (c == u';') endFontName();
                else if (fontNumber_ >= 0) fontName_ += c;
                return;
            case Destination::ColorTable:
                if (c == u';') {
                    // Each ';' appends one entry, so indices follow the order of the entries in
                    // the table.
                    colors_.push_back(red_ < 0 ? QColor() : QColor(qBound(0, red_, 255), qBound(0, green_, 255),
                                                                   qBound(0, blue_, 255)));
                    red_ = green_ = blue_ = -1;
                }
                return;
            case Destination::Text:
                if (skipCount_ > 0) {
                    --skipCount_;
                    return;
                }
                // A format change first writes the text gathered under the old format, so each
                // insertText call carries a single format.
                if (pendingFormat_ != s.chars) flush();
                pendingFormat_ = s.chars;
                pending_ += c;
                return;
        }
    }

    void endFontName()
    {
        // Names are trimmed, and a later entry with the same number replaces the earlier one.
        fonts_.insert(fontNumber_, fontName_.trimmed());
        fontNumber_ = -1;
        fontName_.clear();
    }

    void flush()
    {
        if (pending_.isEmpty()) return;
        cursor_.insertText(pending_, pendingFormat_);
        pending_.clear();
    }

    void paragraph()
    {
        // Paragraph marks inside skipped or table groups are ignored.
        if (state().destination != Destination::Text) return;
        flush();
        // The alignment in force at \par goes to the paragraph it ends, then a new block starts
        // with a default block format and the group's character format.
        QTextBlockFormat bf = cursor_.blockFormat();
        bf.setAlignment(state().align);
        cursor_.setBlockFormat(bf);
        cursor_.insertBlock(QTextBlockFormat(), state().chars);
    }

    void finish()
    {
        flush();
        // The last block gets the alignment the outermost group had as it closed.
        QTextBlockFormat bf = cursor_.blockFormat();
        bf.setAlignment(lastAlign_);
        cursor_.setBlockFormat(bf);
    }

    const QByteArray& in_;
    int pos_ = 0;
    QTextCursor cursor_;
    Qt::Alignment lastAlign_ = Qt::AlignLeft;
    std::vector<GroupState> stack_;
    // True right after '{' until the first control word or symbol; \* keeps it set.
    bool groupStart_ = false;
    bool pendingStar_ = false;
    int skipCount_ = 0;
    // Text not yet inserted, all of it in pendingFormat_.
    QString pending_;
    QTextCharFormat pendingFormat_;
    QHash<int, QString> fonts_;
    // Number of the font entry being read, or -1 between entries.
    int fontNumber_ = -1;
    QString fontName_;
    // The colour table in order; \cf never applies the entry at index 0.
    QList<QColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;
};

}  // namespace rtf_reader

void readRtf(const QByteArray& rtf, QTextDocument& document)
{
    // Parsed once aside, so that a fault leaves the document as it was, then into the document.
    QTextDocument trial;
    rtf_reader::Parser(rtf, trial).run();
    document.clear();
    // The second parse reads the same bytes the trial run accepted.
    rtf_reader::Parser(rtf, document).run();
}

}  // namespace plexon::print
