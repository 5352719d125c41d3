// function_calculate_interval_tight: the promises of the natural enclosure
// (every computed value held, the same decoration) over random texts and
// intervals, most of them narrow, where the mean value form decides; and
// narrower than the natural one where terms depend on each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "funcion.h"

namespace {

// Not used by either test; the tight enclosure may be infinite wide where the natural one is.
constexpr double inf = std::numeric_limits<double>::infinity();

// Read with the module's extra names: floor and ceil are among them.
funcion_arbol *lee(const std::string &texto) {
    // Built on first use and kept for the process, so every text in this file is read against the
    // same table, which has floor and ceil among its routines.
    static funcion_nombres *const matematicas = [] {
        funcion_nombres *nueva = function_names_create();
        function_names_math(nueva);
        return nueva;
    }();
    int error = 0;
    // A read error is only reported with EXPECT, so the test goes on; each caller then asserts
    // that the tree is not null.
    funcion_arbol *f = function_parse_with(texto.data(), texto.size(), matematicas, &error);
    EXPECT_EQ(error, FUNCION_OK) << texto;
    return f;
}

const char *const kRutinas[] = {"sqrt", "abs", "log", "log10", "exp",  "sinh", "cosh",  "tanh",
                                "sin",  "cos", "tan", "asin",  "acos", "atan", "floor", "ceil"};
// Case 4 below multiplies only by the first four of these, "0" to "3".
const char *const kNumeros[] = {"0", "1", "2", "3", "0.5", "7.25", "1e-3", "1e10", "1e-300"};

// A random text in x, sound by construction, with repeated subtrees.
std::string texto_aleatorio(std::mt19937_64 &g, int profundidad) {
    const auto elige = [&g](int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); };
    // At depth zero only cases 0 and 1 can come up, so the recursion ends. Otherwise there are
    // nine choices, and 6 to 8 all fall to the binary default, so a binary operator comes up three
    // times in nine.
    switch (profundidad <= 0 ? elige(2) : elige(9)) {
        case 0:
            return "x";
        case 1:
            return kNumeros[elige(static_cast<int>(std::size(kNumeros)))];
        case 2:
            return std::string(kRutinas[elige(static_cast<int>(std::size(kRutinas)))]) + "(" +
                   texto_aleatorio(g, profundidad - 1) + ")";
        case 3:
            return "(-" + texto_aleatorio(g, profundidad - 1) + ")";
        case 4: {
            // The same subtree appears twice. With factor 2, (a)-(a)*2 equals -a, but the natural
            // enclosure treats the two copies as independent, which is where the tight form can
            // narrow.
            const std::string a = texto_aleatorio(g, profundidad - 1);
            return "(" + a + ")-(" + a + ")*" + kNumeros[elige(4)];
        }
        case 5: {
            const char *exponentes[] = {"2", "3", "(-1)", "(-2)", "0.5", "(1/3)", "x"};
            return "(" + texto_aleatorio(g, profundidad - 1) + ")^" + exponentes[elige(7)];
        }
        default: {
            // Five operators plus the terminator; elige(5) picks indices 0 to 4, never the
            // terminator.
            const char operadores[] = "+-*/^";
            return "(" + texto_aleatorio(g, profundidad - 1) + operadores[elige(5)] +
                   texto_aleatorio(g, profundidad - 1) + ")";
        }
    }
}

TEST(Ajustado, HoldsEveryComputedValueOfRandomTexts) {
    // A fixed seed, so a failing text comes back on every run.
    std::mt19937_64 g(36);
    std::uniform_int_distribution<int> orden(-8, 8);
    std::uniform_real_distribution<double> u(-1, 1);
    long casos = 0;
    long estrechados = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string texto = texto_aleatorio(g, 4);
        funcion_arbol *f = lee(texto);
        ASSERT_NE(f, nullptr) << texto;
        // df may be null; the tight call is expected to accept that, and the message reports
        // whether it was null.
        funcion_arbol *df = function_derivative(f, nullptr);
        for (int j = 0; j < 8; ++j) {
            const double centro = u(g) * std::pow(10.0, orden(g));
            const double ancho =
                std::fabs(centro) * std::pow(10.0, -std::abs(orden(g)) - 1) + (j == 0 ? 1e-3 : 0.0);
            const double lo = centro - ancho;
            const double hi = centro + ancho;
            funcion_interval natural{};
            funcion_interval ajustado{};
            ASSERT_EQ(function_calculate_interval(lo, hi, f, &natural), FUNCION_OK);
            ASSERT_EQ(function_calculate_interval_tight(lo, hi, f, df, &ajustado), FUNCION_OK)
                << texto << " " << (df == nullptr);
            ++casos;
            ASSERT_EQ(ajustado.decoration, natural.decoration) << texto;
            // An empty result has no ends to compare (they are NaN), so the text's other checks
            // are skipped.
            if (natural.decoration == FUNCION_EMPTY) {
                continue;
            }
            ASSERT_TRUE(natural.lo <= ajustado.lo && ajustado.hi <= natural.hi) << texto;
            estrechados += ajustado.hi - ajustado.lo < (natural.hi - natural.lo) / 2 ? 1 : 0;
            for (int k = 0; k <= 64; ++k) {
                // The last sample is taken as hi itself, because lo + (hi - lo) may round to a
                // value other than hi.
                const double t = k == 64 ? hi : lo + (hi - lo) * (k / 64.0);
                const double v = function_calculate(t, f);
                // Points outside the function's domain give NaN and promise nothing.
                if (!std::isnan(v)) {
                    ASSERT_TRUE(ajustado.lo <= v && v <= ajustado.hi)
                        << texto << " on [" << lo << ", " << hi << "] at " << t << ": " << v
                        << " outside [" << ajustado.lo << ", " << ajustado.hi << "]";
                }
            }
        }
        function_destroy(df);
        function_destroy(f);
    }
    std::printf("[ info ] %ld random intervals, %ld narrowed to less than half\n", casos,
                estrechados);
    // At least one case in twenty must have been narrowed to under half of the natural width.
    EXPECT_GT(estrechados, casos / 20);
}

TEST(Ajustado, NarrowerWhereTermsDependOnEachOther) {
    const struct {
        const char *texto;
        double lo, hi;
        double ancho;  // the widest the tight enclosure may be
    } casos[] = {
        {"x-x", 0, 1, 1e-15},
        // Natural: 0.018, 0.12, 0.02 and 6.1 wide.
        {"sin(x)^2+cos(x)^2", 0.5, 0.51, 3e-4},
        {"(x+1)^2-x^2-2*x", 3, 3.01, 3e-4},
        {"exp(x)-exp(x)", 0, 0.01, 3e-4},
        {"x^3-3*x", 1.5, 2, 3.2},  // monotone there: its values at the ends
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        funcion_arbol *f = lee(c.texto);
        funcion_arbol *df = function_derivative(f, nullptr);
        funcion_interval r{};
        ASSERT_EQ(function_calculate_interval_tight(c.lo, c.hi, f, df, &r), FUNCION_OK);
        EXPECT_LE(r.hi - r.lo, c.ancho);
        // Every case here is defined and continuous over its interval.
        EXPECT_EQ(r.decoration, FUNCION_COM);
        // Without the derivative: the natural enclosure.
        funcion_interval natural{};
        funcion_interval sin_derivada{};
        function_calculate_interval(c.lo, c.hi, f, &natural);
        function_calculate_interval_tight(c.lo, c.hi, f, nullptr, &sin_derivada);
        // With no derivative the tight call must give the natural ends bit for bit, not just
        // values near them.
        EXPECT_EQ(natural.lo, sin_derivada.lo);
        EXPECT_EQ(natural.hi, sin_derivada.hi);
        function_destroy(df);
        function_destroy(f);
    }
}

}  // namespace
