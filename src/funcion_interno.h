// What the module's stages share: the reader's record and entries, the
// rules of evaluation (which shapes evaluate, what each operator computes),
// the one-point walk that the many-point evaluation falls back on and folds
// constants with, and the one way out on an internal fault. Only the
// module's files and the tests of its internal parts include this header.
//
// No state is shared between threads: a build keeps its reader in a local
// Lector, an evaluation keeps x in a variable of its thread, and a check
// passes its reporter down the walk. So every operation may run on any
// number of threads.
#ifndef FUNCION_INTERNO_H
#define FUNCION_INTERNO_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "funcion.h"

namespace funcion_interno {

// ---------------------------------------------------------------- reader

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
};

// Starts reading the `largo` bytes at `texto`: at most FUNCION_MAX_TEXTO,
// none of them NUL (the caller has seen to both).
void lector_inicia(Lector &lector, const char *texto, std::size_t largo);

// Reads the next token into lector.token and returns it. After the end of
// the text, every call answers the end token again.
const Token &parsea(Lector &lector);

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
template <typename F>
inline decltype(auto) con_operacion(char operador, F &&f) {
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
    FORMA_VARIABLE,  // x; children likewise
    FORMA_UNARIA,    // "+" or "-" with its right operand alone
    FORMA_BINARIA,   // an operator with both operands
    FORMA_LLAMADA,   // a routine with its argument and nothing on its left
    FORMA_INVALIDA,  // anything else: evaluation ends the process
};

inline Forma forma_de(const arbol *nodo) {
    switch (nodo->tipo) {
        case NUMERO:
            return FORMA_NUMERO;
        case VARIABLE:
            return FORMA_VARIABLE;
        case OPERADOR:
            if (nodo->derecho == nullptr) {
                return FORMA_INVALIDA;
            }
            if (nodo->izquierdo == nullptr) {
                return admite_unario(nodo->operador) ? FORMA_UNARIA : FORMA_INVALIDA;
            }
            return FORMA_BINARIA;
        case FUNCION:
            return nodo->izquierdo == nullptr && nodo->derecho != nullptr && nodo->rutina != nullptr
                       ? FORMA_LLAMADA
                       : FORMA_INVALIDA;
        default:  // VACIO, or a kind no build makes
            return FORMA_INVALIDA;
    }
}

// A number or the variable: its value needs no walk.
inline bool es_hoja(const arbol *nodo) { return nodo->tipo == NUMERO || nodo->tipo == VARIABLE; }

// ------------------------------------------------------------ evaluation

// The value of the subtree at `x` by the one-point walk. A shape that does
// not evaluate ends the process through termina(). The thread's previous x
// comes back afterwards, so a routine may evaluate a tree too.
double arbol_calcula(const arbol *nodo, double x);

// The module's own square root and absolute value routines (the name table
// holds these two; the other nine are the C library's). The many-point
// evaluation recognises them by address and computes them in vector form,
// which gives the same bits.
double raiz_cuadrada(double v);
double absoluto(double v);

// ------------------------------------------------------ the program form

// The tree translated into a short list of operations on slots, operands
// ordered so that the subtree needing more slots goes first (Sethi-Ullman)
// and subtrees without x computed once by the one-point walk. Each
// operation's destination is the first slot free at that point of the
// walk, and its operands lie in that slot, the next one, x or a constant;
// slots below the destination hold values still to be used. The block
// loops of the many-point evaluation, the compiled program's one-point
// interpreter and its machine code generator all run this form.

enum Origen : uint8_t {
    DE_X,       // the variable x
    DE_RANURA,  // a slot of intermediate values
    CONSTANTE,  // one value for every point
};

struct Operando {
    Origen origen;
    uint8_t ranura;    // DE_RANURA: which slot
    double constante;  // CONSTANTE: the value
};

enum Codigo : uint8_t {
    BINARIA,   // the operation `operacion` of a and b
    OPUESTO,   // unary minus of b
    RAIZ,      // the module's square root of b (the instruction itself)
    ABSOLUTO,  // the module's absolute value of b (the sign bit cleared)
    RUTINA     // any other routine of b, called
};

struct Instruccion {
    Codigo codigo;
    Operacion operacion;  // BINARIA: which
    uint8_t destino;      // the slot written
    Operando a;           // left operand of a binary operation
    Operando b;           // right operand, or the one operand of a unary one
    funcion_rutina rutina;
};

// A tree of n leaves needs at most log2(n) + 1 slots, so no tree that fits
// in memory needs more than this.
constexpr int kMaxRanuras = 64;

struct Programa {
    Instruccion *instrucciones = nullptr;  // owned; null when there are none
    int cuantas = 0;
    int ranuras = 0;     // slots used
    Operando resultado;  // the value: a slot (the last operation's), x or a constant
};

enum Traduccion : uint8_t {
    TRADUCIDO,    // the program is ready
    NO_EVALUA,    // a shape that does not evaluate (or that the check reports, when strict)
    DEMASIADO,    // more nodes than the caller's limit
    SIN_MEMORIA,  // memory ran out
};

// Translates the tree under `raiz` into `programa` (empty beforehand).
// With `estricta`, a node that the check would report makes NO_EVALUA
// too (the children of a leaf, which the walk ignores). With `max_nodos`
// above zero, a tree of more nodes is not read past that many: DEMASIADO.
// On any outcome but TRADUCIDO the program holds nothing. Recursion goes
// as deep as the tree, with frames of the walk's size.
Traduccion traduce_arbol(const arbol *raiz, bool estricta, int max_nodos, Programa &programa);

// Releases what the program holds; it is empty afterwards.
void programa_libera(Programa &programa);

// Points per block of the many-point loops: large enough to amortise the
// dispatch of each operation, small enough for the live blocks to stay in
// the first-level cache.
constexpr int kBloque = 256;
struct alignas(64) Bloque {
    double v[kBloque];
};

// The many-point block loops: the program at the n points of `xs` into
// `ys` (the same array, or apart), with `programa.ranuras` scratch blocks.
void programa_ejecuta_bloques(const Programa &programa, Bloque *bloques, const double *xs,
                              double *ys, std::size_t n);

// The same program at one point, by an interpreter.
double programa_interpreta(const Programa &programa, double x);

// The machine code of a program: a function of x that returns what the
// program computes, in pages of its own, executable and no longer writable.
// Null where the processor has no generator, the build has it off, or the
// system refuses executable memory; then the interpreter serves.
struct CodigoMaquina {
    double (*funcion)(double);
    void *paginas;
    std::size_t largo;
};
CodigoMaquina genera_codigo(const Programa &programa);
void libera_codigo(CodigoMaquina &codigo);

}  // namespace funcion_interno

#endif
