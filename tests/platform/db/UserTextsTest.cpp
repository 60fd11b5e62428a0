// What the user reads is Portuguese: every text the program writes into an error it raises or a
// message box it shows, in any module, is read from the sources and checked for English. The
// system's own words (the engine's, the operating system's, Qt's) never stand in the sentence: they
// go on a "Detalhe:" line of their own (db::withDetail).
#include "support/DatabaseServer.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// The sources with their comments blanked out (string literals kept as they are).
QString withoutComments(const QString& text)
{
    QString code = text;
    enum { Code, Text, Char, Line, Block } state = Code;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i], next = i + 1 < code.size() ? code[i + 1] : QChar();
        switch (state) {
            case Code:
                if (c == u'"') state = Text;
                else if (c == u'\'') state = Char;
                else if (c == u'/' && next == u'/') state = Line;
                else if (c == u'/' && next == u'*') state = Block;
                break;
            case Text:
            case Char:
                if (c == u'\\') ++i;
                else if (c == (state == Text ? u'"' : u'\'')) state = Code;
                break;
            case Line:
                if (c == u'\n') state = Code;
                break;
            case Block:
                if (c == u'*' && next == u'/') {
                    code[i] = code[i + 1] = u' ';
                    state = Code;
                }
                break;
        }
        if ((state == Line && c != u'\n') || state == Block) code[i] = u' ';
    }
    return code;
}

// The end of the argument list that starts after `open`, string literals skipped.
qsizetype argumentsEnd(const QString& code, qsizetype open)
{
    int depth = 1;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == u'\\') ++i;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return code.size();
}

// Whether a text reads as English: an English word and no Portuguese one.
bool readsEnglish(const QString& text)
{
    static const QSet<QString> english = [] {
        QSet<QString> words;
        for (const QString& w :
             QStringLiteral("the is are was were been not cannot can't could would should does doesn't did has have "
                            "had of to in on at for from with by this that these those its which what when where "
                            "while missing found failed failure error keeps changing record records field index "
                            "dataset operation perform empty invalid unknown opened closed file folder write read "
                            "unable there than must will already exists exist value values key type denied "
                            "permission such directory connection server database query statement column report "
                            "element stock rebuilt balance average cost duplicate name table please check again "
                            "nothing saved wait")
                 .split(u' '))
            words.insert(w);
        return words;
    }();
    static const QRegularExpression portuguese(
        QStringLiteral("[ãõçáéíóúâêôàÃÕÇÁÉÍÓÚÂÊÔ]|\\b(não|nada|de|da|do|das|dos|em|que|para|com|um|uma|os|as|no|na|"
                       "nos|nas|foi|ser|está|ou|por|se|sem|ao|arquivo)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression word(QStringLiteral("[A-Za-z']+"));
    if (portuguese.match(text).hasMatch()) return false;
    for (auto m = word.globalMatch(text); m.hasNext();)
        if (english.contains(m.next().captured().toLower())) return true;
    return false;
}

TEST(UserTextsTest, NoErrorOrMessageTheProgramWritesIsInEnglish)
{
    if (plexon::test::onDatabaseServer()) GTEST_SKIP() << "reads the sources: runs once, on the files";
    // Where the program writes what the user reads: the errors it raises (its own, the data
    // engine's, the printing's, the standard ones a handler shows) and its message boxes, with
    // the helpers that compose them.
    static const QRegularExpression call(QStringLiteral(
        "\\b(DbError|PrintError|error|message|information|warning|confirm|withDetail|logic_error|out_of_range|"
        "runtime_error|invalid_argument|fieldValue|connectionLost|busyMessage|refusedMessage|cannotConnect)\\s*\\("));
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    // The duplicate key's text, exactly as the messages built from it expect.
    const QSet<QString> kept{QStringLiteral("Key violation.")};
    QStringList english;
    int texts = 0, files = 0;
    for (QDirIterator it(QStringLiteral(PLEXON_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString code = withoutComments(QString::fromUtf8(file.readAll()));
        ++files;
        QSet<qsizetype> seen;  // a literal inside nested calls counts once
        for (auto c = call.globalMatch(code); c.hasNext();) {
            const QRegularExpressionMatch m = c.next();
            const qsizetype end = argumentsEnd(code, m.capturedEnd());
            for (auto l = literal.globalMatch(code.left(end), m.capturedEnd()); l.hasNext();) {
                const QRegularExpressionMatch t = l.next();
                if (seen.contains(t.capturedStart())) continue;
                seen.insert(t.capturedStart());
                ++texts;
                if (!kept.contains(t.captured(1)) && readsEnglish(t.captured(1)))
                    english << QStringLiteral("%1:%2: %3")
                                   .arg(file.fileName().mid(qsizetype(qstrlen(PLEXON_SOURCE_DIR)) + 1))
                                   .arg(code.left(t.capturedStart()).count(u'\n') + 1)
                                   .arg(t.captured(1));
            }
        }
    }
    EXPECT_GT(files, 300);
    EXPECT_GT(texts, 400) << "the texts of the errors and message boxes were found";
    EXPECT_TRUE(english.isEmpty()) << english.join(u'\n').toStdString();
}

// The check itself finds English where it stands.
TEST(UserTextsTest, TheCheckTellsEnglishFromPortuguese)
{
    EXPECT_TRUE(readsEnglish(QStringLiteral("%1: Cannot perform this operation on an empty dataset")));
    EXPECT_TRUE(readsEnglish(QStringLiteral("Table name is missing")));
    EXPECT_TRUE(readsEnglish(QStringLiteral("%1 keeps changing; the record cannot be locked")));
    EXPECT_FALSE(readsEnglish(QStringLiteral("Não há registro para excluir: a lista está vazia.")));
    EXPECT_FALSE(readsEnglish(QStringLiteral("Detalhe: ")));
    EXPECT_FALSE(readsEnglish(QStringLiteral("%1 (%2)")));
}

}  // namespace
