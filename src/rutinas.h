// What each routine of the module is, per kind of number: one row per
// routine, keyed by its routine pointer, with its domain, its monotone
// pieces, its range, its error bound and its derivative. The interval walk,
// the derivative and the text of a tree read it; a routine with no row is a
// host's own, of which nothing is known.
#ifndef FUNCION_RUTINAS_H
#define FUNCION_RUTINAS_H

#include <limits>

#include "funcion.h"

namespace funcion_interno {

// The monotone pieces of a routine.
enum Piezas : unsigned char {
    CRECIENTE,       // increasing on its domain
    DECRECIENTE,     // decreasing on its domain
    MINIMO_EN_CERO,  // decreasing up to 0, increasing after; its least value is f(0), exact
    SENO,            // sin: maxima at pi/2 + 2k pi, minima at -pi/2 + 2k pi
    COSENO,          // cos: maxima at 2k pi, minima at pi + 2k pi
    TANGENTE,        // tan: increasing between poles at pi/2 + k pi
    ESCALON,         // increasing by steps (floor, ceil, ...): continuous where f(lo) == f(hi)
};

// The real points where a routine is defined: from lo to hi, each end open
// or closed. At a closed end outside of it the C library gives NaN; at an
// open end it gives the limit (log(0) is -inf).
struct Dominio {
    double lo;
    double hi;
    bool lo_abierto;
    bool hi_abierto;
};

struct FilaRutina {
    funcion_rutina rutina;
    Piezas piezas;
    Dominio dominio;
    double rango_lo;  // the least value, of the real function and of the C library's
    double rango_hi;  // the greatest
    int ulps;         // the C library's error bound in ulps, margin included
    bool cero;        // f(0) = 0 exactly, and f(t) has the sign of t
    // The derivative in the language, as a function of x: the derivative
    // of f(u) is this with u for x, times u'.
    const char *derivada;
};

// The row of a routine; null for a host's own.
const FilaRutina *fila_rutina(funcion_rutina rutina);

// The routine's values at the ends of [a, b] and its pieces' extrema, before
// the error bound widens them.
struct Imagen {
    double lo;
    double hi;
    bool lo_exacto;  // lo needs no widening (an exact extremum)
    bool hi_exacto;
    int decoracion;
    bool puede_nan;
    double hueco_lo;
    double hueco_hi;
    // The arguments whose values lo and hi are (NaN: an extremum inside).
    double arg_lo;
    double arg_hi;
};

// The image of [a, b] (finite or not, within the routine's domain) by the
// routine of `fila`: its values at the ends and its pieces' extrema inside,
// before the walk widens them by the error bound.
Imagen imagen_rutina(const FilaRutina &fila, double a, double b);

}  // namespace funcion_interno

#endif
