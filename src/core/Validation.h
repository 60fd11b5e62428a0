#pragma once
// Check digits of the Brazilian tax numbers and the check of a typed date.
#include <QString>

namespace plexon::core {

// CNPJ of 14 digits without punctuation (callers strip it with SomenteDigitos). A non-digit
// among the first 12 characters, or fewer than 12, gives false silently; wrong check digits
// (or anything after them) give false and, when `mostraMensagem`, the error box
// "C.G.C. Invalido" titled "Atenção". Numbers of one repeated digit are not refused.
bool ValidaCnpj(const QString& cnpj, bool mostraMensagem);

// The same for the CPF of 11 digits; message "CPF Invalido".
bool ValidaCpf(const QString& cpf, bool mostraMensagem);

// True when `texto` converts to a date in the program's format "dd/mm/yyyy" as a user types
// it (os::parseDate: "1/2/2026", "01/02/26", "1/2"); otherwise the error box
// "Data Invalida:" followed by the text, and false.
bool ValidaData(const QString& texto);

}  // namespace plexon::core
