#pragma once
// The extra addresses of a customer ("Brixel - Cadastro de Endereços:"): job sites and delivery
// places besides the register's own addresses. A page lists the branch's customers, another the
// chosen customer's addresses with their edit panel; one of them shows at a time. Every saved or
// deleted address leaves a line in the action log, written in the same unit as the row.
#include "foundation/FieldBindings.h"
#include "foundation/RowEditDialog.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::customers {

// The window name the action log gives this form's lines.
inline const QString kJanelaCadEnderecos = QStringLiteral("foCadEnderecos");

// The action log's text of an address row: `inicio` ("Inclusao de Endereço do Cliente |"...)
// then the customer, the number, street, house number, city, municipality, state and postcode.
QString TextoLogEndereco(const QString& inicio, db::Table& endereco);

// Saves the address in insert ("I", numbered with the customer's highest `Codigo` plus 1, read
// in the unit that posts it and taken again after a key violation) or edit ("A"), with its log
// line in the same unit.
void GravaEndereco(db::Table& endereco, const QString& modo);

// Deletes the current address with its log line in one unit, unless an invoice names it (then
// the count is shown and false returned), checked again inside the unit.
bool ExcluiEndereco(db::Table& endereco);

class TfoCadEnderecos : public foundation::RowEditDialog {
    Q_OBJECT
public:
    explicit TfoCadEnderecos(QWidget* parent = nullptr);
    ~TfoCadEnderecos() override;

    void Edit1Enter();
    void Edit2Enter();
    void Edit1Change();
    void Edit2Change();
    void BtnVerEnderecosClick();
    void BtnVoltarClick();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnCodMunicipioClick();   // "!"
    void BtnPesqMunicipioClick();  // the municipality search
    void ClonarRegistroClick();

    // Addresses shown only, none included, altered or deleted.
    void somenteConsulta();

    QString Modo;  // "I" or "A" while editing
    // The boxes of the row being edited.
    foundation::FieldBindings& campos() { return campos_; }

    db::Query* qrCli;
    db::Table* tbEnd;
    QTabWidget* PageControl1;
    QWidget *TabClientes, *TabEnderecos;
    QTableView *DBGridClientes, *DBGridEnderecos;
    QLineEdit *Edit1, *Edit2;
    QPushButton *BtnVerEnderecos, *BtnFechar;
    QWidget* PanelEdicao;
    QLineEdit *DbeEndereco, *DbeNumero, *DbeComplemento, *DbeBairro, *DbeCidade, *DbeCep, *DbeEstado, *DbeHorario,
        *DbeObra, *DbeFone1, *DbeResponsavel, *DbeFone2, *DbeCodMunicipio;
    QPushButton *BtnCodMunicipio, *BtnPesqMunicipio;
    QPushButton *BtnIncluir, *BtnAlterar, *BtnExcluir, *BtnGravar, *BtnCancelar, *BtnVoltar;
    QMenu* PopupEnderecos;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaClientes();
    void criaEnderecos();
    void abreClientes(const QString& ordem);
    void alternaEdicao(bool editando);
    void mostraPagina(QWidget* pagina);
    int clienteListado();
    QString ordem_;
    bool consulta_ = false;
    ui::DatasetModel* modeloClientes_ = nullptr;
    foundation::FieldBindings campos_;
};

// "+ Endereços" of the register: the form positioned on customer `codigo`, shown modally and
// freed when it closes; only to be read (`consulta`) for a customer being consulted. Asks the
// permission `AcessoCadEnderecos` first. A customer not saved yet has no addresses to keep: the
// form is not shown, and the user is told so.
void AbreCadEnderecos(int codigo, bool consulta = false);
inline const QString kClienteSemEnderecos =
    QStringLiteral("Grave o cliente antes de cadastrar os seus endereços.");

}  // namespace plexon::customers
