#pragma once
// The level editor of quotes and service orders: the list of the branch's documents (three
// orders, three type filters, search box), the header page and the life of a document:
// include with a new number below kLimiteNumeracaoNiveis (the type always asked), alter
// (a closed service order only with function password 154), delete (function password 153;
// refused once a sales order was generated), save with the header discount spread over the
// item tree, cancel. Its items form the tree of LevelTree.h. Released when it closes.
#include "foundation/RegisterForm.h"
#include "quotes/DocumentKey.h"
#include "quotes/LookupCombos.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::quotes {

class LevelItemsPage;
class LevelPrint;

// New documents of this editor are numbered below this; higher numbers are kept for others.
inline constexpr int kLimiteNumeracaoNiveis = 100000000;

class TfoCadOrcamentosPorNiveis : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit TfoCadOrcamentosPorNiveis(QWidget* parent = nullptr);
    ~TfoCadOrcamentosPorNiveis() override;

    // Handlers, callable directly.
    void MontaListaOrcamentos();
    void ComboBox1Change();  // "Ordem Pesquisa"
    void ComboBox2Change();  // "Mostrar"
    void Edit1Enter();
    void Edit1Change();
    void btnIncOrcaClick();
    void btnAltOrcaClick();
    void btnExcOrcaClick();
    void btGravarClick();
    void btCancelarClick();
    void Button2Click();  // customer search
    void Button4Click();  // close
    void btItensClick();
    void btVoltarClick();
    // Leaving a header discount while both are filled: the message, this one back to 0 and
    // the focus kept; false then.
    bool edValDescExit();
    bool edPerDescExit();

    int NumeroNovo = 0;

    // Datasets.
    db::Query* qrOrc;
    db::Table* tbOrca;
    db::Table* tbOrca2;
    db::Table* tbOrcai;

    // List page.
    QComboBox* ComboBox1;  // "Ordem Pesquisa": "Código", "Data", "Cliente"
    QComboBox* ComboBox2;  // "Mostrar": "Orçamentos", "O. Serviço", "Todos"
    QLineEdit* Edit1;      // "Pesquisar"
    QTableView* DBG_CONSULTA;
    QPushButton* btnIncOrca;
    QPushButton* btnAltOrca;
    QPushButton* btnExcOrca;
    QPushButton* Button4;
    QPushButton* btImprimir;
    QPushButton* btGerarPedido;
    QPushButton* btMargem;

    // Header page.
    QWidget* TabSheet2;            // "Geral"
    QComboBox* DBLookupComboBox1;  // "Recepção"
    QComboBox* DBLookupComboBox2;  // "Cliente"
    QPushButton* Button2;
    QLabel* lbFone1;
    QLabel* lbFone2;
    QLineEdit* edValDesc;
    QLineEdit* edPerDesc;
    QPushButton* btItens;
    QPushButton* btGravar;
    QPushButton* btCancelar;

    // Items and labour pages.
    QWidget* TabItens;
    QTableView* DBGridItens;
    QPushButton* btVoltar;
    QWidget* TabServicosTecnico;
    LevelItemsPage* paginaItens;  // "Itens" and "Serviços p/Técnico"

    // List buttons "Imprimir", "Gerar Pedido" and "Margem Contribuição"; the list row's hook
    // shows "Gerar Pedido" only for a document without an order, or whose order has no
    // receivables yet (then it offers them).
    void btnImpOrcaClick();
    void Button6Click();
    void Button7Click();
    void dsOrcDataChange();
    db::Table* TMPVALORES;  // the margin dialog's unsaved row

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaLista();
    void criaGeral();
    void criaItens();
    void abreTabelas();
    void preencheListas();
    DocumentKey chaveDaLista();
    DocumentKey chaveAberta();
    void abreComplemento();
    void mostraGeral();
    void voltaParaLista();
    void voltaAoDocumento(const DocumentKey& chave);  // the list's row of the document
    bool saiDoDesconto(QLineEdit* deixado, const QString& campo);
    QComboBox* comboDeConsulta(const QString& nome, const QString& sql);

    ui::DatasetModel* modelo_;
    LookupCombos consultas_;
    LevelPrint* impressao_;
};

// The editor while it is open; cleared when it is released.
inline TfoCadOrcamentosPorNiveis* foCadOrcamentosPorNiveis = nullptr;

}  // namespace plexon::quotes
