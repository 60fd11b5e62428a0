#pragma once
// IBGE municipality codes from city and state, for the tax files and electronic invoices.
#include <QString>

namespace plexon::data {

// The `MUNIC` code of the municipality named `NomeCidade` (compared by `ChaveMunicipio`) whose
// code starts with the IBGE code of state `Uf` in `UF`; empty when there is none. A state
// missing from `UF` matches nothing. `databaseName` is an alias or data folder.
QString BuscaCodMunicipio(const QString& NomeCidade, const QString& Uf, const QString& databaseName = {});

// What two municipality names are compared by, wherever a city is matched to its code: case and
// accents do not count ("São José" is "SAO JOSE"), every other character does.
QString ChaveMunicipio(const QString& nome);

}  // namespace plexon::data
