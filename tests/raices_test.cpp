// The roots: by table, oscillation and capacity, and threads on one tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "analisis.h"
#include "funcion.h"
#include "valores.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct CasoRaices {
    const char *texto;
    double lo, hi;
    std::vector<double> ceros;  // every zero, each inside one interval
    size_t unicas;              // how many intervals are proven unique
    size_t total;               // how many intervals in all; kSinContar: not checked
};

constexpr size_t kSinContar = static_cast<size_t>(-1);

TEST(Raices, Table) {
    const double pi = 3.141592653589793;
    const CasoRaices casos[] = {
        {"x^2-2", -10, 10, {-std::sqrt(2.0), std::sqrt(2.0)}, 2, 2},
        {"(x-1)*(x-2)*(x-3)", 0, 4, {1, 2, 3}, 3, 3},
        // Rounding in the expanded form hides the sign within a few ulps of
        // each root: proven over a few more.
        {"x^3-6*x^2+11*x-6", 0, 4, {1, 2, 3}, 3, 3},
        {"sin(x)", -10, 10, {-3 * pi, -2 * pi, -pi, 0, pi, 2 * pi, 3 * pi}, 7, 7},
        {"tan(x)", -10, 10, {-3 * pi, -2 * pi, -pi, 0, pi, 2 * pi, 3 * pi}, 7, 7},
        {"log(x)", -1, 10, {1}, 1, 1},
        {"sqrt(x)", -1, 1, {0}, 0, 1},
        {"(x-1)^2", 0, 3, {1}, 0, 1},
        {"1/x", -1, 1, {}, 0, 0},
        {"x^2+1", -10, 10, {}, 0, 0},
        {"exp(x)-2", -10, 10, {std::log(2.0)}, 1, 1},
        {"x", 0, 0, {0}, 1, 1},
        // A zero on the point where the search splits [lo, hi], and one
        // among the smallest doubles, where N(X) rounds wider than X.
        {"x^3-2*x", -10, 10, {-std::sqrt(2.0), 0, std::sqrt(2.0)}, 3, 3},
        {"x^3-2*x+1e-320", -5, 5, {-std::sqrt(2.0), 5e-321, std::sqrt(2.0)}, 3, 3},
        // The same zero a double from the end of the interval: what proves
        // it stays inside.
        {"x^3-2*x+1e-320", -1, 5.003e-321, {5e-321}, 0, 1},
        // Scales far apart: split by the doubles between them, not halved.
        {"tanh(1e300*x)", -10, 10, {0}, 1, 1},
        {"x+1", -inf, 0, {-1}, 1, 1},
        // Found by the long fuzz search: a piece ending at 0 was split
        // outside itself, through the bits of -0. x^3 rounds to 0 near 0.
        {"x^3", -inf, 9.346086988814476e-307, {0}, 0, 1},
        // A zero that Newton threw away, stepping from f's value where it
        // overflows to -inf.
        {"x*4*4", -1.518221785775123e+308, 2.99676617536635e-310, {0}, 1, 1},
        // And a zero just below -1 that Newton threw away, as the
        // derivative's exponent c - 1 had rounded to the even c.
        {"x-11+x^3231111111111111111111", -1.25, 0, {-1}, 0, 1},
        {"sin(1/x)",
         0.05,
         1,
         {1 / pi, 1 / (2 * pi), 1 / (3 * pi), 1 / (4 * pi), 1 / (5 * pi), 1 / (6 * pi)},
         6,
         6},
    };
    for (const CasoRaices &c : casos) {
        SCOPED_TRACE(c.texto);
        arbol *raiz = lee(c.texto);
        funcion_root raices[64];
        size_t n = 0;
        ASSERT_EQ(function_roots(c.lo, c.hi, raiz, raices, 64, &n), FUNCION_OK);
        ASSERT_LE(n, 64u);
        if (c.total != kSinContar) {
            ASSERT_EQ(n, c.total);
        }
        size_t unicas = 0;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_LE(c.lo, raices[i].lo);
            EXPECT_LE(raices[i].lo, raices[i].hi);
            EXPECT_LE(raices[i].hi, c.hi);
            if (i > 0) {
                EXPECT_LT(raices[i - 1].hi, raices[i].lo);
            }
            if (raices[i].unique != 0) {
                ++unicas;
                const double escala =
                    std::max(1.0, std::min(std::fabs(raices[i].lo), std::fabs(raices[i].hi)));
                EXPECT_LE(raices[i].hi - raices[i].lo, std::ldexp(escala, -40));
            }
        }
        EXPECT_EQ(unicas, c.unicas);
        for (const double cero : c.ceros) {
            // The zero of the real function lies within a few ulps of the double.
            const bool hallado = std::any_of(raices, raices + n, [cero](const funcion_root &r) {
                return r.lo <= std::nextafter(cero, inf) && std::nextafter(cero, -inf) <= r.hi;
            });
            EXPECT_TRUE(hallado) << cero;
        }
        function_destroy(raiz);
    }
}

TEST(Raices, OscillationAndCapacity) {
    arbol *raiz = lee("sin(1/x)");
    size_t n = 0;
    ASSERT_EQ(function_roots(-1, 1, raiz, nullptr, 0, &n), FUNCION_OK);
    std::vector<funcion_root> raices(n);
    size_t m = 0;
    ASSERT_EQ(function_roots(-1, 1, raiz, raices.data(), n, &m), FUNCION_OK);
    EXPECT_EQ(m, n);
    // 0 itself is not resolved, and the roots next to it cannot all be.
    const auto cero = std::find_if(raices.begin(), raices.end(),
                                   [](const funcion_root &r) { return r.lo <= 0 && 0 <= r.hi; });
    ASSERT_NE(cero, raices.end());
    EXPECT_EQ(cero->unique, 0);
    EXPECT_GT(n, 50u);
    funcion_root una[1];
    size_t k = 0;
    ASSERT_EQ(function_roots(-1, 1, raiz, una, 1, &k), FUNCION_OK);
    EXPECT_EQ(k, n);
    EXPECT_EQ(una[0].lo, raices[0].lo);
    EXPECT_EQ(function_roots(1, -1, raiz, una, 1, &k), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_roots(nan, 1, raiz, una, 1, &k), FUNCION_BAD_INTERVAL);
    function_destroy(raiz);
}

// The caller's buffer: bad arguments are refused before it is touched, and
// nothing past the roots found is written, whatever room is left.
TEST(Raices, BadArgumentsAndTheBuffer) {
    arbol *raiz = lee("x^2-1/4");
    funcion_root espacio[8];
    size_t n = 0;
    const struct {
        double lo, hi;
        funcion_root *raices;
        size_t capacidad;
        size_t *cuantos;
    } malos[] = {
        {-1, 1, nullptr, 5, &n},       // no buffer, yet room claimed
        {-1, 1, espacio, 8, nullptr},  // nowhere to say how many
        {1, -1, espacio, 8, &n},       // ends swapped
        {nan, 1, espacio, 8, &n},      // a NaN end
        {-1, nan, espacio, 8, &n},
    };
    for (const auto &m : malos) {
        EXPECT_EQ(function_roots(m.lo, m.hi, raiz, m.raices, m.capacidad, m.cuantos),
                  FUNCION_BAD_INTERVAL)
            << m.lo << " " << m.hi << " " << m.capacidad;
    }
    EXPECT_EQ(function_roots(-1, 1, nullptr, espacio, 8, &n), FUNCION_FAULTY);

    const funcion_root marca = {-7, 7, 7};
    std::fill(std::begin(espacio), std::end(espacio), marca);
    ASSERT_EQ(function_roots(-1, 1, raiz, espacio, 8, &n), FUNCION_OK);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(espacio[0].unique + espacio[1].unique, 2);
    for (size_t i = n; i < 8; ++i) {
        EXPECT_EQ(espacio[i].lo, marca.lo) << "slot " << i << " written";
        EXPECT_EQ(espacio[i].unique, marca.unique) << "slot " << i << " written";
    }
    // Room for one: one written, the count still the whole.
    std::fill(std::begin(espacio), std::end(espacio), marca);
    ASSERT_EQ(function_roots(-1, 1, raiz, espacio, 1, &n), FUNCION_OK);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(espacio[1].lo, marca.lo);
    function_destroy(raiz);
}

// Two threads on one tree at once get what one thread gets alone.
TEST(Raices, ThreadsOnOneTree) {
    arbol *raiz = lee("tan(x)-x/3+sin(3*x)");
    const auto trabajo = [raiz](std::vector<double> &salida) {
        for (int i = 0; i < 20; ++i) {
            funcion_interval r{};
            function_calculate_interval(-1.0 - i, 2.0 + i, raiz, &r);
            salida.insert(salida.end(), {r.lo, r.hi, static_cast<double>(r.decoration)});
            arbol *d = function_derivative(raiz, nullptr);
            salida.push_back(static_cast<double>(function_text(d, nullptr, 0)));
            function_destroy(d);
        }
        funcion_root raices[32];
        size_t n = 0;
        function_roots(-5, 5, raiz, raices, 32, &n);
        for (size_t i = 0; i < n && i < 32; ++i) {
            salida.insert(salida.end(), {raices[i].lo, raices[i].hi});
        }
    };
    std::vector<double> solo;
    trabajo(solo);
    std::vector<double> a;
    std::vector<double> b;
    std::thread hilo_a(trabajo, std::ref(a));
    std::thread hilo_b(trabajo, std::ref(b));
    hilo_a.join();
    hilo_b.join();
    EXPECT_EQ(a, solo);
    EXPECT_EQ(b, solo);
    function_destroy(raiz);
}

}  // namespace
