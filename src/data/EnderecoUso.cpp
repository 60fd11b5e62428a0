/*
 * Counts the invoices whose destination is a given customer address, and refuses the deletion with
 * a message when any exist.
 */
#include "data/EnderecoUso.h"

#include "data/DataTables.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace plexon::data {

int ContaUsoEndereco(int CodClifor, int CodEndereco, const QString& databaseName)
{
    // An empty database name falls back to the alias kBrixel. Both values are bound rather than
    // spliced into the SQL.
    db::Query q(databaseName.isEmpty() ? db::aliases::kBrixel : databaseName,
                QStringLiteral("SELECT COUNT(*) AS Qtd FROM NOTAS3 WHERE Cod_Clifor = ? AND CodEnderecoDestNFe = ?"));
    q.addBindValue(CodClifor);
    q.addBindValue(CodEndereco);
    q.open();
    // COUNT yields one row even when nothing matches, so an unused address gives 0.
    return q.value(QStringLiteral("Qtd")).toInt();
}

bool VerificaUsoEndereco(int CodClifor, int CodEndereco)
{
    const int ocorrencias = ContaUsoEndereco(CodClifor, CodEndereco);
    if (ocorrencias == 0) return true;
    ui::message(QStringLiteral("Uma ou mais ocorrências impedem que o endereço seja excluido : \n\n"
                               "Encontrada(s) %1 ocorrência(s) para este endereço em notas fiscais...")
                    .arg(ocorrencias));
    return false;
}

}  // namespace plexon::data
