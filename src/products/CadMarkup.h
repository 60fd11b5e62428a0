#pragma once
// The mark-up models ("Cadastro e Consulta de Markup :"): named sets of discounts, taxes,
// freight and profit margin that a product points to by `Codigo_Markup`. The grid lists the
// models of every branch; a new model takes the next code of the current branch. Opened modally
// by the product register's "$" and released when closed.
#include "foundation/FieldBindings.h"
#include "foundation/RowEditDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace plexon::db {
class Table;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::products {

class TfoCadMarkup : public foundation::RowEditDialog {
    Q_OBJECT
public:
    // `somenteConsulta` (opened from a consulted product): the models only show.
    explicit TfoCadMarkup(QWidget* parent = nullptr, bool somenteConsulta = false);

    void FormShow();
    void BtnIncluirClick();
    void BtnEditarClick();
    void BtnExcluirClick();
    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnLocalizaClick();

    void done(int resultado) override;  // every close: the table closes

    db::Table* tbMarkup;
    QTableView* DBGrid1;
    QWidget *PnlPesquisa, *PnlEdicao;
    QPushButton *BtnIncluir, *BtnEditar, *BtnExcluir, *BtnGravar, *BtnCancelar, *BtnLocaliza, *BtnFechar;
    QLineEdit *EdCodigo, *EdDescricao;  // search
    QLineEdit *DbeCodigo_Markup, *DbeDescricao, *DbePer_Desconto1, *DbePer_Desconto5, *DbeIpi, *DbeMargemLucro;
    QRadioButton* RbModeloCalculo;
    QString Modo;  // "I" inserting, "A" editing
    // The boxes of the model being edited.
    foundation::FieldBindings& campos() { return campos_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaTela();
    void editando(bool sim);
    void mostraModelo();  // the current model in the edit panel
    void gravaLog(const QString& acao, const QString& texto);
    foundation::FieldBindings campos_;
    ui::DatasetModel* modelo_;
    bool somenteConsulta_;
};

// "$" of the product register: the models, modally.
void AbreCadMarkup(QWidget* parent, bool somenteConsulta);

}  // namespace plexon::products
