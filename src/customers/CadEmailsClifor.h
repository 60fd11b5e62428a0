#pragma once
// The further e-mail addresses of a customer or supplier ("Cadastro de Emails de Clientes e
// Fornecedores :"), to which the electronic invoices are mailed: a list page and an edit page,
// one shown at a time. The register creates the form for its current record, shows it modally
// and frees it when it closes.
#include "foundation/FieldBindings.h"
#include "foundation/RowEditDialog.h"
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace plexon::db {
class Dataset;
class Table;
}  // namespace plexon::db

namespace plexon::customers {

// Kind of an address that is the customer's own ("CLIENTE").
inline const QString kTipoEmailCliente = QStringLiteral("0");

// The register's own e-mail box while it holds the record in insert or alter (the register's
// save writes that box over the stored e-mail): `editando` says whether it does now, and
// `preenche` fills the box with an address when it is empty, saying whether it did.
struct EmailEmEdicao {
    std::function<bool()> editando;
    std::function<bool(const QString& email)> preenche;
};

// The next `Ordem` of the customer: the highest plus 1, 1 for the first.
int ProximaOrdemEmail(db::Table& emails, int filial, int cliente);

// Posts the address row (in insert or edit) dated today. A kind "0" address also fills the
// customer's empty main e-mail in the same unit of work, through the record held under its lock
// (or the register's box while it types the record). True when the main e-mail was filled.
bool GravaEmailClifor(db::Table& emails, const EmailEmEdicao& emEdicao = {});

class TFoCadEmailsClifor : public foundation::RowEditDialog {
    Q_OBJECT
public:
    // `master` is the register's customer (the rows follow it); without one, new rows take
    // `filial` and `cliente`.
    TFoCadEmailsClifor(db::Dataset* master, int filial, int cliente, QWidget* parent = nullptr);
    ~TFoCadEmailsClifor() override;

    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnGravarClick();
    void BtnCancelarClick();

    EmailEmEdicao emailEmEdicao;
    // The boxes of the row being edited.
    foundation::FieldBindings& campos() { return campos_; }

    db::Table* TEmailClifor;
    QTabWidget* PageControl1;
    QWidget *TabConsulta, *TabCadastro;
    QTableView* DBGrid1;
    QPushButton *BtnIncluir, *BtnAlterar, *BtnExcluir, *BtnFechar, *BtnGravar, *BtnCancelar;
    QLineEdit *DbeCliente, *DbeOrdem, *DbeDtManutencao, *DbeNome, *DbeEmail;
    QComboBox* DbcTipo;

private:
    void mostraPagina(QWidget* pagina);
    void liberaCampos(bool liberado);
    int filial_, cliente_;
    foundation::FieldBindings campos_;
};

// "Cadastro de Emails " of the register: the form for the register's current record, shown
// modally and freed when it closes; only to be read (`consulta`) for a record being consulted.
void AbreCadEmailsClifor(const EmailEmEdicao& emEdicao = {}, bool consulta = false);

}  // namespace plexon::customers
