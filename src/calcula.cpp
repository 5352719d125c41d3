// Evaluation at one point: a recursive walk of the public tree. It only
// reads the tree, and x is each thread's own, so any number of threads may
// evaluate one tree, or several, at once.
#include <cmath>
#include <cstddef>

#include "reglas.h"

namespace funcion_interno {

namespace {

// The value of x for the evaluation in progress on this thread; variable
// nodes read it. Each thread has its own, so threads that evaluate one tree
// at once never meet. Read like a global (initial-exec: no call to find
// it), it saves the walk carrying x through every call, which costs a
// store and a load at each level (measured: up to 8 % more instructions).
#if defined(__GNUC__)
thread_local double x_del_hilo __attribute__((tls_model("initial-exec"))) = 0.0;
#else
thread_local double x_del_hilo = 0.0;
#endif
// The host's variables of the same evaluation, or null: then each reads as
// NaN. Each thread's own, as x is.
#if defined(__GNUC__)
thread_local const double *valores_del_hilo __attribute__((tls_model("initial-exec"))) = nullptr;
#else
thread_local const double *valores_del_hilo = nullptr;
#endif

double calcula_nodo(const arbol *nodo);

// A variable's value: x, or the host's variable of its number.
inline double variable(const arbol *nodo) {
    if (!es_del_anfitrion(nodo)) {
        return x_del_hilo;
    }
    const std::size_t i = numero_de_variable(nodo);
    return valores_del_hilo != nullptr && i != kSinVariable ? valores_del_hilo[i] : NAN;
}

// A number or x (es_hoja).
inline double hoja(const arbol *nodo) { return nodo->tipo == NUMERO ? nodo->valor : x_del_hilo; }

// The operation of an operator character applied to its operands' values.
inline double aplica(char operador, double l, double r) {
    return con_operacion(operador, [l, r](auto o) { return opera<decltype(o)::value>(l, r); });
}

// The value of an operand. Leaves, and operators between two leaves, are
// most of a tree's nodes: computing them here spares a call for each.
inline double operando(const arbol *nodo) {
    if (es_hoja(nodo)) {
        return hoja(nodo);
    }
    if (forma_de(nodo) == FORMA_BINARIA && es_hoja(nodo->izquierdo) && es_hoja(nodo->derecho)) {
        return aplica(nodo->operador, hoja(nodo->izquierdo), hoja(nodo->derecho));
    }
    return calcula_nodo(nodo);
}

// A call of several arguments, apart so that the walk's frame, one per
// level of the tree, stays small.
__attribute__((noinline)) double llamada_varias(const arbol *nodo) {
    const arbol *args[3];
    const int k = argumentos(nodo, args);
    double v[3];
    for (int i = 0; i < k; ++i) {
        v[i] = operando(args[i]);
    }
    return llama(nodo->rutina, k, v);
}

double calcula_nodo(const arbol *nodo) {
    switch (forma_de(nodo)) {
        case FORMA_NUMERO:
            return nodo->valor;
        case FORMA_VARIABLE:
            return variable(nodo);
        case FORMA_UNARIA: {
            const bool menos = nodo->operador == '-';
            const double v = operando(nodo->derecho);
            return menos ? opuesto(v) : v;
        }
        case FORMA_BINARIA: {
            const double l = operando(nodo->izquierdo);
            return aplica(nodo->operador, l, operando(nodo->derecho));
        }
        case FORMA_LLAMADA:
            if (nodo->variable == 0 || aridad_de(nodo) == 1) {
                return nodo->rutina(operando(nodo->derecho));
            }
            return llamada_varias(nodo);
        case FORMA_INVALIDA:
            break;
    }
    termina();
}

}  // namespace

Forma forma_de_varias(const arbol *nodo) {
    const arbol *args[3];
    return argumentos(nodo, args) > 0 ? FORMA_LLAMADA : FORMA_INVALIDA;
}

double arbol_calcula(const arbol *nodo, double x, const double *valores) {
    // A routine of the caller's may itself evaluate a tree on this thread:
    // the x and values of the evaluation that called it come back afterwards.
    const double previo = x_del_hilo;
    const double *previos = valores_del_hilo;
    x_del_hilo = x;
    valores_del_hilo = valores;
    const double valor = calcula_nodo(nodo);
    x_del_hilo = previo;
    valores_del_hilo = previos;
    return valor;
}

}  // namespace funcion_interno

extern "C" {

double function_calculate(double x, const arbol *handle) {
    return funcion_interno::arbol_calcula(handle, x);
}

double function_calculate_with(double x, const double *values, const arbol *handle) {
    return handle != nullptr ? funcion_interno::arbol_calcula(handle, x, values) : NAN;
}

}  // extern "C"
