#pragma once
// "Brixel - Consulta Entradas de Produtos:": the purchase entries of one product of the branch
// since a chosen date, newest first, with supplier, invoice, quantity, unit cost and unit price;
// the result lives in memory only. The product register opens it modally on its product; the
// product can be changed inside it.
#include "products/EntradasProduto.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace plexon::db {
class Table;
}

namespace plexon::products {

class TfoConsultaEntradasProdutos;
// The dialog while it is open.
inline TfoConsultaEntradasProdutos* foConsultaEntradasProdutos = nullptr;

inline const QString kAcessoConsultaEntradasECustos = QStringLiteral("AcessoConsultaEntradasECustos");

class TfoConsultaEntradasProdutos : public QDialog {
    Q_OBJECT
public:
    explicit TfoConsultaEntradasProdutos(QWidget* parent = nullptr);
    ~TfoConsultaEntradasProdutos() override;

    // Handlers, callable directly.
    void btConsultarClick();
    void btPesqProdutoClick();
    void btFecharClick();

    // Makes the current branch's product `codReduz` the dialog's product; false when there is none.
    bool PosicionaProduto(int codReduz);

    QLineEdit *edDataInicial, *edCodigo, *edDescricao, *edProdutoPesquisado;
    QPushButton *btPesqProduto, *btConsultar, *btFechar;
    QTableView* DBGrid1;
    QGroupBox* gbInformacoes;
    QLabel *lbLista1, *lbDataLista1, *lbCodFornecedor, *lbNomeFornecedor;
    db::Table* TEstproma;

private:
    void mostraProduto();
    void mostraEntradas(const std::vector<EntradaProduto>& entradas);

    QStandardItemModel* resultado_;
    bool fornecedoresAbertos_ = false;  // the supplier's name shows from the first "Consultar" on
};

// The register's entry: the permission, then the dialog on the current branch's product
// `codReduz`, shown modally and freed when it closes.
void AbreConsultaEntradasProdutos(int codReduz, QWidget* parent = nullptr);

}  // namespace plexon::products
