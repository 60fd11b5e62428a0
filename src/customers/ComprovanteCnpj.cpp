/*
 * Gives the CNPJ inquiry dialog its settings, scripts and text parsing. The three address getters
 * share enderecoWeb, which reads "ConfigBrixel.ini" in the program folder and returns an empty
 * QUrl for any value that is not an http or https address, so callers test for empty rather than
 * for an error. ScriptPreenchimento builds the script that fills and submits the inquiry form.
 * LeComprovante then picks labelled values out of the lines of the proof page's text, and the last
 * two functions strip punctuation from the values handed to the register.
 */
#include "customers/ComprovanteCnpj.h"

#include "foundation/ConfigFiles.h"
#include "platform/os/Paths.h"

namespace plexon::customers {

namespace {

QUrl enderecoWeb(const QString& secao, const QString& chave)
{
    const QUrl url(
        foundation::LeIni(os::Paths::programFile(foundation::kConfigBrixelIni), secao, chave).trimmed());
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https")) ? url : QUrl();
}

QString semCaracteres(QString texto, const QString& caracteres)
{
    for (QChar c : caracteres) texto.remove(c);
    return texto;
}

}  // namespace

QUrl EnderecoConsultaCnpj()
{
    return enderecoWeb(kSecaoConsultaCnpj, QStringLiteral("Endereco"));
}

const QStringList& UfsSintegra()
{
    static const QStringList ufs = QStringLiteral("RS SC PR SP MS RJ MG GO ES DF MT BA TO RO AM AC SE AL PE PB RN CE PI "
                                                  "MA PA AP RR")
                                       .split(QLatin1Char(' '));
    return ufs;
}

QUrl EnderecoSintegra(const QString& uf)
{
    // The list check is case-sensitive, so "rs" gives an empty address without the ini file being
    // read.
    if (!UfsSintegra().contains(uf)) return {};
    return enderecoWeb(kSecaoSintegra, uf);
}

QUrl EnderecoIbge()
{
    QUrl site = enderecoWeb(kSecaoIbge, QStringLiteral("Site"));
    // An empty setting returns early so that no bare path is returned; otherwise setPath replaces
    // any path of the setting and keeps its scheme and host.
    if (site.isEmpty()) return {};
    site.setPath(QStringLiteral("/home/geociencias/areaterritorial/area.shtm"));
    return site;
}

QString ScriptPreenchimento(const QString& cnpj)
{
    // The CNPJ goes in as a JSON string literal, so no text of the box can break the script.
    QString literal = cnpj;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: a'b becomes a\'b, not a\\'b.
    literal.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    literal.replace(QLatin1String("\n"), QLatin1String("\\n")).replace(QLatin1String("\r"), QLatin1String("\\r"));
    // Writing "<" as \x3c keeps a value holding "</script>" from closing a script element around
    // the page script.
    literal.replace(QLatin1String("<"), QLatin1String("\\x3c"));
    return QStringLiteral(
               "(function(){var linhas=[];var botao=null;"
               "for(var f=0;f<document.forms.length;f++){var els=document.forms[f].elements;"
               "for(var i=0;i<els.length;i++){var e=els[i];linhas.push(e.name+' >> '+e.value);"
               "if(e.name==='cnpj')e.value='%1';"
               "if(e.name==='submit1'&&!botao)botao=e;}}"
               "if(botao)botao.click();return linhas.join('\\n');})()")
        .arg(literal);
}

QMap<QString, QString> LeComprovante(const QStringList& linhas, const QStringList& rotulos)
{
    QMap<QString, QString> valores;
    // Stopping at i + 1 < size guarantees a following line, and a later match overwrites an
    // earlier one: the lines "NOME", " X ", "NOME", "Y" give "Y".
    for (int i = 0; i + 1 < linhas.size(); ++i) {
        const QString linha = linhas[i].trimmed();
        for (const QString& r : rotulos)
            if (linha == r) valores[r] = linhas[i + 1].trimmed();
    }
    return valores;
}

QString CnpjDoComprovante(const QString& inscricao)
{
    return semCaracteres(inscricao, QStringLiteral(".-/"));
}

QString CepDoComprovante(const QString& cep)
{
    return semCaracteres(cep, QStringLiteral(".-"));
}

}  // namespace plexon::customers
