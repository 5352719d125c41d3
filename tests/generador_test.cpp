// The machine code generator against the interpreter and the walk, in one
// process: the same bits for random sound texts at every class of x; the
// generator does make code where the build and the system allow it; and a
// compiled program turns to it once it has run often, with the same bits
// on either side of the turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "programa.h"
#include "valores.h"

namespace {

using namespace funcion_interno;

TEST(Generador, MachineCodeEqualsInterpreterAndWalk) {
    std::mt19937_64 azar(31);
    const std::vector<double> xs = valores_x(200, azar);
    int con_codigo = 0;
    int con_operaciones = 0;
    for (int k = 0; k < 300; ++k) {
        const std::string texto =
            k == 0 ? "x^2+3*sin(x)" : expresion_aleatoria(azar, k % 3 == 0 ? 1000 : 70);
        SCOPED_TRACE(texto);
        arbol *raiz = function_create(texto.c_str());
        Programa programa;
        ASSERT_EQ(traduce_arbol(raiz, true, 0, programa), TRADUCIDO);
        CodigoMaquina codigo = genera_codigo(programa);
        con_codigo += codigo.funcion != nullptr ? 1 : 0;
        con_operaciones += programa.cuantas > 0 ? 1 : 0;
        int distintos = 0;
        for (const double x : xs) {
            const double esperado = arbol_calcula(raiz, x);
            distintos += igual(programa_interpreta(programa, x), esperado) ? 0 : 1;
            if (codigo.funcion != nullptr) {
                distintos += igual(codigo.funcion(x), esperado) ? 0 : 1;
            }
        }
        EXPECT_EQ(distintos, 0);
        libera_codigo(codigo);
        programa_libera(programa);
        function_destroy(raiz);
    }
#if defined(FUNCION_GENERADOR_ESPERADO) && defined(__x86_64__) && defined(__unix__)
    // Every program with an operation gets code (x or a constant alone
    // needs none).
    EXPECT_EQ(con_codigo, con_operaciones);
    EXPECT_GT(con_operaciones, 100);
#else
    EXPECT_EQ(con_codigo, 0);
#endif
}

TEST(Generador, ProgramsRunOftenTurnToMachineCode) {
    std::mt19937_64 azar(5);
    const std::vector<double> xs = valores_x(3000, azar);
    arbol *raiz = function_create("(x+1)*sin(x)-x^3/7");
    funcion_programa *programa = function_compile(raiz);
    ASSERT_NE(programa, nullptr);
    // A handful of runs, as a root finder makes, stay interpreted.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(igual(function_run(xs[i], programa), function_calculate(xs[i], raiz)));
    }
    EXPECT_FALSE(programa_tiene_codigo(programa));
    int distintos = 0;
    for (const double x : xs) {
        distintos += igual(function_run(x, programa), function_calculate(x, raiz)) ? 0 : 1;
    }
    EXPECT_EQ(distintos, 0);
    // FUNCION_NO_JIT switches the generator off as the build option does.
    const char *sin_generador = std::getenv("FUNCION_NO_JIT");
    const bool activo = sin_generador == nullptr || std::string(sin_generador).empty() ||
                        std::string(sin_generador) == "0";
#if defined(FUNCION_GENERADOR_ESPERADO) && defined(__x86_64__) && defined(__unix__)
    EXPECT_EQ(programa_tiene_codigo(programa), activo);
#else
    EXPECT_FALSE(programa_tiene_codigo(programa));
    (void)activo;
#endif
    function_release(programa);
    function_destroy(raiz);
}

}  // namespace
