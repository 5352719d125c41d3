// Evaluation at many points against one point at a time. The input is a
// text, then (after a NUL byte) the bytes of the x values; without a NUL,
// the text alone with a fixed set of special values. For a text that drew
// no report, every point of function_calculate_many, into another array and
// in place, must be what function_calculate gives: the same bits, or NaN
// for NaN.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "entrada.h"
#include "funcion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    EntradaFuzz entrada;
    int informes = 0;
    arbol *raiz = lee_arbol(datos, tamano, entrada, informes);
    if (raiz == nullptr) {
        return 0;
    }
    const std::vector<double> &xs = entrada.xs;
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
