// The machine code generator against the interpreter and the walk, in one
// process: the same bits for random sound texts at every class of x; and
// the generator does make code where the build and the system allow it.
#include <gtest/gtest.h>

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

}  // namespace
