// Proven extrema: branch and bound over [lo, hi], the part whose enclosure
// reaches lowest first, with the tighter enclosure (mean value form and
// monotone stretches). The values found bound the extremum on one side,
// the enclosures of the parts left on the other. The derivative is built
// once per call.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "intervalo.h"

namespace funcion_interno {

namespace {

// The parts split for each side, at most.
constexpr int kPartes = 400;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// A part narrower than this, relative to its magnitude, whose enclosure is
// still unbounded below is not split further.
constexpr double kSinFondo = 0x1p-30;

struct Parte {
    double lo;
    double hi;
    double cota;  // a lower bound of signo * f over the part
};

// The heap's order: the lowest bound on top.
bool mas_alta(const Parte &a, const Parte &b) { return a.cota > b.cota; }

// One side's search: signo +1 for the least value, -1 for the greatest
// (the search looks for the least of signo * f).
struct Busqueda {
    const arbol *f;
    const arbol *df;
    int signo;
    double mejor;  // an upper bound of the least value: signo * f's enclosure at x
    double x;      // where, NaN until a value is found
};

// A point strictly between lo and hi near the middle; NaN where there is
// none (two neighbouring doubles).
double medio(double lo, double hi) {
    double m = 0;
    if (std::isfinite(lo) && std::isfinite(hi)) {
        m = lo / 2 + hi / 2;
    } else if (lo < 0 && hi > 0) {
        m = 0;
    } else if (std::isfinite(hi)) {
        m = hi - std::max(1.0, std::fabs(hi));
    } else {
        m = lo + std::max(1.0, std::fabs(lo));
    }
    return lo < m && m < hi ? m : kNan;
}

// signo * f's enclosure over [lo, hi]: the natural one where it already
// stays above the values found (the part is then dropped), the tighter one
// otherwise.
Intervalo encierro(const Busqueda &b, double lo, double hi) {
    const Intervalo natural = arbol_intervalo(b.f, intervalo_x(lo, hi));
    const Intervalo n = b.signo > 0 ? natural : opuesto(natural);
    if (n.decoracion == FUNCION_EMPTY || n.lo > b.mejor || lo == hi) {
        return n;
    }
    const Intervalo e = arbol_centrado(b.f, b.df, lo, hi, &natural);
    return b.signo > 0 ? e : opuesto(e);
}

// f at t: where it has a value and the real function is defined, the top
// of its enclosure there bounds both least values from above.
void muestra(Busqueda &b, double t) {
    if (std::isnan(function_calculate(t, b.f))) {
        return;
    }
    const Intervalo p = encierro(b, t, t);
    if (p.decoracion >= FUNCION_DEF && p.hi < b.mejor) {
        b.mejor = p.hi;
        b.x = t;
    }
}

// The scale of the tolerance: the least magnitude in [a, b], or 1.
double escala(double a, double b) {
    const double menor = a > 0 ? a : (b < 0 ? -b : 0.0);
    return menor > 1 ? menor : 1.0;
}

// The least value of signo * f over [lo, hi]: [*cota, b.mejor], or false
// where no value was found (f defined nowhere, or memory ran out).
bool busca(Busqueda &b, double lo, double hi, double tolerancia, double &cota) {
    std::vector<Parte> partes;
    double hojas = kInf;  // the least bound of the parts too narrow to split
    const auto anade = [&](double a, double z) {
        const Intervalo e = encierro(b, a, z);
        if (e.decoracion == FUNCION_EMPTY) {
            return;
        }
        const double c = std::isnan(e.lo) ? -kInf : e.lo;
        if (c <= b.mejor) {
            partes.push_back({a, z, c});
            std::push_heap(partes.begin(), partes.end(), mas_alta);
        }
    };
    try {
        muestra(b, lo);
        muestra(b, hi);
        const double m = medio(lo, hi);
        if (std::isnan(m)) {
            anade(lo, hi);
        } else {
            muestra(b, m);
            anade(lo, m);
            anade(m, hi);
        }
        for (int partidas = 0; partidas < kPartes && !partes.empty(); ++partidas) {
            const double abajo = std::min(partes.front().cota, hojas);
            if (std::isfinite(b.mejor) && b.mejor - abajo <= tolerancia * escala(abajo, b.mejor)) {
                break;
            }
            std::pop_heap(partes.begin(), partes.end(), mas_alta);
            const Parte p = partes.back();
            partes.pop_back();
            if (p.cota > b.mejor) {
                continue;  // no lower than a value found
            }
            if (p.cota == -kInf && p.hi - p.lo <= kSinFondo * escala(p.lo, p.hi)) {
                // A pole, or a place where f may be undefined: the side
                // stays unbounded, however much it is split.
                hojas = -kInf;
                continue;
            }
            const double mitad = medio(p.lo, p.hi);
            if (std::isnan(mitad)) {
                muestra(b, p.lo);
                muestra(b, p.hi);
                hojas = std::min(hojas, p.cota);
                continue;
            }
            muestra(b, mitad);
            anade(p.lo, mitad);
            anade(mitad, p.hi);
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    if (std::isnan(b.x)) {
        return false;
    }
    cota = std::min(hojas, b.mejor);
    for (const Parte &p : partes) {
        cota = std::min(cota, p.cota);
    }
    return true;
}

}  // namespace

}  // namespace funcion_interno

extern "C" int function_extrema(double lo, double hi, const arbol *handle, double tolerance,
                                funcion_extremum *min, funcion_extremum *max) {
    using namespace funcion_interno;
    const int estado = arbol_estado(handle);
    if (estado != FUNCION_OK) {
        return estado;
    }
    if (min == nullptr || max == nullptr || std::isnan(lo) || std::isnan(hi) || lo > hi ||
        !(tolerance >= 0)) {
        return FUNCION_BAD_INTERVAL;
    }
    arbol *derivada = function_derivative(handle, nullptr);
    Busqueda menor{handle, derivada, 1, kInf, kNan};
    Busqueda mayor{handle, derivada, -1, kInf, kNan};
    double cota_menor = 0;
    double cota_mayor = 0;
    const bool hay =
        busca(menor, lo, hi, tolerance, cota_menor) && busca(mayor, lo, hi, tolerance, cota_mayor);
    function_destroy(derivada);
    if (!hay) {
        *min = {kNan, kNan, kNan};
        *max = {kNan, kNan, kNan};
        return FUNCION_OK;
    }
    *min = {cota_menor, menor.mejor, menor.x};
    *max = {-mayor.mejor, -cota_mayor, mayor.x};
    return FUNCION_OK;
}
