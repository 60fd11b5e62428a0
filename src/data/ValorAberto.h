#pragma once
// A customer's open receivables, for the credit decisions of the registers.
#include "core/Currency.h"

#include <QStringList>
#include <optional>

namespace plexon::data {

struct ValorAberto {
    core::Currency total;
    // "Duplicata : <number> *** Histórico : <code>" for each settlement whose history code is
    // not in `Histcc`; such a settlement is not subtracted, since whether it settles is unknown.
    QStringList historicosAusentes;
};

// Sum over the customer's receivables (`Sistema` "0") of the current branch that fall due after
// the customer's `DtIniLimAt` (all of them when it is empty): each receivable's value minus its
// settlements whose history has `Tipo_Histo` "1". A receivable whose `Nota` is `NotaIgnorada`
// counts 0; `NotaIgnorada` 0 ignores none (receivables without an invoice carry 0 there).
// Throws db::DbError on an engine error.
ValorAberto CalculaValorAberto(int CodClifor, int NotaIgnorada, const QString& databaseName = {});

// The same for the forms: unknown history codes are listed in an error box; an engine error is
// shown and gives no value at all, so that it never reads as "nothing open".
std::optional<core::Currency> ValorAbertoCliente(int CodClifor, int NotaIgnorada);

}  // namespace plexon::data
