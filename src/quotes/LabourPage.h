#pragma once
// The page "Serviços p/Técnico" of both quote editors: the service items of the open service
// order, the labour entries of the highlighted one, and the entry panel (Incluir posts the new
// entry at once, Gravar completes it, Cancelar removes it again). After each Gravar and Excluir
// the item's hours are summed into it. The main editor keeps hours as times of day and an
// entry's value and work text; the level editor keeps decimal hours (LabourHours.h).
#include "quotes/LabourHours.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}
namespace plexon::foundation {
class RegisterForm;
}

namespace plexon::quotes {

class TfoCadOrcamentos;

// What an editor hands its labour page.
struct LabourSetup {
    QWidget* pagina = nullptr;     // the page to fill
    db::Table* tbOrca = nullptr;   // the open document's header
    db::Table* tbOrcai = nullptr;  // the editor's items, read again after every change of hours
    bool horasDecimais = false;    // decimal hours, without the entry's value and work text
    std::function<void()> voltar;  // "Voltar", after the pages shown before come back
    // Buttons of the document disabled while an entry is open (beside the page's own).
    std::function<QList<QPushButton*>()> botoesDoDocumento;
};

class LabourPage : public QObject {
    Q_OBJECT
public:
    // Fills the main editor's page TabServicosTecnico.
    explicit LabourPage(TfoCadOrcamentos& form);
    LabourPage(foundation::RegisterForm& form, LabourSetup setup);

    // "Técnico" / "Técnicos" on the items page: only this page shown, active, until "Voltar"
    // shows again the pages shown before.
    void mostra();
    // The form closes: an open entry is cancelled and the datasets closed.
    void fecha();
    // Handlers, callable directly.
    void TabServicosTecnicoEnter();
    void btIncluirClick();
    void btAlterarClick();
    void btExcluirClick();
    void btGravarClick();
    void btCancelarClick();
    void btVoltarClick();
    void InicioFimExit();  // leaving "Início" or "Fim"

    QString ModoOperacao;  // "I" new entry, "A" entry being changed

    db::Query* qrServicos;
    db::Table* tbOper;
    QTableView* DBGridServicos;
    QTableView* DBGridOperacoes;
    QPushButton* btIncluir;
    QPushButton* btAlterar;
    QPushButton* btExcluir;
    QPushButton* btVoltar;
    QWidget* pnOperacao;
    QComboBox* cbTecnico;
    QLineEdit* edInicio;
    QLineEdit* edFim;
    QLineEdit* edObservacao;
    QLineEdit* edHorasCobradas;
    QLineEdit* edHorasTrabalhadas;
    QLineEdit* edValorServico;
    QPlainTextEdit* mmServExec;
    QLabel* lbValorServico;
    QLabel* lbServExec;
    QPushButton* btGravar;
    QPushButton* btCancelar;

private:
    void criaPagina();
    void abreServicos();
    ItemKey itemAtual() const;
    void abrePainel();
    void fechaPainel();
    void atualizaHoras();  // the item's hours from its entries, in the unit of the entry's change
    void mostraHoras();    // both grids and the editor's items read again, with the new sums
    void habilitaBotoes();
    void carregaPainel();
    bool gravaPainel();  // false: a number was refused

    foundation::RegisterForm& form_;
    LabourSetup setup_;
    QList<QWidget*> paginasAntes_;  // the document's pages shown when "Técnico" was pressed
    QPointer<QWidget> paginaAntes_;
    ui::DatasetModel* modeloServicos_;
    ui::DatasetModel* modeloOperacoes_;
    QHash<int, QString> tecnicos_;
    QList<QWidget*> bloqueados_;       // disabled while an entry is open
    core::Currency horasTrabalhadas_;  // decimal hours of the open entry, to 4 decimals
};

}  // namespace plexon::quotes
