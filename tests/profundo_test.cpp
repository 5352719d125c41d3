// Trees of a million levels, built by hand as a host may build them: every
// host-safe way in takes them on a thread with an ordinary 8 MiB stack,
// the checks and function_destroy whole, the compiled programs and the
// analysis by refusing them (FUNCION_TOO_DEEP, or null).
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "funcion.h"

namespace {

constexpr std::size_t kNiveles = 1000000;

// Runs `trabajo` on a thread with the usual 8 MiB stack and waits for it.
void en_hilo_corriente(const std::function<void()> &trabajo) {
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    ASSERT_EQ(pthread_attr_setstacksize(&atributos, 8u << 20), 0);
    pthread_t id;
    const auto corre = [](void *argumento) -> void * {
        (*static_cast<const std::function<void()> *>(argumento))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&id, &atributos, corre, const_cast<std::function<void()> *>(&trabajo)),
              0);
    pthread_join(id, nullptr);
    pthread_attr_destroy(&atributos);
}

// A chain of `niveles` nodes over x, in the caller's own storage: each
// level made by `nivel(node, next)`, the deepest level's next being x.
// Node i holds position i.
struct Cadena {
    std::vector<funcion_arbol> nodos;
    const funcion_arbol *raiz() const { return nodos.data(); }
};

Cadena cadena(std::size_t niveles,
              const std::function<void(funcion_arbol &, funcion_arbol *, Cadena &)> &nivel) {
    Cadena c;
    // Room for a leaf per level and the last x, so that no pointer moves.
    c.nodos.reserve(2 * niveles + 1);
    c.nodos.resize(niveles + 1);
    for (std::size_t i = 0; i <= niveles; ++i) {
        c.nodos[i].posicion = static_cast<int32_t>(i);
    }
    c.nodos[niveles].tipo = FUNCION_NODO_VARIABLE;
    c.nodos[niveles].variable = 'x';
    for (std::size_t i = 0; i < niveles; ++i) {
        nivel(c.nodos[i], &c.nodos[i + 1], c);
    }
    return c;
}

void menos(funcion_arbol &n, funcion_arbol *siguiente, Cadena &) {
    n.tipo = FUNCION_NODO_OPERADOR;
    n.operador = '-';
    n.derecho = siguiente;
}

void seno(funcion_arbol &n, funcion_arbol *siguiente, Cadena &) {
    n.tipo = FUNCION_NODO_FUNCION;
    n.rutina = &::sin;
    n.derecho = siguiente;
}

// x+(x+(...)): each level's left operand is an x leaf of its own.
void suma(funcion_arbol &n, funcion_arbol *siguiente, Cadena &c) {
    c.nodos.emplace_back();
    funcion_arbol &hoja = c.nodos.back();
    hoja.tipo = FUNCION_NODO_VARIABLE;
    hoja.variable = 'x';
    n.tipo = FUNCION_NODO_OPERADOR;
    n.operador = '+';
    n.izquierdo = &hoja;
    n.derecho = siguiente;
}

struct Caso {
    const char *nombre;
    void (*nivel)(funcion_arbol &, funcion_arbol *, Cadena &);
};
const Caso kCasos[] = {{"unary minus", menos}, {"sin", seno}, {"x+(x+(...))", suma}};

void cuenta_faltas(void *contexto, const char *, int) { ++*static_cast<long *>(contexto); }
long faltas_sin_contexto = 0;
void cuenta_faltas_sin_contexto(const char *, int) { ++faltas_sin_contexto; }

TEST(Profundo, MillionLevelChainsAreCheckedWholeAndRefusedElsewhere) {
    for (const Caso &caso : kCasos) {
        SCOPED_TRACE(caso.nombre);
        const Cadena c = cadena(kNiveles, caso.nivel);
        en_hilo_corriente([&c] {
            long faltas = 0;
            function_syntax_check_with(c.raiz(), cuenta_faltas, &faltas);
            EXPECT_EQ(faltas, 0);
            faltas_sin_contexto = 0;
            function_syntax_check(c.raiz(), cuenta_faltas_sin_contexto);
            EXPECT_EQ(faltas_sin_contexto, 0);

            EXPECT_EQ(function_compile(c.raiz()), nullptr);
            funcion_interval intervalo{0.0, 0.0, FUNCION_COM};
            EXPECT_EQ(function_calculate_interval(0.0, 1.0, c.raiz(), &intervalo),
                      FUNCION_TOO_DEEP);
            int error = FUNCION_OK;
            EXPECT_EQ(function_derivative(c.raiz(), &error), nullptr);
            EXPECT_EQ(error, FUNCION_TOO_DEEP);
            char texto[8] = "?";
            EXPECT_EQ(function_text(c.raiz(), texto, sizeof texto), 0u);
            EXPECT_STREQ(texto, "");
            std::size_t cuantas = 7;
            EXPECT_EQ(function_roots(-1.0, 1.0, c.raiz(), nullptr, 0, &cuantas), FUNCION_TOO_DEEP);
            funcion_extremum menor{};
            funcion_extremum mayor{};
            EXPECT_EQ(function_extrema(-1.0, 1.0, c.raiz(), 1e-12, &menor, &mayor),
                      FUNCION_TOO_DEEP);
            EXPECT_EQ(function_calculate_interval_tight(0.0, 1.0, c.raiz(), nullptr, &intervalo),
                      FUNCION_TOO_DEEP);
        });
    }
}

// A million "*" without a left operand, each over the next: one fault per
// level, the deepest first, since the check goes down the right operand
// before it reports a missing left one, in a short tree as in this one.
TEST(Profundo, DeepFaultsAreAllReportedInOrder) {
    const Cadena c = cadena(kNiveles, [](funcion_arbol &n, funcion_arbol *siguiente, Cadena &) {
        n.tipo = FUNCION_NODO_OPERADOR;
        n.operador = '*';
        n.derecho = siguiente;
    });
    struct Visto {
        long faltas = 0;
        bool en_orden = true;
    } visto;
    en_hilo_corriente([&c, &visto] {
        function_syntax_check_with(
            c.raiz(),
            [](void *contexto, const char *mensaje, int posicion) {
                auto &v = *static_cast<Visto *>(contexto);
                v.en_orden = v.en_orden && posicion == static_cast<long>(kNiveles) - 1 - v.faltas &&
                             std::string(mensaje) == "Missing First Operator";
                ++v.faltas;
            },
            &visto);
    });
    EXPECT_EQ(visto.faltas, static_cast<long>(kNiveles));
    EXPECT_TRUE(visto.en_orden);
}

// The deepest tree taken, and one level more: x lies FUNCION_MAX_PROFUNDIDAD
// levels below the root, then one further.
TEST(Profundo, TheLimitIsExact) {
    for (const Caso &caso : kCasos) {
        SCOPED_TRACE(caso.nombre);
        const Cadena tomada = cadena(FUNCION_MAX_PROFUNDIDAD, caso.nivel);
        const Cadena negada = cadena(FUNCION_MAX_PROFUNDIDAD + 1, caso.nivel);
        en_hilo_corriente([&tomada, &negada] {
            funcion_programa *programa = function_compile(tomada.raiz());
            ASSERT_NE(programa, nullptr);
            for (const double x : {-0.75, 0.0, 0.5, 3.0}) {
                EXPECT_EQ(function_run(x, programa), function_calculate(x, tomada.raiz()));
            }
            function_release(programa);
            EXPECT_EQ(function_compile(negada.raiz()), nullptr);

            funcion_interval intervalo{};
            EXPECT_EQ(function_calculate_interval(0.0, 1.0, tomada.raiz(), &intervalo), FUNCION_OK);
            EXPECT_EQ(function_calculate_interval(0.0, 1.0, negada.raiz(), &intervalo),
                      FUNCION_TOO_DEEP);
            int error = FUNCION_OK;
            EXPECT_EQ(function_derivative(negada.raiz(), &error), nullptr);
            EXPECT_EQ(error, FUNCION_TOO_DEEP);
            EXPECT_GT(function_text(tomada.raiz(), nullptr, 0), 0u);
            EXPECT_EQ(function_text(negada.raiz(), nullptr, 0), 0u);
        });
    }
}

// A million levels, each node its own allocation as the module makes them:
// function_destroy releases them without recursion. It checks by not
// crashing: a recursive release overflows the thread's stack in any build,
// and a node left unreleased is a leak that the address sanitizer's leak
// check (FUNCION_SANITIZE) or valgrind reports.
TEST(Profundo, DestroyTakesAnyDepth) {
    funcion_arbol *raiz = new funcion_arbol();
    raiz->tipo = FUNCION_NODO_VARIABLE;
    raiz->variable = 'x';
    for (std::size_t i = 0; i < kNiveles; ++i) {
        funcion_arbol *nodo = new funcion_arbol();
        nodo->tipo = FUNCION_NODO_OPERADOR;
        nodo->operador = i % 2 == 0 ? '-' : '+';
        // Alternate sides, so that the release meets both.
        (i % 3 == 0 ? nodo->izquierdo : nodo->derecho) = raiz;
        raiz = nodo;
    }
    en_hilo_corriente([raiz] { function_destroy(raiz); });
}

}  // namespace
