// The names a host adds to the language: its constants and its routines,
// kept in a funcion_nombres table that the reader consults beside its own
// name table; and the module's extra routines, which function_names_math
// adds. Only the module's files and the tests of its internal parts
// include this header. A table is only read while texts are parsed with
// it, so any number of builds may share one.
#ifndef FUNCION_NOMBRES_H
#define FUNCION_NOMBRES_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "funcion.h"

namespace funcion_interno {

// The longest name a host may add, in bytes.
constexpr std::size_t kMaxNombre = 31;

// One name of a table: a constant (rutina null) or a routine.
struct Entrada {
    char nombre[kMaxNombre + 1];  // terminated
    uint8_t largo;                // bytes of the name
    funcion_rutina rutina;        // the host's routine; null for a constant
    double valor;                 // a constant's value
};

// The longest name of `nombres` with which the terminated text at `texto`
// begins, or null when none does.
const Entrada *busca_nombre(const funcion_nombres &nombres, const char *texto);

// The name of row `fila` of what function_names_math adds, in its table's
// order, empty past the last: the helps and documents that list them are
// held to these by a test. (No container crosses here: a shared library
// would export the standard library's code for it.)
std::string_view nombre_extra_de_fila(std::size_t fila);

// The name of one of the module's extra routines, or null for any other
// routine; and the extra routine of row `fila` of function_names_math's
// table, null past its last routine.
const char *nombre_extra(funcion_rutina rutina);
funcion_rutina rutina_extra(std::size_t fila);

// The module's extra routines, each the C library's function of the same
// name (given after each). They are the module's own, with addresses of
// their own, so that the module's tables of routines can tell them apart.
double arcoseno(double v);                    // asin
double arcocoseno(double v);                  // acos
double arcotangente(double v);                // atan
double arcoseno_hiperbolico(double v);        // asinh
double arcocoseno_hiperbolico(double v);      // acosh
double arcotangente_hiperbolica(double v);    // atanh
double raiz_cubica(double v);                 // cbrt
double suelo(double v);                       // floor
double techo(double v);                       // ceil
double redondeo(double v);                    // round
double truncado(double v);                    // trunc
double error_gauss(double v);                 // erf
double error_gauss_complementario(double v);  // erfc
double logaritmo2(double v);                  // log2
double exponencial2(double v);                // exp2
double exponencial_menos_uno(double v);       // expm1
double logaritmo_uno_mas(double v);           // log1p

}  // namespace funcion_interno

// A host's table of names: its entries grouped by their first byte, each
// group in the order added, and where each group starts. Rebuilt on each
// addition, which is rare; read at each name of a text parsed with it.
struct funcion_nombres {
    std::vector<funcion_interno::Entrada> entradas;
    // The entries that begin with byte c are entradas[desde[c]] up to
    // entradas[desde[c + 1]].
    uint32_t desde[257];
};

#endif
