#include "products/ProductListFilter.h"

#include <QStringList>

namespace plexon::products {

namespace {

const QString kAtivo = QStringLiteral("1");

}  // namespace

CondicaoLista CondicaoSemFiltro(int filial)
{
    return {QString(), {}, {filial}};
}

CondicaoLista CondicaoAtivos(int filial)
{
    FiltroProdutos ativos;
    return CondicaoFiltro(filial, ativos);
}

CondicaoLista CondicaoFiltro(int filial, const FiltroProdutos& filtro)
{
    // SQLite keeps no statistics: on a bare "Filial = ?" it takes the primary key, reads the
    // whole branch and sorts it, for the list and for each keystroke's seek alike. That suits a
    // list that a typed filter narrows (one read, a small sort). A list that keeps most of the
    // branch takes the branch as a range on the order's index, which a keystroke seeks and the
    // list walks in order. A reference seeks its own index, the branch (a unary plus) only filters.
    const bool estreita = !(filtro.refFornec.isEmpty() && filtro.nome2.isEmpty() && filtro.nome3.isEmpty() &&
                            filtro.ncm.isEmpty() && filtro.unidade.isEmpty() && filtro.marca.isEmpty() &&
                            filtro.origem.isEmpty() && filtro.ncmPreenchida == kNcmTodos);
    CondicaoLista c;
    QStringList partes;
    if (!filtro.referencia.isEmpty() || estreita) {
        partes << (filtro.referencia.isEmpty() ? QStringLiteral("Filial = ?") : QStringLiteral("+Filial = ?"));
        c.valores << filial;
    } else {
        c.faixa = {filial};
    }
    if (filtro.situacao == kSituacaoAtivos) {
        // Each order's index ends with the situation, which a key's seek tests on the index alone.
        // Written as a range of one value: SQLite takes an equality on it as fixing that part of
        // the order, and then sorts each run of equal keys by row instead of reading the index.
        partes << QStringLiteral("SITUACAO >= ? AND SITUACAO <= ?");
        c.valores << kAtivo << kAtivo;
    } else if (filtro.situacao == kSituacaoInativos) {
        partes << QStringLiteral("(SITUACAO IS NULL OR SITUACAO <> ?)");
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
        partes << QStringLiteral("%1 = ?").arg(QLatin1String(i.campo));
        c.valores << i.texto;
    }
    if (filtro.ncmPreenchida == kNcmNaoPreenchida)
        partes << QStringLiteral("(CLAS_FISC IS NULL OR TRIM(CLAS_FISC) = '')");
    else if (filtro.ncmPreenchida == kNcmPreenchida)
        partes << QStringLiteral("TRIM(CLAS_FISC) <> ''");
    if (!filtro.origem.isEmpty()) {
        partes << QStringLiteral("SIT_TRIBUT = ?");
        c.valores << filtro.origem;
    }
    c.sql = partes.join(QLatin1String(" AND "));
    return c;
}

}  // namespace plexon::products
