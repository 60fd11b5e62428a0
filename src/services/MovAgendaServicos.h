#pragma once
// The service agenda ("Movimentação da Agenda de Serviços"): services booked per day for a
// customer, with a seller and a service, listed with their names; a new entry takes its
// sequence in the day as soon as its date is left. Including, altering and deleting ask the
// function password 224; consulting shows an entry read-only. Released on close.
#include "foundation/RegisterForm.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::services {

// Function password of the agenda's changes.
inline constexpr int kSenhaAgenda = 224;

class TfoMovAgendaServicos : public foundation::RegisterForm {
    Q_OBJECT
public:
    explicit TfoMovAgendaServicos(QWidget* parent = nullptr);

    void BotaoIncluirClick();
    void BotaoAlterarClick();
    void BotaoConsultarClick();
    void BotaoExcluirClick();
    void BotaoGravarClick();
    void BotaoCancelarClick();
    void BotaoFecharClick();
    void EdPesquisaDataEnter();
    void EdPesquisaDataChange();
    // The cursor leaves the date: the entry takes the sequence of its day.
    void DBEditDataExit();
    void BtPesqClienteClick();
    void BtPesqVendedorClick();
    void BtPesqServicoClick();

    void AbreLista();

    db::Query* qrAgenda;
    db::Table* tbAgenda;

    QLineEdit* EdPesquisaData;
    QTableView* DBGrid1;
    QPushButton *BotaoIncluir, *BotaoAlterar, *BotaoConsultar, *BotaoExcluir, *BotaoFechar;
    QWidget* TabSheet2;
    QWidget* PanelAgendamento;
    QLineEdit *DBEditData, *DBEditSequencia, *DBEditCliente, *DBEditVendedor, *DBEditServico;
    QLineEdit *EdNomeCliente, *EdNomeVendedor, *EdNomeServico;
    QPushButton *BtPesqCliente, *BtPesqVendedor, *BtPesqServico;
    QPushButton *BotaoGravar, *BotaoCancelar;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaLista();
    void criaAgendamento();
    // Finds the list row's entry in the table; reopens the list when it is gone.
    bool localizaEntrada();
    void mostraAgendamento(QWidget* foco);
    void voltaLista();
    void mostraNomes();
    // A lookup button: the chosen code goes into the edit and the entry's field.
    void pesquisa(QLineEdit* destino, const QString& sql, const QString& filtro, const QString& campoCodigo,
                  const QString& campoDescricao, const QString& campoEntrada);

    ui::DatasetModel* modelo_;
};

inline TfoMovAgendaServicos* foMovAgendaServicos = nullptr;

}  // namespace plexon::services
