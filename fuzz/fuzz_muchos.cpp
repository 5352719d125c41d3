// Evaluation at many points against one point at a time. The input is a
// text, then (after a NUL byte) the bytes of the x values; without a NUL,
// the text alone with a fixed set of special values. For a text that drew
// no report, every point of function_calculate_many, into another array and
// in place, must be what function_calculate gives: the same bits, or NaN
// for NaN. The x values also go straight to the vector forms of exp, log,
// sin and cos, and pairs of them (and squares) to pow's, where the module
// uses them, which must give the C library's bits.
#include <math.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "entrada.h"
#include "funcion.h"
#include "rutinas_vector.h"

namespace {

// The routine's vector form, where in use, at every x against the C
// library's routine.
void compara_forma(double (*rutina)(double), const std::vector<double> &xs) {
    const funcion_interno::RutinaBloque forma = funcion_interno::rutina_en_bloque(rutina);
    if (forma == nullptr || xs.empty()) {
        return;
    }
    std::vector<double> ys(xs.size());
    forma(xs.data(), ys.data(), static_cast<int>(xs.size()));
    double (*volatile referencia)(double) = rutina;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!igual(ys[i], referencia(xs[i]))) {
            std::abort();
        }
    }
}

// pow's vector form, where in use, at the pairs of successive x, and with
// each x as a fixed base and exponent, against the C library's pow.
void compara_potencia(const std::vector<double> &xs) {
    const funcion_interno::PotenciaBloque forma = funcion_interno::potencia_en_bloque();
    if (forma == nullptr || xs.size() < 2) {
        return;
    }
    const std::size_t n = xs.size() - 1;
    std::vector<double> zs(n);
    double (*volatile referencia)(double, double) = &::pow;
    forma(xs.data(), 0.0, xs.data() + 1, 0.0, zs.data(), static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (!igual(zs[i], referencia(xs[i], xs[i + 1]))) {
            std::abort();
        }
    }
    forma(nullptr, xs[0], xs.data() + 1, 0.0, zs.data(), static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (!igual(zs[i], referencia(xs[0], xs[i + 1]))) {
            std::abort();
        }
    }
    forma(xs.data() + 1, 0.0, nullptr, xs[0], zs.data(), static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (!igual(zs[i], referencia(xs[i + 1], xs[0]))) {
            std::abort();
        }
    }
    // y = 2, which the form takes as a product where that is pow's value.
    forma(xs.data() + 1, 0.0, nullptr, 2.0, zs.data(), static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (!igual(zs[i], referencia(xs[i + 1], 2.0))) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    return con_arbol(datos, tamano, [](arbol *raiz, const std::vector<double> &xs, int informes) {
        compara_forma(&::exp, xs);
        compara_forma(&::log, xs);
        compara_forma(&::sin, xs);
        compara_forma(&::cos, xs);
        compara_potencia(xs);
        if (informes == 0) {
            const EnBloque v = en_bloque(xs, [raiz](const double *x, double *y, std::size_t n) {
                function_calculate_many(x, y, n, raiz);
            });
            for (std::size_t i = 0; i < xs.size(); ++i) {
                const double uno = function_calculate(xs[i], raiz);
                if (!igual(v.aparte[i], uno) || !igual(v.en_sitio[i], uno)) {
                    std::abort();
                }
            }
        }
    });
}
