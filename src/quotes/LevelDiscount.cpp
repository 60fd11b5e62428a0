/*
 * VerificaDescontoDuplo builds on temDescontoDuplo: both read `ValDesc` and `PerDesc` of the row
 * as currency, and on a conflict only the field just left goes back to 0.
 */
#include "quotes/LevelDiscount.h"

#include "core/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Dialogs.h"

namespace plexon::quotes {

bool temDescontoDuplo(db::Dataset& linha)
{
    const auto acimaDeZero = [&](const char* campo) {
        return core::Currency::fromDouble(linha.fieldByName(QLatin1String(campo)).asFloat()) > 0;
    };
    return acimaDeZero("ValDesc") && acimaDeZero("PerDesc");
}

bool VerificaDescontoDuplo(db::Dataset& linha, const QString& campoDeixado)
{
    if (!temDescontoDuplo(linha)) return true;
    ui::message(kDescontoDuplo);
    linha.setValue(campoDeixado, 0.0);
    return false;
}

}  // namespace plexon::quotes
