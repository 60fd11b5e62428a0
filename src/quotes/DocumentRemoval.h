#pragma once
// Removing a document with everything that hangs on it, in one write transaction: its items,
// their size grids, its labour entries (service orders only; they are keyed by number without
// type), its trips and complement, and the header. Deleting also clears the links of the
// documents and sales orders that name it and removes the receivables of its own sales order;
// removing a service order releases the stock its parts reserved.
#include "quotes/DocumentKey.h"
#include "quotes/Receivables.h"

#include <functional>

namespace plexon::db {
class Database;
}

namespace plexon::quotes {

// Removes the receivables of the customer numbered `numero` (six digits, any suffix) in the
// branch; runs inside the removal's transaction.
using ExclusaoDuplicatas = std::function<void(db::Database& banco, int filial, int codClifor, int numero)>;

class DocumentRemoval {
public:
    explicit DocumentRemoval(db::Database& banco, ExclusaoDuplicatas duplicatas = ExcluiDuplicatasOrcamento);

    // Deletes the document ("Excluir"): links of the other documents cleared, the document key
    // (`ChaveOrcOsv`) of the sales orders made from it emptied, receivables of its `Num_Pdcp`
    // removed (none when 0), reservations released, rows removed, and what `registra` writes
    // (the action-log line) in the same unit. False when the header is not there (nothing
    // written, no line). Throws DbError "Record locked by another user." while another
    // workstation edits the header, and any engine error; nothing is written then.
    bool excluiDocumento(const DocumentKey& chave, const std::function<void()>& registra = {});

    // Cancels a document included a moment ago: its rows go and its number is free again.
    bool cancelaInclusao(const DocumentKey& chave);

private:
    bool remove(const DocumentKey& chave, bool excluindo, const std::function<void()>& registra = {});
    void liberaReservas(const DocumentKey& chave);

    db::Database& banco_;
    ExclusaoDuplicatas duplicatas_;
};

}  // namespace plexon::quotes
