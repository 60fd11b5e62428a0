#pragma once
// Advanced customer search: lists the rows of a query that the caller writes (returning
// FILIAL, COD_CLIFOR and NOME of CLIFOR); a double-click on a row (or Enter in the grid) leaves its code in
// CodCliforPesquisado (and CodCliforPesquisaAvancada) and its name in NomeCliforPesquisado and
// ends with OK; "Fechar" ends with Cancel and writes nothing. Releases itself when closed.
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::foundation {

class TfoPesqAvancadaClifor : public QDialog {
    Q_OBJECT
public:
    explicit TfoPesqAvancadaClifor(QWidget* parent = nullptr);
    ~TfoPesqAvancadaClifor() override;  // empties foPesqAvancadaClifor

    void DBGrid1DblClick();  // takes the current row; Enter in the grid does the same
    void Button1Click();     // "Fechar"

    void done(int resultado) override;  // every close: the query closes

    QTableView* DBGrid1;
    QPushButton* Button1;
    db::Query* qrPesq;  // the caller's query, on the company alias

private:
    ui::DatasetModel* modelo_;
};

inline TfoPesqAvancadaClifor* foPesqAvancadaClifor = nullptr;
// The code chosen in the last advanced search that ended with OK.
inline int CodCliforPesquisaAvancada = 0;

// Values bound to the named parameters of the caller's query (":Nome" -> "%SILVA%").
using ValoresPesquisa = QList<QPair<QString, QVariant>>;

// Creates the dialog, runs the caller's query with the values bound (typed text never goes
// into the text of the query), shows the rows modally and returns true when a row was chosen.
// Query errors reach the caller as db::DbError, with no dialog left behind.
bool PesquisaAvancadaClifor(const QString& sql, const ValoresPesquisa& valores);

// What the registers' "Pesquisa Avançada" says when its box is empty.
inline const QString kPesquisaAvancadaSemTexto =
    QStringLiteral("Digite parte do nome na caixa de pesquisa para a Pesquisa Avançada.");

}  // namespace plexon::foundation
