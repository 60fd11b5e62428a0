#pragma once
// The price worksheet of the product register (page "Preços", installations 86, 132, 239 and
// 277): one `Precos` row per product of every branch, from the purchase price through the net
// cost to seven margin prices, a retail and a wholesale price. The retail price becomes list 1
// of the row's product, the wholesale price list 2 and the net cost its last cost: in the
// register's own record when the row is the register's product (which must then be in edit),
// otherwise in that product's own row, held against the other workstations and posted with the
// worksheet's row in one unit of work.
#include "core/Currency.h"
#include "foundation/FieldBindings.h"

#include <QVariant>
#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Table;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::products {

// The register's product as the worksheet sees it.
struct SheetOwnProduct {
    std::function<int()> codigo;           // 0: none
    std::function<bool()> emEdicao;        // in insert or edit
    std::function<QVariant(const QString&)> valor;                   // a field as the boxes show it
    std::function<void(const QString& campo, double valor)> grava;  // into the record being edited
    std::function<void()> mostraPrincipal;  // "Gravar" ends on the page "Principal"
};

class PriceSheet : public QWidget {
    Q_OBJECT
public:
    PriceSheet(SheetOwnProduct proprio, QWidget* parent = nullptr);

    // Opens and closes the worksheet's tables (the margin row made when there is none).
    void abreTabelas();
    void fechaTabelas();
    // Price lists blocked for the user: margins, grid and lower panel closed.
    void bloqueia(bool bloqueado);
    // The register's product consulted: the worksheet is read and searched, but takes no typing
    // (its grid, margins, wholesale index, F11/F12 and "Gravar" are off).
    void consulta(bool consultando);

    // Handlers, callable directly.
    void TabSheet9Show();
    // A typed cell of the current row: the value stored and its rule run, the row posted.
    void AlteraCampo(const QString& campo, const QVariant& valor);
    void CalculaPrecoCompraLiq();
    void IndiceAtacadoChange(int codigo);
    // F11 (wholesale) and F12 (retail) take the price of the grid's margin column.
    void TeclaMargem(bool varejo);
    void MargemExit(int n);
    void EdPesquisaCodigoEnter();
    void EdPesquisaDescricaoEnter();
    void EdPesquisaMarcaEnter();
    void EdPesquisaChange(int ordem, const QString& texto);
    void BtnGravarPrecosClick();

    db::Table *tbPrecos, *tbPrec, *tbMargem, *tbInd, *tbProd;  // tbProd also gives the row's "Ref.Fornec."
    QGroupBox* GbMargens;
    QList<QLineEdit*> EdMargens;
    // The boxes of the margin factors.
    foundation::FieldBindings& margens() { return margens_; }
    QTableView* DbgAlteraListaPrecos;
    QWidget* PnlInferior;
    QLineEdit *EdPesquisaCodigo, *EdPesquisaDescricao, *EdPesquisaMarca, *EdDescricao, *EdMarca, *EdRefFornec;
    QComboBox* CbIndices;
    QPushButton* BtnGravarPrecos;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Gravacoes;  // what a change writes into the row's product
    void criaPagina();
    void reabrePrecos(int ordem);
    void mostraLinha();
    void carregaIndices();
    // The rules that a change of this field runs on the row in edit, collecting the product's writes.
    void aplicaRegras(const QString& campo, Gravacoes& g);
    void recalculaLiquido(Gravacoes& g);
    void precoVarejo(Gravacoes& g);
    void precoAtacado(Gravacoes& g);
    bool atacadoPeloIndice(Gravacoes& g, bool avisa);
    // Posts the row in edit with the product's writes; false (all cancelled) when refused.
    bool gravaLinha(Gravacoes& g);
    bool linhaDoProprio();
    double fator(int n);

    SheetOwnProduct proprio_;
    foundation::FieldBindings margens_;
    ui::DatasetModel* modelo_ = nullptr;
    int ordem_ = 0;  // 1 code, 2 description, 3 brand
    bool bloqueado_ = false;
    bool consultando_ = false;
    // Whether what the user types is taken: neither blocked nor consulting.
    bool escreve() const { return !bloqueado_ && !consultando_; }
    void aplicaBloqueio();
};

// Posts margin factor n into the margin row, which the caller holds in edit, and rewrites that
// column of every `Precos` row in the same unit of work. False when the column keeps its prices
// (a dividing factor of 0); the factor is posted all the same.
bool GravaFatorMargem(db::Table& margens, int instalacao, int n, double fator);

}  // namespace plexon::products
