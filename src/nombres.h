// The names a host adds to the language: its constants and its routines,
// kept in a funcion_nombres table that the reader consults beside the
// language's names; and the module's extra names, which function_names_math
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
#include "variables.h"

namespace funcion_interno {

// One name of a table: a constant, a routine or a variable.
struct Entrada {
    char nombre[FUNCION_MAX_NOMBRE + 1];  // terminated
    uint8_t largo;                        // bytes of the name
    bool es_variable;                     // a variable, whose number is `indice`
    uint32_t indice;                      // a variable's number, in the order declared
    uint8_t aridad;                       // a routine's arguments: 1, 2 or 3
    funcion_rutina rutina;  // the routine (one of several as its clave); null for a constant
    double valor;           // a constant's value
};

// The longest name of `nombres` with which the terminated text at `texto`
// begins, or null when none does.
const Entrada *busca_nombre(const funcion_nombres &nombres, const char *texto);

// The constants that function_names_math adds beside the routine table's
// extra rows.
struct ConstanteExtra {
    std::string_view nombre;
    double valor;
};
inline constexpr ConstanteExtra constantes_extra[] = {
    {"pi", 3.14159265358979323846},
    {"e", 2.71828182845904523536},
};

// Whether a host may name a constant or a routine `nombre`: an ASCII
// letter, then letters, digits or '_', at most FUNCION_MAX_NOMBRE bytes,
// and neither x nor one of the language's own names.
bool nombre_valido(std::string_view nombre);

}  // namespace funcion_interno

// A host's table of names: its entries grouped by their first byte, each
// group in the order added, and where each group starts. Rebuilt on each
// addition, which is rare; read at each name of a text parsed with it.
struct funcion_nombres {
    std::vector<funcion_interno::Entrada> entradas;
    // The entries that begin with byte c are entradas[desde[c]] up to
    // entradas[desde[c + 1]].
    uint32_t desde[257];
    // The variables declared, numbered from 0 in the order declared.
    uint32_t variables = 0;
    // What a tree read with the table keeps beside it (its variables'
    // names, its routines' messages); null while the table needs none.
    funcion_interno::PtrAnexo anexo;
};

namespace funcion_interno {

// The names of the table's variables in their order: the caller's array of
// `nombres.variables` views.
void nombres_de_variables(const funcion_nombres &nombres, std::string_view *salida);

}  // namespace funcion_interno

#endif
