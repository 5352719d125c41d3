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

// Most enclosures that reach a routine are a finite stretch [a_lo, a_hi]
// strictly inside its domain, where it is monotone (sin and cos between
// two multiples of pi/2): then its enclosure's ends, as aplica_rutina
// gives them (its values at the ends, each widened by the bound; defined
// and continuous), and true; otherwise false, with nothing written.
inline bool rutina_en_tramo(const FilaRutina &fila, double a_lo, double a_hi, double &lo,
                            double &hi) {
    const Dominio &d = fila.dominio;
    if (!(a_lo > d.lo && a_hi < d.hi && std::isfinite(a_lo) && std::isfinite(a_hi))) {
        return false;
    }
    double v_lo = 0;
    double v_hi = 0;
    switch (fila.piezas) {
        case MINIMO_EN_CERO:
            if (a_lo < 0 && a_hi > 0) {
                return false;
            }
            v_lo = fila.rutina(a_lo >= 0 ? a_lo : a_hi);
            v_hi = fila.rutina(a_lo >= 0 ? a_hi : a_lo);
            break;
        case CRECIENTE:
        case DECRECIENTE: {
            const bool creciente = fila.piezas == CRECIENTE;
            v_lo = fila.rutina(creciente ? a_lo : a_hi);
            v_hi = fila.rutina(creciente ? a_hi : a_lo);
            break;
        }
        case SENO:
        case COSENO: {
            if (a_lo != a_hi && !lejos_de_cuartos(a_lo, a_hi)) {
                return false;
            }
            const double f_lo = fila.rutina(a_lo);
            const double f_hi = fila.rutina(a_hi);
            v_lo = f_lo < f_hi ? f_lo : f_hi;
            v_hi = f_lo > f_hi ? f_lo : f_hi;
            break;
        }
        default:
            return false;
    }
    const int pasos = a_lo == a_hi ? fila.ulps : cotas::pasos_rango(fila.ulps);
    lo = fila.cero && v_lo == 0 && a_lo == 0 ? v_lo : cotas::baja(v_lo, pasos);
    hi = fila.cero && v_hi == 0 && a_hi == 0 ? v_hi : cotas::sube(v_hi, pasos);
    lo = lo < fila.rango_lo ? fila.rango_lo : lo;
    hi = hi > fila.rango_hi ? fila.rango_hi : hi;
    return true;
}

}  // namespace funcion_interno::encierro

#endif
