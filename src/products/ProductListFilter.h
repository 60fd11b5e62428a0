#pragma once
// The conditions of the product list: the branch's products, the situation chosen and the
// extra filters of "... Filtros Adicionais". Every typed text is a bound value.
#include <QString>
#include <QVariantList>

namespace plexon::products {

// Items of "Situação do Produto".
enum SituacaoProduto { kSituacaoAtivos = 0, kSituacaoInativos = 1, kSituacaoTodos = 2 };
// Items of the NCM combo.
enum FiltroNcm { kNcmTodos = 0, kNcmPreenchida = 1, kNcmNaoPreenchida = 2 };

struct FiltroProdutos {
    int situacao = kSituacaoAtivos;
    QString referencia, refFornec, nome2, nome3, ncm, unidade, marca, origem;
    int ncmPreenchida = kNcmTodos;
};

struct CondicaoLista {
    QString sql;  // with "?" for each value; empty: every product of the range
    QVariantList valores;
    QVariantList faixa;  // the branch as a range on the order's index, or empty: the branch is in `sql`
};

// The branch's products, inactive ones included ("Sem Filtro").
CondicaoLista CondicaoSemFiltro(int filial);
// The branch's active products (the list as it opens).
CondicaoLista CondicaoAtivos(int filial);
// "Filtrar": the situation, each text that is not empty as an equal value, and the NCM
// filled or empty. A product whose situation is empty counts as inactive; an NCM of blanks
// or none is empty.
CondicaoLista CondicaoFiltro(int filial, const FiltroProdutos& filtro);

}  // namespace plexon::products
