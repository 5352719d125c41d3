// function_extrema against closed forms: at the ends, inside, flat,
// unbounded, over undefined stretches; each value sampled inside the
// bounds, each x's value inside its side, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "funcion.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

funcion_arbol *lee(const char *texto) { return function_parse(texto, std::strlen(texto), nullptr); }

struct CasoExtremos {
    const char *texto;
    double lo, hi;
    double menor;  // the least value (inf: unbounded; NaN: defined nowhere)
    double mayor;
};

TEST(Extremos, ClosedForms) {
    const double e = std::exp(1.0);
    const CasoExtremos casos[] = {
        {"x", 2, 3, 2, 3},                   // at the ends
        {"exp(x)", 0, 1, 1, e},              // a routine's ends
        {"x^3-3*x", -1, 2, -2, 2},           // inside, and a tie with an end
        {"(x^2-2)^2", -10, 11, 0, 14161},    // a double zero inside
        {"x*exp(-x)", 0, 10, 0, 1 / e},      // a peak inside
        {"sin(x)", -10, 10, -1, 1},          // several of each
        {"x-x", -10, 10, 0, 0},              // flat
        {"3", -1, 1, 3, 3},                  // constant
        {"1/x", -1, 1, -inf, inf},           // unbounded both ways
        {"log(x)", 0, 1, -inf, 0},           // unbounded at a domain end
        {"sqrt(x)", -1, 4, 0, 2},            // undefined on [-1, 0)
        {"sqrt(x)", -2, -1, nan, nan},       // defined nowhere
        {"x^2", 5, 5, 25, 25},               // one point
        {"1/(1+x^2)", -1e300, 1e300, 0, 1},  // very wide
    };
    for (const CasoExtremos &c : casos) {
        SCOPED_TRACE(c.texto);
        funcion_arbol *f = lee(c.texto);
        funcion_extremum menor{};
        funcion_extremum mayor{};
        ASSERT_EQ(function_extrema(c.lo, c.hi, f, 1e-12, &menor, &mayor), FUNCION_OK);
        const struct {
            const funcion_extremum &r;
            double valor;
        } lados[] = {{menor, c.menor}, {mayor, c.mayor}};
        for (const auto &l : lados) {
            if (std::isnan(l.valor)) {
                EXPECT_TRUE(std::isnan(l.r.lo) && std::isnan(l.r.hi) && std::isnan(l.r.x));
                continue;
            }
            EXPECT_LE(l.r.lo, l.valor);
            EXPECT_GE(l.r.hi, l.valor);
            EXPECT_LE(c.lo, l.r.x);
            EXPECT_LE(l.r.x, c.hi);
            const double y = function_calculate(l.r.x, f);
            EXPECT_LE(l.r.lo, y);
            EXPECT_LE(y, l.r.hi);
            if (std::isfinite(l.valor)) {
                EXPECT_LE(l.r.hi - l.r.lo, 1e-12 * std::max(1.0, std::fabs(l.valor)));
            } else {
                EXPECT_EQ(l.valor < 0 ? l.r.lo : l.r.hi, l.valor);
            }
        }
        // Every value function_calculate takes lies within the two sides.
        for (int i = 0; i <= 1000 && !std::isnan(c.menor); ++i) {
            const double t = c.lo + (c.hi - c.lo) * (i / 1000.0);
            const double y = function_calculate(t, f);
            if (!std::isnan(y)) {
                EXPECT_LE(menor.lo, y) << t;
                EXPECT_LE(y, mayor.hi) << t;
            }
        }
        function_destroy(f);
    }
}

// A subtree defined nowhere makes the enclosure EMPTY, and the extrema NaN:
// (-8)^(1/3)'s exponent is a few doubles around 1/3, none an integer.
TEST(Extremos, DefinedNowhere) {
    for (const char *texto : {"(-8)^(1/3)", "x+(-8)^(1/3)", "(-1-x*x)^(1/3)"}) {
        SCOPED_TRACE(texto);
        funcion_arbol *f = lee(texto);
        funcion_interval r{};
        ASSERT_EQ(function_calculate_interval(-1, 1, f, &r), FUNCION_OK);
        EXPECT_EQ(r.decoration, FUNCION_EMPTY);
        funcion_extremum menor{};
        funcion_extremum mayor{};
        ASSERT_EQ(function_extrema(-1, 1, f, 1e-12, &menor, &mayor), FUNCION_OK);
        EXPECT_TRUE(std::isnan(menor.lo) && std::isnan(mayor.hi) && std::isnan(mayor.x));
        function_destroy(f);
    }
}

TEST(Extremos, Refusals) {
    funcion_arbol *f = lee("x");
    funcion_extremum menor{1, 2, 3};
    funcion_extremum mayor{4, 5, 6};
    for (const double tolerancia : {-1.0, nan}) {
        EXPECT_EQ(function_extrema(0, 1, f, tolerancia, &menor, &mayor), FUNCION_BAD_INTERVAL);
    }
    EXPECT_EQ(function_extrema(1, 0, f, 1e-12, &menor, &mayor), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_extrema(nan, 0, f, 1e-12, &menor, &mayor), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_extrema(0, 1, f, 1e-12, nullptr, &mayor), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_extrema(0, 1, nullptr, 1e-12, &menor, &mayor), FUNCION_FAULTY);
    EXPECT_EQ(menor.x, 3);  // left as it was
    EXPECT_EQ(mayor.lo, 4);
    // Infinite ends are an interval too.
    ASSERT_EQ(function_extrema(-inf, inf, f, 1e-12, &menor, &mayor), FUNCION_OK);
    EXPECT_EQ(menor.lo, -inf);
    EXPECT_EQ(mayor.hi, inf);
    function_destroy(f);
}

}  // namespace
