// Taylor coefficients of a tree by automatic differentiation, each an
// enclosure: about a point, they bound the real function's coefficients
// there; over an interval, every coefficient's values at all of its points
// at once, which bounds the remainder of a Taylor polynomial. The integral
// (integral.cpp) is their one user.
#ifndef FUNCION_TAYLOR_H
#define FUNCION_TAYLOR_H

#include <cmath>
#include <vector>

#include "funcion.h"
#include "redondeo_dirigido.h"

namespace funcion_interno {

// An enclosure as a midpoint and a radius: [m - r, m + r], r >= 0. The
// series' operations sum products of many coefficients, which this form
// does without a branch per product.
struct Coeficiente {
    double m;
    double r;
};

// The operations on single coefficients, each rounded outward.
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

}  // namespace serie

// The highest degree the series reach.
constexpr int kGradoMaximo = 40;

// The Taylor coefficients of one tree, with the room its walk needs: one
// per thread and call; it allocates as the walk goes down (std::bad_alloc
// where memory runs out) and keeps that room for the next walk.
class Taylor {
  public:
    explicit Taylor(const arbol *f) : f_(f) {}

    // The coefficients 0..grado (grado <= kGradoMaximo) of f about [lo, hi]
    // into salida: salida[k] holds f^(k)(t) / k! for every real t in
    // [lo, hi] (lo == hi: a point). False where f is not proven analytic
    // over [lo, hi] by this walk: a routine or operation at or across a
    // point where it is not smooth (abs at 0, a step, a pole, a domain's
    // end), a host's routine or variable, a coefficient not finite.
    bool coeficientes(double lo, double hi, int grado, Coeficiente *salida);

  private:
    int serie(const arbol *nodo, int profundidad);
    int binaria(char operador, int l, int d);
    int potencia(int l, int d);
    int rutina(const arbol *nodo, int a);
    int varias(const arbol *nodo, int profundidad);

    int nueva();
    Coeficiente *en(int ranura) { return &memoria_[static_cast<std::size_t>(ranura)]; }
    bool constante(int ranura) const {
        return constantes_[static_cast<std::size_t>(ranura / paso_)] != 0;
    }
    void marca(int ranura, bool c) {
        constantes_[static_cast<std::size_t>(ranura / paso_)] = c ? 1 : 0;
    }
    void libera(int desde) { usado_ = desde + paso_; }

    const arbol *f_;
    std::vector<Coeficiente> memoria_;
    std::vector<unsigned char> constantes_;
    int usado_ = 0;
    int paso_ = 0;
    int n_ = 0;
    double lo_ = 0;
    double hi_ = 0;
};

}  // namespace funcion_interno

#endif
