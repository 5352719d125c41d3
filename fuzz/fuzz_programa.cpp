// Compiled programs against the one-point walk. The input is a text, then
// (after a NUL byte) the bytes of the x values; without a NUL, the text
// alone with a fixed set of special values. A text that drew no report
// must compile, and function_run and function_run_many (into another array
// and in place) must give what function_calculate gives: the same bits, or
// NaN for NaN. A faulty text must not compile.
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
    funcion_programa *programa = function_compile(raiz);
    if ((programa == nullptr) != (informes > 0)) {
        std::abort();
    }
    if (programa != nullptr) {
        std::vector<double> ys(xs.size());
        function_run_many(xs.data(), ys.data(), xs.size(), programa);
        std::vector<double> en_sitio = xs;
        function_run_many(en_sitio.data(), en_sitio.data(), en_sitio.size(), programa);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double esperado = function_calculate(xs[i], raiz);
            if (!igual(function_run(xs[i], programa), esperado) || !igual(ys[i], esperado) ||
                !igual(en_sitio[i], esperado)) {
                std::abort();
            }
        }
    }
    function_release(programa);
    function_destroy(raiz);
    return 0;
}
