// Threads: several threads build, check, evaluate and release their own
// trees while all of them also check and evaluate two shared trees; every
// result must be what one thread alone gets.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "funcion.h"
#include "imprime_arbol.h"
#include "valores.h"

namespace {

// Each thread's reports, as "message@position, ...".
thread_local std::string informes;

void anota(const char *mensaje, int posicion) {
    informes +=
        (informes.empty() ? "" : ", ") + std::string(mensaje) + "@" + std::to_string(posicion);
}

std::string comprueba(const arbol *raiz) {
    informes.clear();
    function_syntax_check(raiz, anota);
    return informes;
}

// What one thread finds for one text: the tree, the reports, and, for a
// sound text, the values at the test's points, one at a time and all at once.
struct Resultado {
    std::string arbol;
    std::string informes;
    std::vector<double> uno_a_uno;
    std::vector<double> todos;
};

Resultado evalua(const std::string &texto, const std::vector<double> &xs) {
    Resultado r;
    arbol *raiz = function_create(texto.c_str());
    r.arbol = dibuja(raiz, true);
    r.informes = comprueba(raiz);
    if (r.informes.empty()) {
        for (const double x : xs) {
            r.uno_a_uno.push_back(function_calculate(x, raiz));
        }
        r.todos.resize(xs.size());
        function_calculate_many(xs.data(), r.todos.data(), xs.size(), raiz);
    }
    function_destroy(raiz);
    return r;
}

bool iguales(const std::vector<double> &a, const std::vector<double> &b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!igual(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

bool iguales(const Resultado &a, const Resultado &b) {
    return a.arbol == b.arbol && a.informes == b.informes && iguales(a.uno_a_uno, b.uno_a_uno) &&
           iguales(a.todos, b.todos);
}

TEST(Hilos, EveryThreadGetsWhatOneThreadGets) {
    std::mt19937_64 azar(42);
    std::vector<std::string> textos = {"x^2+3*sin(x)", "2x",     "",    "()", "((()))", "2 + x",
                                       "Sinh(x)",      "foo(x)", "sin", "-x", "1/x",    "log(x)"};
    for (int i = 0; i < 40; ++i) {
        textos.push_back(expresion_aleatoria(azar, i % 2 == 0 ? 400 : 40));
    }
    const std::vector<double> xs = valores_x(300, azar);
    std::vector<Resultado> referencia;
    for (const std::string &texto : textos) {
        referencia.push_back(evalua(texto, xs));
    }
    // Shared trees: one sound, evaluated by every thread; one faulty,
    // checked by every thread.
    const char *const texto_compartido = "(x^3-2*x^2+sqrt(abs(x-1)))/(1+exp(-x/2))-log(x+3)*(-x)";
    arbol *compartido = function_create(texto_compartido);
    arbol *defectuoso = function_create("2 + x*(");
    const Resultado ref_compartido = evalua(texto_compartido, xs);
    const std::string ref_defectuoso = comprueba(defectuoso);

    std::atomic<int> distintos{0};
    const auto trabaja = [&](int hilo) {
        std::vector<double> ys(xs.size());
        for (int ronda = 0; ronda < 20; ++ronda) {
            for (std::size_t k = 0; k < textos.size(); ++k) {
                // Threads go through the texts in different orders.
                const std::size_t i =
                    (k * 7 + static_cast<std::size_t>(hilo * 13 + ronda)) % textos.size();
                distintos += iguales(evalua(textos[i], xs), referencia[i]) ? 0 : 1;
            }
            function_calculate_many(xs.data(), ys.data(), xs.size(), compartido);
            distintos += iguales(ys, ref_compartido.todos) ? 0 : 1;
            for (std::size_t i = 0; i < xs.size(); ++i) {
                distintos +=
                    igual(function_calculate(xs[i], compartido), ref_compartido.uno_a_uno[i]) ? 0
                                                                                              : 1;
            }
            distintos += comprueba(defectuoso) == ref_defectuoso ? 0 : 1;
        }
    };
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h) {
        hilos.emplace_back(trabaja, h);
    }
    for (std::thread &h : hilos) {
        h.join();
    }
    EXPECT_EQ(distintos.load(), 0);
    function_destroy(defectuoso);
    function_destroy(compartido);
}

}  // namespace
