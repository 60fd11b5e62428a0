/*
 * Builds the equipment list as a banded report over one query of COMPRESS ordered by description
 * and model. The query is shared by the report's cursor and its field callbacks, so it stays alive
 * as long as the report does, and each band reads whichever row is current when it prints.
 */
#include "services/EquipmentReport.h"

#include "platform/db/Query.h"

namespace plexon::services {

using print::BandKind;

std::unique_ptr<print::BandedReport> RelacaoEquipamentos(const QString& banco)
{
    auto relatorio = std::make_unique<print::BandedReport>(QStringLiteral("Relação de Equipamentos"));
    auto qrImpr = std::make_shared<db::Query>(banco, QStringLiteral("SELECT *\nFROM COMPRESS\nORDER BY DESCRICAO, MODELO"));
    qrImpr->setObjectName(QStringLiteral("qrImpr"));
    qrImpr->open();
    // Both cursor steps move the shared query and return false once it has run past its last row,
    // so an empty table yields no detail row.
    relatorio->cursor.first = [qrImpr] {
        qrImpr->first();
        return !qrImpr->eof();
    };
    relatorio->cursor.next = [qrImpr] {
        qrImpr->next();
        return !qrImpr->eof();
    };

    print::ReportBand& cabecalho = relatorio->band(BandKind::PageHeader, 18);
    cabecalho.label(QStringLiteral("RELAÇÃO DE EQUIPAMENTOS DO CONTROLE DE ORDENS DE SERVIÇO"), 0, 0, 190, 12, true)
        .align = Qt::AlignHCenter;
    cabecalho.rule(0, 9, 190);
    cabecalho.label(QStringLiteral("Código"), 0, 11, 20, 9, true).align = Qt::AlignRight;  // over its codes
    cabecalho.label(QStringLiteral("Descrição"), 25, 11, 110, 9, true);
    cabecalho.label(QStringLiteral("Modelo"), 140, 11, 50, 9, true);
    cabecalho.rule(0, 16, 190);

    print::ReportBand& detalhe = relatorio->band(BandKind::Detail, 5);
    // Each field gets a callback that reads the named column of the current row as text at print
    // time; no value is captured while the report is built.
    const auto campo = [qrImpr](const char* nome) {
        return [qrImpr, nome = QLatin1String(nome)] { return qrImpr->fieldByName(nome).asString(); };
    };
    detalhe.field(campo("Codigo"), 0, 0, 20, 9, Qt::AlignRight);
    detalhe.field(campo("Descricao"), 25, 0, 110, 9);
    detalhe.field(campo("Modelo"), 140, 0, 50, 9);

    print::ReportBand& rodape = relatorio->band(BandKind::PageFooter, 6);
    rodape.rule(0, 0, 190);
    rodape.pageNumber(QStringLiteral("Página %1 de %2"), 150, 1, 40).align = Qt::AlignRight;
    return relatorio;
}

}  // namespace plexon::services
