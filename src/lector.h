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
    // parentheses too), FUNCION (an unrecognised character too) or, with a
    // table, FUNCION_NODO_ANFITRION (a host's variable).
    int32_t tipo;
    double valor;           // NUMERO: its value; FUNCION_NODO_ANFITRION: its number
    char variable;          // VARIABLE: 'x'
    char operador;          // OPERADOR: '(', ')', '+', '-', '*', '/' or '^'
    funcion_rutina rutina;  // FUNCION: the routine; null for an unrecognised character
    int32_t aridad;         // FUNCION: the routine's arguments (2 or 3), 0 for one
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
    int largo_nombre;
    // The token that siguiente_token last read.
    Token token;
    // The host's names read beside the reader's own, or null for none:
    // lector_inicia leaves none, and a build with a table sets it after.
    const funcion_nombres *nombres;
};

// Starts reading the `largo` bytes at `texto`: at most FUNCION_MAX_TEXTO,
// none of them NUL (the caller has seen to both).
void lector_inicia(Lector &lector, const char *texto, std::size_t largo);

// Reads the next token into lector.token and returns it. After the end of
// the text, every call answers the end token again.
Token &siguiente_token(Lector &lector);

}  // namespace funcion_interno

#endif
