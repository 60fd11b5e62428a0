#include "quotes/LevelDiscount.h"

#include "core/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Dialogs.h"

namespace plexon::quotes {

bool VerificaDescontoDuplo(db::Dataset& linha, const QString& campoDeixado)
{
    const auto acimaDeZero = [&](const char* campo) {
        return core::Currency::fromDouble(linha.fieldByName(QLatin1String(campo)).asFloat()) > 0;
    };
    if (!acimaDeZero("ValDesc") || !acimaDeZero("PerDesc")) return true;
    ui::message(kDescontoDuplo);
    linha.setValue(campoDeixado, 0.0);
    return false;
}

}  // namespace plexon::quotes
