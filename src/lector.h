// The token reader's record and entries: a build owns one Lector and asks
// it for one token after another. Only the module's files and the tests of
// its internal parts include this header; no state is shared between
// threads, since each build keeps its Lector in a local.
#ifndef FUNCION_LECTOR_H
#define FUNCION_LECTOR_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "funcion.h"

namespace funcion_interno {

// One token: a kind and the one field that the kind uses; the others are
// zero or null.
struct Token {
    // VACIO (the end of the text), NUMERO, VARIABLE, OPERADOR (the
    // parentheses too) or FUNCION (an unrecognised character too).
    int32_t tipo;
    double valor;           // NUMERO: its value
    char variable;          // VARIABLE: 'x'
    char operador;          // OPERADOR: '(', ')', '+', '-', '*', '/' or '^'
    funcion_rutina rutina;  // FUNCION: the routine; null for an unrecognised character
    int32_t posicion;       // offset of its first character in the text
};

// The reader's state for one text: one build owns one Lector.
struct Lector {
    // The copy of the text being read, terminated.
    char copia[FUNCION_MAX_TEXTO + 1];
    // Offset in copia of the next character to read; after the end token,
    // the length of the text (the build keeps it as an empty tree's position).
    int cursor;
    // Length of the name that the name test last matched.
    int inc;
    // The token that parsea last read.
    Token token;
    // The host's names read beside the reader's own, or null for none:
    // lector_inicia leaves none, and a build with a table sets it after.
    const funcion_nombres *nombres;
};

// Whether `nombre` is the variable or one of the forms in the reader's name
// table (sin, Sin, SEN...): a host may not add such a name.
bool es_nombre_propio(std::string_view nombre);

// Starts reading the `largo` bytes at `texto`: at most FUNCION_MAX_TEXTO,
// none of them NUL (the caller has seen to both).
void lector_inicia(Lector &lector, const char *texto, std::size_t largo);

// Reads the next token into lector.token and returns it. After the end of
// the text, every call answers the end token again.
const Token &parsea(Lector &lector);

// The name that the text of a tree writes for a routine: the first of its
// row of the name table, or its name among the module's extra routines;
// null for a host's routine.
const char *nombre_de_rutina(funcion_rutina rutina);

// The routine of the name table's row `fila`, or null past its last row.
funcion_rutina rutina_de_fila(std::size_t fila);

}  // namespace funcion_interno

#endif
