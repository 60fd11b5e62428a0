#pragma once
// The appointment report of the installation that books consultations: the bookings (quotes)
// of the branch whose booking and appointment dates fall in the two periods, for a range of
// specialists, grouped by specialist in appointment order.
#include "services/ReportWindow.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace plexon::db {
class Query;
}
namespace plexon::print {
class BandedReport;
}

namespace plexon::services {

struct SelecaoAgenda {
    int filial = 0;
    QDate marcacaoInicial, marcacaoFinal;
    QDate consultaInicial, consultaFinal;
    int especialistaInicial = 0, especialistaFinal = 0;
};

void AbreConsultaAgenda(db::Query& qrImpr, const SelecaoAgenda& selecao);
std::unique_ptr<print::BandedReport> RelatorioAgenda(db::Query& qrImpr, const QString& nomeFilial,
                                                     const QString& periodo);

class TfoRelAgendaConsultas : public ReportWindow {
    Q_OBJECT
public:
    explicit TfoRelAgendaConsultas(QWidget* parent = nullptr);

    void Button3Click();  // "Imprimir"
    void Button4Click();  // "Fechar"

    QComboBox *DBLookupComboBox1, *DBLookupComboBox2;
    QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4;
    QPushButton *Button3, *Button4;
    db::Query* qrImpr;
    int CodEspecialistaInicial = 0;
    int CodEspecialistaFinal = 0;

protected:
    void FormShow() override;
    void FormClose() override;
};

inline TfoRelAgendaConsultas* foRelAgendaConsultas = nullptr;

}  // namespace plexon::services
