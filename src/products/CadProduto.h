#pragma once
// The product register ("Cadastro de Produtos"): the branch's products in a list with nine
// search orders, a situation filter and extra filters, and the record pages of the product on
// which the list stands. It works on tables of its own over the company folder. It is released
// when it closes, and its global variable emptied, so that the next opening starts from its
// design.
#include "foundation/CodeLookups.h"
#include "foundation/RegisterForm.h"

#include <QMap>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}
namespace plexon::foundation {
class FieldGrid;
}

namespace plexon::products {

class FiscalRegionPage;
class ObservationsPage;
class SizesPage;
struct ProductPrices;
struct CondicaoLista;
class PriceSheet;
class TFoCadProduto;
// The register while it exists.
inline TFoCadProduto* FoCadProduto = nullptr;

// Heights of the collapsible panels of the list page.
inline constexpr int kFiltrosFechado = 20;
inline constexpr int kFiltrosAberto = 100;
inline constexpr int kInfoFechado = 18;
inline constexpr int kInfoAberto = 80;

class TFoCadProduto : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit TFoCadProduto(QWidget* parent = nullptr);

    // Handlers, callable directly.
    void FormCreate();
    void FormPaint();  // the first paint after a show: "Incluir" and the opening password
    void BotaoFecharClick();
    void BotaoIncluirClick();
    void BotaoAlterarClick();
    void BotaoConsultarClick();
    void BotaoGravarClick();
    void BotaoCancelarClick();
    void BotaoExcluirClick();
    // Leaving the reference box of "Principal": false when another product holds the reference.
    bool EdReferenciaExit();
    // Copies the saved product with its sizes and fiscal regions into the other companies.
    void ReplicaProdutoLojas();
    void MnClonarProdutoClick();
    // Entering the list-1 price of "Principal" (password 196 when not including) and the NCM
    // (password 128 at installation 121): false when refused, the focus moved on.
    bool DbeLista1Enter();
    bool DbeClasFiscEnter();
    // Leaving the level-5 code: its name into the brand at some installations.
    void NivelCincoExit();
    // Showing "Lista de Preço" puts the focus on list 1; entering "Estatísticos" while editing
    // recomputes the mark-up of list 1 at installations 8 and 150.
    void TsListaPrecoShow();
    void TsEstatisticosEnter();
    // The price rules of "Lista de Preço" and "Estatísticos": leaving list 1 (lists 2 to 6 from
    // the branch's percentages, the list margins, the mark-up), the margin of each list over the
    // entry price, and entering "Empenho 1" (password 58 at 160 while altering).
    void Lista1Exit();
    void CalculaMargensListas();
    bool DbeEmpenho1Enter();
    // "$": the mark-up models (permission `AcessoCadMarkup`), then the "Markup" combo read again.
    void BtnMarkupClick();
    // A click in the list while the information panel is open fills it.
    void DbGrid_FoCadProdutoClick();
    void BotaoImprimirClick();
    void BotaoAtualizarClick();
    void TabListaShow();
    void ComboBox1Change();
    void EdPesquisaChange();
    void BtnFiltrarClick();
    void BtnSemFiltroClick();
    void BtnPesquisaClick();
    void BtnNcmClick();  // "!" beside the NCM
    void PFiltrosAddClick();
    void PInfoAddItemClick();
    // Heights of the collapsible panels; a collapsed panel shows its header only.
    void AlturaFiltrosAdd(int altura);
    void AlturaInfoAddItem(int altura);
    void LogAlteracaoDescricaoClick();
    void MovimentacaoClick();  // "Movimentação" and its pop-up item: the product's invoice items
    void EntradasCustosClick();  // "Entradas e Custos" and its pop-up item: the product's purchase entries
    void RestauraColunasClick(QTableView* grid);
    // Pages and buttons of a state: the list (empty mode) or one of the three modes.
    void AplicaEstado(const QString& modo);
    // The searches of the list page and the import rates of the product shown.
    void BtnPesquisaAvancadaClick();
    void BtnPesquisaObsClick();
    void ImpImportacaoClick();
    // "Preços" of "Principal" (installation 193, altering): password 196 shows "Lista de Preço".
    void BtnPrecosClick();
    // A double-click on a supplier code (installation 95): the suppliers' observations.
    void DbeCod_ForDblClick();
    // The "EANCOM" unit chosen: its three letters become the DIPI unit.
    void CbxUnidadeEancomChange();
    // The lookup lists read again (a level's also as it drops down).
    void CarregaListas();

    // The pages of the fiscal regions, the sizes and the observations.
    FiscalRegionPage* PaginaRegiao = nullptr;
    SizesPage* PaginaTamanho = nullptr;
    ObservationsPage* PaginaObservacoes = nullptr;

    // Form state.
    bool PermiteGravar = true;
    bool RegiaoLiberada = false;
    bool SenhaAlterarPendente = true;
    bool CopiaClassFisc = false;
    bool PermiteCadProdMesmaRef = false;
    bool SalvarLayout = true;
    bool PrimeiraPintura = false;
    QStringList UltimaClassificacao;
    QString NivelAnterior1, NivelAnterior2, ProducaoAnterior;
    // The description when the product entered edit, for the description log.
    QString NomeAnterior;
    bool NomeEmEdicao = false;

    // Datasets of the form.
    db::Table* TEstProma;
    db::Table *tbObs, *TAliqBase, *TTamanho, *tbComiss, *TestpromaFCI, *tSped_AlteraProduto;
    db::Query* qrAux;
    db::Table* TObsFornProd;  // installation 95

    // Button bar.
    QWidget* PEdicaoProduto;
    QPushButton *BotaoIncluir, *BotaoAlterar, *BotaoExcluir, *BotaoGravar, *BotaoCancelar, *BotaoAjuda, *BotaoFechar,
        *BotaoConsultar, *BotaoImprimir, *BotaoAtualizar;

    // List page.
    QTableView* DbGrid_FoCadProduto;
    QComboBox* ComboBox1;
    QLabel* Label1;
    QLineEdit* EdPesquisa;
    QPushButton *BtnPesquisaAvancada, *BtnPesquisa, *BtnPesquisaObs;
    QWidget* PFiltrosAdd;
    QComboBox *CbxSituacao, *CbxNcm;
    QLineEdit *EdFiltroReferencia, *EdFiltroRefFornec, *EdFiltroNome2, *EdFiltroNome3, *EdFiltroNcm, *EdFiltroUnidade,
        *EdFiltroMarca, *EdFiltroOrigem;
    QPushButton *BtnFiltrar, *BtnSemFiltro;
    QWidget* PInfoAddItem;
    QTableWidget* DbGridInfoAddItem;
    QMenu *PopupLista, *PopupInfo;

    // Record pages and the fields that other handlers change.
    QWidget *TsPrincipal, *TsSecundario, *TsEstatisticos, *TsListaPreco, *TsPrecos, *TsRegiaoFiscal, *TsTamanho,
        *TsObservacoes;
    QLineEdit *EdReferencia, *DbeNome1, *DbeLista1, *DbeClasFisc;
    QLabel *LblLista1, *LblLocaliza, *LblComprimento, *LblLargura;
    QPushButton *BtnNcm, *BtnPrecos, *BtnImpImportacao, *BtnMovimentacao, *BtnEntradasCustos, *BtnMarkup;
    QWidget *PnlComissao, *PnlMarkUp2, *PnlGradeSecundaria;
    QList<QLineEdit*> DbeFisicos;  // the read-only "Fisico" of Principal, Secundário and Estatísticos
    QList<QLineEdit*> EdListas;  // `LISTA1` ... `LISTA10` of "Lista de Preço"
    QList<QLabel*> LblListas;
    QWidget *GbComissoesInternas, *GbComissoesExternas, *GbMargemListas, *PnlCusto121;
    QList<QLineEdit*> EdMargensListas;  // "L 1" ... "L 10"
    QLineEdit* DbeEmpenho1 = nullptr;
    PriceSheet* PlanilhaPrecos;  // the contents of "Preços"
    QComboBox* DbcMarkup;         // the branch's mark-up models by description
    // Lists beside the code boxes: the five levels, the six suppliers, the origin, the service
    // list, the ANP and the zero-rate codes; and the CT and tool combos.
    QList<QComboBox*> DblNiveis, DblFornecedores;
    QComboBox *DblSit_Tribut, *DblCListServ, *DblCodANP, *DblCodAliqZeroPisCofins, *DblCodCT, *DblCod_Ferramenta;
    QComboBox* CbxUnidadeEancom;  // installation 90
    QList<QWidget*> FerramentaControles, EancomControles;  // label and combo, shown by installation

protected:
    void FormShow() override;
    void FormClose() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaBotoes();
    void criaLista();
    void criaFiltros(QWidget* pagina);
    void criaInfoAdicional(QWidget* pagina);
    void criaMenus();
    void criaPrincipal();
    void criaSecundario();
    void criaEstatisticos();
    void criaListaPreco();
    void criaPaginasSeguintes();
    // A code box "Dbe<nome>" bound to the field with the list of the query beside it, the combo
    // "Dbl<nome>".
    QComboBox* campoComLista(foundation::FieldGrid& grade, const QString& rotulo, const QString& nome,
                             const QString& campo, int maximo, const QString& sql,
                             const QString& separador = QStringLiteral(" - "), int span = 1);
    // The box and its list side by side in one cell of a page.
    static QWidget* caixaComLista(QWidget* caixa, QWidget* lista);
    void criaListaFornecedores(foundation::FieldGrid& grade);
    void criaEancomFerramenta(foundation::FieldGrid& grade);
    void aplicaInstalacaoListas();
    void criaRegrasPreco();
    void criaPlanilhaPrecos();
    void carregaMarkups();
    void aplicaInstalacaoPrecos();
    void aplicaEstadoPrecos(const QString& modo);
    // Runs a price rule on the prices of the record being included or altered and writes the
    // lists it changed into it; on any other record it does nothing.
    void aplicaRegraPreco(const std::function<void(ProductPrices&, int)>& regra);
    // Lists 1 to 6 when the edit began, and the customer price lists of those that changed.
    void registraListasNaEdicao();
    void gravaPrecosClientes();
    void abreTabelas();
    void aplicaInstalacao();
    void aplicaCondicao(const CondicaoLista& condicao);
    void posicionaCodigo(int codigo);
    // Shows the current product in the record pages.
    void carregaRegistro();
    // The common start of Incluir, Alterar and Consultar: the filters cleared and the list back
    // on the product it stood on.
    void preambuloComando();
    // The month's balance rebuilt (unless `reconstroi` is false) and the physical stock of the
    // month shown in the "Fisico" boxes.
    void mostraFisico(bool reconstroi, bool todosDepositos);
    // Gravar's checks, in order; false after the refusal was shown.
    bool validaGravacao(const QString& modo, int codigo);
    // The commission row, the product and its description log as one unit of work.
    bool gravaProduto(const QString& modo);
    void copiaParaLojas(const QString& modo, int codigo);
    // The product and every detail row under its code go, in one unit of work.
    void excluiProdutoComDetalhes(int codigo);
    void novoProduto(int codigo);  // the new product's row with its defaults, in insert
    void registraNomeAnterior();
    void gravaLogDescricao();
    void preencheInfoAdicional();
    void voltaParaLista(int codigo);
    void criaHandlersCampos();
    int codigoAtual() const;
    void carregaNiveis3();
    void fechaTabelas();
    void criaPaginasDetalhe();
    // The detail pages' buttons follow the state.
    void aplicaEstadoDetalhes(const QString& modo);
    // The list on a product that a search chose, in the order "Codigo".
    void posicionaPesquisado(int codigo);

    ui::DatasetModel* modelo_ = nullptr;
    QMap<QString, QString> nomesNivel3_;  // `Descric3` of each level-3 code of the branch
    bool buscando_ = false;
    // The passwords of the list-1 price and the NCM hold for the rest of the edit.
    bool lista1Liberada_ = false;
    bool clasFiscLiberada_ = false;
    bool pedindoSenhaCampo_ = false;
    bool fechando_ = false;
    QVariantList listasNaEdicao_;
    foundation::CodeLookups listas_;
    bool aplicandoEstado_ = false;  // pages shown or hidden by a state change, not by the user
    QWidget* paginaAnterior_ = nullptr;
};

// The menu's entry: creates the register when there is none and shows it modeless.
void AbreCadProduto();

}  // namespace plexon::products
