// The RTF reader and writer: formats that survive a round trip, what unrtf reads from our files,
// hand-made files with font and colour tables, \u escapes, unknown groups and fields, refused
// input, and a file saved by two processes while a third reads it.
#include "platform/print/Rtf.h"
#include "support/QStringPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <sys/wait.h>
#include <unistd.h>

using namespace plexon;
using namespace plexon::print;

namespace {

// The document read back from what the writer made of it.
std::unique_ptr<QTextDocument> roundTrip(const QTextDocument& doc)
{
    auto back = std::make_unique<QTextDocument>();
    readRtf(writeRtf(doc), *back);
    return back;
}

// The format of the first character of a document's text.
QTextCharFormat firstCharFormat(const QTextDocument& doc)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(1);
    return c.charFormat();
}

QString unrtfText(const QByteArray& rtf)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("t.rtf"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(rtf);
    f.close();
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    p.waitForFinished();
    // unrtf's text output starts with a comment block of its own and is in Latin-1.
    QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split(QChar(u'\n'));
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("###")) || l.startsWith(QLatin1String("-----")); });
    return lines.join(QChar(u'\n')).trimmed();
}

struct FormatCase {
    const char* name;
    QString text;
    std::function<void(QTextCharFormat&, QTextBlockFormat&)> set;
    std::function<bool(const QTextCharFormat&, const QTextBlockFormat&)> holds;
};

class RtfFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(RtfFormatTest, SurvivesTheRoundTripAndUnrtfReadsTheText)
{
    const FormatCase& c = GetParam();
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat cf;
    QTextBlockFormat bf;
    c.set(cf, bf);
    cursor.setBlockFormat(bf);
    cursor.insertText(c.text, cf);

    const auto back = roundTrip(doc);
    EXPECT_EQ(back->toPlainText(), c.text);
    EXPECT_TRUE(c.holds(firstCharFormat(*back), back->begin().blockFormat())) << writeRtf(doc).toStdString();
    EXPECT_EQ(unrtfText(writeRtf(doc)), c.text);
}

const std::vector<FormatCase> kFormatCases = {
    {"bold", QStringLiteral("Negrito"), [](auto& f, auto&) { f.setFontWeight(QFont::Bold); },
     [](const auto& f, const auto&) { return f.fontWeight() == QFont::Bold && !f.fontItalic(); }},
    {"italic", QStringLiteral("Itálico"), [](auto& f, auto&) { f.setFontItalic(true); },
     [](const auto& f, const auto&) { return f.fontItalic() && f.fontWeight() != QFont::Bold; }},
    {"underline", QStringLiteral("Sublinhado"), [](auto& f, auto&) { f.setFontUnderline(true); },
     [](const auto& f, const auto&) { return f.fontUnderline(); }},
    {"left", QStringLiteral("Esquerda"), [](auto&, auto& b) { b.setAlignment(Qt::AlignLeft); },
     [](const auto&, const auto& b) { return b.alignment() & Qt::AlignLeft; }},
    {"centre", QStringLiteral("Centro"), [](auto&, auto& b) { b.setAlignment(Qt::AlignHCenter); },
     [](const auto&, const auto& b) { return b.alignment() & Qt::AlignHCenter; }},
    {"right", QStringLiteral("Direita"), [](auto&, auto& b) { b.setAlignment(Qt::AlignRight); },
     [](const auto&, const auto& b) { return b.alignment() & Qt::AlignRight; }},
    {"justify", QStringLiteral("Justificado"), [](auto&, auto& b) { b.setAlignment(Qt::AlignJustify); },
     [](const auto&, const auto& b) { return b.alignment() & Qt::AlignJustify; }},
    {"font", QStringLiteral("Fonte"), [](auto& f, auto&) { f.setFontFamilies(QStringList{QStringLiteral("Liberation Serif")}); },
     [](const auto& f, const auto&) { return f.fontFamilies().toStringList().value(0) == QLatin1String("Liberation Serif"); }},
    {"size", QStringLiteral("Tamanho"), [](auto& f, auto&) { f.setFontPointSize(17.5); },
     [](const auto& f, const auto&) { return f.fontPointSize() == 17.5; }},
    {"colour", QStringLiteral("Cor"), [](auto& f, auto&) { f.setForeground(QColor(200, 10, 30)); },
     [](const auto& f, const auto&) { return f.foreground().color() == QColor(200, 10, 30); }},
    {"accents", QStringLiteral("Instalação elétrica"), [](auto&, auto&) {}, [](const auto&, const auto&) { return true; }},
    {"money", QStringLiteral("R$ 1.234,56"), [](auto&, auto&) {}, [](const auto&, const auto&) { return true; }},
    {"braces", QStringLiteral("{chaves} e \\barras\\"), [](auto&, auto&) {}, [](const auto&, const auto&) { return true; }},
};

INSTANTIATE_TEST_SUITE_P(Formats, RtfFormatTest, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfTest, ParagraphsKeepTheirOwnAlignmentAndCharactersOutsideTheCodePageTravelAsU)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Título € “aspas”"));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText(QStringLiteral("Ελληνικά ✓ 😀"));
    const QByteArray rtf = writeRtf(doc);
    EXPECT_TRUE(rtf.contains("\\'80"));     // the euro sign has a byte in the code page
    EXPECT_TRUE(rtf.contains("\\u10003?"));  // the tick has none
    const auto back = roundTrip(doc);
    EXPECT_EQ(back->toPlainText(), doc.toPlainText());
    ASSERT_EQ(back->blockCount(), 2);
    EXPECT_TRUE(back->begin().blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(back->lastBlock().blockFormat().alignment() & Qt::AlignRight);
}

TEST(RtfTest, AHandMadeFileLosesNoText)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman{\\*\\panose 02020603050405020304};}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Hand 1.0;}{\\info{\\author Ninguem}}\r\n"
        "\\viewkind4\\uc1\\pard\\qc\\f1\\fs28\\cf1\\b Or\\'e7amento\\b0\\par\r\n"
        "\\pard\\cf2\\f0\\fs20 Pre\\u231?o {\\mygroup sem perder} texto\\uc2\\u8364\\'80\\'80 fim\\par\r\n"
        "{\\pict\\wmetafile8\\picw10\\pich10 0102030405}{\\*\\unknowndest escondido}\\tab x\\line y\\~z}";
    QTextDocument doc;
    readRtf(rtf, doc);
    EXPECT_EQ(doc.toPlainText(),
              QStringLiteral("Orçamento\nPreço sem perder texto€ fim\n\tx\ny z"));  // a line break and a hard space as plain text
    const QTextCharFormat first = firstCharFormat(doc);
    EXPECT_EQ(first.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(first.fontPointSize(), 14);
    EXPECT_EQ(first.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(first.fontWeight(), QFont::Bold);
    EXPECT_TRUE(doc.begin().blockFormat().alignment() & Qt::AlignHCenter);
    QTextCursor second(doc.begin().next());
    second.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(second.charFormat().foreground().color(), QColor(0, 0, 255));
    EXPECT_NE(second.charFormat().fontWeight(), QFont::Bold);
}

TEST(RtfTest, AFieldShowsItsResultAndOpensNothing)
{
    test::TempDir dir;
    const QString secret = dir.file(QStringLiteral("segredo.txt"));
    QFile f(secret);
    f.open(QIODevice::WriteOnly);
    f.write("CONTEUDO SECRETO");
    f.close();
    const QByteArray rtf = "{\\rtf1\\ansi A {\\field{\\*\\fldinst INCLUDETEXT \"" + secret.toUtf8() +
                           "\"}{\\fldrslt resultado}} {\\field{\\*\\fldinst HYPERLINK \"http://127.0.0.1/\"}{\\fldrslt ligacao}}"
                           "{\\object\\objlink{\\*\\objdata 0102}{\\result objeto}}B}";
    QTextDocument doc;
    readRtf(rtf, doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("A resultado ligacaoB"));
    EXPECT_FALSE(doc.toPlainText().contains(QLatin1String("SECRETO")));
}

struct BadCase {
    const char* name;
    QByteArray rtf;
    QString message;
};

class RtfRefusedTest : public testing::TestWithParam<BadCase> {};

TEST_P(RtfRefusedTest, GivesAMessageAndLeavesTheDocument)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("antes"));
    try {
        readRtf(GetParam().rtf, doc);
        FAIL() << "accepted";
    } catch (const RtfError& e) {
        EXPECT_EQ(e.message(), GetParam().message);
    }
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("antes"));
}

INSTANTIATE_TEST_SUITE_P(
    Input, RtfRefusedTest,
    testing::Values(BadCase{"notRtf", "texto simples", QStringLiteral("O texto não está no formato RTF.")},
                    BadCase{"empty", "", QStringLiteral("O texto não está no formato RTF.")},
                    BadCase{"truncated", "{\\rtf1\\ansi {\\b texto", QStringLiteral("O texto RTF está incompleto.")},
                    BadCase{"truncatedEscape", "{\\rtf1 a\\'e", QStringLiteral("O texto RTF está incompleto.")},
                    BadCase{"badHex", "{\\rtf1 a\\'zz}", QStringLiteral("O texto RTF está malformado.")},
                    BadCase{"deep", "{\\rtf1" + QByteArray(5000, '{') + "x" + QByteArray(5001, '}'),
                            QStringLiteral("O texto RTF tem grupos aninhados demais.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfTest, AFileSavedByTwoProcessesAlwaysReadsWhole)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("RtfVantagens.rtf"));
    auto textOf = [](int writer, int round) {
        return QStringLiteral("Vantagem %1/%2 ").arg(writer).arg(round).repeated(200);
    };
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int round = 0; round < 150; ++round) {
                QTextDocument doc;
                doc.setPlainText(textOf(writer, round));
                saveRtfFile(doc, path);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    const pid_t reader = fork();
    if (reader == 0) {
        int reads = 0;
        for (long i = 0; reads < 300 && i < 50'000'000; ++i) {
            if (!QFile::exists(path)) continue;
            QTextDocument doc;
            try {
                loadRtfFile(path, doc);
            } catch (const RtfError&) {
                _exit(2);
            }
            if (!doc.toPlainText().startsWith(QLatin1String("Vantagem "))) _exit(3);
            ++reads;
        }
        _exit(reads == 300 ? 0 : 4);
    }
    children.push_back(reader);
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << pid << " status " << status;
    }
    QTextDocument last;
    loadRtfFile(path, last);
    EXPECT_TRUE(last.toPlainText().contains(QLatin1String("/149 ")));
}

}  // namespace
