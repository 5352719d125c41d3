// Compiled programs against the one-point walk. The input is a text, then
// (after a NUL byte) the bytes of the x values; without a NUL, the text
// alone with a fixed set of special values. A text that drew no report
// must compile, and function_run and function_run_many (into another array
// and in place) must give what function_calculate gives: the same bits, or
// NaN for NaN. A faulty text must not compile. A program turns to machine
// code only after 256 runs, more than most inputs hold, so the machine
// code is made here at once and compared as well.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "entrada.h"
#include "funcion.h"
#include "programa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    return con_arbol(datos, tamano, [](arbol *raiz, const std::vector<double> &xs, int informes) {
        funcion_programa *programa = function_compile(raiz);
        if ((programa == nullptr) != (informes > 0)) {
            std::abort();
        }
        if (programa != nullptr) {
            funcion_interno::Programa traducido;
            if (funcion_interno::traduce_arbol(raiz, true, 0, traducido) !=
                funcion_interno::TRADUCIDO) {
                std::abort();
            }
            funcion_interno::CodigoMaquina codigo = funcion_interno::genera_codigo(traducido);
            const EnBloque v = en_bloque(xs, [programa](const double *x, double *y, std::size_t n) {
                function_run_many(x, y, n, programa);
            });
            for (std::size_t i = 0; i < xs.size(); ++i) {
                const double esperado = function_calculate(xs[i], raiz);
                if (!igual(function_run(xs[i], programa), esperado) ||
                    !igual(v.aparte[i], esperado) || !igual(v.en_sitio[i], esperado) ||
                    (codigo.funcion != nullptr &&
                     !igual(codigo.funcion(xs[i], nullptr), esperado))) {
                    std::abort();
                }
            }
            funcion_interno::libera_codigo(codigo);
            funcion_interno::programa_libera(traducido);
        }
        function_release(programa);
    });
}
