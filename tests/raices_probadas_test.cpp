// The roots of ordinary functions: every simple root proven, as narrow as
// the error bounds allow; work that grows with the roots found; a multiple
// root as one unresolved interval; and a spent budget that leaves only the
// pieces not looked at unresolved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "funcion.h"

namespace {

std::vector<funcion_root> raices_de(const char *texto, double lo, double hi) {
    funcion_arbol *f = function_parse(texto, std::strlen(texto), nullptr);
    EXPECT_NE(f, nullptr);
    size_t n = 0;
    EXPECT_EQ(function_roots(lo, hi, f, nullptr, 0, &n), FUNCION_OK);
    std::vector<funcion_root> raices(n);
    size_t m = 0;
    EXPECT_EQ(function_roots(lo, hi, f, raices.data(), n, &m), FUNCION_OK);
    EXPECT_EQ(m, n);
    function_destroy(f);
    return raices;
}

// A proven root's widest interval: 2^-40 of its magnitude, or of 1.
double ancho_permitido(const funcion_root &r) {
    return std::ldexp(std::max(1.0, std::min(std::fabs(r.lo), std::fabs(r.hi))), -40);
}

// Simple roots with a derivative far from 0, where the error bound of f's
// value near the root is wider than f's change over a few ulps: each
// proven, in an interval no wider than a few ulps more.
TEST(Raices, EverySimpleRootIsProven) {
    const struct {
        const char *texto;
        double lo, hi;
        double cero;
    } casos[] = {
        {"exp(x)-2", 0, 1, std::log(2.0)},
        {"cosh(x)-1.2", 0, 2, std::acosh(1.2)},
        {"2*exp(x)-4", 0, 1, std::log(2.0)},
        {"sqrt(x)-0.5", 0, 1, 0.25},
        {"tanh(x)-0.5", 0, 1, std::atanh(0.5)},
        {"log10(x)+1", 0.01, 1, 0.1},
        {"sqrt(x*x+1)-2", 0, 3, std::sqrt(3.0)},
        {"sin(x)-sin(1)", 0, 1.5, 1},
        {"x^3-6*x^2+11*x-6", 1.5, 2.5, 2},
        {"exp(x)-1e10", 0, 30, std::log(1e10)},
        {"x-1e-300", -1, 1, 1e-300},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::vector<funcion_root> raices = raices_de(c.texto, c.lo, c.hi);
        ASSERT_EQ(raices.size(), 1u);
        const funcion_root &r = raices[0];
        EXPECT_EQ(r.unique, 1);
        EXPECT_LE(r.lo, std::nextafter(c.cero, HUGE_VAL));
        EXPECT_GE(r.hi, std::nextafter(c.cero, -HUGE_VAL));
        EXPECT_LE(r.hi - r.lo, ancho_permitido(r));
        // As narrow as the bounds allow: a few ulps, not the whole allowance.
        EXPECT_LE(r.hi - r.lo, 64 * std::fabs(std::nextafter(c.cero, HUGE_VAL) - c.cero));
    }
}

// 637 simple roots, more than a fixed budget of pieces would reach: the
// work grows with the roots, and each is proven at k*pi/100.
TEST(Raices, TheWorkGrowsWithTheRoots) {
    const std::vector<funcion_root> raices = raices_de("sin(100*x)", -10, 10);
    ASSERT_EQ(raices.size(), 637u);
    for (std::size_t i = 0; i < raices.size(); ++i) {
        const funcion_root &r = raices[i];
        EXPECT_EQ(r.unique, 1) << i;
        EXPECT_LE(r.hi - r.lo, ancho_permitido(r));
        const double k = std::round(r.lo * 100 / 3.141592653589793);
        EXPECT_EQ(k, static_cast<double>(i) - 318);
    }
}

// A double root, or a cluster, is one unresolved interval around it, and
// the simple roots beside it stay proven.
TEST(Raices, AMultipleRootIsOneInterval) {
    const struct {
        const char *texto;
        double cero;
        std::size_t simples;
    } casos[] = {
        {"log10(1+x*x)*exp(x/10)", 0, 0},
        {"(x-1)^2", 1, 0},
        {"(x-1)^2*(x-3)", 1, 1},
        {"(x-0.5)^3*sin(x)", 0.5, 7},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::vector<funcion_root> raices = raices_de(c.texto, -10, 10);
        std::size_t unicas = 0;
        std::size_t sin_resolver = 0;
        for (const funcion_root &r : raices) {
            unicas += r.unique != 0 ? 1 : 0;
            if (r.unique == 0) {
                ++sin_resolver;
                EXPECT_LE(r.lo, c.cero);
                EXPECT_GE(r.hi, c.cero);
                EXPECT_LT(r.hi - r.lo, 1e-6);
            }
        }
        EXPECT_EQ(sin_resolver, 1u);
        EXPECT_EQ(unicas, c.simples);
    }
}

// Where the budget runs out (sin(1/x) near 0 has endless roots), the
// stretches not looked at come back unresolved, each narrow, and every
// root away from 0 is proven.
TEST(Raices, ASpentBudgetLeavesOnlyWhatWasNotLookedAt) {
    const std::vector<funcion_root> raices = raices_de("sin(1/x)", -1, 1);
    std::size_t unicas = 0;
    for (const funcion_root &r : raices) {
        if (r.unique != 0) {
            ++unicas;
            EXPECT_LE(r.hi - r.lo, ancho_permitido(r));
        } else {
            EXPECT_LT(r.hi - r.lo, 1e-3) << r.lo << " " << r.hi;
        }
        if (std::fabs(r.lo) > 0.01 && std::fabs(r.hi) > 0.01) {
            EXPECT_EQ(r.unique, 1) << r.lo;
        }
    }
    EXPECT_GT(unicas, 1000u);
}

// A zero at a piece's end where f is exactly 0, with a second zero closer
// to it than the next double: the stretch beside it that leaves out 0
// starts at that next double, so the second zero is there only if the
// interval given for the first reaches over it.
TEST(Raices, AZeroWithinAnUlpOfAnExactOneIsKept) {
    const struct {
        const char *texto;
        double exacto;
        double lado;  // the side of the exact zero where the other lies
    } casos[] = {
        {"(x-1)*(x-1+1e-20)", 1, -1},
        {"(x-2)*(x-2-1e-20)", 2, 1},
        {"(x-1)^2*(x-1-1e-20)", 1, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::vector<funcion_root> raices = raices_de(c.texto, -4, 4);
        // The other zero lies strictly between the exact one and its
        // neighbouring double on that side.
        const double vecino = std::nextafter(c.exacto, c.lado * HUGE_VAL);
        const double a = std::min(c.exacto, vecino);
        const double b = std::max(c.exacto, vecino);
        bool cubierto = false;
        for (const funcion_root &r : raices) {
            cubierto = cubierto || (r.lo <= a && b <= r.hi);
        }
        EXPECT_TRUE(cubierto);
        for (const funcion_root &r : raices) {
            EXPECT_FALSE(r.unique == 1 && r.lo <= a && b <= r.hi) << r.lo << " " << r.hi;
        }
    }
}

// Constants whose sum or difference is no double: the real derivative of
// 3*x-(3+1e-15)*x is -1e-15 (to the double 1e-15), not the double nearest
// 3-(3+1e-15), and Newton's step with the rounded slope lands away from
// the zero. Each zero lies in [a, b] (a == b: exactly there).
TEST(Raices, ConstantsThatRoundInTheSlopeKeepTheZero) {
    const struct {
        const char *texto;
        double a, b;
    } casos[] = {
        {"3*x-(3+1e-15)*x+1e-15*0.25", 0.25, 0.25},
        // 0.5/(1-1e-20) and 0.001/(1-1e-20): a hair above the double.
        {"x-1e-20*x-0.5", 0.5, std::nextafter(0.5, 1.0)},
        {"1e-20*x+(0.001-x)", 0.001, std::nextafter(0.001, 1.0)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::vector<funcion_root> raices = raices_de(c.texto, -1, 1);
        bool cubierto = false;
        for (const funcion_root &r : raices) {
            // Strictly between a and b when they differ: r must reach both.
            cubierto = cubierto || (r.lo <= c.a && c.b <= r.hi);
        }
        EXPECT_TRUE(cubierto);
    }
}

// (3+1e-15)-3-1e-15 is 0, so these are (x-1)^2 and (x-2)^2: a double root
// exactly at a piece's end, which no interval may call unique, though the
// derivative's constants, rounded, give a slope of 1e-16 there.
TEST(Raices, ADoubleRootWithARoundedSlopeIsNotUnique) {
    const struct {
        const char *texto;
        double cero;
    } casos[] = {
        {"(x-1)^2+(x-1)*((3+1e-15)-3-1e-15)", 1},
        {"(x-2)^2+(x-2)*((3+1e-15)-3-1e-15)", 2},
        {"(x-2)^2+(x-2)*(1e-15-((3+1e-15)-3))", 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::vector<funcion_root> raices = raices_de(c.texto, -4, 4);
        bool cubierto = false;
        for (const funcion_root &r : raices) {
            if (r.lo <= c.cero && c.cero <= r.hi) {
                cubierto = true;
                EXPECT_EQ(r.unique, 0) << r.lo << " " << r.hi;
            }
        }
        EXPECT_TRUE(cubierto);
    }
}

}  // namespace
