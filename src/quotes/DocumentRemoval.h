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
struct ProvisionalRows;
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

    // Removes what hangs on the document (not its header), inside the caller's unit of work.
    void removeLinhas(const DocumentKey& chave);

private:
    bool remove(const DocumentKey& chave, bool excluindo, const std::function<void()>& registra = {});
    void liberaReservas(const DocumentKey& chave);

    db::Database& banco_;
    ExclusaoDuplicatas duplicatas_;
};

// The header an editor's "Incluir" posts is no document until its first save, which needs a
// customer: held by the workstation typing it, and, once nobody holds it, taken over with what
// hangs on it (its items with their reservations, labour entries, trips, complement).
const db::ProvisionalRows& documentosEmInclusao();

// Takes over the branch's new documents whose workstation died; returns how many went.
int removeDocumentosAbandonados(db::Database& banco, int filial);

}  // namespace plexon::quotes
