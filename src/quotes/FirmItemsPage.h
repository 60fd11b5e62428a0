#pragma once
// The items of the firm editor's closing page: "Consulta Itens" (the grid of the open
// document's items with Incluir, Alterar, Excluir) and "Cadastra Itens" (one item being
// entered), never shown together, and the document totals. Each item save is one write
// transaction: the stock its part holds on a service order moves from the stored quantity to
// the new one, the item is posted, the totals summed and the header posted. The editor's own
// types ("Con", "Ins") reserve nothing.
#include "foundation/FieldBindings.h"
#include "quotes/DocumentItems.h"
#include "quotes/ItemNumberFields.h"
#include "quotes/ProductSources.h"

#include <QObject>
#include <optional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace plexon::db {
class Table;
}

namespace plexon::quotes {

class FirmItemsPage : public QObject {
    Q_OBJECT
public:
    // Builds the two item pages into `area`; `cabecalho` is the editor's header, `itens` its
    // items following it.
    FirmItemsPage(QWidget* area, db::Table& cabecalho, db::Table& itens);

    QString ModoItem;  // "I" entering, "A" altering, empty otherwise
    bool itemAberto() const { return !ModoItem.isEmpty(); }

    // Handlers, callable directly.
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    void GravarClick();
    void CancelarClick();
    void PecasServicosClick();
    void CalculaPrecoLiq();  // on leaving a number box of the item
    void CalculaTotais();    // into the open header, not posted

    // The item list, its buttons enabled when the document can be changed.
    void mostraConsulta(bool editavel);
    // An item left open when the document is saved, cancelled or closed is dropped first.
    void cancelaItemAberto();

    QStackedWidget* PcItens;
    QWidget* TsConsultaItens;
    QWidget* TsCadastraItens;
    QTableView* DBGridItens;
    QPushButton* BtnIncItem;
    QPushButton* BtnAltItem;
    QPushButton* BtnExcItem;
    QPushButton* BtnPecasServicos;
    QPushButton* BtnGravarItem;
    QPushButton* BtnCancelarItem;
    QLineEdit* EdDescrProd;
    QLineEdit* EdDescrProd2;
    QLineEdit* EdQuantidade;
    QLineEdit* EdPrecoUniBru;
    QLineEdit* EdValDesc;
    QLineEdit* EdPerDesc;
    QLineEdit* EdTotalItem;

private:
    void criaConsulta();
    void criaCadastro();
    DocumentKey documento() const;
    DocumentItems itens() const;
    void carrega();
    bool grava();  // false: a number was refused
    // The item page shown for the item in edit; the focus in `foco` (none: the page's first box, by the
    // register's rule for an edit just opened).
    void abreCadastro(QWidget* foco = nullptr);

    db::Table& cabecalho_;
    db::Table& itens_;
    ItemNumberFields numeros_;               // written only where the user changed them
    std::optional<ItemGuardado> guardado_;   // the stored item being altered
    ProductSources fontes_{};                // the picker's parts and services, made at first use
    bool editavel_ = true;
};

}  // namespace plexon::quotes
