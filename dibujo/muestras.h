// What the sampler's stages share: a sample, what is known of the stretch
// between two samples, one plot's sampling (f, the axis, what has been
// spent), and f's enclosure over an interval. Only the sampler's own files
// (muestreo, pasadas, columnas, trozos) include it.
#ifndef FUNCION_MUESTRAS_H
#define FUNCION_MUESTRAS_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "curva.h"
#include "funcion.h"
#include "ventana.h"

namespace muestreo {

// The engine's records and budgets that the sampler's stages fill and
// spend against.
using dibujo::Banda;
using dibujo::Curva;
using dibujo::kMaxEncierros;
using dibujo::kMaxEvaluaciones;
using dibujo::Punto;

// What is known of the stretch between two neighbouring samples.
enum Tramo : uint8_t {
    PENDIENTE,  // to be probed
    HECHO,      // the chord is faithful, or nothing is drawn there
    CORTE,      // the curve breaks here: the pieces part
};

inline bool finito(double v) { return std::isfinite(v); }

// The sampler's point: x, the module's value y, and its height h on the
// y axis (y itself, or its logarithm), which all the judging is done on.
struct Muestra {
    double x;
    double y;
    double h;
};

// Whether the interval from a to b is as narrow as the sampling goes:
// below ancho_minimo, or with its midpoint on an end (no double lies
// between its ends, where the interval is a few doubles wide), so that a
// split would only repeat it.
inline bool indivisible(const Muestra &a, const Muestra &b, double ancho_minimo) {
    const double medio = a.x + (b.x - a.x) / 2;
    return b.x - a.x <= ancho_minimo || !(a.x < medio && medio < b.x);
}

// The heights of the window: its y range on the axis, and the pixels that
// one unit of height takes.
struct Alturas {
    double h0;
    double h1;
    double pixeles;
};

// The sampling of one plot: f, the axis, and what has been spent.
struct Muestreo {
    const arbol *f;
    bool log_y;
    double ancho_minimo;
    int alto_px;
    Curva &curva;
    const arbol *df;  // f's derivative, or nullptr where it has none
    // Where given, the tree f was bound from and the values it was bound
    // with: f's points are its values with those, read at each evaluation
    // (bit for bit f's own).
    const arbol *con_variables = nullptr;
    const double *valores = nullptr;

    // Evaluates f at xs into muestras, counting the evaluations.
    void evalua(const std::vector<double> &xs, std::vector<Muestra> &muestras) const {
        std::vector<double> ys(xs.size());
        if (con_variables != nullptr) {
            // The page's sliders: one point at a time, the values read at
            // each (function_calculate_columns would take them as scalars
            // in blocks, but its code is more than the page's budget of
            // bytes allows).
            for (std::size_t i = 0; i < xs.size(); ++i) {
                ys[i] = function_calculate_with(xs[i], valores, con_variables);
            }
        } else {
            function_calculate_many(xs.data(), ys.data(), xs.size(), f);
        }
        curva.evaluaciones += xs.size();
        muestras.resize(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            muestras[i] = {xs[i], ys[i], altura(ys[i], log_y)};
        }
    }

    // f at x, one point, counted.
    Muestra evalua(double x) const {
        const double y = con_variables != nullptr
                             ? function_calculate_with(x, valores, con_variables)
                             : function_calculate(x, f);
        ++curva.evaluaciones;
        return {x, y, altura(y, log_y)};
    }

    Alturas alturas() const {
        const Ventana &v = curva.ventana;
        const double h0 = altura(v.y0, log_y);
        const double h1 = altura(v.y1, log_y);
        return {h0, h1, alto_px / (h1 - h0)};
    }
};

// ---- What lies between two samples ----

// The enclosure of f over [lo, hi] as heights on the axis, with its
// decoration; FUNCION_EMPTY (and no heights) where f has no value there.
struct Encierro {
    double lo;
    double hi;
    int decoracion;
    // Whether f is proven monotone there (monotona): 1 or 0 once asked,
    // -1 before, so that an interval searched twice asks once.
    signed char monotonia = -1;
};

inline Encierro encierra(const Muestreo &m, double lo, double hi) {
    ++m.curva.encierros;
    funcion_interval r{};
    if (function_calculate_interval(lo, hi, m.f, &r) != FUNCION_OK) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        return {-kInf, kInf, FUNCION_TRV};
    }
    if (r.decoration == FUNCION_EMPTY) {
        return {0, 0, FUNCION_EMPTY};
    }
    if (!m.log_y) {
        return {r.lo, r.hi, r.decoration};
    }
    // On a logarithmic axis the values at or below 0 have no height: they
    // lie below every window.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    return {r.lo > 0 ? std::log10(r.lo) : -kInf, r.hi > 0 ? std::log10(r.hi) : -kInf, r.decoration};
}

// Whether f is proven monotone over [lo, hi], given its enclosure e there
// (which keeps the answer): continuous, with a derivative of one sign.
// Then its values there lie between those at the ends, and the chord
// between them covers them.
inline bool monotona(const Muestreo &m, Encierro &e, double lo, double hi) {
    if (m.df == nullptr || e.decoracion < FUNCION_DAC) {
        return false;
    }
    if (e.monotonia < 0) {
        ++m.curva.encierros;
        funcion_interval d{};
        e.monotonia = function_calculate_interval(lo, hi, m.df, &d) == FUNCION_OK &&
                              d.decoration >= FUNCION_DEF && (d.lo > 0 || d.hi < 0)
                          ? 1
                          : 0;
    }
    return e.monotonia > 0;
}

// Whether f is bounded over the enclosure's interval: no pole lies there.
inline bool acotado(const Encierro &e) {
    return e.decoracion != FUNCION_EMPTY && finito(e.lo) && finito(e.hi);
}

}  // namespace muestreo

#endif
