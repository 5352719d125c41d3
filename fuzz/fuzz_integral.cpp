// function_integral against an estimate of its own. The input is a text
// (read with the module's extra names), then (after a NUL byte) the bytes
// of lo, hi and the tolerance; without a NUL, the text alone over a fixed
// set of intervals. For a text that drew no report: the enclosure ordered,
// infinite only as [-inf, inf] with FUNCION_TRV; where it claims
// FUNCION_COM, it meets an enclosure made apart from it, by f's natural
// enclosures over up to 2048 pieces (an estimate by quadrature would be no
// check: two refinements of one agree on 0 where both miss a narrow bump).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "entrada.h"
#include "funcion.h"

namespace {

// An enclosure of the integral made apart from function_integral's Taylor
// models: [lo, hi] split, the widest piece first, into at most 2048
// pieces, each one's length times f's natural enclosure over it; summed
// in long double and widened by far more than that sum's rounding. False
// where a piece's enclosure is not finite.
bool aparte(const funcion_arbol *f, double lo, double hi, double &a_lo, double &a_hi) {
    struct Pieza {
        double a, b, lo, hi;
    };
    const auto pieza = [f](double a, double b, Pieza &p) {
        funcion_interval v{};
        function_calculate_interval(a, b, f, &v);
        if (!std::isfinite(v.lo) || !std::isfinite(v.hi)) {
            return false;
        }
        const double largo = b - a;
        const double x = largo * v.lo;
        const double y = largo * v.hi;
        p = {a, b, std::nextafter(std::nextafter(x, -INFINITY), -INFINITY),
             std::nextafter(std::nextafter(y, INFINITY), INFINITY)};
        return std::isfinite(p.lo) && std::isfinite(p.hi);
    };
    const auto menos_ancha = [](const Pieza &x, const Pieza &y) {
        return x.hi - x.lo < y.hi - y.lo;
    };
    std::vector<Pieza> piezas(1);
    if (!pieza(lo, hi, piezas[0])) {
        return false;
    }
    for (int n = 1; n < 2048; ++n) {
        std::pop_heap(piezas.begin(), piezas.end(), menos_ancha);
        const Pieza p = piezas.back();
        const double m = p.a / 2 + p.b / 2;
        if (!(p.a < m && m < p.b)) {
            std::push_heap(piezas.begin(), piezas.end(), menos_ancha);
            break;
        }
        piezas.pop_back();
        Pieza izquierda{};
        Pieza derecha{};
        if (!pieza(p.a, m, izquierda) || !pieza(m, p.b, derecha)) {
            return false;
        }
        piezas.push_back(izquierda);
        std::push_heap(piezas.begin(), piezas.end(), menos_ancha);
        piezas.push_back(derecha);
        std::push_heap(piezas.begin(), piezas.end(), menos_ancha);
    }
    long double suma_lo = 0;
    long double suma_hi = 0;
    long double magnitud = 0;
    for (const Pieza &p : piezas) {
        suma_lo += p.lo;
        suma_hi += p.hi;
        magnitud += std::fabs(p.lo) + std::fabs(p.hi);
    }
    const auto holgura = static_cast<double>(magnitud * 1e-14L) + 1e-300;
    a_lo = static_cast<double>(suma_lo) - holgura;
    a_hi = static_cast<double>(suma_hi) + holgura;
    return std::isfinite(a_lo) && std::isfinite(a_hi);
}

void comprueba(const funcion_arbol *f, double lo, double hi, double tolerancia) {
    funcion_interval r{};
    const int estado = function_integral(lo, hi, f, tolerancia, &r);
    const bool malo = !std::isfinite(lo) || !std::isfinite(hi) || !(tolerancia >= 0);
    if (malo) {
        if (estado != FUNCION_BAD_INTERVAL) {
            std::abort();
        }
        return;
    }
    if (estado != FUNCION_OK || !(r.lo <= r.hi)) {
        std::abort();
    }
    if (std::isinf(r.lo) || std::isinf(r.hi)) {
        if (r.lo != -INFINITY || r.hi != INFINITY || r.decoration != FUNCION_TRV) {
            std::abort();
        }
        return;
    }
    if (r.decoration < FUNCION_DEF) {
        std::abort();
    }
    if (r.decoration != FUNCION_COM || lo == hi) {
        return;
    }
    // Both hold the integral: they meet (within the rounding of the ends'
    // last steps, far below what a fault would show).
    double a_lo = 0;
    double a_hi = 0;
    if (aparte(f, lo, hi, a_lo, a_hi)) {
        const double holgura = 1e-12 * (std::fabs(r.lo) + std::fabs(r.hi)) + 1e-300;
        if (r.hi + holgura < a_lo || a_hi + holgura < r.lo) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    static funcion_nombres *const matematicas = [] {
        funcion_nombres *nueva = function_names_create();
        function_names_math(nueva);
        return nueva;
    }();
    EntradaFuzz entrada;
    if (!lee_entrada(datos, tamano, entrada)) {
        return 0;
    }
    struct Caso {
        double lo, hi, tolerancia;
    };
    std::vector<Caso> casos;
    if (entrada.xs.size() >= 2) {
        double lo = entrada.xs[0];
        double hi = entrada.xs[1];
        if (lo > hi) {
            std::swap(lo, hi);
        }
        const double t = entrada.xs.size() >= 3 ? std::fabs(entrada.xs[2]) : 1e-9;
        casos.push_back({lo, hi, t < 1e-14 ? 1e-14 : t});  // a tolerance too fine only takes time
    } else {
        casos = {{0, 1, 1e-9}, {-10, 10, 1e-9}, {0.5, 0.5, 1e-9}, {-1e-3, 2e-3, 1e-6}};
    }
    int error = 0;
    funcion_arbol *f =
        function_parse_with(entrada.texto, std::strlen(entrada.texto), matematicas, &error);
    if (f != nullptr && cuenta_faltas(f) == 0) {
        for (const Caso &c : casos) {
            comprueba(f, c.lo, c.hi, c.tolerancia);
        }
    }
    function_destroy(f);
    return 0;
}
