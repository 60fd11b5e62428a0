#pragma once
// What a new document header starts with in every editor.
#include <QStringList>

namespace plexon::db {
class Dataset;
}

namespace plexon::quotes {

// The logical header fields a new document starts with as false: `Complemento`, `Garantia`,
// `Ativo`, `RegPolicia` and every check-list flag (`CheCapo` ... `AceTriangulo`).
const QStringList& camposLogicosIniciais();

// Fills a new header: today's entry date and the time to the minute, the logical fields
// false and the situation "A" (open).
void preencheCabecalhoNovo(db::Dataset& cabecalho);

// The insurance defaults of the level and firm editors: term "Segurado", insurer 700000.
void preencheSeguroPadrao(db::Dataset& cabecalho);

}  // namespace plexon::quotes
