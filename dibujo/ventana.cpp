// The y window: where the values of a curve say its window should be, on
// a linear or a logarithmic axis. The sampler asks for it once from its
// start and again with the ends of the pieces it found.
#include "ventana.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The y window: values beyond the bulk (the middle 90 %) by more than
// kLejos times its height are the few samples next to a pole, where the
// curve runs off to arbitrary size. On such a side the window leaves out
// kFraccionPolo of the samples for each pole (each run of such values
// along x), so that every branch shows its bend and still runs off the
// window, however many poles share the interval; a curve whose extremes
// are nearer, however steep (exp(x)), is shown whole. Nor does it reach
// beyond the bulk by more than kPolo times its height: next to a pole of
// higher order (1/x^2) the values rise so fast that the bend is lower.
constexpr double kLejos = 2;
constexpr double kFraccionPolo = 0.01;
constexpr double kPolo = 1;
// The part of the window that pads the values above and below.
constexpr double kMargen = 0.05;
// A window taller than the largest double could not be scaled to pixels:
// values beyond a quarter of it run off the window.
constexpr double kLimite = std::numeric_limits<double>::max() / 4;

bool finito(double v) { return std::isfinite(v); }

// The runs, along x, of the values that pass `lejos`: how many of them
// reach a pole (hold a height marked in `polar`), and the lowest and the
// highest value of the others, which the window must hold.
struct Tiradas {
    std::size_t polos = 0;
    double bajo = std::numeric_limits<double>::infinity();
    double alto = -std::numeric_limits<double>::infinity();
};

template <typename Lejos>
Tiradas tiradas_lejanas(const std::vector<double> &en_orden,
                        const std::vector<unsigned char> &marcas, Lejos lejos) {
    Tiradas t;
    const std::size_t n = en_orden.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double y = en_orden[i];
        if (!finito(y) || !lejos(y)) {
            continue;
        }
        // The run from i to j, across the points where f is not finite.
        std::size_t j = i;
        bool a_polo = false;
        double bajo = y;
        double alto = y;
        for (; j < n && (!finito(en_orden[j]) || lejos(en_orden[j])); ++j) {
            a_polo = a_polo || marcas.empty() || (marcas[j] & kPolar) != 0;
            if (finito(en_orden[j])) {
                bajo = std::min(bajo, en_orden[j]);
                alto = std::max(alto, en_orden[j]);
            }
        }
        if (a_polo) {
            ++t.polos;
        } else {
            t.bajo = std::min(t.bajo, bajo);
            t.alto = std::max(t.alto, alto);
        }
        i = j;
    }
    return t;
}

// The values that weigh in the window: the finite ones of the start's
// even grid and of the others, each within kLimite, sorted (the bulk);
// and the range of those found by a search, which shows in the window but
// does not weigh in the bulk. When nothing else is finite, the found range
// is the bulk.
struct Valores {
    std::vector<double> bulto;
    double hallada_bajo = std::numeric_limits<double>::infinity();
    double hallada_alto = -std::numeric_limits<double>::infinity();
};

Valores valores_de(const std::vector<double> &en_orden, const std::vector<unsigned char> &marcas,
                   const std::vector<double> &otros) {
    Valores r;
    std::vector<double> &v = r.bulto;
    for (std::size_t i = 0; i < en_orden.size(); ++i) {
        if (!finito(en_orden[i])) {
            continue;
        }
        const double y = std::clamp(en_orden[i], -kLimite, kLimite);
        if (!marcas.empty() && (marcas[i] & kHallada) != 0) {
            r.hallada_bajo = std::min(r.hallada_bajo, y);
            r.hallada_alto = std::max(r.hallada_alto, y);
        } else {
            v.push_back(y);
        }
    }
    for (const double y : otros) {
        if (finito(y)) {
            v.push_back(std::clamp(y, -kLimite, kLimite));
        }
    }
    if (v.empty() && finito(r.hallada_bajo)) {
        v.push_back(r.hallada_bajo);
        v.push_back(r.hallada_alto);
    }
    std::sort(v.begin(), v.end());
    return r;
}

// The lowest and the highest value the window holds: all of them, but on
// a side where values lie far beyond the bulk next to a pole, only as far
// as kFraccionPolo of the samples a pole and kPolo times the bulk allow.
void sin_polos(const Valores &valores, const std::vector<double> &en_orden,
               const std::vector<unsigned char> &marcas, const std::vector<double> &otros,
               double &bajo, double &alto) {
    const std::vector<double> &v = valores.bulto;
    const std::size_t n = v.size();
    const std::size_t k05 = (n - 1) * 5 / 100;
    const double q05 = v[k05];
    const double q95 = v[n - 1 - k05];
    bajo = std::min(v.front(), valores.hallada_bajo);
    alto = std::max(v.back(), valores.hallada_alto);
    const double bulto = q95 - q05;
    if (!(bulto > 0)) {
        return;
    }
    const double lejos_abajo = q05 - kLejos * bulto;
    const double lejos_arriba = q95 + kLejos * bulto;
    // The sample at fraction `parte` from an end, within the bulk.
    const auto cuantil = [&](std::size_t polos) {
        const double parte =
            std::min(kFraccionPolo * static_cast<double>(std::max<std::size_t>(polos, 1)), 0.05);
        return static_cast<std::size_t>(static_cast<double>(n - 1) * parte);
    };
    // Only the runs that reach a pole are trimmed, and the ends of
    // pieces beside a break, where f is undefined; a finite peak's run
    // stays whole.
    const auto en_otros = [&](auto lejos) {
        return std::any_of(otros.begin(), otros.end(),
                           [&](double y) { return finito(y) && lejos(y); });
    };
    if (bajo < lejos_abajo) {
        const auto lejos = [&](double y) { return y < lejos_abajo; };
        const Tiradas t = tiradas_lejanas(en_orden, marcas, lejos);
        if (t.polos > 0 || en_otros(lejos)) {
            bajo = std::max(v[cuantil(t.polos)], q05 - kPolo * bulto);
            bajo = std::min(bajo, std::clamp(t.bajo, -kLimite, kLimite));
        }
    }
    if (alto > lejos_arriba) {
        const auto lejos = [&](double y) { return y > lejos_arriba; };
        const Tiradas t = tiradas_lejanas(en_orden, marcas, lejos);
        if (t.polos > 0 || en_otros(lejos)) {
            alto = std::min(v[n - 1 - cuantil(t.polos)], q95 + kPolo * bulto);
            alto = std::max(alto, std::clamp(t.alto, -kLimite, kLimite));
        }
    }
}

// The window around the values from bajo to alto: padded by kMargen of
// their height, or for a flat curve a band around it.
void con_margen(double bajo, double alto, double &y0, double &y1) {
    if (!(alto - bajo > 1e-12 * std::max(1.0, std::fabs(alto)))) {
        // A flat curve: a band around it, ten per cent of its value or one
        // unit high each way.
        const double centro = (alto + bajo) / 2;
        const double medio = std::max(1.0, std::fabs(centro) * 0.1);
        y0 = centro - medio;
        y1 = centro + medio;
        return;
    }
    const double margen = kMargen * (alto - bajo);
    y0 = bajo - margen;
    y1 = alto + margen;
}

}  // namespace

double altura(double y, bool log_y) {
    if (!log_y) {
        return y;
    }
    return y > 0 ? std::log10(y) : std::numeric_limits<double>::quiet_NaN();
}

void alto_log_minimo(double &y0, double &y1) {
    const double medio = (altura(y0, true) + altura(y1, true)) / 2;
    double mitad = kMinAltoLog / 2;
    for (int i = 0; i < 64 && !(altura(y1, true) - altura(y0, true) >= kMinAltoLog); ++i) {
        const double centro = std::clamp(medio, kMinDecada + mitad, kMaxDecada - mitad);
        y0 = std::pow(10.0, centro - mitad);
        y1 = std::pow(10.0, centro + mitad);
        mitad *= 2;
    }
}

void ventana_y(const std::vector<double> &en_orden, const std::vector<unsigned char> &marcas,
               const std::vector<double> &otros, double &y0, double &y1) {
    const Valores valores = valores_de(en_orden, marcas, otros);
    if (valores.bulto.empty()) {
        y0 = -1;
        y1 = 1;
        return;
    }
    double bajo = 0;
    double alto = 0;
    sin_polos(valores, en_orden, marcas, otros, bajo, alto);
    con_margen(bajo, alto, y0, y1);
}
