#pragma once
// The customer and supplier register ("Cadastro de Clientes / Fornecedores"): the branch's
// customers in a list with ten search orders and a situation filter, and the record pages of
// the customer on which the list stands. It works on the customer data module's datasets and
// on tables of its own (observations, contact persons, activity branches...). Unlike the
// editors it is released when it closes, and its global variable is emptied, so that the next
// opening starts from its design.
#include "foundation/RegisterForm.h"

#include <QList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Dataset;
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}
namespace plexon::foundation {
struct RecordCopyTable;
struct RecordCopyTarget;
}  // namespace plexon::foundation

namespace plexon::customers {

// Mode letter of a delete (the other three are the register base's).
inline const QString kModoExclusao = QStringLiteral("E");

// Property of the boxes that only show (the code, the system, the fields edited on another page).
inline constexpr const char* kSempreSomenteLeitura = "sempreSomenteLeitura";

// Items of "Situação do Cliente".
enum SituacaoCliente { kAtivos = 0, kInativos = 1, kTodos = 2 };

class TFoCadastroCliFor;
class PaginasSecundarias;
// The register while it exists.
inline TFoCadastroCliFor* FoCadastroCliFor = nullptr;

class TFoCadastroCliFor : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit TFoCadastroCliFor(QWidget* parent = nullptr);

    // Handlers, callable directly.
    void FormCreate();
    void FormPaint();  // closes the form when the access password was refused
    void BotaoFecharClick();
    void BotaoIncluirClick();
    void BotaoGravarClick();
    void BotaoAlterarClick();
    void BotaoExcluirClick();
    void BotaoConsultarClick();
    void BotaoCancelarClick();
    void TabSheet1Enter();
    void ComboBox1Change();
    void EdCliforChange();
    void CbxSituacaoChange();
    void Button10Click();  // "Pesquisa Avançada"
    void EdEmailKeyDown(int tecla);
    void DBLCBoxVendedorEnter();
    void TabSheet2Show();
    void TabSheet6Show();
    void TabSheet7Show();
    void DBRGMoraClick();
    void DBRGSexoClick();
    void DBLCBoxVencClick();
    void DBLCBoxVencDropDown();
    void DbeCodunicipioEndCliforDblClick();
    void DblCodMunicEndClienteCloseUp();
    void DblCodPaisCloseUp();
    void edCodPaisExit();
    // Pop-up actions and field buttons.
    void MnLogAlteracaoClick();
    void MnCopiarEmailsClick();
    void MnSelecionaTodosClick(bool selecionar);
    void MnTrocarSistemaClick();
    void MnSituacaoCadastralClick();
    void MnRestauraColunasClick();
    void BotaoImprimirClick();
    void BtnConsultaCadastroClick();  // "C": the tax-registry lookup
    void AplicaRespostaCadastro(const QString& resposta);
    void BtnBuscaMunicipioClick(bool entrega);  // "!"
    void BtnConsultaCnpjClick();                // "?"
    void BtnSintegraClick();                    // "W" beside the CNPJ
    void DbeTransfIcmsEnter(const QString& texto);
    void DbeTransfIcmsExit(const QString& texto);
    // Loads the unbound boxes from the current customer.
    void RegistroParaTela();
    // "L" checks that a range holds the code and sets TipoCodigoClifor (false, after its
    // message, when none does); any other mode raises the last used codes of the ranges that
    // hold it. Works on the branch's row of the code ranges.
    bool ValidaCodigoIntervalo(int Codigo, const QString& Modo);
    // Warns when an address is filled and its number is 0.
    void VerificaNumeroEndereco(const QString& Endereco, const QString& Numero);
    // Leaving a CPF/CNPJ box (the complementary page's or the front page's): checks the digits
    // and looks for another customer of the same kind with that number; false sends the focus
    // back (a duplicate found).
    bool MeCgcExit(QLineEdit* caixa);
    // Leaving the registration date: false (after the message) when it is no date.
    bool MeDataCadExit();
    // Pages and buttons of a state: browse (empty mode) or one of the four modes.
    void AplicaEstado(const QString& modo);

    // The mode letter: "I", "A", "C" or "E"; empty while browsing.
    const QString& ModoCadastroClifor() const { return ModoDocumento; }

    // Form state.
    int ConceitoAnteriorClifor = 0;
    int TipoCodigoClifor = 0;
    int CodBancoPadraoClifor = 0;
    int CodVendedorAnteriorClifor = 0;
    bool AcessoCadastroLiberado = false;
    bool SalvarLayoutGrid = false;

    // Datasets of the form.
    db::Table* tbObsCli;
    db::Table* tbPess;
    db::Table *tbRamo, *tbRamo2, *tbRamo3;
    db::Table* tbMunic;
    db::Table* tbUF;
    db::Table* tbRenovCli;
    db::Table* tbContas;
    db::Table* TWebServNFe;
    db::Query* qrAux;

    // Button panel.
    QWidget* Panel7;
    QPushButton *BotaoIncluir, *BotaoAlterar, *BotaoExcluir, *BotaoGravar, *BotaoCancelar, *BotaoAjuda, *BotaoFechar,
        *BotaoConsultar, *BotaoImprimir;

    // List page.
    QTableView* DbGrid_FoCadastroCliFor;
    QComboBox* ComboBox1;
    QLabel* Label1;
    QLineEdit* EdClifor;
    QPushButton* Button10;
    QComboBox* CbxSituacao;
    QMenu* PopupLista;  // the list grid's pop-up menu

    // Record pages.
    QWidget *TabSheet2, *TabSheet3, *TabSheet15, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7, *TabSheet8,
        *TabSheet14, *TabSheet16;

    // Unbound boxes.
    QLineEdit *EdCodigo, *EdNome, *EdFantasia, *EdEndereco, *EdCidade, *EdCidCob, *EdCidEnt, *EdEstado, *EdEstCob,
        *EdEstEnt, *EdEndCob, *EdEndEnt, *EdCepEnd, *EdCepCob, *EdCepEnt, *EdBairro, *EdBaiCob, *EdBaiEnt, *EdObserv,
        *edObserv2, *EdDDDFax, *EdFax, *EdDDDFone1, *EdFone1, *EdDDDFone2, *EdFone2, *edFone3, *EdEmail, *EdInscEst,
        *MeCgc, *EdContato, *EdCifFob, *MeDataCad, *MeNumeroCob, *MeNumeroEnt, *edCodPais;
    QLineEdit *MeNumero, *MeCGC_Frente;  // bound to NUMERO and CGC
    QLabel *LblCgcFormatado, *LblInscEstFormatada;
    QCheckBox* CbxIcmsBaseReduzida;  // "Não calcular icms com base reduzida"
    QGroupBox *GbFone1, *GbFone2, *GbFone3, *GbFax;
    QLineEdit* DbeCodunicipioEndClifor;
    QComboBox* DblCodMunicEndCliente;
    QComboBox* DblCodPais;
    QComboBox *DBLCBoxVendedor, *DBLCBoxVendedor2, *DBLCBoxRegiao, *DBLCBoxBanco, *DBLCBoxTranspor, *DBLookupCPag;
    QComboBox *Dbl_RamoAtiv1, *Dbl_RamoAtiv2, *Dbl_RamoAtiv3, *DblCodContab, *DblWebServiceNFe, *CbxListaPrecoPref;
    QLabel* LblCodContab;
    QComboBox* DBLCBoxConceito;
    QComboBox* DBLCBoxVenc;
    QLabel* StaticText1;
    QLineEdit* DbeValorCredito;
    QCheckBox* DbcWebFactoring;
    QPlainTextEdit* DBMemoObsCli;
    QLineEdit *EdNomePessoais, *EdNomeAdicionais;
    QComboBox *DBRGMora, *DBRGSexo;
    QLineEdit *DbeVlrAluga, *DbeTempoResid, *DbeDataNasc, *DbeParente;
    QTableView* DBGridPessoas;
    PaginasSecundarias* Secundarias = nullptr;  // the editors of the secondary pages

protected:
    void FormShow() override;
    void FormClose() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaBotoes();
    void criaLista();
    void criaMenuLista();
    void criaBotoesCampos();
    void botoesAoLado(QWidget* caixa, const QList<QPushButton*>& botoes);
    QString transfIcmsAnterior_;
    // Log lines of changes made while the customer is being edited (the ICMS transfer rate),
    // written in the unit of its save, dropped with its "Cancelar".
    QStringList linhasDaEdicao_;
    void criaEndereco();
    void criaComplementares();
    void criaObservacoes();
    void criaCredito();
    void criaPessoais();
    void criaPaginasSecundarias();
    // A combo box bound to a field, listing the codes and names the query gives (its first and
    // second columns; a "?" is the current branch), filled when the tables open.
    QComboBox* lookup(const QString& nome, db::Dataset* dataset, const QString& campo, const QString& sql);
    void carregaLookups();
    // Opening steps of FormShow that point the code ranges (and at 172 the register) at the
    // head office; false when its folder is wrong.
    bool abreTabelas();
    void abreLimitCod(const std::optional<QString>& pastaMatriz);
    void fechaTabelas();
    void carregaRegistro();
    void posicionaCodigo(int codigo);
    QList<QLineEdit*> caixasTexto() const;
    // The unbound boxes that show a text field as it stands (RegistroParaTela) and write it
    // back on save.
    struct CaixaCampo {
        QLineEdit* caixa;
        const char* campo;
    };
    QList<CaixaCampo> caixasDoRegistro() const;

    // Insert: the new customer's defaults, and the code taken with its personal-data row.
    void preencheNovoCliente(int codigo);
    // False, with nothing kept and nothing shown, when another workstation took the code meanwhile.
    bool reservaCodigo(int codigo);
    // At installation 51: whether the name, fantasy name, observations, CPF/CNPJ, documents and
    // birth date can be typed (a new customer always; an alteration by ADM or SUP only).
    void liberaIdentificacao(bool liberado);
    // A personal-data row for the current customer with its defaults, left in insert mode.
    void acrescentaClifor2(int codigo);
    // Cancel of an insert: the personal-data row that held the code removed and the code given
    // back to the ranges.
    void devolveCodigo(int codigo);
    // Delete: the customer, its personal data and detail rows, and the log line, as one unit.
    void excluiCliente(int codigo, const QString& motivo);
    void novoClifor2();
    // The customer's observation memo (`ObserCli`) goes with the customer: its row is put in edit,
    // or a new one in insert, when the customer's insert or alteration begins (false when the
    // user gave up on a row held elsewhere); it is posted in the customer's unit of work (a new
    // one left empty is not written) and cancelled with the customer.
    bool abreObservacoes(int codigo);
    void gravaObservacoes();
    void cancelaObservacoes();
    // Save: the checks that stop it (false after their message; those that follow the log line's
    // place in the order of the checks leave a line saying the save was refused), the boxes
    // written into the record, the posts with the log line as one unit, and the kind repair of
    // the rows without one (a failure of the unit throws, the unit rolled back whole).
    bool validaGravacao(const QString& modo, int codigo);
    bool confereGravacao(const QString& modo, int codigo);
    QString textoLogGravacao(const QString& modo, int codigo, const QString& desfecho = {}) const;
    void escreveCaixas(const QString& modo, int codigo);
    void gravaRegistro(const QString& modo, int codigo);
    void gravaRenovacao(int codigo);  // the renewal row of an alteration at installation 51
    void reparaTipos();
    void avisaForaDasFaixas(const QList<int>& codigos, int reparados);
    // The copies of the saved customer into the companies, folders and branches sharing the
    // register ("A" replaces the rows there, "I" adds them); false when one failed, after its
    // message, and the rest were not made.
    void CopiaCliforGravado(const QString& modo, int codigo);
    bool ReplicaCliforEmpresas(const QString& modo, int codigo);
    bool ReplicaCliforFilial3(const QString& modo, int codigo);
    bool copiaCliente(const QList<foundation::RecordCopyTable>& tabelas,
                      const QList<foundation::RecordCopyTarget>& destinos, const QVariantMap& chave,
                      const QString& modo, int codigo);
    // A check on leaving a box, while a record is being typed: behind the error boundary, and
    // passed when it fails with an error.
    bool verificaAoSair(const std::function<bool()>& verificacao);

    struct Lookup {
        QComboBox* combo;
        QString sql;
    };
    QList<Lookup> lookups_;
    // "S"/"N" check boxes of text fields.
    struct CaixaSN {
        QCheckBox* caixa;
        db::Dataset* dataset;
        QString campo;
    };
    QList<CaixaSN> caixasSN_;
    // The buttons beside the boxes that fill them or write a table: off while consulting.
    QList<QPushButton*> botoesQueEscrevem_;
    ui::DatasetModel* modelo_ = nullptr;
    bool buscando_ = false;
    bool fechando_ = false;
    // Codes the kind repair found outside every range and has already named to the user.
    QList<int> foraDasFaixasAvisados_;
};

// Code of the customer being saved; the list returns to it after the save.
inline int CodCliforGravado = 0;

// The CPF/CNPJ that many customers may share (a placeholder number some firms type): set in
// "ConfigBrixel.ini" of the program folder, section and key below; none when unset.
inline const QString kSecaoCadastroClientes = QStringLiteral("CadastroClientes");
inline const QString kChaveCnpjIsento = QStringLiteral("CnpjIsentoDuplicidade");
QString CnpjIsentoDeDuplicidade();

// The instalment days of the branch's payment term `vctCodigo` joined by "/" (empty when there
// is no such term).
QString PrazoDoVencimento(const QVariant& vctCodigo);

// The menu's entry: creates the register when there is none and shows it modeless.
void AbreCadastroCliFor();
// Another form's "+": a new register into FoCadastroCliFor, shown modally; returns when it
// has closed.
void AbreCadastroCliForModal();

}  // namespace plexon::customers
