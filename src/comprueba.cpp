// The structure check: one walk over a finished tree that hands every fault
// to the caller's reporter, in a fixed order, and changes nothing. The
// reporter travels down the walk, so checks may run on any number of
// threads, of one tree or of several.
#include "reglas.h"

namespace {

// The walk, for either kind of reporter: `f_error(message, position)`.
template <typename Informa>
void arbol_comprueba(const arbol *nodo, const Informa &f_error) {
    switch (nodo->tipo) {
        case VACIO:
            // An empty root holds the end of its text.
            f_error("Bad Tree", nodo->posicion);
            break;
        case NUMERO:
        case VARIABLE:
            if (nodo->izquierdo != nullptr) {
                f_error("Missing Operator", nodo->posicion);
                arbol_comprueba(nodo->izquierdo, f_error);
            }
            if (nodo->derecho != nullptr) {
                f_error("Missing Operator", nodo->posicion);
                arbol_comprueba(nodo->derecho, f_error);
            }
            break;
        case OPERADOR:
            if (nodo->derecho != nullptr) {
                arbol_comprueba(nodo->derecho, f_error);
            } else {
                f_error("Missing Second Operator", nodo->posicion);
            }
            if (nodo->izquierdo != nullptr) {
                arbol_comprueba(nodo->izquierdo, f_error);
            } else if (!funcion_interno::admite_unario(nodo->operador)) {
                // Without a left operand "+" and "-" are unary; the others are short.
                f_error("Missing First Operator", nodo->posicion);
            }
            break;
        case FUNCION:
            if (nodo->rutina == nullptr) {
                // The spelling "Unknow" is part of the contract: callers and
                // the console's users match the message as it is.
                f_error("Unknow Function", nodo->posicion);
            }
            if (nodo->izquierdo != nullptr) {
                // The left subtree is reported as a whole, not checked inside.
                f_error("Missing Operator", nodo->posicion);
            }
            if (nodo->derecho != nullptr) {
                arbol_comprueba(nodo->derecho, f_error);
            } else {
                f_error("Missing Argument", nodo->posicion);
            }
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" {

void function_syntax_check(const arbol *handle, funcion_reporter reporter) {
    arbol_comprueba(handle, reporter);
}

void function_syntax_check_with(const arbol *handle, funcion_reporter_with reporter,
                                void *context) {
    arbol_comprueba(handle, [reporter, context](const char *mensaje, int posicion) {
        reporter(context, mensaje, posicion);
    });
}

}  // extern "C"
