#pragma once
// The main quote / service-order editor: the list of the branch's documents (order, kind and
// staff filters, search box, F5), and the life of a document header: include with a new number,
// alter, consult, delete, save and cancel. The installation's profile (InstallationProfile) decides
// what the screen shows. Created once; closing it closes its tables and hides it.
#include "foundation/RegisterForm.h"
#include "quotes/DocumentKey.h"
#include "quotes/InstallationProfile.h"
#include "quotes/LookupCombos.h"

#include <QHash>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTableView;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::quotes {

class FieldGrid;
class GeracaoPedido;
struct Conversao;
class ItemsPage;
class PrintPage;
struct CampoTela;
class LabourPage;
class TripsPage;

class TfoCadOrcamentos : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit TfoCadOrcamentos(QWidget* parent = nullptr);
    ~TfoCadOrcamentos() override;

    // The header boxes of the installation's variant (generic or electronics workshop).
    foundation::FieldBindings& variante();

    // Handlers, callable directly.
    void MontaListaOrcamentos();
    void ComboBox1Change();  // order
    void ComboBox2Change();  // kind
    void ComboBox3Change();  // staff (installation 197)
    void Edit1Enter();
    void Edit1Change();
    void btnIncOrcaClick();
    void btnAltOrcaClick();
    void Button28Click();  // consult
    void btnExcOrcaClick();
    void btGravarClick();
    void btCancelarClick();
    void Button2Click();  // customer search
    void Button4Click();  // close
    void TabSheet2Enter();
    bool DBLookupComboBox2Exit();   // false: a supplier was chosen, the focus stays
    void DblDescEquipEletrClick();  // the chosen equipment's text into the description
    void Button7Click();            // contribution-margin report of the list row

    const InstallationProfile& perfil() const { return *perfil_; }
    int NumeroNovo = 0;

    // Datasets.
    db::Query* qrOrc;
    db::Table* tbOrca;
    db::Table* tbOrca2;
    db::Table* tbOrcai;

    // List page.
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QLabel* lbMedico;
    QLineEdit* Edit1;
    QTableView* DBG_CONSULTA;
    QPushButton* btnIncOrca;
    QPushButton* btnAltOrca;
    QPushButton* Button28;
    QPushButton* btnExcOrca;
    QPushButton* BtnGerarOS;
    QPushButton* Button4;

    // Document pages.
    QWidget* TabSheet2;  // "Geral"
    QWidget* TabComplemento;
    QWidget* TabDeslocamentos;
    QWidget* TabItens;
    QWidget* TabSheet8;  // "Encerramento"
    QWidget* TabImpressao;
    QWidget* TabServicosTecnico;
    QTabWidget* PageControl2;  // header variants
    QWidget* TabGenerica;
    QWidget* TabEletronica;
    QLineEdit* EdMarca;            // brand text of the electronics header
    QComboBox* DBLookupComboBox2;  // customer of the generic header
    QPushButton* Button2;
    QPushButton* btGravar;
    QPushButton* btCancelar;
    QGroupBox* gbOrigem;
    QPushButton* Button7;  // "Margem Contribuição"

    void Button21Click();              // "Cancelar" of the printing page: back to the list
    void DBLookupComboBox2DropDown();  // the customers read again before the list drops down
    void TabSheet8Enter();             // the payment group follows the installation and the document
    QGroupBox* gbPagamento;            // " Pagamento " of the closing page
    ItemsPage* itens = nullptr;        // the page "Itens"
    QPushButton* btnQuantidades = nullptr;
    void btnQuantidadesClick();  // bulk quantities of the list row's document

    // Conversion, closing, labour and trips (CadOrcamentosConversao.cpp, LabourPage, TripsPage).
    void btnGeraOrcaClick();  // "Gerar OS"
    void GeraOrcamentoOS();   // the pop-up copy into the other type
    void PopGerarPopup();
    void Pedido1Click();
    void Button22Click();  // "Encerrar OS"
    void GeraPedido();     // the sales order of the document on tbOrca (CadOrcamentosPedido.cpp)
    QMenu* PopGerar;
    QAction* Pedido1;
    QAction* Oramento1;
    QAction* OrdemdeServio1;
    QPushButton* Button22;
    QPushButton* btGravarEnc;
    QPushButton* btCancelarEnc;
    LabourPage* servicosTecnico;
    TripsPage* deslocamentos;

    // Printing (PrintPage.h): the list's "Imprimir" and the "Impressão" page.
    void btnImpOrcaClick();
    QPushButton* btnImpOrca = nullptr;
    PrintPage* Impressao = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaLista();
    void criaGeral();
    void criaGenerica();
    void criaEletronica();
    void criaComplemento();
    void criaEncerramento();
    void criaItens();
    void abreTabelas();
    void preencheListas();
    void aplicaPerfil();
    void atualizaBotaoGerar();
    DocumentKey chaveDaLista();
    bool localizaDocumento(const DocumentKey& chave);
    void abreComplemento(bool editando);
    void mostraDocumento();
    void carregaCampos();
    void preencheObras(const QVariant& cliente);
    void gravaCampos();
    void voltaParaLista(int codigo);
    void habilitaCliente(bool habilita);
    // Adds the fields to the grid, bound to the header or the complement; the label and control
    // of each by field name.
    QHash<QString, QList<QWidget*>> adicionaCampos(FieldGrid& grade, foundation::FieldBindings& vinculos,
                                                   const QList<CampoTela>& lista);
    QComboBox* comboDeConsulta(const QString& nome, const QString& sql, bool comVazio = true);

    const InstallationProfile* perfil_;
    ui::DatasetModel* modelo_;
    foundation::FieldBindings generica_, eletronica_;
    bool eletronica_ativa_ = false;
    LookupCombos consultas_;  // filled from the tables at each show
    QComboBox* cbEquipamentoGen_ = nullptr;
    QComboBox* cbEquipamentoEle_ = nullptr;
    QComboBox* cbOrigemGen_ = nullptr;
    QComboBox* cbOrigemEle_ = nullptr;
    QComboBox* cbClienteEle_ = nullptr;
    QComboBox* cbObra_ = nullptr;  // job sites of the document's customer
    QLabel* lbFone_ = nullptr;
    QGroupBox* gbGrade_ = nullptr;
    QGroupBox* gbPrevisao_ = nullptr;
    QGroupBox* gbServico_ = nullptr;
    QLabel* lbServSolic_ = nullptr;
    QLabel* lbServExec_ = nullptr;
    QList<QWidget*> equipamento_, vendedor_, obra_, pedido_, pagamentoENotas_, nota7_;
    QList<QWidget*> condicaoEPrazo_, condicaoGenerica_;  // hidden where the installation has no terms
    QLabel* lbKmSaida1_ = nullptr;
    QLabel* lbAcessorios_ = nullptr;
    void criaConversao();
    bool localizaParaGerar(const DocumentKey& chave, bool copia);
    // Tells what a conversion found and opens the document it generated, for its entry.
    void concluiGeracao(const DocumentKey& chave, const Conversao& feita);
    std::unique_ptr<GeracaoPedido> geracaoPedido_;
};

// The editor once created; reused at every menu click.
inline TfoCadOrcamentos* foCadOrcamentos = nullptr;

}  // namespace plexon::quotes
