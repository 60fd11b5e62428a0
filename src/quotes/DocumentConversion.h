#pragma once
// A document copied into a new document of the other type, each conversion one write
// transaction: the new header with its number, its items with their size grids, its companion
// row (whole copy only), the reservation of its parts when it is a service order, and the link
// written on the source.
// The source is read again inside the transaction, so two workstations converting the same
// document at once make one new document and the second is told that the first did.
//
// Parts of a service order made this way reserve their quantity at once (`Qtd_Emp1`), as a part
// saved on the items page does, so the order's removal releases exactly what it holds and the
// reserved quantity agrees with the count over open orders. The order starts open ("A").
#include "quotes/DocumentKey.h"

namespace plexon::db {
class Database;
}

namespace plexon::quotes {

// Numbers from here up are not counted when "Gerar OS" numbers a service order.
inline constexpr int kLimiteNumeroGerarOS = 100000000;

struct Conversao {
    enum class Resultado {
        Gerado,         // written; `numero` is the new document's
        NaoEncontrado,  // the source is not there
        JaConvertido,   // the source already links a document of that type (`numero`)
        NumeroExiste,   // the typed number is taken; nothing written
    };
    Resultado resultado = Resultado::NaoEncontrado;
    int numero = 0;
};

// "Gerar OS": the quote's header by its fixed field list and its items into a new service order
// (`Origem` "Orc", `NumOrc` the quote, entry date and time now, no planned delivery), the quote
// marked `GerouOS` with `NumOS`. `numeroDigitado` 0 takes the highest number below
// kLimiteNumeroGerarOS plus one, moving past taken ones; otherwise that number is used.
// Engine errors are thrown with nothing written.
Conversao geraOrdemServico(db::Database& banco, const DocumentKey& orcamento, int numeroDigitado = 0);

// `GeraOrcamentoOS`: the whole document (header, companion row, items) into a new one of the
// other type, numbered after the highest of that type; the source gets the new number in
// `NumOS` (copy of a quote) or `NumOrc` (copy of a service order). Throws DbError
// "Record locked by another user." while another workstation edits the source.
Conversao copiaDocumento(db::Database& banco, const DocumentKey& origem);

// The other type: "Osv" for a quote, "Orc" for a service order.
QString tipoOposto(const QString& tipo);

}  // namespace plexon::quotes
