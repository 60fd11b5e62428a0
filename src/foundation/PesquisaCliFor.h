#pragma once
// Quick customer/supplier search: every row of `CLIFOR` of the company, ordered by the column
// chosen in "Ordem"; typing positions on the first row that starts with the text. "OK" leaves
// the row's code in CodCliforPesquisado (and CodCliforPesquisaRapida), "Fechar" (or Esc)
// leaves 0.
// The dialog releases itself when it closes.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::foundation {

class TfoPesquisaCliFor : public QDialog {
    Q_OBJECT
public:
    explicit TfoPesquisaCliFor(QWidget* parent = nullptr);
    ~TfoPesquisaCliFor() override;  // empties foPesquisaCliFor

    // Handlers, callable directly.
    void FormShow();       // opens on "NOME" whatever was chosen before
    void MontaPesquisa();  // the query in the chosen order; focus to Edit1
    void Edit1Enter();     // entering the edit empties it
    void Edit1Change();    // positions on the first row matching the text
    void Button1Click();   // "OK"
    void Button2Click();   // "Fechar"

    void done(int resultado) override;  // every close: the query closes; any but "OK" leaves 0

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QTableView* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    db::Query* qrPesq;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void guardaCodigo(int codigo);

    ui::DatasetModel* modelo_;
};

// The dialog while it exists; emptied when it is released.
inline TfoPesquisaCliFor* foPesquisaCliFor = nullptr;
// The code chosen in the last quick search (0 after "Fechar").
inline int CodCliforPesquisaRapida = 0;

// Creates the dialog when there is none, shows it modally and returns CodCliforPesquisado.
int PesquisaRapidaCliFor();

}  // namespace plexon::foundation
