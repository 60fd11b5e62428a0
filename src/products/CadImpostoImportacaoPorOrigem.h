#pragma once
// "Brixel - Imposto de Importação Por Origem (País) :": the import-tax rate of one product per
// country of origin, kept row by row with "Incluir", "Alterar", "Excluir" and their "Gravar" /
// "Cancelar"; each written row logged after it is written.
#include "foundation/FieldBindings.h"
#include "foundation/RowEditDialog.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Table;
}

namespace plexon::products {

class TFoCadImpostoImportacaoPorOrigem : public foundation::RowEditDialog {
    Q_OBJECT
public:
    // On the product (`filial`, `codigo`) whose name and reference the group "Produto :" shows;
    // `somenteConsulta` (a consulted product) shows the rates and offers no change.
    TFoCadImpostoImportacaoPorOrigem(int filial, int codigo, const QString& nome, const QString& referencia,
                                     bool somenteConsulta = false, QWidget* parent = nullptr);

    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnSairClick();
    void DbcNomePaisChange();  // a country chosen by its name gives its code
    void done(int resultado) override;

    QString ModoImportacao;  // "I" or "A" while a row is edited
    // The boxes of the row being edited.
    foundation::FieldBindings& campos() { return campos_; }
    db::Table* TbImpostoImp;
    QTableView* DBGrid1;
    QGroupBox* GbDadosImposto;
    QLineEdit *DbeCodPais, *DbePercImpImportacao;
    QComboBox* DbcNomePais;
    QPushButton *BtnIncluir, *BtnAlterar, *BtnExcluir, *BtnSair, *BtnGravar, *BtnCancelar;

private:
    void mostraEdicao(bool editando);
    void mostraLinha();  // the current row in the data group
    QString nomePais(const QString& codigo) const;

    foundation::FieldBindings campos_;
    int filial_, codigo_;
    bool somenteConsulta_;
};

// Opens the dialog modally on a product.
void AbreImpostoImportacao(int filial, int codigo, const QString& nome, const QString& referencia,
                           bool somenteConsulta);

}  // namespace plexon::products
