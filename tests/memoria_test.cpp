// Running out of memory: function_parse and function_derivative return
// null with FUNCION_NO_MEMORY and leave nothing allocated, at whichever
// node the memory ends; function_create ends the process with status 255,
// its way out of every internal fault; no exception crosses the C
// boundary. The nothrow
// allocation that the module uses is replaced here by one that fails on
// demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "funcion.h"

namespace {

// Allocations left before the next one fails; negative: none fails.
int quedan = -1;
// Allocations made and not yet released through the replaced operators.
int vivas = 0;

}  // namespace

void *operator new(std::size_t tamano, const std::nothrow_t &) noexcept {
    if (quedan == 0) {
        return nullptr;
    }
    if (quedan > 0) {
        --quedan;
    }
    void *p = std::malloc(tamano == 0 ? 1 : tamano);
    vivas += p != nullptr ? 1 : 0;
    return p;
}

// The throwing form too, so that every delete below matches its new.
void *operator new(std::size_t tamano) {
    void *p = operator new(tamano, std::nothrow);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// The replaced news take their memory from malloc, so free is the right
// release; GCC, which knows the operators' usual pairing, cannot see that
// in every build.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void *p) noexcept {
    vivas -= p != nullptr ? 1 : 0;
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void operator delete(void *p, std::size_t) noexcept { operator delete(p); }

namespace {

const char kTexto[] = "x^2+3*sin(x)-sqrt(abs(x))/(1+x*x)";

TEST(Memoria, ParseGivesUpCleanlyAtEveryAllocation) {
    for (int falla = 0; falla < 64; ++falla) {
        SCOPED_TRACE(falla);
        quedan = falla;
        vivas = 0;
        int error = -1;
        arbol *raiz = function_parse(kTexto, sizeof kTexto - 1, &error);
        quedan = -1;
        if (raiz != nullptr) {
            // Enough memory this time: every later count builds too.
            EXPECT_EQ(error, FUNCION_OK);
            function_destroy(raiz);
            EXPECT_EQ(vivas, 0);
            EXPECT_GT(falla, 10);
            return;
        }
        EXPECT_EQ(error, FUNCION_NO_MEMORY);
        EXPECT_EQ(vivas, 0) << "a node was left allocated";
    }
    FAIL() << "the text never built";
}

// Compiling gives null and leaves nothing allocated wherever the memory
// ends; running many points without memory for its blocks still gives
// every value, one point at a time.
TEST(Memoria, CompileGivesUpCleanlyAndRunManyCopes) {
    arbol *raiz = function_create(kTexto);
    std::vector<double> xs(300);
    std::vector<double> esperado(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = -3.0 + 0.02 * static_cast<double>(i);
        esperado[i] = function_calculate(xs[i], raiz);
    }
    for (int falla = 0; falla < 16; ++falla) {
        SCOPED_TRACE(falla);
        // After the trace, which allocates too.
        const int antes = vivas;
        quedan = falla;
        funcion_programa *programa = function_compile(raiz);
        quedan = -1;
        if (programa == nullptr) {
            EXPECT_EQ(vivas, antes);
            continue;
        }
        for (const int falla_muchos : {0, -1}) {
            std::vector<double> ys(xs.size());
            quedan = falla_muchos;
            function_run_many(xs.data(), ys.data(), xs.size(), programa);
            quedan = -1;
            for (std::size_t i = 0; i < xs.size(); ++i) {
                ASSERT_EQ(ys[i], esperado[i]) << xs[i];
            }
        }
        function_release(programa);
        EXPECT_EQ(vivas, antes);
        function_destroy(raiz);
        return;
    }
    FAIL() << "the tree never compiled";
}

// A table of names: each adding call that runs out leaves the table as it
// was, and the table still reads what it holds; nothing is left behind.
TEST(Memoria, NamesGiveUpCleanlyAtEveryAllocation) {
    for (int falla = 0; falla < 16; ++falla) {
        SCOPED_TRACE(falla);
        const int antes = vivas;
        quedan = falla;
        funcion_nombres *nombres = function_names_create();
        const int matematicas = nombres != nullptr ? function_names_math(nombres) : -1;
        const int g = nombres != nullptr ? function_names_constant(nombres, "g", 2) : -1;
        quedan = -1;
        if (nombres != nullptr) {
            EXPECT_TRUE(matematicas == FUNCION_OK || matematicas == FUNCION_NO_MEMORY);
            EXPECT_TRUE(g == FUNCION_OK || g == FUNCION_NO_MEMORY);
            // What was added reads; what was not is an unknown name.
            const char texto[] = "g*pi";
            arbol *raiz = function_parse_with(texto, sizeof texto - 1, nombres, nullptr);
            ASSERT_NE(raiz, nullptr);
            const bool sano = raiz->izquierdo != nullptr && raiz->derecho != nullptr &&
                              raiz->izquierdo->tipo == FUNCION_NODO_NUMERO &&
                              raiz->derecho->tipo == FUNCION_NODO_NUMERO;
            EXPECT_EQ(sano, matematicas == FUNCION_OK && g == FUNCION_OK);
            function_destroy(raiz);
            function_names_destroy(nombres);
        }
        EXPECT_EQ(vivas, antes);
        if (matematicas == FUNCION_OK && g == FUNCION_OK) {
            return;
        }
    }
    FAIL() << "the table never filled";
}

// The derivative gives null with FUNCION_NO_MEMORY and leaves nothing
// allocated wherever the memory ends; the roots, which build it, go on
// without it and leave nothing either.
TEST(Memoria, DerivativeAndRootsGiveUpCleanly) {
    arbol *raiz = function_create(kTexto);
    bool construida = false;
    for (int falla = 0; falla < 4000 && !construida; ++falla) {
        const int antes = vivas;
        quedan = falla;
        int error = -1;
        arbol *derivada = function_derivative(raiz, &error);
        quedan = -1;
        construida = derivada != nullptr;
        EXPECT_EQ(error, construida ? FUNCION_OK : FUNCION_NO_MEMORY) << falla;
        function_destroy(derivada);
        ASSERT_EQ(vivas, antes) << "left allocated at " << falla;
    }
    EXPECT_TRUE(construida);
    for (const int falla : {0, 1, 2, 5, 40}) {
        const int antes = vivas;
        quedan = falla;
        size_t n = 0;
        EXPECT_EQ(function_roots(-1, 1, raiz, nullptr, 0, &n), FUNCION_OK);
        quedan = -1;
        EXPECT_GE(n, 1u);  // x = 0 is a zero: found, if not resolved
        EXPECT_EQ(vivas, antes);
    }
    function_destroy(raiz);
}

// The poles build their reciprocal trees node by node: wherever memory
// ends they prove fewer poles, never a wrong one, and leave nothing.
TEST(Memoria, PolesGiveUpCleanly) {
    const char texto[] = "1/x+tan(x)/(x-2)";
    arbol *raiz = function_parse(texto, sizeof texto - 1, nullptr);
    std::size_t todos = 0;
    ASSERT_EQ(function_poles(-1, 3, raiz, nullptr, 0, &todos), FUNCION_OK);
    EXPECT_EQ(todos, 3u);  // 0, pi/2 and 2
    for (int falla = 0; falla < 400; ++falla) {
        const int antes = vivas;
        quedan = falla;
        std::size_t n = 0;
        EXPECT_EQ(function_poles(-1, 3, raiz, nullptr, 0, &n), FUNCION_OK);
        quedan = -1;
        EXPECT_LE(n, todos) << falla;
        ASSERT_EQ(vivas, antes) << "left allocated at " << falla;
    }
    function_destroy(raiz);
}

TEST(MemoriaDeathTest, CreateEndsTheProcessWithItsStatus) {
    EXPECT_EXIT(
        {
            quedan = 3;
            function_create(kTexto);
        },
        testing::ExitedWithCode(255), "");
}

}  // namespace
