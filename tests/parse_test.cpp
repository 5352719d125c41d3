// function_parse: the same trees as function_create, and null with a reason
// (never the end of the process) for a text too long or holding a NUL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "imprime_arbol.h"

namespace {

std::string forma(const arbol *raiz) { return raiz == nullptr ? "null" : dibuja(raiz, true); }

TEST(Parse, BuildsWhatCreateBuilds) {
    const char *textos[] = {"", "x^2+3*sin(x)", "2x", "2 + x", "((", "sin", "-(-x)", "\xc3\xa9"};
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        int error = -1;
        arbol *leido = function_parse(texto, std::strlen(texto), &error);
        arbol *creado = function_create(texto);
        EXPECT_EQ(error, FUNCION_OK);
        EXPECT_EQ(forma(leido), forma(creado));
        function_destroy(leido);
        function_destroy(creado);
    }
}

TEST(Parse, ReadsExactlyItsLength) {
    // No terminator needed: the length ends the text.
    const char texto[] = {'x', '+', '1', '*', '*'};
    arbol *raiz = function_parse(texto, 3, nullptr);
    EXPECT_EQ(forma(raiz), "(+[4]@1 x[0]@0 1[0]@2)");
    function_destroy(raiz);
    // Null is the empty text, whose tree holds its end, 0.
    raiz = function_parse(nullptr, 5, nullptr);
    EXPECT_EQ(forma(raiz), "VACIO[0]@0");
    function_destroy(raiz);
}

TEST(Parse, RefusesWhatCreateCannotRead) {
    const std::string limite(FUNCION_MAX_TEXTO, '1');
    const std::string largo(FUNCION_MAX_TEXTO + 1, '1');
    struct Caso {
        const char *nombre;
        const char *texto;
        std::size_t largo;
        int error;
    };
    const Caso casos[] = {
        {"the longest text", limite.data(), limite.size(), FUNCION_OK},
        {"one byte longer", largo.data(), largo.size(), FUNCION_TOO_LONG},
        {"a NUL inside", "x\0+1", 4, FUNCION_NUL_BYTE},
        {"a NUL at the end", "x+1", 4, FUNCION_NUL_BYTE},
        {"a NUL first", "\0", 1, FUNCION_NUL_BYTE},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        int error = -1;
        arbol *raiz = function_parse(c.texto, c.largo, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(raiz != nullptr, c.error == FUNCION_OK);
        function_destroy(raiz);
        // The reason is optional.
        raiz = function_parse(c.texto, c.largo, nullptr);
        EXPECT_EQ(raiz != nullptr, c.error == FUNCION_OK);
        function_destroy(raiz);
    }
}

}  // namespace
