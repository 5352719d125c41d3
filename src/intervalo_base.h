// What the interval walk's files share about an enclosure record: whether
// it is empty, holds a gap, is a point or holds a value, and how one is
// made. Inline, in a namespace of their own, so that each file of the walk
// reads them as its own and no other file meets their short names.
#ifndef FUNCION_INTERVALO_BASE_H
#define FUNCION_INTERVALO_BASE_H

#include <cmath>

#include "intervalo.h"
#include "redondeo_dirigido.h"

namespace funcion_interno::encierro {

using cotas::inf;
using cotas::nan;

inline bool vacio(const Intervalo &a) { return a.decoracion == FUNCION_EMPTY; }
inline bool con_hueco(const Intervalo &a) { return a.hueco_lo < a.hueco_hi; }
inline bool es_punto(const Intervalo &a) { return a.lo == a.hi; }
inline bool contiene(const Intervalo &a, double v) { return a.lo <= v && v <= a.hi; }
inline bool extremo_infinito(const Intervalo &a) { return std::isinf(a.lo) || std::isinf(a.hi); }
inline int menor(int a, int b) { return a < b ? a : b; }

inline Intervalo crea(double lo, double hi, int decoracion, bool puede_nan) {
    return {lo, hi, nan, nan, decoracion, puede_nan};
}

inline Intervalo vacio_nan() { return crea(nan, nan, FUNCION_EMPTY, true); }
inline Intervalo recta(bool puede_nan) { return crea(-inf, inf, FUNCION_TRV, puede_nan); }

// The hull of an enclosure and one more value.
inline Intervalo con_valor(Intervalo a, double v) {
    if (vacio(a) || std::isnan(a.lo)) {
        return crea(v, v, FUNCION_TRV, a.puede_nan);
    }
    a.lo = v < a.lo ? v : a.lo;
    a.hi = v > a.hi ? v : a.hi;
    if (con_hueco(a) && a.hueco_lo < v && v < a.hueco_hi) {
        a.hueco_lo = nan;
    }
    return a;
}

// A gap of a result, given as its ends rounded inward; none if it closed.
inline void pon_hueco(Intervalo &a, double lo, double hi) {
    if (lo < hi) {
        a.hueco_lo = lo;
        a.hueco_hi = hi;
    }
}

}  // namespace funcion_interno::encierro

#endif
