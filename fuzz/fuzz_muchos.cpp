// Evaluation at many points against one point at a time. The input is a
// text, then (after a NUL byte) the bytes of the x values; without a NUL,
// the text alone with a fixed set of special values. For a text that drew
// no report, every point of function_calculate_many, into another array and
// in place, must be what function_calculate gives: the same bits, or NaN
// for NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "funcion.h"

namespace {

int informes = 0;

void reporta(const char *, int) { ++informes; }

bool igual(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    const auto *fin_texto = static_cast<const uint8_t *>(std::memchr(datos, 0, tamano));
    const std::size_t largo =
        fin_texto != nullptr ? static_cast<std::size_t>(fin_texto - datos) : tamano;
    if (largo > FUNCION_MAX_TEXTO) {
        return 0;
    }
    char texto[FUNCION_MAX_TEXTO + 1];
    std::memcpy(texto, datos, largo);
    texto[largo] = '\0';

    std::vector<double> xs;
    if (fin_texto != nullptr) {
        const std::size_t resto = tamano - largo - 1;
        xs.resize(resto / sizeof(double));
        if (!xs.empty()) {
            std::memcpy(xs.data(), fin_texto + 1, xs.size() * sizeof(double));
        }
    } else {
        using limites = std::numeric_limits<double>;
        xs = {0.0,
              -0.0,
              1.0,
              -2.5,
              1e300,
              -1e-300,
              limites::denorm_min(),
              limites::infinity(),
              -limites::infinity(),
              limites::quiet_NaN()};
    }

    arbol *raiz = function_create(texto);
    informes = 0;
    function_syntax_check(raiz, reporta);
    if (informes == 0) {
        std::vector<double> ys(xs.size());
        function_calculate_many(xs.data(), ys.data(), xs.size(), raiz);
        std::vector<double> en_sitio = xs;
        function_calculate_many(en_sitio.data(), en_sitio.data(), en_sitio.size(), raiz);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double uno = function_calculate(xs[i], raiz);
            if (!igual(ys[i], uno) || !igual(en_sitio[i], uno)) {
                std::abort();
            }
        }
    }
    function_destroy(raiz);
    return 0;
}
