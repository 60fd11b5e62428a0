#include "customers/PageRules.h"

namespace plexon::customers {

namespace {

// "Crédito": on insert only in a parent-program start that does not control permissions or
// where the user holds the credit page's permission; on alter unless such a start controls
// permissions and the user lacks it; on consult only in a controlled start with it.
bool mostraCredito(const QString& modo, const ContextoPaginas& c)
{
    const bool controlado = c.executadoPorOsExec && c.controlaPermissoes;
    if (modo == QLatin1String("I")) return c.executadoPorOsExec && (!c.controlaPermissoes || c.acessoGuiaCredito);
    if (modo == QLatin1String("A")) return !(controlado && !c.acessoGuiaCredito);
    return controlado && c.acessoGuiaCredito;
}

}  // namespace

const QList<core::InstallationRule>& RegrasDeInstalacaoCliFor()
{
    static const QList<core::InstallationRule> regras{
        {QStringLiteral("TabSheet8"), {39}},    // "Civil": the customer's children and family
        {QStringLiteral("TabSheet14"), {121}},  // "Grupo produto": a seller per product group
    };
    return regras;
}

QStringList PaginasDoModo(const QString& modo, const ContextoPaginas& c)
{
    if (modo != QLatin1String("I") && modo != QLatin1String("A") && modo != QLatin1String("C")) return {};
    QStringList paginas{QStringLiteral("TabSheet2"), QStringLiteral("TabSheet3"), QStringLiteral("TabSheet15")};
    if (mostraCredito(modo, c)) paginas << QStringLiteral("TabSheet4");
    if (c.dadosPessoais) paginas << QStringLiteral("TabSheet6") << QStringLiteral("TabSheet7");
    for (const core::InstallationRule& r : RegrasDeInstalacaoCliFor())
        if (r.holdsAt(c.instalacao)) paginas << r.part;
    paginas << QStringLiteral("TabSheet16");
    return paginas;
}

}  // namespace plexon::customers
