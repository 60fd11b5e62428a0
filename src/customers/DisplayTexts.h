#pragma once
// Texts the customer register shows beside its fields.
#include <QString>
#include <QVariantList>

namespace plexon::customers {

// A CPF/CNPJ as the label beside its box shows it: 14 characters as a CNPJ
// ("12.345.678/0001-95"), 11 as a CPF ("123.456.789-01"), anything else empty.
QString CgcFormatado(const QString& cgc);

// The instalment days of a payment term as whole numbers joined by "/" ("30/60/90/0/0/0/0/0/0/0").
QString DiasDoPrazo(const QVariantList& dias);

}  // namespace plexon::customers
