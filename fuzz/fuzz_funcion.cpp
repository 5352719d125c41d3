// Any text through the module: build, check, evaluate what passed, release.
// Every report must point inside the text (0 to its length), and a tree that
// drew no report must evaluate without ending the process.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "funcion.h"

namespace {

int largo_texto = 0;
int informes = 0;

void reporta(const char *mensaje, int posicion) {
    if (mensaje == nullptr || posicion < 0 || posicion > largo_texto) {
        std::abort();
    }
    ++informes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    char texto[FUNCION_MAX_TEXTO + 1];
    const std::size_t n = tamano < FUNCION_MAX_TEXTO ? tamano : FUNCION_MAX_TEXTO;
    std::memcpy(texto, datos, n);
    texto[n] = '\0';
    largo_texto = static_cast<int>(std::strlen(texto));
    informes = 0;

    arbol *raiz = function_create(texto);
    function_syntax_check(raiz, reporta);
    if (informes == 0) {
        const double xs[] = {0.0,
                             -0.0,
                             1.0,
                             -2.5,
                             3.0,
                             1e300,
                             -1e-300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
        for (double x : xs) {
            volatile double valor = function_calculate(x, raiz);
            (void)valor;
        }
    }
    function_destroy(raiz);
    return 0;
}
