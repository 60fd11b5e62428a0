#pragma once
// The page "Itens" of the main quote editor: the items of the open document, the item panel
// in which one item is entered or changed (product, quantity, prices and discounts, the size
// grid), the buttons that include, alter, delete and save an item, and the document totals.
// Saving and deleting go through DocumentItems, which keeps the stock reservation of a
// service order's parts with the item.
#include "quotes/DocumentItems.h"
#include "quotes/InstallationProfile.h"
#include "quotes/ItemNumberFields.h"
#include "quotes/ProductSources.h"

#include <QHash>
#include <QObject>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace plexon::db {
class Database;
class Table;
}  // namespace plexon::db

namespace plexon::quotes {

class TfoCadOrcamentos;

// The stock check of the editor's item saves at this installation and branch.
VerificacaoSaldo verificacaoDoEditor(db::Database& banco, const DocumentKey& documento,
                                     const InstallationProfile& perfil);

class ItemsPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into `pagina`; the size grid goes into `gbGrade`.
    ItemsPage(TfoCadOrcamentos& editor, QWidget* pagina, QGroupBox* gbGrade);

    QString ModoItem;    // "I" entering a new item, "A" changing one, empty otherwise
    int NumeroItem = 0;  // number of the item being entered

    // Handlers, callable directly.
    void PageShow();  // the page became visible
    void PageEnter();
    void ItemRowChange();
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    void GravarClick();
    void CancelarClick();
    void EncerrarClick();
    void TecnicoClick();
    void PecasServicosClick();
    void ItensEquipamentoClick();
    void CalculaPrecoLiq();  // on leaving a price field
    void CalculaTotais();    // into the open header, not posted
    // The service item carrying the trips' cost, then the totals (inside the header's save).
    void adicionaServicoDeslocamento();

    // The captions of the installation.
    void aplicaPerfil(const InstallationProfile& perfil);

    // An item being entered or changed: the document's save waits for it, its cancel drops it.
    bool itemAberto() const;
    void cancelaItemAberto();
    bool painelAberto() const { return ModoItem == QLatin1String("I") || ModoItem == QLatin1String("A"); }

    QTableView* DBGrid2;
    QPushButton* btnIncItem;
    QPushButton* btnAltItem;
    QPushButton* btnExcItem;
    QPushButton* btnEncerrar;
    QPushButton* btnTecnico;
    QWidget* pnItem;
    QPushButton* btnPecasServicos;
    QLineEdit* DBEditDescrProd;
    QLineEdit* DBEditQuantidade;
    QLineEdit* DBEditPrecoUniBru;
    QLineEdit* DBEditValDesc;
    QLineEdit* DBEditPerDesc;
    QLineEdit* DBEditPrecoUniLiq;
    QComboBox* DBComboTipoCobranca;
    QLabel* lbTipoCobranca;
    QPushButton* btnGravarItem;
    QPushButton* btnCancelarItem;
    QLineEdit* DBEditTotalItem;
    QLineEdit* DBEditDescrProd2;
    QLabel* lbUnidade;
    QTableWidget* DBGridGrade;
    QPushButton* btnItensEquip;
    QLineEdit* DBEditValorPecas;
    QLineEdit* DBEditValorMO;
    QLineEdit* DBEditValorTotal;

private:
    void criaPainel(QWidget* painel);
    void criaGrade(QGroupBox* gbGrade);
    DocumentKey documento() const;
    DocumentItems itens() const;
    VerificacaoSaldo verificacao() const;
    // Opens or closes the panel; a closed panel shows nothing (what it showed is not stored).
    void abrePainel(bool aberto);
    void carregaPainel();
    bool gravaPainel();  // false: a number was refused
    // What the panel and its size grid show, to tell whether the user changed the item since it
    // was opened (textosAbertos_).
    QStringList textosDoPainel() const;
    void mostraValores(const QStringList& campos);
    void carregaGrade(bool editavel);
    std::optional<GradeItem> leGrade();
    void mostraTotais();
    // The header being edited takes the totals stored with the items; shown.
    void assumeTotais();
    // The size grid's row to correct when its quantities do not add up to the item's, focused
    // on its quantity.
    void focaLinhaAPreencher();
    bool avisaSaldoDoMes();

    TfoCadOrcamentos& editor_;
    db::Table* tbOrcai_;
    ItemNumberFields numeros_;
    QHash<QLineEdit*, QString> carregados_;  // descriptions as loaded, to write only what the user changed
    std::optional<ItemGuardado> guardado_;   // the stored item being changed
    QStringList textosAbertos_;              // the panel as "Incluir" or "Alterar" opened it
    QLabel* lbPecas_ = nullptr;
    QLabel* lbServicos_ = nullptr;
    ProductSources fontes_{};                // the picker's parts and services, made at first use
};

}  // namespace plexon::quotes
