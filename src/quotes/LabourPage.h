#pragma once
// The page "Serviços p/Técnico" of the main editor: the service items of the open service
// order, the labour entries of the highlighted one, and the entry panel (Incluir posts the new
// entry at once, Gravar completes it, Cancelar removes it again). After each Gravar and Excluir
// the item's hours are summed into it (AtualizaHorasItem).
#include "quotes/LabourHours.h"

#include <QHash>
#include <QObject>

class QComboBox;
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

namespace plexon::quotes {

class TfoCadOrcamentos;

class LabourPage : public QObject {
    Q_OBJECT
public:
    // Fills the form's page TabServicosTecnico.
    explicit LabourPage(TfoCadOrcamentos& form);

    // "Técnico" on the items page: only this page shown, active.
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
    QPushButton* btGravar;
    QPushButton* btCancelar;

private:
    void criaPagina();
    void abreServicos();
    ItemKey itemAtual() const;
    void abrePainel();
    void fechaPainel();
    void atualizaItem();
    void habilitaBotoes();
    void carregaPainel();
    void gravaPainel();
    // Save and cancel of the document and "Gerar OS", disabled while an entry is open.
    QList<QPushButton*> botoesDoDocumento() const;

    TfoCadOrcamentos& form_;
    ui::DatasetModel* modeloServicos_;
    ui::DatasetModel* modeloOperacoes_;
    QHash<int, QString> tecnicos_;
    QList<QWidget*> bloqueados_;  // disabled while an entry is open
};

}  // namespace plexon::quotes
