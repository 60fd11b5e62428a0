// The texts the register's lookups read and write: the tax-registry answer, the e-mail copy, the
// ICMS log line, the CNPJ proof page and its hand-over, the Sintegra pages.
#include "customers/ComprovanteCnpj.h"
#include "customers/ConsultaCadastroNfe.h"
#include "customers/ConsultaCnpj.h"
#include "customers/CodigosMunicipio.h"
#include "foundation/ConfigFiles.h"
#include "core/Text.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>

using namespace plexon;
using namespace plexon::customers;

namespace {

// Flattens the parsed answer into "box=value" texts in the parser's order, so a whole answer is
// compared in one check.
QStringList valores(const RespostaCadastro& r)
{
    QStringList l;
    for (const RespostaCadastro::Valor& v : r.valores) l << v.caixa + "=" + v.valor;
    return l;
}

TEST(RegistryAnswerTest, EachKeyedLineFillsItsBox)
{
    struct Caso {
        const char* resposta;
        QStringList esperado;
        int linhas;
    };
    const QString longo = QString(61, 'X');
    // Each line is split at its first "@" into key and value, and the key picks a box, e.g. "Ie"
    // goes to DBEdit82 and "Uf" to EdEstado. Both "\r\n" and "\n" end a line. A trailing break
    // adds no line, and an empty answer has none.
    const Caso casos[] = {
        {"Nome@ACME LTDA", {"EdNome=ACME LTDA"}, 1},
        // A value holding "@" is taken whole, from after the line's first "@".
        {"Nome@ACME@FILIAL", {"EdNome=ACME@FILIAL"}, 1},
        {"", {}, 0},
        {"Ie@123\r\nUf@RS\r\nCidade@PORTO ALEGRE\r\n", {"DBEdit82=123", "EdEstado=RS", "EdCidade=PORTO ALEGRE"}, 3},
        {"Endereço@RUA A\nNumero@12\nCep@90000000\nBairro@CENTRO\nCodMunic@4314902",
         {"EdEndereco=RUA A", "MeNumero=12", "EdCepEnd=90000000", "EdBairro=CENTRO",
          "DbeCodunicipioEndClifor=4314902"},
         5},
        // A line without a key still counts (the country is set once per line).
        {"qualquer coisa\nNome@X", {"EdNome=X"}, 2},
    };
    for (const Caso& c : casos) {
        const RespostaCadastro r = LeRespostaCadastro(QString::fromUtf8(c.resposta));
        EXPECT_EQ(valores(r), c.esperado) << c.resposta;
        EXPECT_EQ(r.linhas, c.linhas) << c.resposta;
    }
    // A value longer than 60 characters is cut to 60: the 61 X's come back as 60.
    const RespostaCadastro cortado = LeRespostaCadastro("Nome@" + longo);
    ASSERT_EQ(cortado.valores.size(), 1);
    EXPECT_EQ(cortado.valores[0].valor, QString(60, 'X'));
}

// Without CfgNfe.ini no program is found. With it, the program is Caminho followed by NomeApp. The
// arguments are "NFe_Cadastro", "Brixel", the number given as text and the CNPJ reduced to digits.
TEST(RegistryAnswerTest, TheProgramGetsFourArgumentsFromTheSettingsFile)
{
    test::TestInstall install;
    EXPECT_FALSE(ProgramaConsultaCadastro().has_value()) << "no CfgNfe.ini: nothing is started";
    os::IniFile ini(os::Paths::installFile(kArquivoCfgNfe));
    ini.writeString(kSecaoAcessoNfe, "Caminho", "C:\\Nfe\\");
    ini.writeString(kSecaoAcessoNfe, "NomeApp", "Consulta.exe");
    EXPECT_EQ(ProgramaConsultaCadastro().value(), "C:\\Nfe\\Consulta.exe");
    EXPECT_EQ(ArgumentosConsultaCadastro(3, "11.222.333/0001-81"),
              QStringList({"NFe_Cadastro", "Brixel", "3", "11222333000181"}));
}

TEST(EmailCopyTest, SkipsEmptyAndAtLessAddressesInTheOrderGiven)
{
    // The empty entry and "semarroba" (no "@") are dropped. Each kept address is followed by ";"
    // and the separator, and an empty list gives an empty text.
    const QStringList emails{"b@x.com", "", "semarroba", "a@y.com"};
    EXPECT_EQ(JuntaEmails(emails, "\r\n"), "b@x.com;\r\na@y.com;\r\n");
    EXPECT_EQ(JuntaEmails(emails, ""), "b@x.com;a@y.com;");
    EXPECT_EQ(JuntaEmails({}, ""), "");
}

TEST(IcmsTransferLogTest, NamesBothPercentagesAndTheCustomer)
{
    // The log text holds the old and new rates, the code between bars padded with spaces, the
    // name, and the CNPJ after "Cgc".
    EXPECT_EQ(TextoLogTransfIcms("10", "12,5", 47, "FABIO NUNES", "33444555000100"),
              "Alterou % de Transf. de Icms de 10 para 12,5| 47 |FABIO NUNES Cgc 33444555000100");
}

TEST(CnpjProofTest, LabelsPickTheFollowingLine)
{
    // A label matches a line only when the whole trimmed line equals it; the next line, trimmed,
    // becomes that label's value.
    const QStringList rotulos{"LOGRADOURO", "NÚMERO", "UF", "CEP"};
    struct Caso {
        QStringList linhas;
        QMap<QString, QString> esperado;
    };
    const Caso casos[] = {
        {{"LOGRADOURO", " RUA DAS FLORES "}, {{"LOGRADOURO", "RUA DAS FLORES"}}},
        // A label twice: the last one holds.
        {{"UF", "SC", "x", "UF", "RS"}, {{"UF", "RS"}}},
        // Blanks around the label match, other text does not.
        {{"  CEP\t", "90.010-120", "NÚMERO DE INSCRIÇÃO", "1"}, {{"CEP", "90.010-120"}}},
        // A label on the last line gives nothing.
        {{"x", "UF"}, {}},
    };
    for (const Caso& c : casos) EXPECT_EQ(LeComprovante(c.linhas, rotulos), c.esperado) << c.linhas.join('|').toStdString();
}

TEST(CnpjProofTest, TheHandOverKeepsDigitsOnly)
{
    // Everything but digits is dropped: "123A" becomes "123".
    EXPECT_EQ(CnpjDoComprovante("11.222.333/0001-81"), "11222333000181");
    EXPECT_EQ(CepDoComprovante("93.010-120"), "93010120");
    EXPECT_EQ(core::SomenteDigitos("123A"), "123");
}

TEST(CnpjProofTest, TheFillScriptQuotesTheCnpj)
{
    // Single quotes in the CNPJ are backslash-escaped, so the text stays inside the script's
    // quoted value.
    const QString script = ScriptPreenchimento("1'); alert('x");
    EXPECT_TRUE(script.contains("e.value='1\\'); alert(\\'x'")) << script.toStdString();
    EXPECT_TRUE(script.contains("e.name==='submit1'"));
}

// Registered as a URL handler, so opened addresses are collected instead of launched.
class Recorder : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { abertos << url.toString(); }

public:
    QStringList abertos;
};

// Only an upper-case state among the 27 whose address is http(s) opens. "rs", empty and "XX" are
// refused by name, "SC" for its file address, and "PR" for having no entry.
TEST(SintegraTest, OnlyTheTwentySevenUpperCaseStatesWithAnHttpPageOpen)
{
    test::TestInstall install;
    os::IniFile ini(os::Paths::programFile(foundation::kConfigBrixelIni));
    ini.writeString(kSecaoSintegra, "RS", "https://sintegra.rs.example/consulta");
    ini.writeString(kSecaoSintegra, "SC", "file:///etc/passwd");
    ini.writeString(kSecaoSintegra, "XX", "https://xx.example/");
    Recorder recorder;
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    EXPECT_TRUE(ConsultaSintegra("RS"));
    for (const char* uf : {"rs", "", "XX", "SC", "PR"}) EXPECT_FALSE(ConsultaSintegra(uf)) << uf;
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(recorder.abertos, QStringList({"https://sintegra.rs.example/consulta"}));
}

// Only a text of exactly 14 characters reaches the opener: 11 digits, the 18-character masked form
// and empty text are all refused.
TEST(CnpjInquiryTest, OnlyFourteenCharactersOpenTheDialog)
{
    QStringList abertos;
    defineAbridorConsultaCnpj([&](const QString& cnpj, bool, const AlvosConsultaCnpj&) { abertos << cnpj; });
    for (const char* cnpj : {"12345678901", "11.222.333/0001-81", "", "11222333000181"}) ConsultaCnpj(cnpj, true, {});
    defineAbridorConsultaCnpj({});
    EXPECT_EQ(abertos, QStringList({"11222333000181"}));
}

TEST(MunicipalityNameTest, OnlyLettersAToZAreUpperCased)
{
    // Only a to z are raised, so accented letters keep their case: "São José" becomes "SãO JOSé".
    EXPECT_EQ(MaiusculasAZ("Porto Alegre"), "PORTO ALEGRE");
    EXPECT_EQ(MaiusculasAZ("São José"), "SãO JOSé");
}

}  // namespace

#include "CustomerLookupTest.moc"
