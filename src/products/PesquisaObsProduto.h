#pragma once
// "Brixel - Pesquisa por Observação do Produto:": the branch's products with their observation
// lines (a product without lines once, a product with n lines n times), searched by name,
// observation, brand, a list of codes, fixed observation and reference. "Selecionar" (or a
// double-click) leaves the row's code in `CodProdutoPesquisaObs` and closes the dialog.
#include <QDialog>
#include <QString>
#include <QVariantList>

class QLineEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
}

namespace plexon::products {

// The product chosen in the last search by observation; 0 when none was.
inline int CodProdutoPesquisaObs = 0;

// What the search's boxes hold.
struct FiltrosPesquisaObs {
    QString nome, observacao, marca, codigos, observacaoFixa, referencia;
};

// The search's statement and values: every typed text bound as a parameter and taken as plain
// characters ("50%" finds the text 50%). A code list that is not whole numbers separated by
// commas gives `recusa`, the message that names it, and no statement.
struct ConsultaPesquisaObs {
    QString sql;
    QVariantList valores;
    QString recusa;
};
ConsultaPesquisaObs MontaPesquisaObs(int filial, const FiltrosPesquisaObs& filtros);

class TfoPesquisaObsProduto : public QDialog {
    Q_OBJECT
public:
    explicit TfoPesquisaObsProduto(QWidget* parent = nullptr);

    void BtnPesquisarClick();
    void BtnSelecionarClick();  // a double-click on the grid does the same
    void BtnCancelarClick();
    void done(int resultado) override;

    QLineEdit *EdNome, *EdObservacao, *EdMarca, *EdCodigo, *EdObservacaoFixa, *EdReferencia;
    QPushButton *BtnPesquisar, *BtnCancelar, *BtnSelecionar;
    QTableView* DBGrid1;
    db::Query* qrPesquisa;
};

}  // namespace plexon::products
