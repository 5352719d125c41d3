// The expression tree: function_create inserts one node per token by its
// binding level along the right-hand edge, function_destroy releases the
// nodes. A build keeps its reader and parenthesis offset in locals, so
// builds on different threads never meet.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "funcion_interno.h"

namespace funcion_interno {

void termina() {
    std::fflush(nullptr);
    std::exit(255);
}

}  // namespace funcion_interno

namespace {

arbol *arbol_crea() {
    // Value-initialised: every field zero or null, so the kind is VACIO.
    return new arbol();
}

int32_t prioridad_de(char operador) {
    switch (operador) {
        case '^':
            return 1;
        case '*':
        case '/':
            return 2;
        case '+':
        case '-':
            return 4;
        default:
            return -1;
    }
}

// Inserts a fresh, childless node along the right-hand edge. A newcomer
// whose level is greater than or equal to a node's takes that node's place
// and the node becomes its left child: ties group from the left. The root's
// storage never moves: when the newcomer goes on top, the old root's
// contents move down into another node instead.
void arbol_mete(arbol *raiz, arbol *nodo) {
    if (raiz->tipo == VACIO) {
        *raiz = *nodo;
        delete nodo;
        return;
    }
    arbol *padre = nullptr;
    arbol *actual = raiz;
    while (actual != nullptr && nodo->prioridad < actual->prioridad) {
        padre = actual;
        actual = padre->derecho;
    }
    if (actual == nullptr) {
        padre->derecho = nodo;
    } else if (padre != nullptr) {
        nodo->izquierdo = actual;
        padre->derecho = nodo;
    } else {
        // The newcomer's storage takes the old root's contents and becomes
        // the left child; the root takes the newcomer's fields. Same tree as
        // copying the old root into a fresh node, one allocation less.
        const arbol nuevo = *nodo;
        *nodo = *raiz;
        *raiz = nuevo;
        raiz->izquierdo = nodo;
    }
}

void arbol_destruye(arbol *nodo) {
    if (nodo == nullptr) {
        return;
    }
    arbol_destruye(nodo->izquierdo);
    arbol_destruye(nodo->derecho);
    delete nodo;
}

}  // namespace

extern "C" {

arbol *function_create(const char *text) {
    // A null text reads as an empty one.
    funcion_interno::Lector lector;
    lector.copia[0] = '\0';
    lector.cursor = 0;
    lector.inc = 0;
    // Parenthesis offset of this build: -10 per "(", +10 per ")".
    int32_t prioridad_global = 0;
    arbol *raiz = arbol_crea();
    int32_t posicion = 0;
    // The token variables persist across the build's calls, as the reader
    // writes only those that a token concerns.
    int32_t tipo = 0;
    double valor = 0.0;
    char variable = '\0';
    char operador = '\0';
    funcion_rutina rutina = nullptr;
    funcion_interno::parsea(lector, text, tipo, valor, variable, operador, rutina);
    while (tipo != VACIO) {
        if (tipo == OPERADOR && operador == '(') {
            prioridad_global -= 10;
        } else if (tipo == OPERADOR && operador == ')') {
            prioridad_global += 10;
        } else {
            arbol *nodo = arbol_crea();
            nodo->tipo = tipo;
            nodo->valor = valor;
            nodo->variable = variable;
            nodo->operador = operador;
            nodo->rutina = rutina;
            nodo->prioridad = (tipo == OPERADOR ? prioridad_de(operador) : 0) + prioridad_global;
            nodo->posicion = posicion;
            arbol_mete(raiz, nodo);
        }
        posicion = lector.cursor;
        funcion_interno::parsea(lector, nullptr, tipo, valor, variable, operador, rutina);
    }
    if (raiz->tipo == VACIO) {
        // An empty tree keeps the end of its own text, where the check puts
        // its "Bad Tree": the tree, not the most recent build, owns it.
        raiz->posicion = lector.cursor;
    }
    return raiz;
}

void function_destroy(arbol *handle) { arbol_destruye(handle); }

}  // extern "C"
