#pragma once
// The system's rounding of stored amounts: the value is first rounded to `casas` + 4
// decimals (four guard digits, which absorb the binary error of a double such as 2.345),
// then the first guard digit decides, half up. Money, prices and totals keep 2 decimals,
// stock quantities and costs 4.
//
// `casas` runs from 0 to 6; any other number rounds to whole units.
// A negative value mirrors the positive one: its magnitude is rounded and the sign kept,
// so Arredonda(-x, n) == -Arredonda(x, n) (-2.345 with 2 decimals gives -2.35, -1.9 with 0 gives -2).
// A value whose scaled form leaves the 64-bit range (about 9.2e14 / 10^casas and more), and
// NaN, throw std::overflow_error ("Valor fora do limite").
#include "core/Currency.h"

namespace plexon::core {

inline constexpr int CasasValor = 2;       // money, prices, totals
inline constexpr int CasasQuantidade = 4;  // stock quantities and costs

double Arredonda(double valor, int casas);

// The same rule on a fixed-point value, computed exactly (no guard-digit scaling error).
Currency Arredonda(Currency valor, int casas);

// Cuts to `casas` decimals (0..4): the digits beyond them dropped toward zero, never rounded
// (12.5125 gives 12.51, 19.999 gives 19.99, -1.239 gives -1.23). Any other number of decimals
// cuts to whole units.
Currency TruncateDecimals(Currency valor, int casas);

}  // namespace plexon::core
