#pragma once
// Whether a customer's extra address may be deleted: invoices name it as their destination.
#include <QString>

namespace plexon::data {

// Number of `NOTAS3` rows of customer `CodClifor` whose destination address is `CodEndereco`.
int ContaUsoEndereco(int CodClifor, int CodEndereco, const QString& databaseName = {});

// True when no invoice uses the address; otherwise shows how many do and returns false.
// Engine errors reach the caller.
bool VerificaUsoEndereco(int CodClifor, int CodEndereco);

}  // namespace plexon::data
