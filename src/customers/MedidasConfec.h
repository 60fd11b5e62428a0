#pragma once
// The garment measurement sheets of a customer ("Brixel - Cadastro de Medidas P/ Confecção :"):
// one sheet per order with the jacket and trousers measurements, accessories, colours and the
// planned shipment, and the production tickets printed from them. The sheet on which the form
// stands is always in edit; "Gravar" and "Cancelar" end the edit and close the form, and every
// other close asks first when something was typed in it (RowEditDialog).
#include "foundation/FieldBindings.h"
#include "foundation/RowEditDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Dataset;
class Table;
}  // namespace plexon::db

namespace plexon::customers {

struct ClienteTalao;

// The colour lines of a sheet with `cor` (blanks cut) added as the last line.
QString AdicionaCor(const QString& cores, const QString& cor);
// The colour lines without every line that (blanks cut) equals `cor`, the others in order.
QString RemoveCor(const QString& cores, const QString& cor);

class TFoCadastroCliFor_MedidasConfec : public foundation::RowEditDialog {
    Q_OBJECT
public:
    // The sheets of the master's current customer (`Filial`, `Cod_Clifor`).
    explicit TFoCadastroCliFor_MedidasConfec(db::Dataset* master, QWidget* parent = nullptr);
    ~TFoCadastroCliFor_MedidasConfec() override;

    void BtnAddClick();
    void BtnDelClick();
    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnCorMaisClick();
    void BtnCorMenosClick();
    void BtnImprimeJaquetaClick();
    void BtnImprimeCalcaClick();
    void BtnImprimeSkateClick();

    // The boxes of the sheet.
    foundation::FieldBindings& campos() { return campos_; }

    db::Table *TMedidas, *TVendedor, *TCores;
    QTableView* DBGrid1;
    QLineEdit *EdCodigoCliente, *EdNomeCliente, *DbeNumero, *DbeData, *DbeVendedor, *DbeOrdem, *DbeFeira;
    QComboBox *DblVendedor, *DblCores;
    QCheckBox *DbcConfirma, *CbxEmbarquePago, *CbxEmbarqueAPagar;
    QPlainTextEdit *DBMemoObsCalca, *DBMemoObsJaqueta, *DBMemoCores;
    QPushButton *BtnAdd, *BtnDel, *BtnCorMais, *BtnCorMenos, *BtnGravar, *BtnCancelar, *BtnImprimeCalca,
        *BtnImprimeJaqueta, *BtnImprimeSkate;

private:
    QWidget* criaCabecalho();
    QWidget* criaJaqueta();
    QWidget* criaCalca();
    QWidget* criaNotas();
    void editaAtual();
    void deixaFicha();     // ends the current sheet's edit: saved, or an untyped new one dropped
    void paraRegistro();   // boxes and "S"/"N" checks into the sheet
    ClienteTalao talao();  // the customer and the sheets for a ticket
    void doRegistro();     // the sheet into them
    bool editando() const;
    bool digitada() const;  // the sheet on screen differs from the one read
    int filial_, cliente_;
    QString nomeCliente_;
    foundation::FieldBindings campos_;
    struct CaixaSN {
        QCheckBox* caixa;
        QString campo;
    };
    QList<CaixaSN> caixasSN_;
    bool carregando_ = false;
};

// The register's pop-up entry: the form for the register's current customer, shown modally and
// freed when it closes.
void AbreMedidasConfec();

}  // namespace plexon::customers
