#pragma once
// The material sheets ("Cadastro de Ficha de Materiais"): the branch's sheets in a list ordered
// by the clicked title, with a search box and a pop-up menu (clone, both printouts, sales
// order); the sheet's page with its description and customer; and the materials page, where
// the items are picked from the product list, typed over in their grid, re-priced by a
// percentage, or put back as they were when the sheet was taken for altering. Closing it
// releases it; while it exists the mouse wheel moves as the arrow keys do.
#include "foundation/FieldBindings.h"
#include "foundation/RegisterForm.h"
#include "services/MaterialSheets.h"
#include "services/PanelPair.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class OrderedGridModel;
class WheelAsArrowKeys;
}  // namespace plexon::ui

namespace plexon::services {

class EditableGridModel;

class TFoCadFichaMateriais : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit TFoCadFichaMateriais(QWidget* parent = nullptr);
    ~TFoCadFichaMateriais() override;

    // List page.
    void BotaoIncluirClick();
    void BotaoAlterarClick();
    void BotaoExcluirClick();
    void BotaoFecharClick();
    void DBGrid1TitleClick(int coluna);
    void EdPesquisaEnter();
    void EdPesquisaChange();
    void ClonarFicha1Click();
    void ImprimirFichaCompleta1Click();
    void ImprimirFichaSoComQuantidade1Click();
    void GerarPedido1Click();
    // Sheet page.
    void BotaoGravarClick();
    void BotaoCancelarClick();
    void BotaoMateriaisClick();
    void EdClienteChange();
    void BtPesqClienteClick();
    // Materials page: item panel.
    void BtIncluirItemClick();
    void BtAlterarItemClick();
    void BtExcluirItemClick();
    void BtEncerrarClick();
    void BtCancelarItensClick();
    void BtOkPrecosClick();
    // Materials page: choice panel.
    void BtGravarItemClick();
    void BtCancelarItemClick();
    void DBGridProdDblClick();
    void DBGridProdTitleClick(int coluna);
    void EdPesqProdEnter();
    void EdPesqProdChange();
    void CbContendoClick();
    void BtBuscarClick();
    // The balance of the item being edited, from its three quantities.
    void CalculaSaldoItem();

    void AbreListaFichas();
    void AbreListaMateriais();

    // The boxes of the item being edited in the choice panel.
    foundation::FieldBindings& camposItem() { return camposItem_; }

    int OrdemLista = 0;    // 0 code, 1 date, 2 description, 3 customer code, 4 customer name
    int OrdemProduto = 3;  // 0 code, 1 reference, 2 brand, 3 name
    QList<ItemSnapshot> Desfazer;  // the items as they were when the sheet was taken for altering

    // Datasets.
    db::Table* tbFicha;
    db::Query* qrFichas;
    db::Table* tbItens;
    db::Query* qrProdutos;

    // List page.
    QLineEdit* EdPesquisa;
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QPushButton *BotaoIncluir, *BotaoAlterar, *BotaoExcluir, *BotaoFechar;
    // Sheet page.
    QWidget *TabCadastro, *TabMateriais;
    QLineEdit *DBEditCodigo, *DBEditDescricao, *EdCliente;
    QLabel* LbNomeCliente;
    QPushButton *BtPesqCliente, *BotaoGravar, *BotaoCancelar, *BotaoMateriais;
    // Materials page.
    QWidget *PanelItens, *PanelEscolha;
    QTableView *DBGridItens, *DBGridProd;
    QPushButton *BtIncluirItem, *BtAlterarItem, *BtExcluirItem, *BtEncerrar, *BtCancelarItens;
    QGroupBox* GbAlterarPrecos;
    QRadioButton *RbAumentar, *RbDiminuir;
    QDoubleSpinBox* EdPercentual;
    QPushButton* BtOkPrecos;
    QLineEdit *DBEditDescrItem, *DBEditUnidade, *DBEditVlrUnitario, *DBEditQtdInicial, *DBEditQtdCompl,
        *DBEditQtdRetorno, *DBEditQtdSaldo;
    QLineEdit *EdPesqProd, *EdContendo;
    QCheckBox* CbContendo;
    QPushButton *BtBuscar, *BtGravarItem, *BtCancelarItem;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaLista();
    void criaCadastro();
    void criaMateriais();
    void criaPainelItens();
    void criaPainelEscolha();
    void ligaItens();
    void mostraLista();
    bool itemEmEdicao() const;
    bool fichaEmEdicao() const;
    // The list row's sheet located in `tbFicha`; false when there is none or it is gone.
    bool localizaFichaDaLista();
    // Branch and code of the list row's sheet; 0 code when the list is empty.
    std::pair<int, int> fichaDaLista();
    int codigoFicha();

    foundation::FieldBindings camposItem_;
    ui::OrderedGridModel* modeloLista_;
    ui::OrderedGridModel* modeloProd_;
    EditableGridModel* modeloItens_;
    ui::WheelAsArrowKeys* roda_;
};

inline TFoCadFichaMateriais* FoCadFichaMateriais = nullptr;

}  // namespace plexon::services
