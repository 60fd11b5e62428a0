#pragma once
// The change log of customer registry data kept for record 0175 of SPED: one row of
// `Sped_AlteraClifor` per branch, customer and day, holding the content each registry field
// had at the start of that day before it changed.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace plexon::data {

// Text stored in a log column for a previous value that was empty.
inline const QString kVazio = QStringLiteral("Vazio");

// One log column that changed and the value it had before ("Vazio" when empty).
struct AlteracaoRegistro {
    QString coluna;  // column of `Sped_AlteraClifor` ("Nome", "Cnpj", ...)
    QString anterior;
};

// Compares the registry data of a customer before and after a change. `antes` and `depois`
// give the text of a `Clifor` field by name. `CGC` counts as the CNPJ when it has 14
// characters and as the CPF otherwise; each of the two columns is compared on its own, so a
// CNPJ replaced by a CPF or cleared keeps the old number in `Cnpj`. Texts compare exactly.
QList<AlteracaoRegistro> AlteracoesRegistroClifor(const std::function<QString(const QString&)>& antes,
                                                  const std::function<QString(const QString&)>& depois);

// Writes the changes into the customer's row of `dia` (created when missing). A column that
// already holds a value that day keeps it, so the row shows each field as it was at the start
// of the day. Errors reach the caller.
void GravaAlteracoesClifor(const QString& databaseName, int filial, int codClifor, const QDate& dia,
                           const QList<AlteracaoRegistro>& alteracoes);

}  // namespace plexon::data
