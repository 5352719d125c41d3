// Compact texts for the module's tests: a tree as (op left right), a routine
// by its name.
#ifndef FUNCION_TESTS_IMPRIME_ARBOL_H
#define FUNCION_TESTS_IMPRIME_ARBOL_H

#include <cmath>
#include <cstdio>
#include <string>

#include "funcion.h"

// The name of a table routine, told apart by its value at 0.3 (where the
// eleven routines all differ); "null" for no routine.
inline std::string nombre_de(funcion_rutina rutina) {
    if (rutina == nullptr) {
        return "null";
    }
    struct Fila {
        const char *nombre;
        double valor;
    };
    const double v = 0.3;
    const Fila filas[] = {
        {"sqrt", std::sqrt(v)}, {"abs", std::fabs(v)},  {"log10", std::log10(v)},
        {"log", std::log(v)},   {"exp", std::exp(v)},   {"sinh", std::sinh(v)},
        {"cosh", std::cosh(v)}, {"tanh", std::tanh(v)}, {"sin", std::sin(v)},
        {"cos", std::cos(v)},   {"tan", std::tan(v)},
    };
    for (const Fila &f : filas) {
        if (rutina(v) == f.valor) {
            return f.nombre;
        }
    }
    return "other";
}

inline std::string numero(double v) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.17g", v);
    return texto;
}

// The label of one node: the number, x, the operator, the routine's name,
// "?" for an unrecognised character, "VACIO" for an empty root.
inline std::string etiqueta(const arbol *nodo) {
    switch (nodo->tipo) {
        case VACIO:
            return "VACIO";
        case NUMERO:
            return numero(nodo->valor);
        case VARIABLE:
            return std::string(1, nodo->variable);
        case OPERADOR:
            return std::string(1, nodo->operador);
        case FUNCION:
            return nodo->rutina == nullptr ? "?" : nombre_de(nodo->rutina);
        default:
            return "tipo" + std::to_string(nodo->tipo);
    }
}

// A node without children is its label; any other is (label left right),
// with "_" for a missing child. With `detalle`, each label carries
// [level]@position.
inline std::string dibuja(const arbol *nodo, bool detalle = false) {
    if (nodo == nullptr) {
        return "_";
    }
    std::string texto = etiqueta(nodo);
    if (detalle) {
        texto += "[" + std::to_string(nodo->prioridad) + "]@" + std::to_string(nodo->posicion);
    }
    if (nodo->izquierdo == nullptr && nodo->derecho == nullptr) {
        return texto;
    }
    return "(" + texto + " " + dibuja(nodo->izquierdo, detalle) + " " +
           dibuja(nodo->derecho, detalle) + ")";
}

#endif
