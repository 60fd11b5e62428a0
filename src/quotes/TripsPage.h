#pragma once
// The page "Deslocamentos" of the main editor: the trips of the open service order, their entry
// panel with km and hours computed from the readings and their values, and the order's sums in
// the header complement (stored with the header). The values follow every change of the km, the
// times and the unit values; the user may still overwrite them afterwards.
#include "foundation/FieldBindings.h"

#include <QObject>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace plexon::db {
class Table;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::quotes {

class TfoCadOrcamentos;

class TripsPage : public QObject {
    Q_OBJECT
public:
    // Fills the form's page TabDeslocamentos.
    explicit TripsPage(TfoCadOrcamentos& form);

    // The form closes: an open entry is cancelled and the datasets closed.
    void fecha();
    // A trip being entered or changed: the order's save waits for it, its cancel drops it.
    bool entradaAberta() const;
    // Handlers, callable directly.
    void TabDeslocamentosShow();
    void btIncluirClick();
    void btAlterarClick();
    void btExcluirClick();
    void btEncerrarClick();
    void btGravarClick();
    void btCancelarClick();
    void KmExit();     // leaving a km reading
    void HoraExit();   // leaving a clock reading
    void ValorExit();  // leaving a unit value

    db::Table* tbDesloc;
    QWidget* pnLista;
    QWidget* pnDesloc;
    QTableView* DBGridDesloc;
    QPushButton* btIncluir;
    QPushButton* btAlterar;
    QPushButton* btExcluir;
    QPushButton* btEncerrar;
    QComboBox* cbCodigoMO;
    QPushButton* btGravar;
    QPushButton* btCancelar;
    // Entry fields by field name (`KmSaiEmp`, `HrCheCli`, `ValorUnKm`, `QuantHr`...).
    QLineEdit* campo(const QString& nome) const;

private:
    void criaPagina();
    void abre();
    void mostraEntrada(bool entrada);
    void carregaTotais();
    void gravaTotal(QLineEdit* e, const QString& campo);  // a trip total typed where they are editable
    void atualizaValores(bool soMarca = false);

    TfoCadOrcamentos& form_;
    ui::DatasetModel* modelo_;
    foundation::FieldBindings viagem_, totais_;
    QList<QComboBox*> tecnicos_;
    QList<QLineEdit*> totaisEmValor_;  // the order's trip values, editable at some installations
    QList<QWidget*> paginasEscondidas_;
};

}  // namespace plexon::quotes
