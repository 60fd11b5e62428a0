#pragma once
// The product and service picker ("Seleção de Peças e Serviços"): services above, parts below,
// each with search fields that move its grid; "OK" of either group copies the highlighted
// product into the item being entered in the editor that opened it. Created on first use and
// released when it closes.
#include "quotes/ProductSources.h"

#include <QDialog>

class QAction;
class QEvent;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Dataset;
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::quotes {

class TfoEscolheProdServ : public QDialog {
    Q_OBJECT
public:
    // `tbPec` and `qrServ` are the editor's (ProductSources); `item` its item record, in insert
    // or edit state.
    TfoEscolheProdServ(db::Table* tbPec, db::Query* qrServ, db::Dataset* item, EditorServido editor,
                       QWidget* parent = nullptr);
    ~TfoEscolheProdServ() override;  // empties foEscolheProdServ

    // Handlers, callable directly.
    void FormShow();
    void EdCodPecEnter();  // each part field empties the three and orders the grid by its index
    void EdRefPecEnter();
    void EdNomePecEnter();
    void EdCodPecChange();  // the grid moves to the first part at or after the typed value
    void EdRefPecChange();
    void EdNomePecChange();
    void EdCodServEnter();  // each service field empties both and orders the list by its column
    void EdNomeServEnter();
    void EdCodServChange();   // the service with that code
    void EdNomeServChange();  // the first service whose name begins with the text
    void BtOkPecClick();
    void BtOkServClick();
    void BtFecharClick();
    void ObservacoesDoProduto1Click();

    void done(int resultado) override;

    // The level editor's item mode ("I1", "I2", "I3", "A"): the indent of the description.
    QString ModoItem;

    QTableView* DBGridServ;
    QLineEdit* EdCodServ;
    QLineEdit* EdNomeServ;
    QPushButton* BtOkServ;
    QPushButton* BtFechar;
    QTableView* DBGridPec;
    QLineEdit* EdCodPec;
    QLineEdit* EdRefPec;
    QLineEdit* EdNomePec;
    QPushButton* BtOkPec;
    QAction* ObservacoesDoProduto1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void entraEmPeca(const QString& indice);
    void procuraPeca(QLineEdit* campo, bool numerico);
    void entraEmServico(const QString& ordem);
    void copiaProduto(db::Dataset& origem, const QString& tipoItem);
    QString descricao(const QString& nome) const;

    db::Table* tbPec_;
    db::Query* qrServ_;
    db::Dataset* item_;
    EditorServido editor_;
    ui::DatasetModel* modeloPec_;
    ui::DatasetModel* modeloServ_;
};

// The picker while it is open.
inline TfoEscolheProdServ* foEscolheProdServ = nullptr;

// Creates the picker on first use and shows it modally (through the dialog seam); returns the
// modal result. `modoItem` is the level editor's item mode ("I1", "I2", "I3", "A") for the
// description indent.
int mostraEscolheProdServ(db::Table* tbPec, db::Query* qrServ, db::Dataset& item, EditorServido editor,
                          const QString& modoItem = {});

}  // namespace plexon::quotes
