// The routine table against what reads it: every name form of a row reads
// as that row's routine with its count of arguments (the language's without
// a table, the extras with function_names_math), the text of a tree writes
// the row's first name, and each row of one argument has a derivative that
// is a sound text of the language.
#include "rutinas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "funcion.h"
#include "nombres.h"

namespace {

using Arbol = std::unique_ptr<funcion_arbol, decltype(&function_destroy)>;
using Nombres = std::unique_ptr<funcion_nombres, decltype(&function_names_destroy)>;

Arbol lee(std::string_view texto, const funcion_nombres *nombres) {
    return Arbol(function_parse_with(texto.data(), texto.size(), nombres, nullptr),
                 function_destroy);
}

int faltas(const funcion_arbol *arbol) {
    int cuenta = 0;
    function_syntax_check_with(
        arbol, [](void *c, const char *, int) { ++*static_cast<int *>(c); }, &cuenta);
    return cuenta;
}

TEST(Rutinas, EveryNameFormReadsAsItsRowsRoutine) {
    Nombres matematicas(function_names_create(), function_names_destroy);
    ASSERT_EQ(function_names_math(matematicas.get()), FUNCION_OK);
    for (const funcion_interno::FilaRutina &fila : funcion_interno::filas_rutinas()) {
        ASSERT_FALSE(fila.nombres[0].empty());
        SCOPED_TRACE(std::string(fila.nombres[0]));
        EXPECT_EQ(funcion_interno::fila_rutina(fila.clave()), &fila) << "a routine in two rows";
        const std::string argumentos = fila.aridad() == 1   ? "(x)"
                                       : fila.aridad() == 2 ? "(x,x)"
                                                            : "(x,x,x)";
        for (const std::string_view forma : fila.nombres) {
            if (forma.empty()) {
                continue;
            }
            const std::string llamada = std::string(forma) + argumentos;
            const Arbol sin_tabla = lee(llamada, nullptr);
            const Arbol con_tabla = lee(llamada, matematicas.get());
            const bool propia = fila.oferta == funcion_interno::LENGUAJE;
            EXPECT_EQ(funcion_interno::es_nombre_propio(forma), propia) << forma;
            EXPECT_EQ(faltas(sin_tabla.get()) == 0, propia) << forma;
            ASSERT_EQ(faltas(con_tabla.get()), 0) << forma;
            EXPECT_EQ(con_tabla->rutina, fila.clave()) << forma;
        }
        // A routine of one argument has its derivative's text; one of
        // several, its count's message, and its rule by its kind.
        if (fila.aridad() == 1) {
            ASSERT_NE(fila.derivada, nullptr);
            const Arbol derivada = lee(fila.derivada, nullptr);
            ASSERT_NE(derivada, nullptr);
            EXPECT_EQ(faltas(derivada.get()), 0) << fila.derivada;
        } else {
            EXPECT_EQ(std::string(fila.mensaje_aridad), std::string(fila.nombres[0]) + " takes " +
                                                            std::to_string(fila.aridad()) +
                                                            " arguments");
        }
        EXPECT_LE(fila.rango_lo, fila.rango_hi);
        EXPECT_GE(fila.ulps, 0);
        EXPECT_STREQ(funcion_interno::nombre_de_rutina(fila.clave()), fila.nombres[0].data());
    }
}

// What function_names_math adds is the table's extra rows and its
// constants, no more: a table holding them all refuses each of them again.
TEST(Rutinas, TheExtraNamesAreTheTablesExtraRowsAndConstants) {
    Nombres matematicas(function_names_create(), function_names_destroy);
    ASSERT_EQ(function_names_math(matematicas.get()), FUNCION_OK);
    std::size_t extras = 0;
    for (const funcion_interno::FilaRutina &fila : funcion_interno::filas_rutinas()) {
        if (fila.oferta == funcion_interno::EXTRA) {
            ++extras;
            EXPECT_EQ(function_names_constant(matematicas.get(), fila.nombres[0].data(), 0),
                      FUNCION_BAD_NAME);
        }
    }
    for (const funcion_interno::ConstanteExtra &constante : funcion_interno::constantes_extra) {
        const Arbol leida = lee(constante.nombre, matematicas.get());
        ASSERT_EQ(leida->tipo, FUNCION_NODO_NUMERO);
        EXPECT_EQ(leida->valor, constante.valor);
    }
    EXPECT_EQ(matematicas->entradas.size(), extras + std::size(funcion_interno::constantes_extra));
}

}  // namespace
