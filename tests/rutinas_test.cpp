// The routine table against the reader's name table and the module's extra
// routines: every routine that a name reads has its row (domain, pieces, range, error bound,
// derivative), and each row's derivative is a sound text of the language.
#include "rutinas.h"

#include <gtest/gtest.h>

#include <cstring>

#include "funcion.h"
#include "lector.h"
#include "nombres.h"

namespace {

// The reader's routines, then the module's extra routines.
funcion_rutina rutina_numero(std::size_t i) {
    const funcion_rutina propia = funcion_interno::rutina_de_fila(i);
    std::size_t propias = 0;
    while (funcion_interno::rutina_de_fila(propias) != nullptr) {
        ++propias;
    }
    return propia != nullptr ? propia : funcion_interno::rutina_extra(i - propias);
}

TEST(Rutinas, EveryNamedRoutineHasItsRow) {
    std::size_t filas = 0;
    for (std::size_t i = 0; rutina_numero(i) != nullptr; ++i) {
        const funcion_rutina rutina = rutina_numero(i);
        const char *nombre = funcion_interno::nombre_de_rutina(rutina);
        ASSERT_NE(nombre, nullptr);
        const funcion_interno::FilaRutina *fila = funcion_interno::fila_rutina(rutina);
        ASSERT_NE(fila, nullptr) << nombre << " has no row in the routine table";
        int error = -1;
        arbol *derivada = function_parse(fila->derivada, std::strlen(fila->derivada), &error);
        ASSERT_NE(derivada, nullptr);
        int faltas = 0;
        function_syntax_check_with(
            derivada, [](void *c, const char *, int) { ++*static_cast<int *>(c); }, &faltas);
        EXPECT_EQ(faltas, 0) << nombre << ": " << fila->derivada;
        EXPECT_LE(fila->rango_lo, fila->rango_hi);
        EXPECT_GE(fila->ulps, 0);
        function_destroy(derivada);
        ++filas;
    }
    EXPECT_EQ(filas, 11u + 17u);
}

}  // namespace
