#pragma once
// A customer's buying and paying history over a date range, as the credit information shows it:
// how the customer pays, the titles paid early, on time or still open, the delays of the
// payments, the first purchase and the largest invoice with receivables, the last payment.
#include "core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace plexon::customers {

// One distinct delay (days; zero and negative included) and the payments made with it.
struct AtrasoPagamento {
    int dias = 0;
    int titulos = 0;
    bool operator==(const AtrasoPagamento&) const = default;
};

struct InformacoesCredito {
    bool aVista = true;  // no title of the range was anything but cash
    int titulosAbertos = 0;
    int somaAtrasos = 0;
    int antecipados = 0;
    int emDia = 0;
    int pagamentosContados = 0;
    QDate ultimoPagamento;
    core::Currency valorUltimoPagamento;
    int notasFiscais = 0;  // invoices with at least one receivable
    QDate dataMaiorFatura;
    core::Currency maiorFatura;
    QDate primeiraCompra;  // the range's first invoice, receivables or not
    core::Currency valorPrimeiraCompra;
    QList<AtrasoPagamento> atrasos;  // in order of first occurrence

    // Sum of delays over the counted payments, the fraction cut toward zero.
    int mediaAtraso() const;
    // "A VISTA", "Pontual" or "Média de <n> dias de atraso".
    QString pagamento() const;
    // "<days> dia(s) - <count> título(s)" per distinct delay.
    QStringList linhasAtraso() const;
};

struct PeriodoCredito {
    int filial = 0;
    int codClifor = 0;
    QDate inicio, fim;                // both included
    QList<int> historicosNotas;       // stock histories of the invoices counted; empty: all
    QString banco;                    // alias or folder; empty: the company's
};

// Called with the invoices walked so far and their number.
using ProgressoCredito = std::function<void(int feitas, int total)>;

// Reads the customer's receivables of the branch (`Sistema` "0") entered in the range with their
// payments, and the outgoing invoices of the range. Throws db::DbError on an engine error.
InformacoesCredito ConsultaCredito(const PeriodoCredito& periodo, const ProgressoCredito& progresso = {});

}  // namespace plexon::customers
