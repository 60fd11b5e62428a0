/*
 * Maps each item of the product search-order list to its index name and turns a typed text into
 * the key that index seeks. The nine orders are stored in the same sequence as the OrdemProduto
 * values, so one item number indexes both. ChaveProduto always starts the key with the branch and
 * then adds values according to the order. Classifications are cut into fixed-width level codes as
 * far as the text reaches.
 */
#include "products/ProductSearchOrders.h"

namespace plexon::products {

namespace {

// Widths of the classification levels 1 to 6, as they follow each other in a typed code.
constexpr int kLarguraNivel[] = {2, 3, 4, 3, 6, 6};
// 18 is the sum of the first five widths, 2+3+4+3+6, so the name starts right after the level
// codes.
constexpr int kInicioNomeNivelAlfa = 18;  // characters 19 to 48
constexpr int kLarguraNomeNivelAlfa = 30;

// The level codes a typed classification holds, up to `niveis` levels.
QVariantList niveisDoTexto(const QString& texto, int niveis)
{
    QVariantList valores;
    int inicio = 0;
    // The loop stops at the end of the text, so a short code gives fewer levels and the last one
    // may be partial: "12345" gives "12" and "345".
    for (int n = 0; n < niveis && inicio < texto.size(); ++n) {
        valores << texto.mid(inicio, kLarguraNivel[n]);
        inicio += kLarguraNivel[n];
    }
    return valores;
}

}  // namespace

const QList<OrdemPesquisaProduto>& OrdensPesquisaProduto()
{
    // Entries must stay in the order of the OrdemProduto values, because items are looked up by
    // position; Formula has no index.
    static const QList<OrdemPesquisaProduto> ordens{
        {QStringLiteral("Codigo"), QStringLiteral("Codigo")},
        {QStringLiteral("Classificação"), QStringLiteral("Classificacao")},
        {QStringLiteral("Classificação Fiscal"), QStringLiteral("Classificacao fiscal")},
        {QStringLiteral("Marca"), QStringLiteral("Marca do produto")},
        {QStringLiteral("Nivel / Alfa"), QStringLiteral("Nivel / Alfa")},
        {QStringLiteral("Nome"), QStringLiteral("Nome")},
        {QStringLiteral("Referencia"), QStringLiteral("referencia do produto")},
        {QStringLiteral("Ref. Fornecedor"), QStringLiteral("Ref Fornec")},
        {QStringLiteral("Formula"), QString()},
    };
    return ordens;
}

const OrdemPesquisaProduto& OrdemProdutoDoItem(int item)
{
    const QList<OrdemPesquisaProduto>& ordens = OrdensPesquisaProduto();
    // A negative item, or one of 9 or more, falls back to Nome.
    return item >= 0 && item < ordens.size() ? ordens[item] : ordens[kOrdemNome];
}

std::optional<QVariantList> ChaveProduto(int item, const QString& texto, int filial)
{
    QVariantList chave{filial};
    switch (item) {
        case kOrdemFormula:
            return std::nullopt;
        case kOrdemCodigo: {
            bool ok = false;
            const int codigo = texto.trimmed().toInt(&ok);
            // A code that is not a number adds nothing, leaving a key of the branch alone.
            if (ok) chave << codigo;
            return chave;
        }
        case kOrdemClassificacao:
            return chave << niveisDoTexto(texto, 6);
        case kOrdemNivelAlfa:
            chave << niveisDoTexto(texto, 5);
            // A name is added only when the text goes past 18 characters: a 20-character text adds
            // its last two.
            if (texto.size() > kInicioNomeNivelAlfa) chave << texto.mid(kInicioNomeNivelAlfa, kLarguraNomeNivelAlfa);
            return chave;
        default:
            // Classificação Fiscal, Marca, Nome and both reference orders seek the whole text,
            // untrimmed.
            return chave << texto;
    }
}

}  // namespace plexon::products
