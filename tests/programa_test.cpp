// Compiled programs: every value the same bits as the one-point walk, at
// one point and at many, from any number of threads at once; null for
// every tree that does not evaluate; the deepest trees on a small stack; a
// program apart from its tree; routines that run programs themselves.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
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

// Compares the program with the walk at every x: function_run, and
// function_run_many into another array `desfase` doubles into its storage
// and in place. Returns the number of mismatches, reporting the first few.
int compara(const arbol *raiz, const funcion_programa *programa, const std::vector<double> &xs,
            std::size_t desfase) {
    const std::size_t n = xs.size();
    std::vector<double> fuera(n + desfase + 1, 7.0);
    function_run_many(xs.data(), fuera.data() + desfase, n, programa);
    std::vector<double> dentro(desfase);
    dentro.insert(dentro.end(), xs.begin(), xs.end());
    function_run_many(dentro.data() + desfase, dentro.data() + desfase, n, programa);
    EXPECT_EQ(fuera[desfase + n], 7.0);  // nothing past the end is written
    int distintos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double esperado = function_calculate(xs[i], raiz);
        const double uno = function_run(xs[i], programa);
        if (!igual(uno, esperado) || !igual(fuera[desfase + i], esperado) ||
            !igual(dentro[desfase + i], esperado)) {
            if (++distintos <= 3) {
                ADD_FAILURE() << "x=" << xs[i] << " (point " << i << " of " << n << "): walk "
                              << esperado << ", run " << uno << ", run_many " << fuera[desfase + i]
                              << " and " << dentro[desfase + i] << " in place";
            }
        }
    }
    return distintos;
}

// Texts that stress what a compiled form may get wrong: the order of the
// operands of - / ^ when the right one is computed first, values kept
// across routine calls, many intermediate values at once, unary signs and
// the module's own routines on zeros and NaN, and constants folded.
const char *const kTextosDificiles[] = {
    "x",
    "+x",
    "-(-x)",
    "2*3+4*5-6/7",
    "x-(x*x-1)",
    "(x-1)/(x*(x+2))",
    "1/(x^2)",
    "2^x",
    "x^x",
    "(x+1)^(x-1)",
    "sin(x)^(cos(x)+1)",
    "x^(sin(x)^(cos(x)^x))",
    "sin(x)-(cos(x)-(tan(x)-(exp(x)-(log(x)-sqrt(x)))))",
    "((x+1)*(x+2)-(x+3)/(x+4))/((x+5)^(x+6)-(x+7)*(x+8))",
    "(((x-1)*(x-2))-((x-3)*(x-4)))/(((x-5)*(x-6))-((x-7)*(x-8)))-((((x-1)/(x-2))-((x-3)/(x-4)))/"
    "(((x-5)/(x-6))-((x-7)/(x-8))))",
    "sqrt(x)*abs(x)-sqrt(-x)/abs(-x)",
    "-sqrt(x)+(-abs(x))",
    "0*x",
    "x*0-0",
    "-(x-x)",
    "log10(x)+log(x)+exp(x)+sinh(x)+cosh(x)+tanh(x)+sin(x)+cos(x)+tan(x)",
    "(x^3-2*x^2+sqrt(abs(x-1)))/(1+exp(-x/2))-log(x+3)*(-x)+sin(2*x+1)*cos(x)/(cosh(x/3)+2)",
};

TEST(Programa, HardTextsEqualTheWalk) {
    std::mt19937_64 azar(17);
    const std::vector<double> xs = valores_x(600, azar);
    for (const char *texto : kTextosDificiles) {
        SCOPED_TRACE(texto);
        arbol *raiz = function_create(texto);
        ASSERT_TRUE(es_sano(raiz));
        funcion_programa *programa = function_compile(raiz);
        ASSERT_NE(programa, nullptr);
        EXPECT_EQ(compara(raiz, programa, xs, 1), 0);
        function_release(programa);
        function_destroy(raiz);
    }
}

// Random sound texts, every class of x, sizes on both sides of the block
// boundaries (256 points) and of the few-points path, arrays off alignment.
TEST(Programa, RandomTextsEqualTheWalk) {
    std::mt19937_64 azar(20261213);
    const std::size_t tamanos[] = {0, 1, 3, 4, 5, 255, 256, 257, 600};
    for (int k = 0; k < 400; ++k) {
        const std::string texto = expresion_aleatoria(azar, k % 4 == 0 ? 1000 : 80);
        SCOPED_TRACE(texto);
        arbol *raiz = function_create(texto.c_str());
        ASSERT_TRUE(es_sano(raiz));
        funcion_programa *programa = function_compile(raiz);
        ASSERT_NE(programa, nullptr);
        const std::size_t n = tamanos[static_cast<std::size_t>(k) % std::size(tamanos)];
        EXPECT_EQ(compara(raiz, programa, valores_x(n, azar), static_cast<std::size_t>(k) % 3), 0);
        function_release(programa);
        function_destroy(raiz);
    }
}

// With n = 0 nothing is read or written, even through null pointers.
TEST(Programa, NoPointsDoesNothing) {
    arbol *raiz = function_create("sin(x)*x");
    funcion_programa *programa = function_compile(raiz);
    ASSERT_NE(programa, nullptr);
    function_run_many(nullptr, nullptr, 0, programa);
    function_release(programa);
    function_release(nullptr);
    function_destroy(raiz);
}

// Several threads run the same programs at once, one point and many,
// while compiling and releasing programs of their own.
TEST(Programa, SharedProgramsAcrossThreads) {
    std::mt19937_64 azar(99);
    std::vector<std::string> textos;
    for (int i = 0; i < 24; ++i) {
        textos.push_back(expresion_aleatoria(azar, i % 2 == 0 ? 400 : 40));
    }
    const std::vector<double> xs = valores_x(300, azar);
    std::vector<arbol *> raices;
    std::vector<funcion_programa *> programas;
    std::vector<std::vector<double>> esperados;
    for (const std::string &texto : textos) {
        raices.push_back(function_create(texto.c_str()));
        programas.push_back(function_compile(raices.back()));
        ASSERT_NE(programas.back(), nullptr) << texto;
        std::vector<double> ys;
        for (const double x : xs) {
            ys.push_back(function_calculate(x, raices.back()));
        }
        esperados.push_back(ys);
    }
    std::atomic<int> distintos{0};
    const auto trabaja = [&](std::size_t hilo) {
        std::vector<double> ys(xs.size());
        for (int ronda = 0; ronda < 10; ++ronda) {
            for (std::size_t k = 0; k < textos.size(); ++k) {
                const std::size_t i =
                    (k * 7 + hilo * 5 + static_cast<std::size_t>(ronda)) % textos.size();
                function_run_many(xs.data(), ys.data(), xs.size(), programas[i]);
                funcion_programa *propio = function_compile(raices[i]);
                for (std::size_t j = 0; j < xs.size(); ++j) {
                    distintos +=
                        igual(ys[j], esperados[i][j]) &&
                                igual(function_run(xs[j], programas[i]), esperados[i][j]) &&
                                igual(function_run(xs[j], propio), esperados[i][j])
                            ? 0
                            : 1;
                }
                function_release(propio);
            }
        }
    };
    std::vector<std::thread> hilos;
    for (std::size_t h = 0; h < 4; ++h) {
        hilos.emplace_back(trabaja, h);
    }
    for (std::thread &h : hilos) {
        h.join();
    }
    EXPECT_EQ(distintos.load(), 0);
    for (std::size_t i = 0; i < textos.size(); ++i) {
        function_release(programas[i]);
        function_destroy(raices[i]);
    }
}

// Null for every fault that the check reports, and for the shapes of a
// caller's making that it does not report but that do not evaluate.
TEST(Programa, NullForEveryFault) {
    // One text per message, and faults deep inside sound parts.
    const char *const textos[] = {"",
                                  "()",
                                  "2x",
                                  "2sin(x)",
                                  "2*",
                                  "*x",
                                  "2*-3",
                                  "foo(x)",
                                  "sin",
                                  "x+(2*)+x",
                                  "sin(x)^(*3)",
                                  "2 + x",
                                  "x+sin(x)*(3x)",
                                  "exp(log(x)+)"};
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        arbol *raiz = function_create(texto);
        ASSERT_FALSE(es_sano(raiz));
        EXPECT_EQ(function_compile(raiz), nullptr);
        function_destroy(raiz);
    }
    EXPECT_EQ(function_compile(nullptr), nullptr);

    arbol x{VARIABLE, 0, 0, 0, 'x', nullptr, nullptr, nullptr, 0};
    arbol uno{NUMERO, 0, 0, 1, 0, nullptr, nullptr, nullptr, 0};
    arbol resto{OPERADOR, '%', 2, 0, 0, nullptr, &x, &uno, 0};  // no such operation
    arbol raro{7, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0};    // no such kind
    arbol suma{OPERADOR, '+', 4, 0, 0, nullptr, &x, &raro, 0};
    arbol hoja_con_hijo{NUMERO, 0, 0, 2, 0, nullptr, nullptr, &x, 0};
    for (const arbol *raiz : {&resto, &suma, &hoja_con_hijo}) {
        EXPECT_EQ(function_compile(raiz), nullptr) << (raiz - &resto);
    }
}

// A tree of the caller's making: the program keeps its values after the
// tree is changed and after it is gone.
TEST(Programa, IndependentOfTheTreeAfterCompile) {
    arbol x{VARIABLE, 0, 0, 0, 'x', nullptr, nullptr, nullptr, 0};
    arbol tres{NUMERO, 0, 0, 3, 0, nullptr, nullptr, nullptr, 0};
    arbol dos{NUMERO, 0, 0, 2, 0, nullptr, nullptr, nullptr, 0};
    arbol seno{FUNCION, 0, 0, 0, 0, [](double v) { return std::sin(v); }, nullptr, &x, 0};
    arbol producto{OPERADOR, '*', 2, 0, 0, nullptr, &tres, &seno, 0};
    arbol resta{OPERADOR, '-', 4, 0, 0, nullptr, &producto, &dos, 0};  // 3*sin(x)-2
    funcion_programa *programa = function_compile(&resta);
    ASSERT_NE(programa, nullptr);
    const double xs[] = {0.0, 1.0, -2.5, 1e300};
    double antes[4];
    for (int i = 0; i < 4; ++i) {
        antes[i] = function_calculate(xs[i], &resta);
    }
    // Change every field the program read, then break the tree.
    tres.valor = 5;
    resta.operador = '+';
    seno.rutina = [](double v) { return std::cos(v); };
    x.tipo = NUMERO;
    producto.derecho = nullptr;
    double muchos[4];
    function_run_many(xs, muchos, 4, programa);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(igual(function_run(xs[i], programa), antes[i])) << xs[i];
        EXPECT_TRUE(igual(muchos[i], antes[i])) << xs[i];
    }
    function_release(programa);

    // A text's tree destroyed right after compiling.
    arbol *raiz = function_create("x^2+3*sin(x)");
    programa = function_compile(raiz);
    const double esperado = function_calculate(2.0, raiz);
    function_destroy(raiz);
    ASSERT_NE(programa, nullptr);
    EXPECT_TRUE(igual(function_run(2.0, programa), esperado));
    function_release(programa);
}

// A routine of the caller's that runs another program, at any depth of
// the calling program's intermediate values.
const funcion_programa *interior = nullptr;
double corre_interior(double v) { return function_run(v, interior); }

TEST(Programa, RoutinesMayRunPrograms) {
    arbol *raiz_interior = function_create("x*x-sin(x)");
    funcion_programa *programa_interior = function_compile(raiz_interior);
    ASSERT_NE(programa_interior, nullptr);
    interior = programa_interior;
    // (x+1) * ((x-2) / f(x+3)) - f(f(x)), with f run by the routine.
    arbol x{VARIABLE, 0, 0, 0, 'x', nullptr, nullptr, nullptr, 0};
    arbol n1{NUMERO, 0, 0, 1, 0, nullptr, nullptr, nullptr, 0};
    arbol n2{NUMERO, 0, 0, 2, 0, nullptr, nullptr, nullptr, 0};
    arbol n3{NUMERO, 0, 0, 3, 0, nullptr, nullptr, nullptr, 0};
    arbol a{OPERADOR, '+', 4, 0, 0, nullptr, &x, &n1, 0};
    arbol b{OPERADOR, '-', 4, 0, 0, nullptr, &x, &n2, 0};
    arbol c{OPERADOR, '+', 4, 0, 0, nullptr, &x, &n3, 0};
    arbol fc{FUNCION, 0, 0, 0, 0, corre_interior, nullptr, &c, 0};
    arbol cociente{OPERADOR, '/', 2, 0, 0, nullptr, &b, &fc, 0};
    arbol producto{OPERADOR, '*', 2, 0, 0, nullptr, &a, &cociente, 0};
    arbol fx{FUNCION, 0, 0, 0, 0, corre_interior, nullptr, &x, 0};
    arbol ffx{FUNCION, 0, 0, 0, 0, corre_interior, nullptr, &fx, 0};
    arbol raiz{OPERADOR, '-', 4, 0, 0, nullptr, &producto, &ffx, 0};
    funcion_programa *programa = function_compile(&raiz);
    ASSERT_NE(programa, nullptr);
    std::mt19937_64 azar(5);
    EXPECT_EQ(compara(&raiz, programa, valores_x(300, azar), 0), 0);
    function_release(programa);
    function_release(programa_interior);
    function_destroy(raiz_interior);
}

// A tree of the caller's making larger than any text gives.
TEST(Programa, LargeHandMadeTree) {
    // 1*x + 2*x + ... + 2999*x, grouped from the left in three runs of a
    // thousand terms (the first run after x itself), the runs then added:
    // 9000 nodes, about a thousand levels deep.
    std::vector<arbol> nodos(9000);
    nodos[0] = arbol{VARIABLE, 0, 0, 0, 'x', nullptr, nullptr, nullptr, 0};
    arbol *tramos[3] = {&nodos[0], nullptr, nullptr};
    for (std::size_t i = 1; i < 3000; ++i) {
        arbol *numero = &nodos[3 * i];
        *numero = arbol{NUMERO, 0, 0, static_cast<double>(i), 0, nullptr, nullptr, nullptr, 0};
        arbol *producto = &nodos[3 * i + 1];
        *producto = arbol{OPERADOR, '*', 2, 0, 0, nullptr, numero, &nodos[0], 0};
        arbol *&tramo = tramos[i / 1000];
        if (tramo == nullptr) {
            tramo = producto;
            nodos[3 * i + 2] = arbol{NUMERO, 0, 0, 0.0, 0, nullptr, nullptr, nullptr, 0};
            continue;
        }
        arbol *suma = &nodos[3 * i + 2];
        *suma = arbol{OPERADOR, '+', 4, 0, 0, nullptr, tramo, producto, 0};
        tramo = suma;
    }
    // The nodes of the first term of runs 2 and 3 join the runs.
    arbol *a = &nodos[3 * 1000 + 2];
    *a = arbol{OPERADOR, '+', 4, 0, 0, nullptr, tramos[0], tramos[1], 0};
    arbol *raiz = &nodos[3 * 2000 + 2];
    *raiz = arbol{OPERADOR, '+', 4, 0, 0, nullptr, a, tramos[2], 0};
    funcion_programa *programa = function_compile(raiz);
    ASSERT_NE(programa, nullptr);
    std::mt19937_64 azar(8);
    EXPECT_EQ(compara(raiz, programa, valores_x(300, azar), 0), 0);
    function_release(programa);
}

struct Hilo {
    std::vector<std::string> textos;
    int distintos = 0;
    int nulos = 0;
};

void *compila_profundos(void *argumento) {
    auto *hilo = static_cast<Hilo *>(argumento);
    std::vector<double> xs(300);
    std::vector<double> ys(300);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = 0.99 + 1e-4 * static_cast<double>(i);
    }
    for (const std::string &texto : hilo->textos) {
        arbol *raiz = function_create(texto.c_str());
        funcion_programa *programa = function_compile(raiz);
        if (programa == nullptr) {
            ++hilo->nulos;
        } else {
            function_run_many(xs.data(), ys.data(), xs.size(), programa);
            for (std::size_t i = 0; i < xs.size(); ++i) {
                const double esperado = function_calculate(xs[i], raiz);
                hilo->distintos += igual(ys[i], esperado) ? 0 : 1;
                hilo->distintos += igual(function_run(xs[i], programa), esperado) ? 0 : 1;
            }
        }
        function_release(programa);
        function_destroy(raiz);
    }
    return nullptr;
}

TEST(Programa, DeepestTreesOnA64KiBStack) {
    Hilo hilo;
    hilo.textos = textos_profundos();
    for (const std::string &texto : hilo.textos) {
        ASSERT_LE(texto.size(), std::size_t{FUNCION_MAX_TEXTO});
    }
    ASSERT_TRUE(en_pila_pequena(compila_profundos, &hilo));
    EXPECT_EQ(hilo.nulos, 0);
    EXPECT_EQ(hilo.distintos, 0);
}

}  // namespace
