/*
 * Maps each entry of the customer/supplier search-order list to two captions and an index name. It
 * also turns the text typed for a chosen entry into that index name plus key values, the branch
 * always first. OrdemDoItem falls back to the name entry for an out-of-range item. ChaveDaBusca
 * parses the text by the kind of key: an integer, a type digit followed by the document, or the
 * text as typed.
 */
#include "customers/SearchOrders.h"

namespace plexon::customers {

namespace {

const QString kPrimario;
const QString kIndiceVendedorCidade = QStringLiteral("Vendedor/Cidade/Nome");

// Empty text, letters or a value outside the int range give nullopt.
std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

const QList<OrdemPesquisa>& OrdensPesquisaClifor()
{
    static const QList<OrdemPesquisa> ordens{
        {QStringLiteral("Codigo"), QStringLiteral("Código"), kPrimario},
        {QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("Nome do Cliente/Fornecedo")},
        {QStringLiteral("Fantasia"), QStringLiteral("Fantasia"), QStringLiteral("Fantasia/Cidade")},
        {QStringLiteral("Cgc"), QStringLiteral("Cgc"), QStringLiteral("Tipo/Cgc")},
        {QStringLiteral("Vendedor / Cidade"), QStringLiteral("Vendedor"), kIndiceVendedorCidade},
        {QStringLiteral("Vendedor / Nome"), QStringLiteral("Vendedor"), QStringLiteral("Vendedor/Nome")},
        {QStringLiteral("Fone"), QStringLiteral("Código"), kPrimario},
        {QStringLiteral("Cidade"), QStringLiteral("Código"), kPrimario},
        {QStringLiteral("Bairro"), QStringLiteral("Código"), kPrimario},
        {QStringLiteral("Endereço"), QStringLiteral("Código"), kPrimario},
    };
    return ordens;
}

const OrdemPesquisa& OrdemDoItem(int item)
{
    const QList<OrdemPesquisa>& ordens = OrdensPesquisaClifor();
    // An index of -1, or any index past the end, gets the name entry.
    return item >= 0 && item < ordens.size() ? ordens[item] : ordens[kOrdemNome];
}

std::optional<ChaveBusca> ChaveDaBusca(int item, const QString& texto, int filial)
{
    const OrdemPesquisa& ordem = OrdemDoItem(item);
    switch (item) {
        case kOrdemCodigo:
        case kOrdemFone:
        case kOrdemBairro:
        case kOrdemEndereco:
        case kOrdemVendedorCidade:
        case kOrdemVendedorNome: {
            // Text that is not a whole integer yields no key at all.
            const std::optional<int> n = inteiro(texto);
            if (!n) return std::nullopt;
            return ChaveBusca{ordem.indice, {filial, *n}};
        }
        case kOrdemCgc: {
            if (texto.isEmpty()) return ChaveBusca{ordem.indice, {filial}};
            const std::optional<int> tipo = inteiro(texto.left(1));
            if (!tipo) return std::nullopt;
            // For example, '112345678000199' gives type 1 and '12345678000199'. A first character
            // that is not a digit yields no key.
            return ChaveBusca{ordem.indice, {filial, *tipo, texto.mid(1, 20)}};
        }
        case kOrdemCidade:
            // Only the customers without a seller: the city is the second key part after seller 0.
            return ChaveBusca{kIndiceVendedorCidade, {filial, 0, texto.toUpper()}};
        default:
            // Name, fantasy name and any unknown item search by the text exactly as typed.
            return ChaveBusca{ordem.indice, {filial, texto}};
    }
}

QString DigitosIniciais(const QString& texto)
{
    // For example, '123abc' gives '123', and text that starts with a non-digit gives an empty
    // string.
    qsizetype n = 0;
    while (n < texto.size() && texto[n].isDigit()) ++n;
    return texto.left(n);
}

}  // namespace plexon::customers
