#pragma once
// "Informações Cadastrais de Clientes": the customers of every branch in a list and, for the one
// chosen, the credit figures of a date range (how the customer pays, titles open, paid early or
// on time, the delays, first purchase, largest invoice, last payment, the limit left).
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace plexon::db {
class Query;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::customers {

struct InformacoesCredito;

class TfoInfCadastrais;
// The window while it exists.
inline TfoInfCadastrais* foInfCadastrais = nullptr;

class TfoInfCadastrais : public QDialog {
    Q_OBJECT
public:
    explicit TfoInfCadastrais(QWidget* parent = nullptr);
    ~TfoInfCadastrais() override;

    // Handlers, callable directly.
    void FormShow();  // opens the list in code order on the code in edPesq
    void cbOrdemChange();
    void edPesqChange();
    void btConsultarClick();
    void btVoltarClick();
    void btFecharClick();
    void btAjudaClick();

    // Shows the window modally after consulting the customer the list stands on.
    int ExecutaConsultando();

    QTabWidget* PageControl1;
    QWidget *TabClientes, *TabInformacoes;
    QComboBox* cbOrdem;
    QLineEdit *edPesq, *edDataInicial, *edDataFinal, *edHistoricosNotas;
    QPushButton *btConsultar, *btFechar, *btAjuda, *btVoltar, *btFechar2;
    QProgressBar* ProgressBar1;
    QTableView* DBGrid1;
    db::Query* qrClientes;

    // Page "Informações".
    QLineEdit *edNome, *edFantasia, *edClienteDesde, *edCnpjCpf, *edFone, *edEmail, *edObservacao1, *edObservacao2;
    QLineEdit *edDataPrimeiraCompra, *edValorPrimeiraCompra, *edDataUltimaCompra, *edValorUltimaCompra,
        *edDataMaiorFatura, *edValorMaiorFatura, *edDataUltimoPgto, *edValorUltimoPgto;
    QLineEdit *edCondPgto, *edPrazo, *edCobranca, *edPagamento, *edCodConceito, *edConceito, *edNotasFiscais,
        *edTitAberto, *edTitAntecipados, *edTitEmDia, *edLimiteCredito;
    QLabel* lbSaldoLimite;
    QListWidget* lbPagamentosAtraso;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    QWidget* criaPaginaClientes();
    QWidget* criaPaginaInformacoes();
    void abreLista(bool porNome);
    void mostraCliente(int filial, int codigo);
    void mostraCredito(const InformacoesCredito& info, int codigo);
    void limpaInformacoes();

    ui::DatasetModel* modelo_ = nullptr;
    bool mostrado_ = false;
};

// The register's "Consulta Dados Cadastrais": the window (made on first use) on this customer,
// modeless.
void AbreInfCadastrais(int codigo);

// The maker's help page under the help site of the settings ("ConfigBrixel.ini", section "Ajuda",
// key "Site"); only http(s) addresses open. While no site is set, says so.
void AbrePaginaAjuda(const QString& caminho);
inline const QString kSemSiteAjuda =
    QStringLiteral("Nenhum site de ajuda configurado (ConfigBrixel.ini, seção [Ajuda], chave Site).");

}  // namespace plexon::customers
