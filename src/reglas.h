// The rules of evaluation, each written once: the one way out on an
// internal fault, the operator table, what each operation computes, which
// shapes of node evaluate and the one-point walk. The walk, the check, the translation into
// programs and the programs' runners all follow them. Only the module's files and the tests of its
// internal parts include this header.
//
// No state is shared between threads: an evaluation keeps x in a variable
// of its thread, and a check passes its reporter down the walk.
#ifndef FUNCION_REGLAS_H
#define FUNCION_REGLAS_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "funcion.h"

namespace funcion_interno {

// ------------------------------------------------------- the way out

// The one way out on an internal fault (a text too long, a shape that does
// not evaluate, no memory): flush what was written, status 255.
[[noreturn]] void termina();

// ------------------------------------------------ operators and operations

// The binary operations of the language, each named by its operator
// character: a node's `operador` is its operation.
enum Operacion : char { SUMA = '+', RESTA = '-', PRODUCTO = '*', COCIENTE = '/', POTENCIA = '^' };

// One row per operation: its binding level, lower binding tighter. The
// parentheses are operator tokens too, but never nodes: they have no row.
struct FilaOperador {
    Operacion operacion;
    int32_t prioridad;
};

constexpr FilaOperador tabla_operadores[] = {
    // clang-format off
    {POTENCIA, 1},
    {PRODUCTO, 2},
    {COCIENTE, 2},
    {SUMA, 4},
    {RESTA, 4},
    // clang-format on
};

// The row of an operator character, or null for any other character.
inline const FilaOperador *fila_operador(char caracter) {
    for (const FilaOperador &fila : tabla_operadores) {
        if (fila.operacion == caracter) {
            return &fila;
        }
    }
    return nullptr;
}

// "+" and "-" may stand without a left operand: unary plus and minus.
inline bool admite_unario(char operador) { return operador == '+' || operador == '-'; }

// What each operation computes: written here once, for the one-point walk
// and for the many-point block loops alike.
template <Operacion operacion>
inline double opera(double l, double r) {
    if constexpr (operacion == SUMA) {
        return l + r;
    } else if constexpr (operacion == RESTA) {
        return l - r;
    } else if constexpr (operacion == PRODUCTO) {
        return l * r;
    } else if constexpr (operacion == COCIENTE) {
        return l / r;
    } else {
        return std::pow(l, r);
    }
}

// Unary minus; unary plus leaves its operand as it is.
inline double opuesto(double v) { return -v; }

// Calls `f` with the operation of an operator character as a compile-time
// constant (std::integral_constant<Operacion, ...>), so that a caller's
// loop is compiled once per operation. A character that is no operation
// (no build makes one an operator node) ends the process.
// Always inlined, with the caller's `f`: the block loops are compiled once
// per vector width, and a call out of them would run in the narrowest.
// FUNCION_EN_LINEA_LAMBDA is the same for a lambda, after its parameters.
#if defined(__GNUC__)
#define FUNCION_SIEMPRE_EN_LINEA inline __attribute__((always_inline))
#define FUNCION_EN_LINEA_LAMBDA __attribute__((always_inline))
#else
#define FUNCION_SIEMPRE_EN_LINEA inline
#define FUNCION_EN_LINEA_LAMBDA
#endif
template <typename F>
FUNCION_SIEMPRE_EN_LINEA decltype(auto) con_operacion(char operador, F &&f) {
    switch (operador) {
        case SUMA:
            return f(std::integral_constant<Operacion, SUMA>{});
        case RESTA:
            return f(std::integral_constant<Operacion, RESTA>{});
        case PRODUCTO:
            return f(std::integral_constant<Operacion, PRODUCTO>{});
        case COCIENTE:
            return f(std::integral_constant<Operacion, COCIENTE>{});
        case POTENCIA:
            return f(std::integral_constant<Operacion, POTENCIA>{});
        default:
            termina();
    }
}

// ------------------------------------------------------ evaluable shapes

// The shapes of node that evaluate, and the one that does not. Both
// evaluations classify nodes here; the check reports every node that is
// not of an evaluable shape (and more: the children of leaves). A binary
// node evaluates when its character is an operation too (con_operacion).
enum Forma : uint8_t {
    FORMA_NUMERO,    // its constant; children, if a faulty text gave it any, are not evaluated
    FORMA_VARIABLE,  // x or a host's variable; children likewise
    FORMA_UNARIA,    // "+" or "-" with its right operand alone
    FORMA_BINARIA,   // an operator with both operands
    FORMA_LLAMADA,   // a routine with its argument(s) and nothing on its left
    FORMA_INVALIDA,  // anything else: evaluation ends the process
};

// ------------------------------------------- calls of several arguments

// The comma between a call's arguments: an operator node of its own that
// no build makes but inside such a call, and that binds looser than any
// operation.
constexpr char kComa = ',';
constexpr int32_t kPrioridadComa = 8;

inline bool es_coma(const arbol *nodo) {
    return nodo != nullptr && nodo->tipo == OPERADOR && nodo->operador == kComa;
}

// The arguments a function node's routine takes: its `variable` holds 2 or
// 3 for a routine of several, 0 for one of one.
inline int aridad_de(const arbol *nodo) {
    return nodo->variable == 2 || nodo->variable == 3 ? nodo->variable : 1;
}

// The arguments of a call of several, in order, from its chain of commas
// ','(a, b) or ','(','(a, b), c): their count, or 0 when the chain does not
// hold exactly as many as the routine takes, each present.
inline int argumentos(const arbol *llamada, const arbol *(&args)[3]) {
    const int k = aridad_de(llamada);
    const arbol *nodo = llamada->derecho;
    for (int i = k - 1; i > 0; --i) {
        if (!es_coma(nodo) || nodo->izquierdo == nullptr || nodo->derecho == nullptr) {
            return 0;
        }
        args[i] = nodo->derecho;
        nodo = nodo->izquierdo;
    }
    if (nodo == nullptr || es_coma(nodo)) {
        return 0;
    }
    args[0] = nodo;
    return k;
}

// A routine pointer as another routine type: a node holds a routine of
// several arguments as one of one, and each call casts it back (through
// void (*)(), the type that matches any without a warning).
template <typename A, typename B>
inline A como_rutina(B rutina) {
    return reinterpret_cast<A>(reinterpret_cast<void (*)()>(rutina));
}

// Calls a routine of several arguments as its own type.
inline double llama(funcion_rutina rutina, int k, const double *v) {
    if (k == 2) {
        return como_rutina<double (*)(double, double)>(rutina)(v[0], v[1]);
    }
    return como_rutina<double (*)(double, double, double)>(rutina)(v[0], v[1], v[2]);
}

// The shape of a call of several arguments: FORMA_LLAMADA when its chain of
// commas holds its arguments. Out of line, so that forma_de stays small
// wherever it is inlined.
Forma forma_de_varias(const arbol *nodo);

inline Forma forma_de(const arbol *nodo) {
    switch (nodo->tipo) {
        case NUMERO:
            return FORMA_NUMERO;
        case VARIABLE:
        case FUNCION_NODO_ANFITRION:
            return FORMA_VARIABLE;
        case OPERADOR:
            // A comma is its call's, which reads it: standing alone (only a
            // caller's tree can hold one so) it is a character of no
            // operation, which con_operacion and the table refuse.
            if (nodo->derecho == nullptr) {
                return FORMA_INVALIDA;
            }
            if (nodo->izquierdo == nullptr) {
                return admite_unario(nodo->operador) ? FORMA_UNARIA : FORMA_INVALIDA;
            }
            return FORMA_BINARIA;
        case FUNCION: {
            if (nodo->izquierdo != nullptr || nodo->derecho == nullptr || nodo->rutina == nullptr) {
                return FORMA_INVALIDA;
            }
            // A routine of one argument, the language's, holds 0 there.
            return nodo->variable == 0 || aridad_de(nodo) == 1 ? FORMA_LLAMADA
                                                               : forma_de_varias(nodo);
        }
        default:  // VACIO, or a kind no build makes
            return FORMA_INVALIDA;
    }
}

// A number or x: its value needs no walk. (A host's variable goes through
// the walk's call, which reads its value.)
inline bool es_hoja(const arbol *nodo) { return nodo->tipo == NUMERO || nodo->tipo == VARIABLE; }

// A host's variable, number `valor`: a node of a kind of its own, so that
// x and the numbers, the leaves every walk meets most, stay as they were.
inline bool es_del_anfitrion(const arbol *nodo) { return nodo->tipo == FUNCION_NODO_ANFITRION; }

// The number of a host's variable node; past every table (kSinVariable)
// for a caller's node whose `valor` is no such number.
constexpr std::size_t kSinVariable = static_cast<std::size_t>(-1);
inline std::size_t numero_de_variable(const arbol *nodo) {
    const double v = nodo->valor;
    return v >= 0 && v < 4294967296.0 && v == static_cast<double>(static_cast<uint32_t>(v))
               ? static_cast<std::size_t>(v)
               : kSinVariable;
}

// ------------------------------------------------------------ evaluation

// The value of the subtree at `x` by the one-point walk, with the host's
// variables at `valores` (null: each reads as NaN). A shape that does not
// evaluate ends the process through termina(). The thread's previous x and
// values come back afterwards, so a routine may evaluate a tree too.
double arbol_calcula(const arbol *nodo, double x, const double *valores = nullptr);

}  // namespace funcion_interno

#endif
