// The console's number format: fixed point with 14 decimals.
#ifndef FUNCION_FORMATO_H
#define FUNCION_FORMATO_H

#include <cstddef>

// Room for any double in the format: 309 integer digits, sign, point, 14 decimals.
constexpr std::size_t FORMATO_MAX = 330;

// Writes `valor` into `texto` (FORMATO_MAX bytes at least), terminated, and
// returns its length: 14 decimals correctly rounded from the exact binary
// value, ties to even; a minus sign only when a printed digit is not zero;
// "Inf", "-Inf" and "NaN". Independent of the process locale.
std::size_t formatea_numero(double valor, char *texto);

#endif
