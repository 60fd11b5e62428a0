#pragma once
// The editor of installation 163 ("Fervolinhos e Cia :"): repair ("Con") and installation
// ("Ins") documents over the shared header and item tables. A list of every branch's documents
// with bound filters; the header page "Abertura" with the thirteen fields a work order needs;
// the closing page "Encerramento" with the items and "Encerrar OS". New documents are numbered
// over every type of their branch. A document of another branch opened from the list is
// edited, priced and totalled in its own branch. Released when it closes.
#include "foundation/RegisterForm.h"
#include "quotes/DocumentKey.h"
#include "quotes/LookupCombos.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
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

class FirmItemsPage;

// The mode while a document is only consulted.
inline const QString kModoConsultaFirma = QStringLiteral("Cons");

class TFoCadOrcamentosFervolinhoseCia : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit TFoCadOrcamentosFervolinhoseCia(QWidget* parent = nullptr);
    ~TFoCadOrcamentosFervolinhoseCia() override;  // empties FoCadOrcamentosFervolinhoseCia

    // Handlers, callable directly.
    void BtnFiltrarClick();
    void EftCliforDblClick();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnConsultarClick();
    void BtnImprimirClick();
    void BtnFecharClick();
    void BtnGravarClick();
    void BtnCancelarClick();     // "F3 - Cancelar" and the F3 key
    void BtnEncerrarClick();     // "Encerrar OS"
    void BtnNovoClienteClick();  // "+"
    void EdCodClienteDblClick();
    // Leaving the customer boxes: a customer without CPF/CNPJ is refused (false).
    bool EdCodClienteExit();
    bool CbxClienteExit();
    void EdDataServicoEnter();
    void EdDataServicoExit();

    // Item prices and document totals (FirmItemsPage).
    void CalculaPrecoLiq();
    void CalculaTotais();

    bool DataServicoAlterada = false;

    // Datasets.
    db::Query* qrOrc;
    db::Table* tbOrca;
    db::Table* tbOrca2;
    db::Table* tbOrcai;

    // List page "Consulta".
    QTableView* DBGrid1;
    QLineEdit* EftClifor;
    QComboBox* CbxTipo;
    QComboBox* CbxSituacao;
    QLineEdit* EFtNumOs;
    QComboBox* CbxOrdenar;
    QPushButton* BtnFiltrar;
    QPushButton* BtnIncluir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnConsultar;
    QPushButton* btImprimir;
    QPushButton* BtnFechar;

    // Header page "Abertura".
    QWidget* TsAbertura;
    QLineEdit* EdNumero;
    QLabel* LbTipo;
    QLineEdit* EdCodCliente;
    QComboBox* CbxCliente;
    QPushButton* BtnNovoCliente;
    QLabel* LbFone1;
    QLabel* LbFone2;
    QComboBox* CbxRecepcao;
    QLineEdit* EdDataEntrada;
    QLineEdit* EdSolicitante;
    QLineEdit* EdPrazoEntrega;
    QLineEdit* EdCondPgto;
    QLineEdit* EdIluminacao;
    QLineEdit* EdDataServico;
    QLineEdit* EdHoraServico;
    QCheckBox* CkGarantia;
    QComboBox* CbxEnderecoServico;
    QComboBox* CbxEquipamento;
    QComboBox* CbxMarca;
    QLineEdit* EdModelo;
    QLineEdit* EdSerie;
    QComboBox* CbxAnoFabric;
    QLineEdit* EdTempoInstalacao;
    QPlainTextEdit* MmMaterial;
    QPlainTextEdit* MmServSolic;
    QPlainTextEdit* MmObservacoes;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;

    // Closing page "Encerramento".
    QWidget* TsEncerramento;
    QPlainTextEdit* MmServExec;
    QLineEdit* EdDataFimOS;
    QPushButton* BtnEncerrar;
    QLineEdit* EdDataEntrOS;
    QLineEdit* EdHoraEntrOS;
    QLineEdit* EdDataPagamento;
    QLineEdit* EdObserv;
    FirmItemsPage* Itens;

protected:
    void FormShow() override;
    void FormClose() override;
    const QString& consultMode() const override { return kModoConsultaFirma; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaLista();
    void criaAbertura();
    void criaEncerramento();
    QComboBox* consulta(const QString& nome, const QString& sql, const QList<LookupCombos::Coluna>& guardadas = {});
    bool posicionaNaLista();  // the header on the list row; false (with the list renewed) when it is gone
    void preencheDoDocumento();
    void preencheEnderecos();
    void mostraDocumento(QWidget* foco);
    void clienteEscolhido();
    bool recusaSemCpfCnpj(QWidget* deixado);
    bool gravaCabecalho();  // checks and posts; false when refused
    void voltaParaLista();
    void localizaNaLista(const DocumentKey& chave);

    ui::DatasetModel* modelo_;
    LookupCombos consultas_;
    QString textoDataServico_;  // the service date as it was on entering its box
};

// The editor while it is open.
inline TFoCadOrcamentosFervolinhoseCia* FoCadOrcamentosFervolinhoseCia = nullptr;

// The dialog "Selecione o tipo :": "Con" or "Ins" ("Conserto" preselected; closing it keeps
// the option selected).
QString EscolheTipoOSFirma();

// The menu's entry: a new editor, shown modally.
void AbreCadOrcamentosFervolinhoseCia();
// The open-orders panel's: a new editor filtered on the document's number and customer, the
// type and situation filters emptied, shown modally.
void AbreOSFervolinhoseCia(int codigo, int codClifor);
// The same without waiting for it to close (what the panel's entry shows).
TFoCadOrcamentosFervolinhoseCia* CriaEditorFirmaNoDocumento(int codigo, int codClifor);

}  // namespace plexon::quotes
