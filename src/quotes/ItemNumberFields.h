#pragma once
// The number fields of an item panel (quantity, prices, discounts, totals): each line edit shows
// its field with at least its own decimals and up to the money type's four, and is written back
// only when the user changed its text, so a stored value is never cut to what the edit shows.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QWidget;

namespace plexon::db {
class Dataset;
}
namespace plexon::ui {
struct GridColumn;
}

namespace plexon::quotes {

class ItemNumberFields {
public:
    void liga(QLineEdit* edit, const QString& campo, int decimais);
    // The six price fields of an item, right-aligned: `Quantidade` with 3 decimals, `PrecoUniBru`,
    // `ValDesc`, `PerDesc`, `PrecoUniLiq` and `TotalItem` with 2.
    void ligaPrecos(QLineEdit* quantidade, QLineEdit* precoUniBru, QLineEdit* valDesc, QLineEdit* perDesc,
                    QLineEdit* precoUniLiq, QLineEdit* totalItem);
    // Shows the fields of the record (all, or the ones named).
    void carrega(db::Dataset& item);
    void mostra(db::Dataset& item, const QStringList& campos);
    // Empties every edit (a closed panel shows no item).
    void limpa();
    // Writes the edits the user changed (read-only ones never); a text that is not a number
    // is refused with an error box that names the edit, and the focus on it: false then.
    bool grava(db::Dataset& item);

    // The edit of a field; null when none shows it.
    QLineEdit* caixa(const QString& campo) const;

private:
    struct Campo {
        QLineEdit* edit;
        QString campo;
        int decimais;
    };
    QList<Campo> campos_;
    QHash<QLineEdit*, QString> carregados_;  // text as shown
};

// The six price columns of an item grid, in the order of ligaPrecos: `Quantidade` with
// `casasQuantidade` decimals and the prices and discounts with every decimal they have, the total
// to the cent (foundation::colunaPreco, colunaValor).
QList<ui::GridColumn> colunasPrecos(int casasQuantidade);

// The checks of an item's save (RecusaDoItem, PrecoZerado) on screen: a refusal is shown and
// its box, given by `caixa` for a field name, takes the focus; a part or service without a price
// is asked about, the gross price focused when the user says no. True when the save may go on.
bool confereItemNaTela(db::Dataset& item, const std::function<QWidget*(const QString&)>& caixa);

// An item of the main and the firm editors is a part or a service taken from the picker: one
// whose kind (`TipoItem`) no pick gave is refused with kEscolhaProduto, the picker's button
// `escolha` focused. True when the save may go on.
bool confereEscolhaNaTela(db::Dataset& item, QWidget* escolha);
inline const QString kEscolhaProduto = QStringLiteral("Escolha a peça ou o serviço do item (Peças / Serviços).");

}  // namespace plexon::quotes
