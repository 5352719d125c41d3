// Evaluation at many points: every point the same bits as the one-point
// evaluation, for any n, in place, off any alignment, for every class of
// double; faults end the process; deep trees on a small stack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "funcion.h"
#include "profundos.h"
#include "valores.h"

namespace {

int faltas_vistas = 0;
void cuenta_faltas(const char *, int) { ++faltas_vistas; }

bool es_sano(const arbol *raiz) {
    faltas_vistas = 0;
    function_syntax_check(raiz, cuenta_faltas);
    return faltas_vistas == 0;
}

// Evaluates `xs` with function_calculate_many three ways (into another
// array starting `desfase` doubles into its storage, in place, and as the
// middle of a larger array) and expects each point to be what
// function_calculate gives. Returns the number of mismatches.
int compara(const arbol *raiz, const std::vector<double> &xs, std::size_t desfase) {
    const std::size_t n = xs.size();
    std::vector<double> esperado(n);
    for (std::size_t i = 0; i < n; ++i) {
        esperado[i] = function_calculate(xs[i], raiz);
    }
    std::vector<double> fuera(n + desfase + 1, 7.0);
    function_calculate_many(xs.data(), fuera.data() + desfase, n, raiz);
    std::vector<double> dentro(desfase);
    dentro.insert(dentro.end(), xs.begin(), xs.end());
    function_calculate_many(dentro.data() + desfase, dentro.data() + desfase, n, raiz);
    int distintos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!igual(fuera[desfase + i], esperado[i]) || !igual(dentro[desfase + i], esperado[i])) {
            if (++distintos <= 3) {
                ADD_FAILURE() << "x=" << xs[i] << " (point " << i << " of " << n << "): one point "
                              << esperado[i] << ", many points " << fuera[desfase + i] << " and "
                              << dentro[desfase + i] << " in place";
            }
        }
    }
    // Nothing past the end is written.
    EXPECT_EQ(fuera[desfase + n], 7.0);
    return distintos;
}

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(Muchos, ValuesOfTheWorkedCases) {
    struct Caso {
        const char *texto;
        std::vector<double> xs;
        std::vector<double> ys;
    };
    const double nan = std::nan("");
    const Caso casos[] = {
        {"x^2+3*x-1", {0, 1, 2, 3, 4}, {-1, 3, 9, 17, 27}},
        {"-x", {0, 3, -0.0, inf, -inf}, {-0.0, -3, 0.0, -inf, inf}},
        {"+x", {2, -0.0, 0, -0.0, 5}, {2, -0.0, 0, -0.0, 5}},
        {"1/x", {0, -0.0, 2, inf, -4}, {inf, -inf, 0.5, 0, -0.25}},
        {"0/x", {0, 1, 2, 3, 4}, {nan, 0, 0, 0, 0}},
        {"log(x)", {0, 1, -1, inf, 0}, {-inf, 0, nan, inf, -inf}},
        {"sqrt(x-2)", {0, 1, 3, 6, 11}, {nan, nan, 1, 2, 3}},
        {"abs(x)", {-0.0, -2, 2, -inf, 0}, {0.0, 2, 2, inf, 0}},
        {"x^2^3", {2, 2, 2, 2, 2}, {64, 64, 64, 64, 64}},
        {"2^(-1)", {0, 7, nan, inf, -inf}, {0.5, 0.5, 0.5, 0.5, 0.5}},
        {"x", {1, -0.0, inf, 4, 5}, {1, -0.0, inf, 4, 5}},
        {"3", {1, 2, 3, 4, 5}, {3, 3, 3, 3, 3}},
        // A leaf's children are not evaluated: 2x is x.
        {"2x", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        arbol *raiz = function_create(c.texto);
        std::vector<double> ys(c.xs.size());
        function_calculate_many(c.xs.data(), ys.data(), ys.size(), raiz);
        for (std::size_t i = 0; i < ys.size(); ++i) {
            EXPECT_TRUE(igual(ys[i], c.ys[i])) << "x=" << c.xs[i] << ": " << ys[i];
        }
        EXPECT_EQ(compara(raiz, c.xs, 1), 0);
        function_destroy(raiz);
    }
}

// With n = 0 nothing is read or written, even through null pointers, and
// not even a faulty tree is evaluated. It checks by not crashing: a read
// or write through the null pointers is a segmentation fault in any build,
// and the undefined-behaviour sanitizer (FUNCION_SANITIZE) also catches
// arithmetic on them or handing them to memcpy; a faulty tree evaluated
// would end the process.
TEST(Muchos, NoPointsDoesNothing) {
    arbol *raiz = function_create("");
    function_calculate_many(nullptr, nullptr, 0, raiz);
    function_destroy(raiz);
}

// Random sound texts, every class of x, sizes on both sides of the block
// boundaries (256 points) and of the small-n path, arrays off alignment.
TEST(Muchos, RandomTextsEqualOnePointEvaluation) {
    std::mt19937_64 azar(20261212);
    const std::size_t tamanos[] = {1, 2, 3, 4, 5, 7, 8, 9, 255, 256, 257, 511, 512, 513, 1000};
    for (int k = 0; k < 300; ++k) {
        const std::string texto = expresion_aleatoria(azar, k % 3 == 0 ? 1000 : 60);
        SCOPED_TRACE(texto);
        arbol *raiz = function_create(texto.c_str());
        ASSERT_TRUE(es_sano(raiz));
        const std::size_t n = tamanos[static_cast<std::size_t>(k) % std::size(tamanos)];
        EXPECT_EQ(compara(raiz, valores_x(n, azar), static_cast<std::size_t>(k) % 3), 0);
        function_destroy(raiz);
    }
}

// A tree of the caller's making, larger than any text can give, is still
// evaluated exactly.
TEST(Muchos, LargeHandMadeTree) {
    // x + 1 + 2 + ... + 2999, grouped from the left.
    std::vector<arbol> nodos(6000);
    arbol *raiz = &nodos[0];
    *raiz = arbol{VARIABLE, 0, 0, 0, 'x', nullptr, nullptr, nullptr, 0};
    for (int i = 1; i < 3000; ++i) {
        arbol *numero = &nodos[static_cast<std::size_t>(2 * i)];
        *numero = arbol{NUMERO, 0, 0, static_cast<double>(i), 0, nullptr, nullptr, nullptr, 0};
        arbol *suma = &nodos[static_cast<std::size_t>(2 * i + 1)];
        *suma = arbol{OPERADOR, '+', 4, 0, 0, nullptr, raiz, numero, 0};
        raiz = suma;
    }
    std::mt19937_64 azar(7);
    EXPECT_EQ(compara(raiz, valores_x(300, azar), 0), 0);
}

// A tree that evaluation cannot handle ends the process with status 255 and
// prints nothing, as function_calculate does.
TEST(MuchosDeathTest, FaultyTreesEndTheProcess) {
    const char *const textos[] = {"",    "()",      "2*",     "*x",       "2*-3",
                                  "sin", "2sin(x)", "foo(x)", "x+(2*)+x", "sin(x)^(*3)"};
    std::vector<double> xs(300, 1.5);
    std::vector<double> ys(300);
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        arbol *raiz = function_create(texto);
        for (const std::size_t n : {std::size_t{1}, std::size_t{300}}) {
            EXPECT_EXIT(function_calculate_many(xs.data(), ys.data(), n, raiz),
                        testing::ExitedWithCode(255), "^$");
        }
        function_destroy(raiz);
    }
}

struct Hilo {
    std::vector<std::string> textos;
    int distintos = 0;
};

void *evalua_profundos(void *argumento) {
    auto *hilo = static_cast<Hilo *>(argumento);
    std::vector<double> xs(300);
    std::vector<double> ys(300);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = 0.99 + 1e-4 * static_cast<double>(i);
    }
    for (const std::string &texto : hilo->textos) {
        arbol *raiz = function_create(texto.c_str());
        function_calculate_many(xs.data(), ys.data(), xs.size(), raiz);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            hilo->distintos += igual(ys[i], function_calculate(xs[i], raiz)) ? 0 : 1;
        }
        function_destroy(raiz);
    }
    return nullptr;
}

TEST(Muchos, DeepestTreesOnA64KiBStack) {
    Hilo hilo;
    hilo.textos = textos_profundos();
    for (const std::string &texto : hilo.textos) {
        ASSERT_LE(texto.size(), std::size_t{FUNCION_MAX_TEXTO});
    }
    ASSERT_TRUE(en_pila_pequena(evalua_profundos, &hilo));
    EXPECT_EQ(hilo.distintos, 0);
}

}  // namespace
