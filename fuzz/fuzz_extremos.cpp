// function_extrema against the point values. The input is a text, then
// (after a NUL byte) the bytes of lo and hi; without a NUL, the text alone
// over a fixed set of intervals. For a text that drew no report: each side
// ordered, its x inside [lo, hi] with its value inside the side, and every
// value function_calculate takes at the points looked at between the least
// side's lo and the greatest side's hi; all NaN only together.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "entrada.h"
#include "funcion.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

void comprueba(const funcion_arbol *raiz, double lo, double hi) {
    funcion_extremum menor{};
    funcion_extremum mayor{};
    if (function_extrema(lo, hi, raiz, 1e-9, &menor, &mayor) != FUNCION_OK) {
        std::abort();
    }
    if (std::isnan(menor.lo)) {
        for (const double v : {menor.hi, menor.x, mayor.lo, mayor.hi, mayor.x}) {
            if (!std::isnan(v)) {
                std::abort();
            }
        }
        return;
    }
    for (const funcion_extremum &e : {menor, mayor}) {
        const double y = function_calculate(e.x, raiz);
        if (!(e.lo <= e.hi) || !(lo <= e.x && e.x <= hi) || !(e.lo <= y && y <= e.hi)) {
            std::abort();
        }
    }
    if (!(menor.lo <= mayor.hi)) {
        std::abort();
    }
    std::vector<double> puntos = {lo, hi, std::nextafter(lo, inf), std::nextafter(hi, -inf), 0.0};
    const double a = std::isinf(lo) ? -1e300 : lo;
    const double b = std::isinf(hi) ? 1e300 : hi;
    for (int i = 1; i < 32; ++i) {
        const double t = i / 32.0;
        puntos.push_back(a * (1 - t) + b * t);
    }
    for (const double t : puntos) {
        const double v = function_calculate(t, raiz);
        if (lo <= t && t <= hi && !std::isnan(v) && (v < menor.lo || v > mayor.hi)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    EntradaFuzz entrada;
    if (!lee_entrada(datos, tamano, entrada)) {
        return 0;
    }
    const std::vector<std::pair<double, double>> intervalos =
        intervalos_de(entrada, {{-10, 10}, {0, 1}, {-1e300, -1e-300}, {0.5, 0.5}, {3, 3.0000001}});
    if (intervalos.empty()) {
        return 0;
    }
    funcion_arbol *raiz = function_create(entrada.texto);
    if (cuenta_faltas(raiz) == 0) {
        for (const auto &[lo, hi] : intervalos) {
            comprueba(raiz, lo, hi);
        }
    }
    function_destroy(raiz);
    return 0;
}
