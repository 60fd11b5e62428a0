#pragma once
// "Pesquisa Avançada de Produtos": lists the rows of a query that the caller writes (returning
// FILIAL, COD_REDUZ, NOME1 and UNID_PAD of Estproma); a double-click on a row (or Enter in the
// grid) leaves its code in `CodProdutoPesquisaAvancada` and ends with OK; "Fechar" or closing
// the window ends with Cancel.
#include <QDialog>
#include <QVariantList>

class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
}

namespace plexon::products {

// The product chosen in the last advanced search that ended with OK.
inline int CodProdutoPesquisaAvancada = 0;

class TfoPesqAvancadaProdutos : public QDialog {
    Q_OBJECT
public:
    explicit TfoPesqAvancadaProdutos(QWidget* parent = nullptr);

    void DBGrid1DblClick();
    void Button1Click();  // "Fechar"
    void done(int resultado) override;

    QTableView* DBGrid1;
    QPushButton* Button1;
    db::Query* qrPesq;  // the caller's query, on the company alias
};

// Runs the caller's query with its values bound (typed text never goes into the statement),
// shows the rows modally and returns true when a row was chosen.
bool PesquisaAvancadaProdutos(const QString& sql, const QVariantList& valores);

}  // namespace plexon::products
