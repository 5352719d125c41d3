// Variables given at each evaluation against the one-point walk. The input
// is a byte that says how many variables the table declares (a, b, c: its
// value modulo 4), a text read with that table and the extra names, then
// (after a NUL byte) the bytes of doubles: the variables' values first, the
// x values after. For a sound text, the compiled program (interpreted and
// as machine code), the columns with steps and with the variables
// broadcast, and the bound tree must give function_calculate_with's bits,
// and the text of the tree must read back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "entrada.h"
#include "funcion.h"
#include "programa.h"

namespace {

void cuenta(void *faltas, const char *, int) { ++*static_cast<int *>(faltas); }

// The text of the tree, read back with the same table.
void ida_y_vuelta(const funcion_arbol *raiz, const funcion_nombres *nombres,
                  const std::vector<double> &valores, const std::vector<double> &xs) {
    char texto[4 * FUNCION_MAX_TEXTO];
    const std::size_t largo = function_text(raiz, texto, sizeof texto);
    if (largo == 0 || largo >= sizeof texto || largo > FUNCION_MAX_TEXTO) {
        return;  // longer than a text the module reads
    }
    funcion_arbol *leido = function_parse_with(texto, largo, nombres, nullptr);
    for (const double x : xs) {
        if (!igual(function_calculate_with(x, valores.data(), leido),
                   function_calculate_with(x, valores.data(), raiz))) {
            std::abort();
        }
    }
    function_destroy(leido);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    if (tamano == 0) {
        return 0;
    }
    const int variables = datos[0] % 4;
    EntradaFuzz entrada;
    if (!lee_entrada(datos + 1, tamano - 1, entrada)) {
        return 0;
    }
    // The first doubles are the values; the rest, or the special values, x.
    std::vector<double> valores(3, 0.5);
    std::size_t tomados = 0;
    for (; tomados < static_cast<std::size_t>(variables) && tomados + 1 < entrada.xs.size();
         ++tomados) {
        valores[tomados] = entrada.xs[tomados];
    }
    const std::vector<double> xs(entrada.xs.begin() + static_cast<std::ptrdiff_t>(tomados),
                                 entrada.xs.end());
    funcion_nombres *nombres = tabla_con_variables(variables);
    funcion_arbol *raiz =
        function_parse_with(entrada.texto, std::strlen(entrada.texto), nombres, nullptr);
    int faltas = 0;
    function_syntax_check_with(raiz, cuenta, &faltas);
    funcion_programa *programa = function_compile(raiz);
    if ((programa == nullptr) != (faltas > 0) ||
        function_variables(raiz) != static_cast<std::size_t>(variables)) {
        std::abort();
    }
    if (programa != nullptr) {
        // The machine code at once: a program makes it only after 256 runs.
        funcion_interno::Entradas todas;
        todas.variables = static_cast<std::size_t>(variables);
        todas.todas_varian = true;
        funcion_interno::Programa traducido;
        if (funcion_interno::traduce_arbol(raiz, true, 0, traducido, todas) !=
            funcion_interno::TRADUCIDO) {
            std::abort();
        }
        funcion_interno::CodigoMaquina codigo = funcion_interno::genera_codigo(traducido);
        // Columns: x with step 1, each variable broadcast, then with step 1.
        const std::size_t n = xs.size();
        std::vector<std::vector<double>> repetidos(3);
        for (int i = 0; i < 3; ++i) {
            repetidos[static_cast<std::size_t>(i)].assign(n, valores[static_cast<std::size_t>(i)]);
        }
        std::vector<double> difundidos(n);
        std::vector<double> seguidos(n);
        const double *columnas[] = {xs.data(), &valores[0], &valores[1], &valores[2]};
        const std::size_t pasos[] = {1, 0, 0, 0};
        function_calculate_columns(columnas, pasos, difundidos.data(), n, raiz);
        const double *columnas_seguidas[] = {xs.data(), repetidos[0].data(), repetidos[1].data(),
                                             repetidos[2].data()};
        function_calculate_columns(columnas_seguidas, nullptr, seguidos.data(), n, raiz);
        funcion_arbol *ligado = function_bind(raiz, valores.data(), nullptr);
        for (std::size_t i = 0; i < n; ++i) {
            const double esperado = function_calculate_with(xs[i], valores.data(), raiz);
            if (!igual(function_run_with(xs[i], valores.data(), programa), esperado) ||
                !igual(difundidos[i], esperado) || !igual(seguidos[i], esperado) ||
                !igual(function_calculate(xs[i], ligado), esperado) ||
                (codigo.funcion != nullptr &&
                 !igual(codigo.funcion(xs[i], valores.data()), esperado))) {
                std::abort();
            }
        }
        ida_y_vuelta(raiz, nombres, valores, xs);
        function_destroy(ligado);
        funcion_interno::libera_codigo(codigo);
        funcion_interno::programa_libera(traducido);
    }
    function_release(programa);
    function_destroy(raiz);
    function_names_destroy(nombres);
    return 0;
}
