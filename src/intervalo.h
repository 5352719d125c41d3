// The interval kind of number: the record that the interval walk carries
// through the tree, its rounding, and what each operation and routine does
// to it. The walk (intervalo.cpp) and the root finder (raices.cpp) share
// it; no state: every function works on its arguments alone.
//
// An enclosure must hold two sets of values: the real function's, at the
// real points where it is defined, and the C library's (what
// function_calculate returns) at every double, wherever it is not NaN. The
// C values are rounded to nearest, so the exact result of an operation on
// the enclosures' ends, rounded outward, holds both.
#ifndef FUNCION_INTERVALO_H
#define FUNCION_INTERVALO_H

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "funcion.h"
#include "rutinas.h"

namespace funcion_interno {

// The deepest tree that the interval walk, the derivative and the text go
// down into; a deeper one is refused (FUNCION_TOO_DEEP), rather than
// overflowing the stack. A text of FUNCION_MAX_TEXTO bytes makes trees at most 1023 deep;
// their derivatives are deeper (a tower x^x^...^x of 511 levels has one of
// 2044), and a derivative deeper than this is refused by these entry points
// in turn. The walk's frame is a few hundred bytes, a few kilobytes under
// the address sanitizer: either fits in a thread's usual 8 MiB.
constexpr int kProfundidadMaxima = FUNCION_MAX_PROFUNDIDAD;

// FUNCION_OK when the tree evaluates (every node of an evaluable shape, as
// the check wants it too) and is no deeper than kProfundidadMaxima;
// FUNCION_TOO_DEEP when the walk went past that depth first, FUNCION_FAULTY
// otherwise (a null tree too).
int arbol_estado(const arbol *nodo);
inline bool arbol_sano(const arbol *nodo) { return arbol_estado(nodo) == FUNCION_OK; }

// The arguments of a search that writes intervals (function_roots,
// function_poles): the tree's state first, then FUNCION_BAD_INTERVAL for
// a NaN end, lo > hi, a null count, or a null buffer with room.
inline int comprueba_busqueda(const arbol *f, double lo, double hi, const void *salida,
                              std::size_t capacidad, const std::size_t *cuenta) {
    const int estado = arbol_estado(f);
    if (estado != FUNCION_OK) {
        return estado;
    }
    if (cuenta == nullptr || std::isnan(lo) || std::isnan(hi) || lo > hi ||
        (salida == nullptr && capacidad > 0)) {
        return FUNCION_BAD_INTERVAL;
    }
    return FUNCION_OK;
}

struct Intervalo {
    // The hull of the values; both NaN when there is none.
    double lo;
    double hi;
    // An open gap (hueco_lo, hueco_hi) inside the hull that holds no value,
    // as 1/x on [-1, 1] leaves (-1, 1); none unless hueco_lo < hueco_hi.
    double hueco_lo;
    double hueco_hi;
    // FUNCION_EMPTY, FUNCION_TRV, FUNCION_DEF or FUNCION_DAC about the real
    // function; FUNCION_COM is given at the end, from the ends.
    int decoracion;
    // Whether function_calculate may be NaN at some double of the interval.
    bool puede_nan;
};

// The enclosure of the variable over [lo, hi] and of a constant.
Intervalo intervalo_x(double lo, double hi);
Intervalo intervalo_constante(double v);

// What each operation does to enclosures. `cuadrado`: the two operands are
// one subtree, so the product is a square.
Intervalo opuesto(const Intervalo &a);
Intervalo suma(const Intervalo &a, const Intervalo &b);
Intervalo resta(const Intervalo &a, const Intervalo &b);
Intervalo producto(const Intervalo &a, const Intervalo &b, bool cuadrado);
Intervalo cociente(const Intervalo &a, const Intervalo &b);
Intervalo potencia(const Intervalo &a, const Intervalo &b);
// A routine of `fila` (null: a host's own routine) over the enclosure of its argument.
Intervalo aplica_rutina(const FilaRutina *fila, const Intervalo &a);
// A routine of several arguments (`fila` null: a host's own) over the
// enclosures of its k arguments.
Intervalo aplica_varias(const FilaRutina *fila, const Intervalo *args, int k);

// The enclosure of the tree over the variable's enclosure `x`; `*sano`
// (when not null) tells whether the tree was sound (see arbol_sano), which
// the walk finds out on its way.
Intervalo arbol_intervalo(const arbol *nodo, const Intervalo &x, bool *sano = nullptr);
// The general walk alone, which arbol_intervalo takes from the first node
// that encloses no finite stretch (a walk that carries only those goes
// before it): for the checks that hold the two to the same bits.
Intervalo arbol_intervalo_general(const arbol *nodo, const Intervalo &x, bool *sano = nullptr);

// A tighter enclosure of the tree `f` over [lo, hi], given its derivative
// `df` (null: the natural one): the natural enclosure cut by the mean value
// form f(c) + df(X)(X - c) and, where df keeps its sign, by the values at
// the ends, each widened by a bound on the C values' rounding. It holds
// what the natural one holds, with its decoration; it costs a few walks,
// and reads each routine's derivative once for the process (centrado.cpp).
// `dado`, when not null, is f's natural enclosure over [lo, hi], which the
// caller has.
Intervalo arbol_centrado(const arbol *f, const arbol *df, double lo, double hi,
                         const Intervalo *dado = nullptr);

// A bound on how far the C values of f (function_calculate) stray from the
// real function's at the doubles of [lo, hi]; inf where none is known
// (centrado.cpp).
double ruido_de(const arbol *f, double lo, double hi);

// The public form: COM where the ends are finite and the function is
// continuous; TRV where the ends are finite but a NaN may hide inside.
funcion_interval intervalo_publico(const Intervalo &a);

}  // namespace funcion_interno

#endif
