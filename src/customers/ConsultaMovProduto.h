#pragma once
// "Consulta Movimentação de Produto": the invoice items of the branch under a set of filters,
// coloured by the direction of the movement, with quantity and value totals, printable as the
// standardised grid report. The customer register and the product register open it.
#include "foundation/LayoutGrid.h"

#include <QDialog>
#include <QList>
#include <array>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
}

namespace plexon::customers {

class MovimentoGridModel;

inline const QString kAcessoConsMovProduto = QStringLiteral("AcessoConsMovProduto");
inline const QString kNomeJanelaMovProduto = QStringLiteral("foConsultaMovProduto");

class TfoConsultaMovProduto : public QDialog {
    Q_OBJECT
public:
    explicit TfoConsultaMovProduto(QWidget* parent = nullptr);
    ~TfoConsultaMovProduto() override;

    // Handlers, callable directly.
    void btConsultarClick();
    void DBGrid1TitleClick(int coluna);
    void btListarClick();
    void btFecharClick();
    void btAjudaClick();
    void btPesqProdutoClick();
    void btPesqHistoricosClick();
    void btPesqClienteClick();
    void RestauraColunasClick();

    QLineEdit *eDtInicial, *eDtFinal, *edLike, *eHistoricos, *eProduto, *eCliente, *eReferencia, *eReferenciaFornec,
        *eMarca, *eCfop, *eFtUnidadeMedida, *eFtParametro;
    std::array<QLineEdit*, 5> eNivel;
    QPushButton *btConsultar, *btListar, *btFechar, *btAjuda, *btPesqProduto, *btPesqHistoricos, *btPesqCliente;
    QTableView* DBGrid1;
    QMenu* PopupGrid;
    QLabel *lbQuantidade, *lbValor;
    db::Query* qrMovimento;

    // The order column (a field of the result) and whether closing stores the grid's layout.
    QString OrdemColuna;
    bool SalvaLayout = false;

protected:
    void done(int resultado) override;

private:
    QWidget* criaFiltros();
    QWidget* criaLegenda();
    void consulta();
    void somaTotais();

    MovimentoGridModel* modelo_;
    QList<foundation::ColunaGrid> layoutGravado_;  // the layout last stored
};

// Opens the window modally with its product and customer boxes filled, after the right to it.
void AbreConsultaMovProduto(const QString& produto, const QString& cliente);

}  // namespace plexon::customers
