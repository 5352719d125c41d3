// Evaluation at one point: a recursive walk of the public tree, with the
// value of x passed down the calls. It only reads the tree, so any number
// of threads may evaluate one tree, or several, at once.
#include "funcion_interno.h"

namespace funcion_interno {

namespace {

inline bool es_hoja(const arbol *nodo) { return nodo->tipo == NUMERO || nodo->tipo == VARIABLE; }

inline double hoja(const arbol *nodo, double x) { return nodo->tipo == NUMERO ? nodo->valor : x; }

// The value of an operand. Leaves, and operators between two leaves, are
// most of a tree's nodes: computing them here spares a call for each.
inline double operando(const arbol *nodo, double x) {
    if (es_hoja(nodo)) {
        return hoja(nodo, x);
    }
    const arbol *izquierdo = nodo->izquierdo;
    const arbol *derecho = nodo->derecho;
    if (nodo->tipo == OPERADOR && izquierdo != nullptr && derecho != nullptr &&
        es_hoja(izquierdo) && es_hoja(derecho)) {
        return aplica(nodo->operador, hoja(izquierdo, x), hoja(derecho, x));
    }
    return arbol_calcula(nodo, x);
}

}  // namespace

double arbol_calcula(const arbol *nodo, double x) {
    switch (nodo->tipo) {
        case NUMERO:
            return nodo->valor;
        case VARIABLE:
            return x;
        case OPERADOR: {
            const arbol *izquierdo = nodo->izquierdo;
            const arbol *derecho = nodo->derecho;
            if (derecho == nullptr) {
                termina();
            }
            if (izquierdo == nullptr) {
                // Unary plus and minus; "*", "/" and "^" need a left operand.
                if (nodo->operador == '+') {
                    return operando(derecho, x);
                }
                if (nodo->operador == '-') {
                    return -operando(derecho, x);
                }
                termina();
            }
            const double l = operando(izquierdo, x);
            return aplica(nodo->operador, l, operando(derecho, x));
        }
        case FUNCION:
            if (nodo->izquierdo != nullptr || nodo->derecho == nullptr || nodo->rutina == nullptr) {
                termina();
            }
            return nodo->rutina(operando(nodo->derecho, x));
        default:  // VACIO, or a kind no build makes
            termina();
    }
}

}  // namespace funcion_interno

extern "C" double function_calculate(double x, const arbol *handle) {
    return funcion_interno::arbol_calcula(handle, x);
}
