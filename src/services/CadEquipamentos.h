#pragma once
// The equipment register ("Cadastro de Equipamentos"): the branch's equipment in a list ordered
// by the clicked title, with a search box; a record page with the group of the equipment and,
// at installation 75, its asset data; the components of the equipment, products picked from the
// product register or, at installation 75, typed freely; and the printed list of every branch.
// Closing it only closes its datasets: the next opening shows the same form.
#include "core/InstallationRules.h"
#include "foundation/FieldBindings.h"
#include "foundation/RegisterForm.h"
#include "platform/db/RecordLock.h"
#include "services/PanelPair.h"

#include <QColor>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
class OrderedGridModel;
}  // namespace plexon::ui

namespace plexon::services {

// Installation that keeps the equipment as fixed assets with typed components.
inline constexpr int kInstalacaoPatrimonio = 75;
// There "Componentes" opens the page of typed components (TabSheet4) in place of the product
// components, and the record shows the asset panel.
inline const core::InstallationRule kComponentesLivres{QStringLiteral("TabSheet4"), {kInstalacaoPatrimonio}};

class TFoCadEquipamentos : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit TFoCadEquipamentos(QWidget* parent = nullptr);

    // Handlers, callable directly.
    void BotaoIncluirClick();
    void BotaoAlterarClick();
    void BotaoExcluirClick();
    void BotaoGravarClick();
    void BotaoCancelarClick();
    void BotaoFecharClick();
    void BotaoImprimirClick();
    void BotaoComponentesClick();
    void DBGrid1TitleClick(int coluna);
    void EdPesquisaEnter();
    void EdPesquisaChange();
    void DBCheckBoxGrupoClick();
    // Product components.
    void BtIncluirCompClick();
    void BtExcluirCompClick();
    void BtGravarCompClick();
    void BtCancelarCompClick();
    void BtFecharCompClick();
    void DBGridProdDblClick();
    void DBGridProdTitleClick(int coluna);
    void EdPesqProdEnter();
    void EdPesqProdChange();
    // Typed components (installation 75).
    void BtIncluirLivreClick();
    void BtAlterarLivreClick();
    void BtExcluirLivreClick();
    void BtGravarLivreClick();
    void BtCancelarLivreClick();

    // Rebuilds the list in the current order (AbreListaEquipamentos).
    void AbreListaEquipamentos();

    // The edit boxes of the component being edited, on the page of the installation in use.
    foundation::FieldBindings& camposComponente();

    int OrdemLista = 0;    // 0 code, 1 description, 2 model
    int OrdemProduto = 0;  // 0 code, 1 reference, 2 name
    // Code under which the components of the record being edited are kept (provisional below
    // zero while a new equipment has not got its code; 0 while it has none).
    int CodigoComponentes = 0;
    // The hold on a provisional code, until the new equipment is saved or given up.
    db::RecordLock ReservaComponentes;

    // Datasets.
    db::Table* tbCompr;
    db::Query* qrCompr;
    db::Table* tbCompon;
    db::Table* tbProd;
    db::Table* tbGrupo;

    // List page.
    QLineEdit* EdPesquisa;
    QTableView* DBGrid1;
    QPushButton *BotaoIncluir, *BotaoAlterar, *BotaoExcluir, *BotaoFechar, *BotaoImprimir;
    // Record page.
    QWidget *TabSheet2, *TabSheet3, *TabSheet4;
    QLineEdit *DBEditCodigo, *DBEditDescricao, *DBEditModelo;
    QCheckBox* DBCheckBoxGrupo;
    QComboBox* DBLookupComboBoxGrupo;
    QWidget* PanelPatrimonio;
    QPushButton *BotaoGravar, *BotaoCancelar, *BotaoComponentes;
    // Product components page.
    QWidget *PanelListaComp, *PanelEscolhaComp;
    QTableView *DBGridComp, *DBGridProd;
    QLineEdit *EdPesqProd, *DBEditDescrComp;
    QPushButton *BtIncluirComp, *BtExcluirComp, *BtFecharComp, *BtGravarComp, *BtCancelarComp;
    // Typed components page.
    QWidget *PanelListaLivre, *PanelEdicaoLivre;
    QTableView* DBGridLivre;
    QPushButton *BtIncluirLivre, *BtAlterarLivre, *BtExcluirLivre, *BtFecharLivre, *BtGravarLivre, *BtCancelarLivre;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaLista();
    void criaCadastro();
    void criaComponentesProduto();
    void criaComponentesLivres();
    void abreTabelas();
    void carregaGrupos();
    void mostraLista();
    void ligaComponentes();
    bool componenteEmEdicao() const;
    void gravaComponente();
    void cancelaComponente();
    void excluiComponente();
    void incluiComponente();

    foundation::FieldBindings camposComp_;
    foundation::FieldBindings camposLivre_;
    ui::OrderedGridModel* modeloLista_;
    ui::OrderedGridModel* modeloProd_;
    ui::DatasetModel* modeloComp_;
    ui::DatasetModel* modeloLivre_;
};

inline TFoCadEquipamentos* FoCadEquipamentos = nullptr;

}  // namespace plexon::services
