/*
 * Removes the rows a customer owns in the satellite tables and handles the provisional mark on
 * children posted while a new customer is typed. ExcluiLinhasDoCliente deletes by branch and code
 * in each listed table the database has, then clears the provisional marks under that customer.
 * RemoveFilhosAbandonados sweeps a branch's abandoned provisional children. Both use the single
 * descriptor filhosEmInclusao returns, which is also registered when the program starts.
 */
#include "customers/CustomerRows.h"

#include "platform/db/Database.h"
#include "platform/db/ProvisionalRows.h"

namespace plexon::customers {

namespace {

// The tables with the field that holds the customer's code.
struct TabelaDoCliente {
    const char* tabela;
    const char* campoCodigo;
};
// The code column is named per table because it differs: `Cliente` in Nfe_email_clientes,
// `Cod_clifor` in Clifor_MedidasConfec.
constexpr TabelaDoCliente kTabelasDoCliente[] = {
    {"ObserCli", "Cod_Clifor"}, {"CttCliFo", "Cod_Clifor"},           {"FILHOS", "Cod_Clifor"},
    {"CLPRVEND", "Cod_Clifor"}, {"Nfe_email_clientes", "Cliente"},    {"Clifor_MedidasConfec", "Cod_clifor"},
    {"Endereco", "Cod_Clifor"}};

}  // namespace

void ExcluiLinhasDoCliente(db::Database& banco, int filial, int codigo)
{
    // A table the database lacks is skipped instead of making the DELETE fail.
    for (const TabelaDoCliente& t : kTabelasDoCliente)
        if (banco.tableExists(QLatin1String(t.tabela)))
            banco.exec(QStringLiteral("DELETE FROM %1 WHERE Filial = ? AND %2 = ?")
                           .arg(QLatin1String(t.tabela), QLatin1String(t.campoCodigo)),
                       {filial, codigo});
    // Runs on the same database handle as the deletes, so it falls in the caller's unit of work.
    db::unmarkUnder(banco, filhosEmInclusao(), {filial, codigo});
}

const db::ProvisionalRows& filhosEmInclusao()
{
    // A function-local static is built once, on the first call, so the registration and the sweeps
    // share one descriptor keyed by Filial, Cod_Clifor and Numero.
    static const db::ProvisionalRows linhas{
        QStringLiteral("FILHOS"),
        {QStringLiteral("Filial"), QStringLiteral("Cod_Clifor"), QStringLiteral("Numero")},
        {},
        {}};
    return linhas;
}

namespace {
// Swept before a list of their table is read (db/ProvisionalRows).
[[maybe_unused]] const bool kFilhosEmInclusaoKind = db::registerProvisionalKind(&filhosEmInclusao);
}  // namespace

int RemoveFilhosAbandonados(db::Database& banco, int filial)
{
    // The condition with its bound value limits the sweep to the given branch.
    return db::sweepAbandoned(banco, filhosEmInclusao(), QStringLiteral("Filial = ?"), {filial});
}

}  // namespace plexon::customers
