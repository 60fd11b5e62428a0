#pragma once
// The search orders of the customer list: for each item of "Ordem de Pesquisa", the label of
// the search box, the index of the list and the key a typed text seeks.
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace plexon::customers {

struct OrdemPesquisa {
    QString item;    // text of the item
    QString rotulo;  // label of the search box
    QString indice;  // index of the list (empty: the primary key)
};

enum OrdemClifor {
    kOrdemCodigo = 0,
    kOrdemNome = 1,
    kOrdemFantasia = 2,
    kOrdemCgc = 3,
    kOrdemVendedorCidade = 4,
    kOrdemVendedorNome = 5,
    kOrdemFone = 6,
    kOrdemCidade = 7,
    kOrdemBairro = 8,
    kOrdemEndereco = 9,
};

// The ten orders, by item.
const QList<OrdemPesquisa>& OrdensPesquisaClifor();
// The order of an item; "Nome" when none is chosen (-1) or the item is unknown.
const OrdemPesquisa& OrdemDoItem(int item);

// Where the list goes for a text typed under an order: the index to seek on and the key
// values after the branch.
struct ChaveBusca {
    QString indice;
    QVariantList valores;
};
// The key for the text; nothing when the text cannot be one (a code that is no number, a
// CPF/CNPJ whose first character is not the kind's digit), so that the list stays where it is.
std::optional<ChaveBusca> ChaveDaBusca(int item, const QString& texto, int filial);

// The digits a text begins with ("12x" gives "12").
QString DigitosIniciais(const QString& texto);

}  // namespace plexon::customers
