#include "products/ProductListFilter.h"

namespace plexon::products {

namespace {

const QString kAtivo = QStringLiteral("1");

}  // namespace

CondicaoLista CondicaoSemFiltro(int filial)
{
    return {QStringLiteral("Filial = ?"), {filial}};
}

CondicaoLista CondicaoAtivos(int filial)
{
    FiltroProdutos ativos;
    return CondicaoFiltro(filial, ativos);
}

CondicaoLista CondicaoFiltro(int filial, const FiltroProdutos& filtro)
{
    CondicaoLista c = CondicaoSemFiltro(filial);
    // A reference picks a product or a few among the branch's thousands: SQLite, which holds no
    // statistics, would take the primary key for the branch and read every product of it; the
    // unary plus leaves the branch to filter, so that it seeks the exact reference's index.
    if (!filtro.referencia.isEmpty()) c.sql.prepend(QLatin1Char('+'));
    if (filtro.situacao == kSituacaoAtivos) {
        c.sql += QStringLiteral(" AND SITUACAO = ?");
        c.valores << kAtivo;
    } else if (filtro.situacao == kSituacaoInativos) {
        c.sql += QStringLiteral(" AND (SITUACAO IS NULL OR SITUACAO <> ?)");
        c.valores << kAtivo;
    }
    struct Igual {
        const char* campo;
        const QString& texto;
    };
    for (const Igual& i : {Igual{"REFERENCIA", filtro.referencia}, Igual{"RefFornec", filtro.refFornec},
                           Igual{"NOME2", filtro.nome2}, Igual{"NOME3", filtro.nome3}, Igual{"CLAS_FISC", filtro.ncm},
                           Igual{"UNID_PAD", filtro.unidade}, Igual{"MARCA", filtro.marca}}) {
        if (i.texto.isEmpty()) continue;
        c.sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(i.campo));
        c.valores << i.texto;
    }
    if (filtro.ncmPreenchida == kNcmNaoPreenchida)
        c.sql += QStringLiteral(" AND (CLAS_FISC IS NULL OR TRIM(CLAS_FISC) = '')");
    else if (filtro.ncmPreenchida == kNcmPreenchida)
        c.sql += QStringLiteral(" AND TRIM(CLAS_FISC) <> ''");
    if (!filtro.origem.isEmpty()) {
        c.sql += QStringLiteral(" AND SIT_TRIBUT = ?");
        c.valores << filtro.origem;
    }
    return c;
}

}  // namespace plexon::products
