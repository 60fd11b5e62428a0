#include "core/Arredonda.h"

#include <cmath>

namespace plexon::core {

namespace {

constexpr __int128 GuardScale = 10000;  // four guard digits

__int128 factor(int casas)
{
    __int128 f = 1;
    if (casas >= 0 && casas <= 6)
        for (int i = 0; i < casas; ++i) f *= 10;
    return f;
}

// n is the value times F times 10000; gives it rounded to whole multiples of 10000 / 10000.
// The magnitude is rounded and the sign kept, so a negative value mirrors the positive one.
__int128 dropGuardDigits(__int128 n)
{
    const __int128 magnitude = n < 0 ? -n : n;
    __int128 k = magnitude / GuardScale;
    if ((magnitude % GuardScale) / 1000 >= 5) ++k;
    return n < 0 ? -k : k;
}

}  // namespace

double Arredonda(double valor, int casas)
{
    const __int128 f = factor(casas);
    // One multiplication by an exact power of ten, rounded to nearest with ties to even.
    const double scaled = std::nearbyint(valor * static_cast<double>(f * GuardScale));
    if (!(std::fabs(scaled) < 9223372036854775808.0)) throwValorForaDoLimite();
    const __int128 k = dropGuardDigits(static_cast<std::int64_t>(scaled));
    if (k == 0) return 0.0;
    return static_cast<double>(static_cast<std::int64_t>(k)) / static_cast<double>(f);
}

Currency Arredonda(Currency valor, int casas)
{
    const __int128 f = factor(casas);
    // raw is already the value times 10000, so the scaled form is exact.
    const __int128 k = dropGuardDigits(static_cast<__int128>(valor.raw()) * f);
    // k counts units of 1/F; a Currency counts units of 1/10000.
    const __int128 raw = f <= Currency::Scale ? k * (Currency::Scale / f) : k / (f / Currency::Scale);
    return Currency::fromWideRaw(raw);
}

Currency TruncateDecimals(Currency valor, int casas)
{
    const std::int64_t unidade = static_cast<std::int64_t>(Currency::Scale / (casas >= 0 && casas <= 4 ? factor(casas) : 1));
    // Integer division drops the remainder toward zero on both signs.
    return Currency::fromRaw(valor.raw() / unidade * unidade);
}

}  // namespace plexon::core
