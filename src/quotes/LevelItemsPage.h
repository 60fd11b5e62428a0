#pragma once
// The page "Itens" of the level editor: the document's item tree (groups, subgroups under a
// group, items under a subgroup, in level order), the buttons that open the item panel for a
// new row of each level or for the current row, delete a row or go to the labour page
// ("Técnicos"), and the item panel itself. A row's save and delete go through LevelRowSave.h,
// each one write transaction with the stock, the technical sheet, the total and the header.
#include "quotes/DocumentItems.h"
#include "quotes/ItemNumberFields.h"
#include "quotes/LookupCombos.h"
#include "quotes/ProductSources.h"

#include <QHash>
#include <QObject>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace plexon::quotes {

class LabourPage;
class TfoCadOrcamentosPorNiveis;

class LevelItemsPage : public QObject {
    Q_OBJECT
public:
    // Fills the editor's page TabItens and its labour page TabServicosTecnico.
    explicit LevelItemsPage(TfoCadOrcamentosPorNiveis& editor);

    QString ModoItem;    // "I1", "I2", "I3" a new group, subgroup, item; "A" a row changed
    int NumeroItem = 0;  // `Item` of the row being entered
    int Nivel1Atual = 0;
    int Nivel2Atual = 0;
    int Nivel3Atual = 0;

    // Handlers, callable directly.
    void TabItensShow();  // "Itens" of the header page
    void DBGridRowChange();
    void btIncGrupoClick();
    void btIncSubgrupoClick();
    void btIncItemClick();
    void btAltItClick();
    void btExcItClick();
    void btGrvItClick();
    void btCanItClick();
    void btTecnicosClick();
    void btPecasServicosClick();
    void CalculaPrecoLiq();  // on leaving "Quantidade" or "Preço Un.Bruto"
    // Leaving a discount while both are filled: the message, this one back to 0 and the focus
    // kept; false then. Otherwise the price is computed again.
    bool edValDescExit();
    bool edPerDescExit();

    // The editor closes: an open row is cancelled, the labour page closed.
    void fecha();
    bool painelAberto() const { return painelAberto_; }

    QTableView* DBGrid2;
    QPushButton* btIncGrupo;
    QPushButton* btIncSubgrupo;
    QPushButton* btIncItem;
    QPushButton* btAltIt;
    QPushButton* btExcIt;
    QPushButton* btVoltar;
    QPushButton* btTecnicos;
    QWidget* pnItem;
    QPushButton* btPecasServicos;
    QLineEdit* DBEditDescrProd;
    QLineEdit* DBEditDescrProd2;
    QComboBox* cbAplicacao;
    QLineEdit* DBEditQuantidade;
    QLineEdit* DBEditPrecoUniBru;
    QLineEdit* DBEditValDesc;
    QLineEdit* DBEditPerDesc;
    QLineEdit* DBEditPrecoUniLiq;
    QLineEdit* DBEditTotalItem;
    QComboBox* cbComplFicha;
    QLineEdit* DBEditValorTotal;
    QPushButton* btGrvIt;
    QPushButton* btCanIt;
    LabourPage* servicosTecnico;

private:
    void criaPainel();
    DocumentKey documento() const;
    bool temLinhas() const;
    int nivelAtual(const char* campo) const;
    void novaLinha(const QString& modo, int nivel1, int nivel2, int nivel3);
    void abrePainel(bool aberto);
    void carregaPainel();
    void carregaFichas();
    bool gravaPainel();  // false: a number was refused
    bool saiDoDesconto(QLineEdit* deixado, const QString& campo);
    // The row's own discount beside the header's on screen: false, with the row named and its
    // discount box focused, when together they take a net price below zero.
    bool confereDescontoCabecalho();
    void mostraTotal();

    TfoCadOrcamentosPorNiveis& editor_;
    db::Table* tbOrcai_;
    ItemNumberFields numeros_;
    QHash<QLineEdit*, QString> carregados_;  // descriptions as loaded, to write only what the user changed
    LookupCombos aplicacoes_;
    std::optional<ItemGuardado> guardado_;  // the stored row being changed
    ProductSources fontes_{};               // the picker's parts and services, made at first use
    bool painelAberto_ = false;
};

}  // namespace plexon::quotes
