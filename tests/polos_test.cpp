// The poles, proven: where each lies and whether it is one alone; the holes,
// one-sided growths and functions without poles that give none; |f| growing
// towards every interval given; the caller's buffer and bad arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "funcion.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kPi = std::acos(-1.0);

funcion_arbol *lee(const char *texto) {
    funcion_arbol *f = function_parse(texto, std::strlen(texto), nullptr);
    EXPECT_NE(f, nullptr);
    return f;
}

std::vector<funcion_root> polos_de(const funcion_arbol *f, double lo, double hi) {
    size_t n = 0;
    EXPECT_EQ(function_poles(lo, hi, f, nullptr, 0, &n), FUNCION_OK);
    std::vector<funcion_root> polos(n);
    size_t m = 0;
    EXPECT_EQ(function_poles(lo, hi, f, polos.data(), n, &m), FUNCION_OK);
    EXPECT_EQ(m, n);
    return polos;
}

std::vector<funcion_root> polos_de(const char *texto, double lo, double hi) {
    funcion_arbol *f = lee(texto);
    std::vector<funcion_root> polos = polos_de(f, lo, hi);
    function_destroy(f);
    return polos;
}

// Each pole where it should be, and nothing else: the real pole within a
// few ulps of the interval (pi/2 is no double), each unique as told, and a
// unique one no wider than a root that function_roots proves.
TEST(Polos, WhereEachLies) {
    const struct {
        const char *texto;
        double lo, hi;
        std::vector<double> polos;
        int unico;
    } casos[] = {
        {"1/x", -1, 1, {0}, 1},
        {"tan(x)", -5, 5, {-1.5 * kPi, -kPi / 2, kPi / 2, 1.5 * kPi}, 1},
        {"(x^2-1)/(x-1)+1/(x+2)", -5, 5, {-2}, 1},  // a hole at 1
        {"1/(x^2-4)", -5, 5, {-2, 2}, 1},
        {"x/sin(x)", -10, 10, {-3 * kPi, -2 * kPi, -kPi, kPi, 2 * kPi, 3 * kPi}, 1},  // not 0
        {"1/(exp(x)-2)", -3, 3, {std::log(2.0)}, 1},
        {"1/x+1/(x-1)", -3, 3, {0, 1}, 1},  // one in each operand of the sum
        {"tan(x)-1/x", -3, 3, {-kPi / 2, 0, kPi / 2}, 1},
        {"-3*x^(-1)*exp(x)", -1, 1, {0}, 1},
        // Of even order, and of odd order above 1: the search takes the
        // kernel of R, where each is a simple zero.
        {"1/x^2", -1, 1, {0}, 1},
        {"x^(-2)", -1, 1, {0}, 1},
        {"1/(x-1)^3", 0, 2, {1}, 1},
        {"exp(x)/cos(x)^2", -3, 3, {-kPi / 2, kPi / 2}, 1},
        {"x+x^(-100)", -1, 1, {0}, 1},  // infinite beside 0 in doubles
        // Not alone: a double zero of R met exactly, a kink of R.
        {"1/(x^2-2*x+1)", 0, 3, {1}, 0},
        {"sqrt(1/x^2)", -1, 1, {0}, 0},
        {"abs(1/(x-0.5))", 0, 1, {0.5}, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::vector<funcion_root> polos = polos_de(c.texto, c.lo, c.hi);
        ASSERT_EQ(polos.size(), c.polos.size());
        for (std::size_t i = 0; i < polos.size(); ++i) {
            const funcion_root &p = polos[i];
            const double polo = c.polos[i];
            EXPECT_LE(p.lo, std::nextafter(polo, kInf)) << polo;
            EXPECT_GE(p.hi, std::nextafter(polo, -kInf)) << polo;
            EXPECT_EQ(p.unique, c.unico) << polo;
            if (p.unique == 1) {
                EXPECT_LE(p.hi - p.lo, std::ldexp(std::max(1.0, std::fabs(polo)), -40));
            }
        }
    }
}

// No pole: functions that stay bounded, a hole, and growth on one side
// only, which needs f defined on both sides of the point.
TEST(Polos, NoneWhereNoneIsProven) {
    const struct {
        const char *texto;
        double lo, hi;
    } casos[] = {
        {"sin(x)/x", -10, 10},      // a hole at 0
        {"(x^2-1)/(x-1)", -5, 5},   // a hole at 1
        {"log(x)", 0, 2},           // -inf from the right alone
        {"exp(1/x)", -1, 1},        // +inf from the right, 0 from the left
        {"1/x-1/x", -1, 1},         // 0 wherever defined
        {"x^2+3*sin(x)", -10, 10},  // no pole at all
        {"sqrt(x)", -1, 1},         // undefined beside 0
        {"1/x", 0.5, 2},            // the pole outside [lo, hi]
        {"1/(x^2-2*x+1)", 1, 3},    // at an end, not proven alone
        {"tan(x)", -1, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_TRUE(polos_de(c.texto, c.lo, c.hi).empty());
    }
}

// Towards every interval given, from each side, |f| grows at every step and
// ends large: the promise that a pole is there, checked on the values and
// by the extrema.
TEST(Polos, FGrowsTowardsEveryPole) {
    const char *textos[] = {
        "1/x",         "tan(x)",        "1/(x^2-4)",         "x/sin(x)",
        "1/x^2",       "1/(exp(x)-2)",  "1/x+1/(x-1)",       "tan(x)-1/x",
        "5/(x-3)+x^2", "(x+1)/(x*x-2)", "1/(sin(x)-0.5)",    "x^(-3)+tan(x)*2",
        "sqrt(1/x^2)", "1/tan(x)",      "exp(x)/(cos(x)^3)", "(2-x)^(-1)*sin(x)",
        "1/cos(x)^2",  "1/(x-1)^2+x",
    };
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        funcion_arbol *f = lee(texto);
        const std::vector<funcion_root> polos = polos_de(f, -7, 7);
        EXPECT_FALSE(polos.empty());
        for (const funcion_root &p : polos) {
            for (const double lado : {-1.0, 1.0}) {
                const double borde = lado < 0 ? p.lo : p.hi;
                double antes = 0;
                for (int k = 0; k <= 30; ++k) {
                    const double t = borde + lado * std::ldexp(1e-3, -k);
                    const double v = std::fabs(function_calculate(t, f));
                    EXPECT_GT(v, antes) << "at " << t << " beside [" << p.lo << ", " << p.hi << "]";
                    antes = v;
                }
                EXPECT_GT(antes, 1e7) << "beside [" << p.lo << ", " << p.hi << "]";
            }
            // function_extrema, which proves its bounds another way, finds f
            // unbounded there too.
            funcion_extremum menor{};
            funcion_extremum mayor{};
            ASSERT_EQ(function_extrema(p.lo - 1e-6, p.hi + 1e-6, f, 1e-9, &menor, &mayor),
                      FUNCION_OK);
            EXPECT_TRUE(menor.lo == -kInf || mayor.hi == kInf) << p.lo;
        }
        function_destroy(f);
    }
}

// As function_roots: a host's variable is not known to the intervals, so
// nothing is proven until it is bound.
TEST(Polos, VariablesOnceBound) {
    funcion_nombres *nombres = function_names_create();
    ASSERT_NE(nombres, nullptr);
    ASSERT_EQ(function_names_variable(nombres, "a"), FUNCION_OK);
    const char texto[] = "1/(x-a)";
    funcion_arbol *f = function_parse_with(texto, std::strlen(texto), nombres, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(polos_de(f, -5, 5).empty());
    const double valores[] = {2.5};
    funcion_arbol *atado = function_bind(f, valores, nullptr);
    const std::vector<funcion_root> polos = polos_de(atado, -5, 5);
    ASSERT_EQ(polos.size(), 1u);
    EXPECT_EQ(polos[0].lo, 2.5);
    EXPECT_EQ(polos[0].hi, 2.5);
    function_destroy(atado);
    function_destroy(f);
    function_names_destroy(nombres);
}

TEST(Polos, BufferAndBadArguments) {
    funcion_arbol *f = lee("tan(x)");
    funcion_root uno[1];
    size_t n = 0;
    ASSERT_EQ(function_poles(-10, 10, f, uno, 1, &n), FUNCION_OK);
    EXPECT_EQ(n, 6u);
    EXPECT_LT(uno[0].lo, -7.85);
    const double nan = std::nan("");
    EXPECT_EQ(function_poles(1, -1, f, uno, 1, &n), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_poles(nan, 1, f, uno, 1, &n), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_poles(-1, 1, f, uno, 1, nullptr), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_poles(-1, 1, f, nullptr, 1, &n), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_poles(-1, 1, nullptr, uno, 1, &n), FUNCION_FAULTY);
    funcion_arbol *faltoso = function_create("x+");
    EXPECT_EQ(function_poles(-1, 1, faltoso, uno, 1, &n), FUNCION_FAULTY);
    function_destroy(faltoso);
    // Infinite ends: the poles inside are found all the same.
    funcion_arbol *g = lee("1/(x-1)");
    EXPECT_EQ(polos_de(g, -kInf, kInf).size(), 1u);
    function_destroy(g);
    function_destroy(f);
}

}  // namespace
