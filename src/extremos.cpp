// Proven extrema: branch and bound over [lo, hi], the part whose enclosure
// reaches lowest first. A part goes in with its natural enclosure and is
// narrowed when it comes to the top: by a Taylor model (modelo.cpp), where
// f is monotone by its value at an end, where it is convex by its tangent
// near the extremum; where f is not proven smooth, by the mean value and
// monotone forms. The values found, at the middles, the ends and the
// models' vertices, bound the extremum on one side, the enclosures of the
// parts left on the other. The derivative is built once per call.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "corte.h"
#include "intervalo.h"
#include "redondeo_dirigido.h"
#include "taylor.h"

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
    double cota;        // a lower bound of signo * f over the part
    double ruido;       // a bound of the C values' distance from f's over it, inf: not known
    bool ajustada;      // the bound is the tight enclosure's, not the natural one's
    Intervalo natural;  // f's natural enclosure over the part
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
    double ancho;  // the width of f's enclosure at x: no answer is narrower
    Taylor *taylor;
    Coeficiente *trabajo;  // the models' room
    double ruido_util;     // noise below this is small enough to inherit
};

// A point strictly between lo and hi, in the middle half where the ends are
// finite (corte.h); NaN where there is none (two neighbouring doubles).
double medio(double lo, double hi) {
    double m = 0;
    if (std::isfinite(lo) && std::isfinite(hi)) {
        m = lo < hi ? punto_de_corte(lo, hi) : lo;
    } else if (lo < 0 && hi > 0) {
        m = 0;
    } else if (std::isfinite(hi)) {
        m = hi - std::max(1.0, std::fabs(hi));
    } else {
        m = lo + std::max(1.0, std::fabs(lo));
    }
    return lo < m && m < hi ? m : kNan;
}

// What a part's enclosure gives besides itself: the noise it used, and
// where the model's parabola is least (NaN: nowhere inside).
struct Encierro {
    Intervalo v;
    double ruido;
    double vertice;
};

// The hull of e cut to [lo, hi], or e where that leaves nothing.
Intervalo corta(Intervalo e, double lo, double hi) {
    if (std::max(lo, e.lo) <= std::min(hi, e.hi)) {
        e.lo = std::max(lo, e.lo);
        e.hi = std::min(hi, e.hi);
        e.hueco_lo = kNan;
        e.hueco_hi = kNan;
    }
    return e;
}

// signo * f's enclosure over [lo, hi]: the natural one where it already
// stays above the values found (the part is then dropped); otherwise cut
// by the Taylor model widened by the C values' noise (`ruido`, a bound
// over a part that holds this one, or inf), or, where f is not proven
// smooth, by the mean value and monotone forms.
Encierro encierro(const Busqueda &b, double lo, double hi, double ruido = kInf,
                  bool solo_natural = false, const Intervalo *dado = nullptr) {
    const Intervalo natural = dado != nullptr ? *dado : arbol_intervalo(b.f, intervalo_x(lo, hi));
    const Intervalo n = b.signo > 0 ? natural : opuesto(natural);
    Encierro r{n, ruido, kNan};
    if (n.decoracion == FUNCION_EMPTY || n.lo > b.mejor || lo == hi || solo_natural) {
        return r;
    }
    const double menor = natural.lo > 0 ? natural.lo : (natural.hi < 0 ? -natural.hi : 0.0);
    ModeloTaylor m{};
    if (natural.decoracion >= FUNCION_DAC &&
        modelo_adaptado(*b.taylor, lo, hi, 16 * b.ruido_util * std::max(1.0, menor), b.trabajo,
                        m)) {
        if (!(ruido <= b.ruido_util * std::max(1.0, menor))) {
            r.ruido = ruido_de(b.f, lo, hi);
        }
        if (std::isfinite(r.ruido)) {
            double real_lo = m.lo;
            double real_hi = m.hi;
            // Where the parabola at the middle turns, f's extremum is near.
            const double curva = b.signo * m.curva;
            if (curva > 0) {
                const double v = m.c - m.pendiente / (2 * m.curva);
                r.vertice = lo < v && v < hi ? v : kNan;
            }
            // Monotone: least at one end, whose enclosure holds the real
            // value there; the place to look at too.
            const bool creciente = m.pendiente_lo > 0;
            if (creciente || m.pendiente_hi < 0) {
                const double e = (creciente == (b.signo > 0)) ? lo : hi;
                const Intervalo fe = arbol_intervalo(b.f, intervalo_x(e, e));
                if (fe.decoracion >= FUNCION_DEF && !std::isnan(fe.lo)) {
                    if (b.signo > 0) {
                        real_lo = std::max(real_lo, fe.lo);
                    } else {
                        real_hi = std::min(real_hi, fe.hi);
                    }
                    r.vertice = e;
                }
            }
            // Convex (for this side) over the whole part: no lower than the
            // tangent where f' nearly vanishes, which is also the place to
            // look at.
            const bool convexa = b.signo > 0 ? m.curva_lo > 0 : m.curva_hi < 0;
            double cota = 0;
            double donde = 0;
            // (Not where the part is dropped already.)
            const double hasta_ahora = b.signo > 0 ? real_lo : -real_hi;
            if (convexa && r.vertice != lo && r.vertice != hi && hasta_ahora <= b.mejor &&
                tangente_convexa(*b.taylor, lo, hi, b.signo,
                                 std::isnan(r.vertice) ? m.c : r.vertice, b.trabajo, cota, donde)) {
                r.vertice = donde;
                if (b.signo > 0) {
                    real_lo = std::max(real_lo, cota);
                } else {
                    real_hi = std::min(real_hi, -cota);
                }
            }
            const Intervalo c = corta(natural, cotas::abajo(cotas::suma_r(real_lo, -r.ruido)),
                                      cotas::arriba(cotas::suma_r(real_hi, r.ruido)));
            r.v = b.signo > 0 ? c : opuesto(c);
            return r;
        }
    }
    const Intervalo e = arbol_centrado(b.f, b.df, lo, hi, &natural);
    r.v = b.signo > 0 ? e : opuesto(e);
    return r;
}

// f at t: where it has a value and the real function is defined, the top
// of its enclosure there bounds both least values from above.
void muestra(Busqueda &b, double t) {
    if (std::isnan(function_calculate(t, b.f))) {
        return;
    }
    const Intervalo p = encierro(b, t, t).v;
    if (p.decoracion >= FUNCION_DEF && p.hi < b.mejor) {
        b.mejor = p.hi;
        b.x = t;
        b.ancho = p.hi - p.lo;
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
    const auto pon = [&](const Parte &p) {
        partes.push_back(p);
        std::push_heap(partes.begin(), partes.end(), mas_alta);
    };
    // A new part goes in with its natural enclosure; the tight one is
    // taken when the part comes to the top, if it ever does: a part left
    // below a pole's, or dropped once a lower value is found, costs one
    // walk.
    const auto anade = [&](double a, double z, double ruido) {
        const Intervalo natural = arbol_intervalo(b.f, intervalo_x(a, z));
        const Intervalo n = b.signo > 0 ? natural : opuesto(natural);
        const double c = std::isnan(n.lo) ? -kInf : n.lo;
        if (n.decoracion != FUNCION_EMPTY && c <= b.mejor) {
            pon({a, z, c, ruido, a == z, natural});
        }
    };
    try {
        muestra(b, lo);
        muestra(b, hi);
        const double m = medio(lo, hi);
        if (std::isnan(m)) {
            anade(lo, hi, kInf);
        } else {
            muestra(b, m);
            anade(lo, m, kInf);
            anade(m, hi, kInf);
        }
        int partidas = 0;
        // Once a side is known unbounded, nothing found later narrows it.
        while (partidas < kPartes && !partes.empty() && hojas != -kInf) {
            const double abajo = std::min(partes.front().cota, hojas);
            // As narrow as asked, or as the value at x itself: rounding
            // that wide leaves the answer no narrower however far the
            // parts are split.
            if (std::isfinite(b.mejor) &&
                b.mejor - abajo <= std::max(tolerancia * escala(abajo, b.mejor), 2 * b.ancho)) {
                break;
            }
            std::pop_heap(partes.begin(), partes.end(), mas_alta);
            const Parte p = partes.back();
            partes.pop_back();
            if (p.cota > b.mejor) {
                continue;  // no lower than a value found
            }
            if (!p.ajustada) {
                const Encierro e = encierro(b, p.lo, p.hi, p.ruido, false, &p.natural);
                if (!std::isnan(e.vertice)) {
                    muestra(b, e.vertice);
                }
                const double c = std::isnan(e.v.lo) ? -kInf : e.v.lo;
                if (e.v.decoracion == FUNCION_EMPTY || c > b.mejor) {
                    continue;
                }
                if (std::isfinite(e.ruido) && e.v.hi - e.v.lo <= 4 * e.ruido) {
                    // The C values' noise is the width: halves would be as wide.
                    hojas = std::min(hojas, c);
                    continue;
                }
                pon({p.lo, p.hi, std::max(c, p.cota), e.ruido, true, p.natural});
                continue;
            }
            ++partidas;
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
            anade(p.lo, mitad, p.ruido);
            anade(mitad, p.hi, p.ruido);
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
    // The models' room, shared by both sides; 2 * (kGradoMaximo + 1)
    // coefficients for each model.
    Taylor taylor(handle);
    Coeficiente trabajo[2 * (serie::kGradoMaximo + 1)];
    // Noise that small beside the tolerance's width at the values' scale
    // may be inherited from a wider part.
    const double util = tolerance / 16;
    Busqueda menor{handle, derivada, 1, kInf, kNan, 0.0, &taylor, trabajo, util};
    Busqueda mayor{handle, derivada, -1, kInf, kNan, 0.0, &taylor, trabajo, util};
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
