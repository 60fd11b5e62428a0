#pragma once
// The services per technician: each technician's trips to customers (from the service orders'
// trips) and workshop operations (from their labour entries) in a period, gathered and put in
// listing order in this process (two reads, no work table), then printed as a text report of 136 columns
// with hours, labour value and kilometres per line, subtotals per technician, a grand total,
// and the parts value of each document shared equally among the technicians who worked on it.
//
// Lines belong to a technician by code: a code missing from the register is listed under its
// code, and two technicians whose names agree in their first 20 characters stay apart.
// Durations are whole minutes: 24 hours or more print whole; a negative one (an operation
// that ends before it starts, a trip whose lunch exceeds it) prints with its sign and is left
// out of the sums.
#include "core/Currency.h"

#include <QDate>
#include <QString>

namespace plexon::services {

enum class OrdemServicosTecnico { NumeroOS, DataServico };

struct SelecaoServicosTecnico {
    int filial = 0;
    QDate inicial, final;
    int tecnico = 0;  // 0: every technician
    QString origem;   // empty: any origin
    OrdemServicosTecnico ordem = OrdemServicosTecnico::NumeroOS;
    QString textoInicial, textoFinal;  // the dates as typed, for the title
};

// Gathers the lines of the selection in listing order, with each technician's share of the
// parts, replacing those of the last gathering of this process; returns how many lines.
int GravaServicosTecnico(const SelecaoServicosTecnico& selecao);
// Prints the lines last gathered and the parts section through the text-report engine (its job
// started and finished here).
void ImprimeServicosTecnico(const SelecaoServicosTecnico& selecao);

// "hh:nn" of a duration in minutes (hours beyond 23 kept, a minus sign before a negative one).
QString duracaoTexto(int minutos, int digitosHora = 2);

}  // namespace plexon::services
