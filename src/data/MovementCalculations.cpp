/*
 * Plain helpers behind the movement modules' calculated fields. Each takes field values that were
 * already read and returns a text or an amount, without touching any dataset.
 */
#include "data/MovementCalculations.h"

#include <array>

namespace plexon::data {

QString CategoriaNF(const QString& chaveAcesso, const QString& protocolo, const QString& statusCup,
                    const QString& serie)
{
    QString categoria;
    // Every check runs, so an NF-e key and protocol together with series "ECF" ends as "ECF-Z".
    if (!chaveAcesso.isEmpty() && !protocolo.isEmpty()) categoria = QStringLiteral("NF-e");
    if (statusCup == QLatin1String("CTR")) categoria = QStringLiteral("CT-e");
    if (statusCup == QLatin1String("NFS-e")) categoria = QStringLiteral("NFS-e");
    if (serie == QLatin1String("CUP")) categoria = QStringLiteral("CUP");
    if (serie == QLatin1String("ECF")) categoria = QStringLiteral("ECF-Z");
    return categoria;
}

QString SituacaoPedido(const QString& situacao)
{
    static const std::array<const char*, 7> nomes{"Nao Impresso", "Impresso",     "Em Aberto", "Atendido",
                                                  "Produzido",    "Nao Liberado", "Cancelado"};
    // Only a single character from '0' to '6' passes. "3" gives index 3, "Atendido"; "03" or "7"
    // gives empty.
    if (situacao.size() != 1 || situacao[0] < u'0' || situacao[0] > u'6') return {};
    return QLatin1String(nomes[situacao[0].unicode() - u'0']);
}

QString DescricaoModeloNF(const QString& modelo, const QString& descricao)
{
    return modelo + QStringLiteral(" - ") + descricao;
}

core::Currency VlrTotItem(core::Currency btIcms, core::Currency biIcms, core::Currency boIcms, core::Currency vlrIpi,
                          core::Currency vlrIcmSub)
{
    return btIcms + biIcms + boIcms + vlrIpi + vlrIcmSub;
}

}  // namespace plexon::data
