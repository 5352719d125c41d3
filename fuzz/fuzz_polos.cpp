// function_poles against function_extrema. The input is a text, then
// (after a NUL byte) the bytes of lo and hi; without a NUL, the text alone
// over a fixed set of intervals. For a text that drew no report: the poles
// disjoint, increasing and inside [lo, hi], and f unbounded around each:
// function_extrema, which proves its bounds another way, finds no finite
// least and greatest value over a stretch a little wider than the pole's
// interval.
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

void comprueba(const funcion_arbol *raiz, double lo, double hi) {
    funcion_root polos[64];
    std::size_t n = 0;
    if (function_poles(lo, hi, raiz, polos, 64, &n) != FUNCION_OK) {
        std::abort();
    }
    double antes = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n && i < 64; ++i) {
        const funcion_root &p = polos[i];
        if (!(lo <= p.lo && p.lo <= p.hi && p.hi <= hi) || (i > 0 && !(antes < p.lo)) ||
            (p.unique != 0 && p.unique != 1)) {
            std::abort();
        }
        antes = p.hi;
        const double margen =
            std::fmax(p.hi - p.lo, std::ldexp(std::fmax(1, std::fabs(p.lo)), -30));
        funcion_extremum menor{};
        funcion_extremum mayor{};
        // NaN is no answer (no value found within the work: x^-100's values
        // beside 0 are all infinite), and contradicts nothing.
        if (function_extrema(p.lo - margen, p.hi + margen, raiz, 1e-9, &menor, &mayor) !=
                FUNCION_OK ||
            (std::isfinite(menor.lo) && std::isfinite(mayor.hi))) {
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
        intervalos_de(entrada, {{-10, 10}, {0, 1}, {-1e300, -1e-300}, {3, 3.0000001}});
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
