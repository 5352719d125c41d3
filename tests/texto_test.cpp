// The text of a tree: the round trip over random trees and their
// derivatives, parentheses only where the reading needs them, special
// constants, and the snprintf-like contract.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "analisis.h"
#include "funcion.h"
#include "valores.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The same value at every x, bit for bit, NaN for NaN.
void misma_funcion(const arbol *a, const arbol *b, const std::string &donde) {
    const double xs[] = {0.0, -0.0, 1.0, -2.5, 0.3, 7.0, 1e-300, 1e300, inf, -inf, nan};
    for (const double x : xs) {
        // igual counts two NaNs as equal whatever their bits and tells 0 from -0, so a written
        // text that loses a zero's sign fails here.
        ASSERT_TRUE(igual(function_calculate(x, a), function_calculate(x, b)))
            << donde << " at " << x;
    }
}

TEST(Texto, RoundTripOfRandomTreesAndTheirDerivatives) {
    // The fixed seed yields the same 2000 texts on every run, so a failure reproduces.
    std::mt19937_64 g(2602);
    for (int i = 0; i < 2000; ++i) {
        const std::string texto = texto_aleatorio(g, 4);
        arbol *raiz = lee(texto);
        int error = 0;
        arbol *d = function_derivative(raiz, &error);
        ASSERT_NE(d, nullptr);
        for (const arbol *arbolito :
             {static_cast<const arbol *>(raiz), static_cast<const arbol *>(d)}) {
            const std::string escrito = texto_de(arbolito);
            // Only texts within FUNCION_MAX_TEXTO are read back; derivatives can grow past it and
            // are skipped.
            if (escrito.size() > FUNCION_MAX_TEXTO) {
                continue;
            }
            arbol *leido = lee(escrito);
            // The written text must read back with no faults before its values are compared with
            // the tree it came from.
            ASSERT_EQ(faltas(leido), 0) << escrito;
            misma_funcion(arbolito, leido, texto + " -> " + escrito);
            function_destroy(leido);
        }
        function_destroy(d);
        function_destroy(raiz);
    }
}

TEST(Texto, ParenthesesOnlyWhereTheReadingNeedsThem) {
    const struct {
        const char *texto;
        const char *escrito;
    } casos[] = {
        {"x-(x-1)", "x-(x-1)"},
        {"(x-x)-1", "x-x-1"},
        {"x^(2^3)", "x^(2^3)"},
        {"(x^2)^3", "x^2^3"},
        {"-(x^2)", "-x^2"},
        {"(-x)^2", "(-x)^2"},
        {"2*(-x)", "2*(-x)"},
        {"(-x)+2", "-x+2"},
        {"-(-x)", "-(-x)"},
        {"x/(2*x)", "x/(2*x)"},
        {"(x/2)*x", "x/2*x"},
        {"sin((x+1))", "sin(x+1)"},
        {"+x", "x"},
        {"0.1", "0.1"},
        {"1e300*x", "1e+300*x"},
        {"x*1e999", "x*1e999"},
        {"x* 2", "x*2"},
        {"4.9406564584124654e-324", "5e-324"},
    };
    // Each case pairs an input with its expected writing: a minus before parentheses keeps them,
    // since x-x-1 groups as (x-x)-1, while (x^2)^3 loses them, so ^ groups from the left; numbers
    // are written in few digits, 4.9406564584124654e-324 becoming 5e-324.
    for (const auto &c : casos) {
        arbol *raiz = lee(c.texto);
        EXPECT_EQ(texto_de(raiz), c.escrito) << c.texto;
        function_destroy(raiz);
    }
}

// Constants that no text reads as one number: negative, -0, NaN, infinite.
TEST(Texto, SpecialConstantsRoundTrip) {
    for (const double v : {-2.0, -0.0, nan, inf, -inf, -1e-310}) {
        for (const char *forma : {"x+c", "c*x", "x^c", "c-x", "x-c", "sin(c)"}) {
            arbol *raiz = lee(forma);
            // An explicit stack visits every node of the read tree, children in any order.
            std::vector<arbol *> pendientes = {raiz};
            while (!pendientes.empty()) {
                arbol *n = pendientes.back();
                pendientes.pop_back();
                if (n->tipo == FUNCION && n->rutina == nullptr) {
                    // "c" read as an unknown character: make it the constant.
                    *n = arbol{};
                    n->tipo = NUMERO;
                    n->valor = v;
                }
                if (n->izquierdo != nullptr) pendientes.push_back(n->izquierdo);
                if (n->derecho != nullptr) pendientes.push_back(n->derecho);
            }
            // The substituted tree must be sound so its text can be written; reading that text
            // back must give the same bits, so -0 must not come back as 0.
            ASSERT_EQ(faltas(raiz), 0) << forma;
            const std::string escrito = texto_de(raiz);
            arbol *leido = lee(escrito);
            ASSERT_EQ(faltas(leido), 0) << escrito;
            misma_funcion(raiz, leido, escrito);
            function_destroy(leido);
            function_destroy(raiz);
        }
    }
}

TEST(Texto, WritesLikeSnprintf) {
    arbol *raiz = lee("sin(x)+1");
    char buffer[6];
    // Filling with '#' makes a missing terminator show in EXPECT_STREQ.
    std::memset(buffer, '#', sizeof buffer);
    // The text sin(x)+1 has 8 characters and each call returns that full length; the 6-byte buffer
    // receives the first 5 and a terminator, as snprintf does, a size of 1 leaves only the
    // terminator, a null buffer of size 0 only measures, and a null tree gives 0 and an empty
    // string.
    EXPECT_EQ(function_text(raiz, buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "sin(x");
    EXPECT_EQ(function_text(raiz, buffer, 1), 8u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(function_text(raiz, nullptr, 0), 8u);
    EXPECT_EQ(function_text(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
    function_destroy(raiz);
}

}  // namespace
