#pragma once
// The page "Tamanho" of the product register: the product's sizes, each with its own prices,
// batch figures, EAN code and group, entered one by one or several at once from a text cut at
// its commas; every new size text registered once as a grade of the company and copied to the
// stores. Sizes are saved as they are entered, not by the product's "Gravar".
#include "foundation/FieldBindings.h"

#include <QObject>
#include <QString>
#include <QVariantList>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace plexon::ui {
class DatasetModel;
}

namespace plexon::products {

class TFoCadProduto;

class SizesPage : public QObject {
    Q_OBJECT
public:
    // Fills the form's page TsTamanho.
    explicit SizesPage(TFoCadProduto& form);

    // Handlers, callable directly.
    void TamanhoBotaoIncluirClick();
    void TamanhoBotaoAlterarClick();
    void TamanhoBotaoExcluirClick();
    void TamanhoBotaoOKClick();
    void TamanhoBotaoCancelarClick();
    void BtnIncluirVariosClick();  // "Incluir" of " Incluir vários de uma só vez "

    // The page's buttons follow the register's right to write.
    void habilitaBotoes(bool habilitados);
    // The boxes of the row being edited.
    foundation::FieldBindings& campos() { return campos_; }

    QTableView* DBGridTamanho;
    QPushButton *TamanhoBotaoIncluir, *TamanhoBotaoAlterar, *TamanhoBotaoExcluir, *TamanhoBotaoOK,
        *TamanhoBotaoCancelar, *BtnIncluirVarios;
    QWidget* PnlEdicaoTamanho;
    QGroupBox* GbIncluirVarios;
    QLineEdit* EdTamanhos;

private:
    void criaPagina();
    void mostraEdicao(bool editando);
    // After the grades were written: each new one copied to the stores; codes run out reported.
    void concluiGrades(const QList<int>& novas, bool semCodigo);

    TFoCadProduto& form_;
    ui::DatasetModel* modelo_;
    foundation::FieldBindings campos_;
    QVariantList incluido_;  // the key of the size "Incluir" posted, until OK or Cancelar
    bool editando_ = false;
    bool habilitados_ = true;
};

}  // namespace plexon::products
