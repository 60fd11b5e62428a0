/*
 * Runs the tax-registry lookup from the register. ProgramaConsultaCadastro locates the outside
 * program, ArgumentosConsultaCadastro builds its command line, and LeRespostaCadastro turns the
 * program's "Key@value" answer into values for named boxes. JuntaEmails and TextoLogTransfIcms are
 * independent text builders for the same register.
 */
#include "customers/ConsultaCadastroNfe.h"

#include "core/Text.h"
#include "foundation/ConfigFiles.h"
#include "platform/os/Paths.h"

#include <QFile>

namespace plexon::customers {

std::optional<QString> ProgramaConsultaCadastro()
{
    const QString arquivo = os::Paths::installFile(kArquivoCfgNfe);
    if (!QFile::exists(arquivo)) return std::nullopt;
    // Caminho and NomeApp are joined with no separator added, so the path setting has to end with
    // its own separator.
    return foundation::LeIni(arquivo, kSecaoAcessoNfe, QStringLiteral("Caminho")) +
           foundation::LeIni(arquivo, kSecaoAcessoNfe, QStringLiteral("NomeApp"));
}

QStringList ArgumentosConsultaCadastro(int filial, const QString& cnpj)
{
    return {QStringLiteral("NFe_Cadastro"), QStringLiteral("Brixel"), QString::number(filial),
            core::SomenteDigitos(cnpj)};
}

RespostaCadastro LeRespostaCadastro(const QString& resposta)
{
    struct ChaveResposta {
        const char* chave;
        const char* caixa;
    };
    // Every line is tested against every key with contains, not as a prefix, so a line holding two
    // keys adds an entry for each.
    static const ChaveResposta chaves[] = {
        {"Ie@", "DBEdit82"},     {"Uf@", "EdEstado"},   {"Nome@", "EdNome"},
        {"Endereço@", "EdEndereco"}, {"Numero@", "MeNumero"}, {"Cep@", "EdCepEnd"},
        {"Bairro@", "EdBairro"}, {"CodMunic@", "DbeCodunicipioEndClifor"}, {"Cidade@", "EdCidade"},
    };
    RespostaCadastro r;
    if (resposta.isEmpty()) return r;
    QStringList linhas = resposta.split(QLatin1Char('\n'));
    // A final line break ends the last line; it starts none.
    if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
    for (QString linha : linhas) {
        // Answers with CRLF line ends keep a '\r' after splitting on '\n'; chopping it stops it
        // reaching the value. Empty lines are still counted in linhas.
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        ++r.linhas;
        for (const ChaveResposta& c : chaves)
            if (linha.contains(QString::fromUtf8(c.chave)))
                r.valores.append({QLatin1String(c.caixa),
                                  linha.mid(linha.indexOf(QLatin1Char('@')) + 1).left(kTamanhoValorResposta)});
    }
    return r;
}

QString JuntaEmails(const QStringList& emails, const QString& separador)
{
    QString texto;
    for (const QString& e : emails)
        if (!e.isEmpty() && e.contains(QLatin1Char('@'))) texto += e + QLatin1Char(';') + separador;
    return texto;
}

QString TextoLogTransfIcms(const QString& anterior, const QString& novo, int codigo, const QString& nome,
                           const QString& cgc)
{
    // The "%" stays literal because no arg() is applied to this text.
    return QStringLiteral("Alterou % de Transf. de Icms de ") + anterior + QStringLiteral(" para ") + novo +
           QStringLiteral("| ") + QString::number(codigo) + QStringLiteral(" |") + nome + QStringLiteral(" Cgc ") + cgc;
}

}  // namespace plexon::customers
