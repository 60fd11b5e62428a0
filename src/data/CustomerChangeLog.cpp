/*
 * Logs changes to a customer's registry fields into Sped_AlteraClifor. AlteracoesRegistroClifor
 * compares each field before and after through the two lookups it is given. GravaAlteracoesClifor
 * then stores the previous values in one row per branch, customer and day.
 */
#include "data/CustomerChangeLog.h"

#include "platform/db/Table.h"

#include <array>

namespace plexon::data {

namespace {

// Log column and the `Clifor` field it follows; the CNPJ and CPF columns come from `CGC`.
struct Coluna {
    const char* log;
    const char* clifor;
};
constexpr std::array<Coluna, 9> kColunasDiretas{{
    {"Nome", "NOME"},
    {"Cod_Pais", "Cod_Pais"},
    {"Ie", "INSC_EST"},
    {"CodMunic", "CodMunicipio"},
    {"Suframa", "InscSuframa"},
    {"Endereco", "ENDERECO"},
    {"Numero", "NUMERO"},
    {"Complemento", "COMPLEMENTO"},
    {"Bairro", "BAIRRO"},
}};

QString cnpj(const QString& cgc)
{
    // A 14-character CGC is a CNPJ; anything else, an empty one included, is treated as a CPF.
    return cgc.size() == 14 ? cgc : QString();
}

QString cpf(const QString& cgc)
{
    return cgc.size() == 14 ? QString() : cgc;
}

}  // namespace

QList<AlteracaoRegistro> AlteracoesRegistroClifor(const std::function<QString(const QString&)>& antes,
                                                  const std::function<QString(const QString&)>& depois)
{
    QList<AlteracaoRegistro> alteracoes;
    auto compara = [&](const QString& coluna, const QString& anterior, const QString& atual) {
        // Records the previous value, or kVazio when that value was empty.
        if (anterior != atual) alteracoes.append({coluna, anterior.isEmpty() ? kVazio : anterior});
    };
    for (const Coluna& c : kColunasDiretas) {
        const QString campo = QLatin1String(c.clifor);
        compara(QLatin1String(c.log), antes(campo), depois(campo));
    }
    const QString cgcAntes = antes(QStringLiteral("CGC"));
    const QString cgcDepois = depois(QStringLiteral("CGC"));
    // For example, a CGC going from an 11-character CPF to a 14-character CNPJ records Cnpj with
    // kVazio and Cpf with the old CPF.
    compara(QStringLiteral("Cnpj"), cnpj(cgcAntes), cnpj(cgcDepois));
    compara(QStringLiteral("Cpf"), cpf(cgcAntes), cpf(cgcDepois));
    return alteracoes;
}

void GravaAlteracoesClifor(const QString& databaseName, int filial, int codClifor, const QDate& dia,
                           const QList<AlteracaoRegistro>& alteracoes)
{
    if (alteracoes.isEmpty()) return;
    db::Table log(databaseName, QStringLiteral("Sped_AlteraClifor"));
    log.open();
    if (log.findKey({filial, codClifor, dia})) {
        log.edit();
    } else {
        log.insert();
        log.setValue(QStringLiteral("Filial"), filial);
        log.setValue(QStringLiteral("Cod_Clifor"), codClifor);
        log.setValue(QStringLiteral("Dt_Altera"), dia);
    }
    log.setValue(QStringLiteral("AnoMes"), dia.toString(QStringLiteral("yyyy_MM")));
    for (const AlteracaoRegistro& a : alteracoes)
        if (log.fieldByName(a.coluna).isNull()) log.setValueCut(a.coluna, a.anterior);
    log.post();
    log.close();
}

}  // namespace plexon::data
