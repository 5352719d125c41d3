// The hints' scans (escaneo.cpp): the module's check of a repaired text,
// and where a name, a number, a group or an operand ends, as the module
// reads them.
#ifndef FUNCION_ESCANEO_H
#define FUNCION_ESCANEO_H

#include <cstddef>
#include <string>

#include "funcion.h"

namespace escaneo {

// The number of faults of `texto` read with `nombres`; -1 when the module
// does not read it.
int faltas_de(const std::string &texto, const funcion_nombres *nombres);

// Whether the module reads `texto` with `nombres` and finds no fault.
bool es_sano(const std::string &texto, const funcion_nombres *nombres);

// A decimal digit; an ASCII letter; what a name is made of (a letter, a
// digit or '_').
bool es_digito(char c);
bool es_letra(char c);
bool es_de_nombre(char c);

// The length of the function name that the module reads at `i`, or 0: the
// longest run of a name's characters there that reads as one routine
// alone. Asking the module keeps the language's names in its table only.
// No name is longer than FUNCION_MAX_NOMBRE: only that much of a run is
// offered to the module, so that a long run of letters costs a few short
// reads at each of its places, not a read of every prefix of the rest.
std::size_t nombre_en(const std::string &texto, std::size_t i, const funcion_nombres *nombres);

// The operators of the language; the hints' test holds this to the
// module's operator table.
bool es_operador(char c);

// The end of the number at `i`, or `i` when none starts there, as the
// module reads it: the run of characters that a number may hold (digits,
// a point, an exponent's letter and its sign) is offered to the module
// once, and the number ends where the module's next token begins. The
// run stops at a second point or exponent, so that what is offered stays
// within a number's reach.
std::size_t fin_numero(const std::string &texto, std::size_t i);

// The end of the parenthesised group that opens at `i`, or `i` when it
// does not close.
std::size_t fin_grupo(const std::string &texto, std::size_t i);

// The end of the operand at `i`: a number, x, a call or a group; `i` when
// none starts there.
std::size_t fin_operando(const std::string &texto, std::size_t i, const funcion_nombres *nombres);

}  // namespace escaneo

#endif
