// What the tests of the analyses share (intervals, derivative, text,
// roots): texts read with the module's extra names, a tree's faults and
// its text, and random sound texts in x.
#ifndef FUNCION_TESTS_ANALISIS_H
#define FUNCION_TESTS_ANALISIS_H

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "funcion.h"

// The module's extra names, with which every text here is read: the random
// texts use the extra routines too, and a text of a tree names them.
inline const funcion_nombres *matematicas() {
    static funcion_nombres *const tabla = [] {
        funcion_nombres *nueva = function_names_create();
        function_names_math(nueva);
        return nueva;
    }();
    return tabla;
}

inline arbol *lee(const std::string &texto) {
    int error = 0;
    arbol *raiz = function_parse_with(texto.data(), texto.size(), matematicas(), &error);
    EXPECT_EQ(error, FUNCION_OK);
    return raiz;
}

inline int faltas(const arbol *raiz) {
    int n = 0;
    function_syntax_check_with(
        raiz, [](void *c, const char *, int) { ++*static_cast<int *>(c); }, &n);
    return n;
}

inline std::string texto_de(const arbol *raiz) {
    const size_t n = function_text(raiz, nullptr, 0);
    std::string texto(n + 1, '\0');
    EXPECT_EQ(function_text(raiz, texto.data(), texto.size()), n);
    texto.resize(n);
    return texto;
}

inline const char *const kRutinas[] = {
    "sqrt",  "abs",   "log",  "log10", "exp",   "sinh",  "cosh",  "tanh", "sin",   "cos",
    "tan",   "asin",  "acos", "atan",  "asinh", "acosh", "atanh", "cbrt", "floor", "ceil",
    "round", "trunc", "erf",  "erfc",  "log2",  "exp2",  "expm1", "log1p"};
inline const char *const kNumeros[] = {"0",    "1",    "2",    "3",     "0.5",
                                       "7.25", "1e-3", "1e10", "1e300", "1e-300"};

// A random text of the language in x, sound by construction.
inline std::string texto_aleatorio(std::mt19937_64 &g, int profundidad) {
    std::uniform_int_distribution<int> tipo(0, profundidad <= 0 ? 1 : 8);
    const auto elige = [&g](int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); };
    switch (tipo(g)) {
        case 0:
            return "x";
        case 1:
            return kNumeros[elige(10)];
        case 2:
            return std::string(kRutinas[elige(static_cast<int>(std::size(kRutinas)))]) + "(" +
                   texto_aleatorio(g, profundidad - 1) + ")";
        case 3:
            return "(-" + texto_aleatorio(g, profundidad - 1) + ")";
        case 4: {
            const std::string a = texto_aleatorio(g, profundidad - 1);
            return "(" + a + ")*(" + a + ")";
        }
        case 5: {
            const char *exponentes[] = {"2", "3", "(-1)", "(-2)", "0.5", "0", "x"};
            return "(" + texto_aleatorio(g, profundidad - 1) + ")^" + exponentes[elige(7)];
        }
        default: {
            const char operadores[] = "+-*/^";
            return "(" + texto_aleatorio(g, profundidad - 1) + operadores[elige(5)] +
                   texto_aleatorio(g, profundidad - 1) + ")";
        }
    }
}

#endif  // FUNCION_TESTS_ANALISIS_H
