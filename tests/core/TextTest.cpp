/*
 * Checks, table-driven, the helpers that clean and format user text: one character removed, the
 * 1-based position of a substring, digits kept, accents and marks stripped, slashes swapped, and
 * printing masks applied. Each failing check prints the input that broke it. Positions count from
 * 1, with 0 for not found. The masks apply only at their exact lengths; other input comes back
 * unchanged.
 */
#include "core/Text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace plexon::core;

namespace plexon::foundation {
namespace {

TEST(TextTest, RetiraCaractere)
{
    EXPECT_EQ(RetiraCaractere("12.345.678/0001-95", u'.'), "12345678/0001-95");
    // Only the exact code unit given is removed, so upper-case 'A' survives.
    EXPECT_EQ(RetiraCaractere("aAaA", u'a'), "AA");  // case-sensitive
    EXPECT_EQ(RetiraCaractere("", u'a'), "");
    EXPECT_EQ(RetiraCaractere("xxx", u'x'), "");
}

TEST(TextTest, PosicaoTexto)
{
    struct Caso {
        QString texto, procurado;
        int posicao;
    };
    // The first match counts: "abcabc" with "c" gives 3, not 6. A longer pattern gives 0, and an
    // empty pattern gives 1 even though nothing is matched.
    const Caso casos[] = {
        {"EPSON on LPT1:", " on ", 6},
        {"abc", "abc", 1},
        {"ab", "abc", 0},
        {"abcabc", "c", 3},
        {"abc", "B", 0},
        {"abc", "", 1},
        {"", "a", 0},
        {"HP LaserJet on Ne01:", " on ", 12},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PosicaoTexto(c.texto, c.procurado), c.posicao)
            << c.texto.toStdString() << " / " << c.procurado.toStdString();
}

TEST(TextTest, SomenteDigitos)
{
    EXPECT_EQ(SomenteDigitos("12.345.678/0001-95"), "12345678000195");
    // The two literals join into "11456789012", so digits after words like "ramal" are kept too.
    EXPECT_EQ(SomenteDigitos("(11) 4567-8901 ramal 2"),
              "1145678901"
              "2");
    // Superscript, fraction and Arabic-Indic digits are all dropped, because only 0 to 9 count.
    EXPECT_EQ(SomenteDigitos(QString::fromUtf16(u"½²٣ sem dígitos")), "");  // only 0..9
    EXPECT_EQ(SomenteDigitos(""), "");
}

// The filter is passed as a plain function pointer, and the input is streamed with any failure.
void confere(QString (*filtro)(const QString&), std::initializer_list<std::pair<QString, QString>> casos)
{
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(filtro(texto), esperado) << texto.toStdString();
}

TEST(TextTest, RetiraAcentos)
{
    // Accented letters lose their marks, and marks such as the comma, angle brackets and quotes
    // turn into blanks. Blanks inside the text stay, as the two in "Acao  Sao Paulo" show, while
    // the ends are trimmed.
    confere(RetiraAcentos, {
                               {QString::fromUtf16(u" Ação, São Paulo "), "Acao  Sao Paulo"},
                               {QString::fromUtf16(u"àáâãä èéêë ìíîï òóôõö ùúûü ç"), "aaaaa eeee iiii ooooo uuuu c"},
                               {QString::fromUtf16(u"ÀÁÂÃÄ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ç"), "AAAAA EEEE IIII OOOOO UUUU C"},
                               {QString::fromUtf16(u"1ª via 30°C"), "1a via 30oC"},
                               {"<a>'b'", "a  b"},  // blanks inside stay, ends trimmed
                               {QString::fromUtf16(u"\t\x01ñ ý\r\n"), QString::fromUtf16(u"ñ ý")},  // not in the list
                               {"", ""},
                           });
}

TEST(TextTest, RetiraCaracteresEspeciais)
{
    // Letters lose their accents, and "-", "_", "." and "@" stay. The comma becomes a blank while
    // "&" is dropped, which is why "DAvila  Cia  Ltda." keeps two blanks in each place.
    confere(RetiraCaracteresEspeciais, {
                                           {QString::fromUtf16(u"Rua 7 (fundos) nº 10/12"), "Rua 7 fundos n 1012"},
                                           {QString::fromUtf16(u"*#$&§~^´`º'"), ""},
                                           {QString::fromUtf16(u" D'Ávila & Cia, Ltda. "), "DAvila  Cia  Ltda."},
                                           {"a-b_c.d@e", "a-b_c.d@e"},
                                       });
}

TEST(TextTest, TrocaBarraPorPonto)
{
    EXPECT_EQ(TrocaBarraPorPonto("25/12/2024"), "25.12.2024");
    // Each slash is replaced on its own, so two adjacent slashes give two dots.
    EXPECT_EQ(TrocaBarraPorPonto("a//b/"), "a..b.");
    EXPECT_EQ(TrocaBarraPorPonto("sem barras"), "sem barras");
    EXPECT_EQ(TrocaBarraPorPonto(""), "");
}

// Document numbers and postal codes as printed: the usual masks for their lengths, anything
// else as it stands (an empty one stays empty).
TEST(TextTest, CnpjCpfAndCepFormatados)
{
    // Fourteen digits get one mask and eleven digits the other. Thirteen digits, or none, come
    // back as they are.
    const std::pair<const char*, const char*> documentos[] = {
        {"11444777000161", "11.444.777/0001-61"}, {"12345678901", "123.456.789-01"},
        {"1234567800019", "1234567800019"},       {"", ""},
    };
    for (const auto& [documento, impresso] : documentos) EXPECT_EQ(CnpjCpfFormatado(documento), impresso) << documento;
    // Eight digits are split as 5 and 3, and seven digits are left untouched.
    const std::pair<const char*, const char*> ceps[] = {{"13010000", "13010-000"}, {"1301000", "1301000"}, {"", ""}};
    for (const auto& [cep, impresso] : ceps) EXPECT_EQ(CepFormatado(cep), impresso) << cep;
}

}  // namespace
}  // namespace plexon::foundation
