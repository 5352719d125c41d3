// The arithmetic of Taylor series whose coefficients are enclosures, each
// a midpoint and a radius that also holds every rounding: single
// coefficients, sums of their products, and the recurrences by which a
// routine's series follows from its argument's (automatic
// differentiation). The walk over a tree (taylor.cpp) is their user.
#ifndef FUNCION_SERIES_H
#define FUNCION_SERIES_H

#include <cmath>

#include "redondeo_dirigido.h"

namespace funcion_interno {

// An enclosure as a midpoint and a radius: [m - r, m + r], r >= 0. The
// series' operations sum products of many coefficients, which this form
// does without a branch per product.
struct Coeficiente {
    double m;
    double r;
};

// The operations on single coefficients, each rounded outward, and on series.
namespace serie {

constexpr double kU = 0x1p-53;  // the unit roundoff

// An upper bound of a non-negative quantity computed to nearest in a few
// dozen operations: its relative error is far below 2^-40, and an absolute
// 2^-1000 covers every underflow on the way.
inline double sube(double s) { return s * (1 + 0x1p-40) + 0x1p-1000; }

inline Coeficiente punto(double v) { return {v, 0.0}; }

// The sum's rounding error exactly, by Knuth's two-sum (an overflow makes
// it NaN, which the walk refuses as it refuses the infinity).
inline Coeficiente suma_c(Coeficiente a, Coeficiente b) {
    const double m = a.m + b.m;
    const double bb = m - a.m;
    const double error = (a.m - (m - bb)) + (b.m - bb);
    return {m, sube(a.r + b.r + std::fabs(error))};
}

inline Coeficiente opuesto_c(Coeficiente a) { return {-a.m, a.r}; }

inline Coeficiente producto_c(Coeficiente a, Coeficiente b) {
    const double m = a.m * b.m;
    return {m, sube(std::fabs(a.m) * b.r + a.r * (std::fabs(b.m) + b.r) + std::fabs(m) * kU)};
}

// a / b; false where b may be 0.
inline bool cociente_c(Coeficiente a, Coeficiente b, Coeficiente &q) {
    const double abajo = (std::fabs(b.m) - b.r) * (1 - 0x1p-50);
    if (!(abajo > 0)) {
        return false;
    }
    const double m = a.m / b.m;
    q = {m, sube((a.r + std::fabs(m) * (1 + 0x1p-50) * b.r) / abajo + std::fabs(m) * kU)};
    return true;
}

// a / k for a small positive integer k.
inline Coeficiente entre(Coeficiente a, int k) {
    const double m = a.m / k;
    return {m, sube(a.r / k + std::fabs(m) * kU)};
}

// The enclosure's ends, rounded outward.
inline double lo_de(Coeficiente a) { return cotas::abajo(cotas::suma_r(a.m, -a.r)); }
inline double hi_de(Coeficiente a) { return cotas::arriba(cotas::suma_r(a.m, a.r)); }

inline Coeficiente de_intervalo(double lo, double hi) {
    if (lo == hi) {
        return {lo, 0.0};
    }
    const double m = 0.5 * lo + 0.5 * hi;
    const double r1 = hi - m;
    const double r2 = m - lo;
    return {m, sube(r1 > r2 ? r1 : r2)};
}

// A constant known to within half an ulp (a rounded ln 2, 2/sqrt(pi)).
inline Coeficiente redondeada(double v) { return {v, sube(std::fabs(v) * kU)}; }

// The highest degree the series reach.
constexpr int kGradoMaximo = 40;

// A sum of products of coefficients: the midpoints' sum, the magnitudes'
// (for the rounding of that sum) and the radii's.
struct Suma {
    double m = 0;
    double s = 0;
    double r = 0;
};

inline void anade(Suma &t, Coeficiente a, Coeficiente b) {
    const double p = a.m * b.m;
    t.m += p;
    t.s += std::fabs(p);
    t.r += std::fabs(a.m) * b.r + a.r * (std::fabs(b.m) + b.r);
}

// w * a * b for a small positive integer w.
inline void anade(Suma &t, Coeficiente a, Coeficiente b, int w) { anade(t, {w * a.m, w * a.r}, b); }

// The sum of at most kGradoMaximo + 2 products, each rounded once or twice,
// errs by less than 2^-45 of the magnitudes' sum.
inline Coeficiente cierra(const Suma &t) { return {t.m, sube(t.r + t.s * 0x1p-45)}; }

// ------------------------------------------------------------ the series
// Each over coefficients 0..n; the output is not one of the inputs unless
// its comment says so.

// c = a * b.
void producto_s(const Coeficiente *a, const Coeficiente *b, Coeficiente *c, int n);

// q = a / b.
bool cociente_s(const Coeficiente *a, const Coeficiente *b, Coeficiente *q, int n);

// v' = u' * g, v[0] given: v_k = (1/k) sum_{j=1..k} j u_j g_{k-j}. With g
// = v, the exponential.
void pendiente_s(const Coeficiente *u, const Coeficiente *g, Coeficiente *v, int n);

// v = log(u) but v[0]: v_k = (u_k - (1/k) sum_{j=1..k-1} j v_j u_{k-j}) / u_0.
bool logaritmo_s(const Coeficiente *u, Coeficiente *v, int n);

// v = sqrt(u), v[0] given: v_k = (u_k - sum_{j=1..k-1} v_j v_{k-j}) / (2 v_0).
bool raiz_s(const Coeficiente *u, Coeficiente *v, int n);

// s = sin(u), c = cos(u) (signo -1), or sinh and cosh (signo +1); s[0] and c[0] given.
void senos_s(const Coeficiente *u, Coeficiente *s, Coeficiente *c, int signo, int n);

// v = tan(u) (signo +1: v' = (1 + v^2) u') or tanh(u) (signo -1: v' = (1 -
// v^2) u'), v[0] given; w holds 1 + signo v^2.
void tangente_s(const Coeficiente *u, Coeficiente *v, Coeficiente *w, int signo, int n);

void escala_s(const Coeficiente *a, Coeficiente c, Coeficiente *b, int n);

void copia_s(const Coeficiente *a, Coeficiente *b, int n);

void constante_s(Coeficiente v, Coeficiente *b, int n);

// Whether every coefficient of 0..n is finite.
bool finita(const Coeficiente *a, int n);

}  // namespace serie

}  // namespace funcion_interno

#endif
