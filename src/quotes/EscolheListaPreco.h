#pragma once
// Chooses one of the branch's named price lists (`NOMLISTA`); the product's price field of the
// chosen list is left in CampoListaPreco. Created at start-up and kept alive.
#include <QDialog>

class QComboBox;
class QPushButton;

namespace plexon::db {
class Table;
}

namespace plexon::quotes {

class TfoEscolheListaPreco : public QDialog {
    Q_OBJECT
public:
    explicit TfoEscolheListaPreco(QWidget* parent = nullptr);

    void FormShow();                    // opens NOMLISTA; list 1 preselected
    void BitBtn1Click();                // "OK": CampoListaPreco and close with OK
    void done(int resultado) override;  // every close: NOMLISTA closes

    QComboBox* DBLookupComboBox1;
    QPushButton* BitBtn1;
    db::Table* tbNomLista;

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfoEscolheListaPreco* foEscolheListaPreco = nullptr;

// The price field of the list chosen at the last OK ("Lista3").
inline QString CampoListaPreco;

// The product's price field of a list code: "Lista1" to "Lista10"; empty for any other code, so
// that nothing but those fields can reach a statement.
QString campoDaListaPreco(const QString& codigoLista);

// Shows the chooser modally (created on first use); the price field chosen, or empty when it
// was closed without OK.
QString EscolheListaPreco();

}  // namespace plexon::quotes
