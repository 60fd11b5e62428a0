#pragma once
// The search orders of the product list: for each item of "Ordem de Pesquisa", the label of
// the search box, the index of the list and the key a typed text seeks.
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace plexon::products {

enum OrdemProduto {
    kOrdemCodigo = 0,
    kOrdemClassificacao = 1,
    kOrdemClassificacaoFiscal = 2,
    kOrdemMarca = 3,
    kOrdemNivelAlfa = 4,
    kOrdemNome = 5,
    kOrdemReferencia = 6,
    kOrdemRefFornecedor = 7,
    kOrdemFormula = 8,
};

struct OrdemPesquisaProduto {
    QString item;    // text of the item, and the label of the search box
    QString indice;  // index of the list
};

// The nine orders, by item.
const QList<OrdemPesquisaProduto>& OrdensPesquisaProduto();
// The order of an item; "Nome" when the item is unknown.
const OrdemPesquisaProduto& OrdemProdutoDoItem(int item);

// The key values a text seeks under an order, after the branch: a code that is no whole
// number seeks the branch alone (its first product); a classification is cut into its level
// codes (2, 3, 4, 3, 6 and 6 characters), as far as the text goes, and under "Nivel / Alfa"
// characters 19 to 48 are the name. Nothing under "Formula", which is no index.
std::optional<QVariantList> ChaveProduto(int item, const QString& texto, int filial);

}  // namespace plexon::products
