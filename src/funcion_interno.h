// What the module's stages share: the reader's state record and entry, the
// one-point walk that the many-point evaluation falls back on and folds
// constants with, and the one way out on an internal fault. Programs use
// funcion.h only; the module's own tests may use this too.
//
// No state is shared between threads: a build keeps its reader in a local
// Lector, an evaluation keeps x in a variable of its thread, and a check
// passes its reporter down the walk. So every operation may run on any
// number of threads.
#ifndef FUNCION_INTERNO_H
#define FUNCION_INTERNO_H

#include <cmath>
#include <cstdint>

#include "funcion.h"

namespace funcion_interno {

// The reader's state for one text: one build owns one Lector.
struct Lector {
    // The copy of the text being read, terminated.
    char copia[FUNCION_MAX_TEXTO + 1];
    // Offset in copia of the next character to read; after the end token,
    // the length of the text (the build keeps it as an empty tree's position).
    int cursor;
    // Length of the name that the name test last matched.
    int inc;
};

// Reads the next token of `lector`. A non-null `texto` starts a new text
// (longer than FUNCION_MAX_TEXTO: the process ends with status 255); null
// continues with the last one. Writes `tipo` and only the variables the
// token concerns.
void parsea(Lector &lector, const char *texto, int32_t &tipo, double &valor, char &variable,
            char &operador, funcion_rutina &rutina);

// The one way out on an internal fault: flush what was written, status 255.
[[noreturn]] void termina();

// The value of the subtree at `x` by the one-point walk. A shape that the
// walk cannot evaluate ends the process through termina(). The thread's
// previous x comes back afterwards, so a routine may evaluate a tree too.
double arbol_calcula(const arbol *nodo, double x);

// A number or the variable: its value needs no walk, and its children, if a
// faulty text gave it any, are not evaluated.
inline bool es_hoja(const arbol *nodo) { return nodo->tipo == NUMERO || nodo->tipo == VARIABLE; }

// A binary operator applied to its operands' values; an operator character
// that no build makes ends the process.
inline double aplica(char operador, double l, double r) {
    switch (operador) {
        case '+':
            return l + r;
        case '-':
            return l - r;
        case '*':
            return l * r;
        case '/':
            return l / r;
        case '^':
            return std::pow(l, r);
        default:
            termina();
    }
}

// The module's own square root and absolute value routines (the name table
// holds these two; the other nine are the C library's). The many-point
// evaluation recognises them by address and computes them in vector form,
// which gives the same bits.
double raiz(double v);
double absoluto(double v);

}  // namespace funcion_interno

#endif
