#include "products/ProductListFilter.h"

namespace plexon::products {

namespace {

const QString kAtivo = QStringLiteral("1");

// The branch's condition. SQLite keeps no statistics: on a bare "Filial = ?" it takes the
// primary key, reads the whole branch and sorts it, for the list and for each keystroke's seek
// alike. Written to filter only ("+Filial"), it leaves SQLite the indexes that begin with the
// branch: a keystroke seeks the order's index, the list walks it in order (slower than one
// sort when few of the branch's products pass), and a reference seeks its own index.
CondicaoLista condicaoFilial(int filial, bool peloIndiceDaOrdem)
{
    return {peloIndiceDaOrdem ? QStringLiteral("+Filial = ?") : QStringLiteral("Filial = ?"), {filial}};
}

}  // namespace

CondicaoLista CondicaoSemFiltro(int filial)
{
    return condicaoFilial(filial, true);
}

CondicaoLista CondicaoAtivos(int filial)
{
    FiltroProdutos ativos;
    return CondicaoFiltro(filial, ativos);
}

CondicaoLista CondicaoFiltro(int filial, const FiltroProdutos& filtro)
{
    // The situation leaves most of the branch; the other typed filters and the NCM choice
    // narrow it to a part, read faster by the primary key and one sort, unless a reference
    // picks a product or a few.
    const bool estreita = !(filtro.refFornec.isEmpty() && filtro.nome2.isEmpty() && filtro.nome3.isEmpty() &&
                            filtro.ncm.isEmpty() && filtro.unidade.isEmpty() && filtro.marca.isEmpty() &&
                            filtro.origem.isEmpty() && filtro.ncmPreenchida == kNcmTodos);
    CondicaoLista c = condicaoFilial(filial, !filtro.referencia.isEmpty() || !estreita);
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
