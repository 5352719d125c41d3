// The program form of a tree: what the many-point evaluation and the
// compiled programs run, its translation from the tree, and its runners
// (the block loops, the one-point interpreter, the machine code).
#ifndef FUNCION_PROGRAMA_H
#define FUNCION_PROGRAMA_H

#include <cstddef>
#include <cstdint>

#include "reglas.h"

namespace funcion_interno {

// The tree translated into a short list of operations on slots, operands
// ordered so that the subtree needing more slots goes first (Sethi-Ullman)
// and subtrees without x computed once by the one-point walk. Each
// operation's destination is the first slot free at that point of the
// walk, and its operands lie in that slot, the next one, x or a constant;
// slots below the destination hold values still to be used. The block
// loops of the many-point evaluation, the compiled program's one-point
// interpreter and its machine code generator all run this form.

enum Origen : uint8_t {
    DE_X,         // the variable x
    DE_RANURA,    // a slot of intermediate values
    CONSTANTE,    // one value for every point
    DE_VARIABLE,  // a host's variable, given with each run
};

// 16 bytes: the translation's walk returns one per level of the tree.
struct Operando {
    Origen origen;
    uint8_t ranura;     // DE_RANURA: which slot
    uint32_t variable;  // DE_VARIABLE: its number
    double constante;   // CONSTANTE: the value
};

enum Codigo : uint8_t {
    BINARIA,   // the operation `operacion` of a and b
    OPUESTO,   // unary minus of b
    RAIZ,      // the module's square root of b (the instruction itself)
    ABSOLUTO,  // the module's absolute value of b (the sign bit cleared)
    RUTINA,    // any other routine of b, called
    VARIAS,    // a routine of `aridad` arguments a, b (and c), called
};

struct Instruccion {
    Codigo codigo;
    Operacion operacion;  // BINARIA: which
    uint8_t destino;      // the slot written
    Operando a;           // left operand of a binary operation, the first of several
    Operando b;           // right operand, or the one operand of a unary one
    Operando c;           // VARIAS: the third argument
    uint8_t aridad;       // VARIAS: 2 or 3
    funcion_rutina rutina;
};

// A tree of n leaves needs at most log2(n) + 1 slots, so no tree that fits
// in memory needs more than this.
constexpr int kMaxRanuras = 64;

struct Programa {
    Instruccion *instrucciones = nullptr;  // owned; null when there are none
    int cuantas = 0;
    int ranuras = 0;     // slots used
    Operando resultado;  // the value: a slot (the last operation's), x, a variable or a constant
    bool lee_variables = false;  // whether an operand or the result is DE_VARIABLE
};

// How a translation takes the host's variables: each either varies from
// point to point and is read at each (DE_VARIABLE), or has one value for
// the whole translation and is folded in with the constants. A variable
// numbered past `variables` (a caller's own tree) varies wherever some do.
struct Entradas {
    std::size_t variables = 0;
    bool todas_varian = false;        // every variable is read at each run
    const bool *varia = nullptr;      // else which ones are; null: none
    const double *valores = nullptr;  // the others' values; null: each NaN
};

enum Traduccion : uint8_t {
    TRADUCIDO,    // the program is ready
    NO_EVALUA,    // a shape that does not evaluate (or that the check reports, when strict)
    DEMASIADO,    // more nodes than the caller's limit, or than INT32_MAX / 2
    PROFUNDO,     // deeper than FUNCION_MAX_PROFUNDIDAD levels
    SIN_MEMORIA,  // memory ran out
};

// Translates the tree under `raiz` into `programa` (empty beforehand).
// With `estricta`, a node that the check would report makes NO_EVALUA
// too (the children of a leaf, which the walk ignores). With `max_nodos`
// above zero, a tree of more nodes is not read past that many: DEMASIADO.
// On any outcome but TRADUCIDO the program holds nothing. Recursion goes
// as deep as the tree, with frames of the walk's size: a tree deeper than
// FUNCION_MAX_PROFUNDIDAD levels is refused (PROFUNDO) before any walk
// goes past that depth.
// `entradas` says which of the host's variables vary (by default none, and
// each reads as NaN).
Traduccion traduce_arbol(const arbol *raiz, bool estricta, int max_nodos, Programa &programa,
                         const Entradas &entradas = Entradas{});

// Releases what the program holds; it is empty afterwards.
void programa_libera(Programa &programa);

// Points per block of the many-point loops: large enough to amortise the
// dispatch of each operation, small enough for the live blocks to stay in
// the first-level cache.
constexpr int kBloque = 256;
struct alignas(64) Bloque {
    double v[kBloque];
};

// Below this many points the block loops cost more than they save.
constexpr std::size_t kMinPuntos = 4;

// The many-point block loops: the program at n points into `ys`, with x
// from columnas[0] and variable i from columnas[1 + i], each column read
// with its step in pasos[k] (a step of 1 in every column when `pasos` is
// null); `ys` is apart from every column, or is column 0 with step 1. The
// blocks are allocated for the call; false, with nothing written, when
// memory for them runs out, and the caller goes one point at a time.
bool programa_ejecuta_bloques(const Programa &programa, const double *const *columnas,
                              const std::size_t *pasos, double *ys, std::size_t n);

// The same program at one point, by an interpreter, with the variables at
// `valores` (null: each reads as NaN).
double programa_interpreta(const Programa &programa, double x, const double *valores);

// The machine code of a program: a function of x and the variables' values
// (never null where the program reads them) that returns what the program
// computes, in pages of its own, executable and no longer writable.
// Null where the processor has no generator, the build has it off, or the
// system refuses executable memory; then the interpreter serves.
using FuncionMaquina = double (*)(double, const double *);
struct CodigoMaquina {
    FuncionMaquina funcion;
    void *paginas;
    std::size_t largo;
};
CodigoMaquina genera_codigo(const Programa &programa);
void libera_codigo(CodigoMaquina &codigo);

// Whether a compiled program runs as machine code by now: it does once it
// has run often enough, where the generator is on and the system allows.
bool programa_tiene_codigo(const funcion_programa *programa);

}  // namespace funcion_interno

#endif
