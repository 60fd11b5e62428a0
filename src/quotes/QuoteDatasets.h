#pragma once
// What the two quote editors share about their datasets: the list query with the header,
// complement and item tables (the items following the header), the document keys they read,
// and the include and cancel steps of a header, and the question before an editor's window
// closes on a document being typed.
#include "quotes/DocumentKey.h"
#include "quotes/DocumentNumbering.h"

#include <QString>
#include <QVariantList>
#include <functional>

class QObject;

namespace plexon::db {
class Dataset;
class Query;
class Table;
}  // namespace plexon::db
namespace plexon::foundation {
class RegisterForm;
}

namespace plexon::quotes {

// Creates qrOrc, tbOrca (OrcaOfic), tbOrca2 (OrcaOfic_2) and tbOrcai (OrcaOfii) as children of
// `dono`; the items follow the header, in the order of `indiceItens` when one is given.
void criaDatasetsOrcamento(QObject* dono, db::Query*& qrOrc, db::Table*& tbOrca, db::Table*& tbOrca2,
                           db::Table*& tbOrcai, const QString& indiceItens = QString());

// Opens the list query again with this SQL and these bound values.
void reabreLista(db::Query& lista, const QString& sql, const QVariantList& valores);

// Opens the tables that are not open yet.
void abreTabelasOrcamento(db::Table* tbOrca, db::Table* tbOrca2, db::Table* tbOrcai);

// Limits the complement table to the document's row, so that a document without one shows
// (and prints) an empty complement rather than the row it stood on before; true when it has one.
bool posicionaComplemento(db::Table& complemento, const DocumentKey& chave);

// The key of the current row of the list; empty (no type) when the list is closed or empty.
DocumentKey chaveDaLista(db::Dataset& lista);
// The key of the header's current record.
DocumentKey chaveDoCabecalho(db::Dataset& cabecalho);

// Includes a header of `tipo` on `filial`: appended, filled by `preenche`, saved with a new number
// (below `limite`, 0: no limit; written to `numero`) and held in edit mode under its record lock
// (documentosEmInclusao), after the branch's new documents left by dead workstations are taken
// over. False when nothing stays: a failed save is shown, the header dropped and the form's mode
// cleared. `numeracao` PorFilial numbers over every type of the branch (`limite` then unused).
bool incluiCabecalho(foundation::RegisterForm& form, db::Table& tbOrca, int filial, const QString& tipo, int limite,
                     const std::function<void()>& preenche, int& numero,
                     NumeracaoDocumento numeracao = NumeracaoDocumento::PorTipo);

// Drops the edits of the header and its complement; a document being included is removed (its
// number free again) and `atualizaLista` runs. The form's mode is cleared.
void cancelaCabecalho(foundation::RegisterForm& form, db::Table& tbOrca, db::Table& tbOrca2,
                      const std::function<void()>& atualizaLista);

}  // namespace plexon::quotes
