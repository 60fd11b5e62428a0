#pragma once
// IBGE municipality codes from city and state, for the tax files and electronic invoices.
#include <QString>

namespace plexon::data {

// The `MUNIC` code of the municipality named `NomeCidade` (compared upper-cased and exactly)
// whose code starts with the IBGE code of state `Uf` in `UF`; empty when there is none. A state
// missing from `UF` matches nothing. `databaseName` is an alias or data folder.
QString BuscaCodMunicipio(const QString& NomeCidade, const QString& Uf, const QString& databaseName = {});

}  // namespace plexon::data
