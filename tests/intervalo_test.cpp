// Interval evaluation: containment as a property over random texts and
// intervals, the operations between points against their exact results,
// decorations by table, narrow enclosures, errors and too deep a tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analisis.h"
#include "funcion.h"
#include "valores.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The gap from |v| to the next double up.
double ulp(double v) { return std::nextafter(std::fabs(v), inf) - std::fabs(v); }

// A random interval: a centre from many orders of magnitude, a width from
// none to wider than the centre, sometimes an infinite end.
void intervalo_aleatorio(std::mt19937_64 &g, double &lo, double &hi) {
    std::uniform_int_distribution<int> orden(-12, 12);
    std::uniform_real_distribution<double> u(-1, 1);
    const double centro = u(g) * std::pow(10.0, orden(g));
    const int clase = std::uniform_int_distribution<int>(0, 9)(g);
    // orden(g)/2 is integer division, which truncates toward zero, so the width is |centro| times
    // a power of ten from 1e-6 to 1e6. For example, orden -7 gives -3. Class 0, one draw in ten,
    // gives a single point.
    double ancho = clase == 0 ? 0.0 : std::fabs(centro) * std::pow(10.0, orden(g) / 2);
    if (clase == 1) {
        // 2^-50 of the centre is roughly four to eight of its ulps on each side.
        ancho = std::ldexp(std::fabs(centro), -50);  // a few ulps
    }
    lo = centro - ancho;
    hi = centro + ancho;
    // Classes 2 and 3 swap one end for an infinity and keep the other finite. Classes 4 to 9 keep
    // the two finite ends.
    if (clase == 2) {
        lo = -inf;
    } else if (clase == 3) {
        hi = inf;
    }
}

// Doubles of [lo, hi]: the ends, their neighbours, 0, and random ones.
std::vector<double> puntos_de(std::mt19937_64 &g, double lo, double hi) {
    // When an end is infinite, its neighbour is the largest finite double of that sign. On a point
    // interval, nextafter steps past the other end, and the filter below drops that point.
    std::vector<double> puntos = {lo,  hi,  std::nextafter(lo, inf), std::nextafter(hi, -inf),
                                  0.0, -0.0};
    // Infinite ends become ±1e300 so the blend below stays finite: 1e300 times a t in [0, 1)
    // cannot overflow.
    const double a = std::isinf(lo) ? -1e300 : lo;
    const double b = std::isinf(hi) ? 1e300 : hi;
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 24; ++i) {
        const double t = u(g);
        puntos.push_back(a * (1 - t) + b * t);
    }
    // The negated test drops 0 and -0 when they lie outside [lo, hi], a neighbour that stepped
    // past a point interval, and any blend that rounded out. It would also drop a NaN.
    puntos.erase(std::remove_if(puntos.begin(), puntos.end(),
                                [lo, hi](double t) { return !(lo <= t && t <= hi); }),
                 puntos.end());
    return puntos;
}

// --------------------------------------------------------- containment

TEST(Intervalo, ContainsEveryPointValueOfRandomTexts) {
    // A fixed seed gives the same 4000 texts and 40000 intervals on every run, so a failing
    // message can be reproduced.
    std::mt19937_64 g(26);
    long casos = 0;
    long puntos_vistos = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string texto = texto_aleatorio(g, 4);
        arbol *raiz = lee(texto);
        // A text that left faults in its tree would only test the error path, so each one must
        // parse cleanly.
        ASSERT_EQ(faltas(raiz), 0) << texto;
        for (int j = 0; j < 10; ++j) {
            double lo = 0;
            double hi = 0;
            intervalo_aleatorio(g, lo, hi);
            funcion_interval r{};
            ASSERT_EQ(function_calculate_interval(lo, hi, raiz, &r), FUNCION_OK);
            ++casos;
            const auto donde = [&](double t) {
                return texto + " on [" + std::to_string(lo) + ", " + std::to_string(hi) + "] at " +
                       std::to_string(t) + ": [" + std::to_string(r.lo) + ", " +
                       std::to_string(r.hi) + "] " + std::to_string(r.decoration);
            };
            for (const double t : puntos_de(g, lo, hi)) {
                const double v = function_calculate(t, raiz);
                ++puntos_vistos;
                // An empty result must have NaN at both ends, and every point value must be NaN
                // too.
                if (r.decoration == FUNCION_EMPTY) {
                    ASSERT_TRUE(std::isnan(r.lo) && std::isnan(r.hi) && std::isnan(v)) << donde(t);
                    continue;
                }
                ASSERT_LE(r.lo, r.hi) << donde(t);
                // The >= treats decorations as ordered, so DEF and every decoration above it
                // promise a value at each point. This is only checked when both ends are finite.
                if (r.decoration >= FUNCION_DEF && std::isfinite(r.lo) && std::isfinite(r.hi)) {
                    ASSERT_FALSE(std::isnan(v)) << donde(t);
                }
                // A NaN point value lies outside the domain and needs no enclosure. Every other
                // value must lie within [r.lo, r.hi].
                if (!std::isnan(v)) {
                    ASSERT_TRUE(r.lo <= v && v <= r.hi) << donde(t) << " value " << v;
                }
            }
        }
        function_destroy(raiz);
    }
    std::printf("[ info ] %ld random intervals, %ld points, no violation\n", casos, puntos_vistos);
}

#if defined(__SIZEOF_FLOAT128__)
// The operations between two constants against their exact results, which
// quadruple precision holds (a sum or a product of two doubles of like
// size exactly, a quotient within 2^-113): the side of the rounding error
// that decides each end must be the right one, and the enclosure at most
// one step wide.
TEST(Intervalo, OperationsBetweenPointsHoldTheExactResult) {
    std::mt19937_64 g(2603);
    std::uniform_real_distribution<double> mantisa(1, 2);
    std::uniform_int_distribution<int> exponente(-30, 30);
    std::uniform_int_distribution<int> signo(0, 1);
    const auto aleatorio = [&] {
        const double v = std::ldexp(mantisa(g), exponente(g));
        return signo(g) != 0 ? -v : v;
    };
    long casos = 0;
    for (int i = 0; i < 20000; ++i) {
        const double a = aleatorio();
        // Every seventh b is an exact power of two, so the product and the quotient are exact
        // doubles.
        const double b = i % 7 == 0 ? std::ldexp(1.0, exponente(g)) : aleatorio();
        const __float128 qa = a;
        const __float128 qb = b;
        const struct {
            char operador;
            __float128 exacto;
        } operaciones[] = {{'+', qa + qb}, {'-', qa - qb}, {'*', qa * qb}, {'/', qa / qb}};
        for (const auto &o : operaciones) {
            // Parsing "x+x" gives the shape of a binary operation. Rewriting the operator and
            // making both leaves constants puts a and b in without going through decimal text,
            // which could round them.
            arbol *raiz = lee("x+x");
            raiz->operador = o.operador;
            for (arbol *hoja : {raiz->izquierdo, raiz->derecho}) {
                hoja->tipo = NUMERO;
                hoja->variable = 0;
            }
            raiz->izquierdo->valor = a;
            raiz->derecho->valor = b;
            funcion_interval r{};
            // The tree has no variable left, so the interval of x is irrelevant and [0, 0] will
            // do.
            ASSERT_EQ(function_calculate_interval(0, 0, raiz, &r), FUNCION_OK);
            ASSERT_TRUE(r.lo <= o.exacto && o.exacto <= r.hi)
                << a << " " << o.operador << " " << b << " in [" << r.lo << ", " << r.hi << "]";
            // The enclosure may be at most one step wide: r.hi can be no higher than the double
            // just above r.lo.
            ASSERT_LE(r.hi, std::nextafter(r.lo, inf)) << a << " " << o.operador << " " << b;
            ++casos;
            function_destroy(raiz);
        }
    }
    std::printf("[ info ] %ld operations between points hold their exact results\n", casos);
}
#endif

// -------------------------------------------------------- decorations

struct CasoDecoracion {
    const char *texto;
    double lo, hi;
    int decoracion;
    // For example, "x^x" on [1, 2] checks only the decoration, while "log(x)" on [1, 2] checks
    // only the lower end, 0.
    double r_lo, r_hi;  // NaN: not checked
};

TEST(Intervalo, Decorations) {
    const CasoDecoracion casos[] = {
        {"sqrt(x)", 0, 4, FUNCION_COM, 0, 2},
        {"sqrt(x)", -1, 4, FUNCION_TRV, 0, 2},
        {"sqrt(x)", -2, -1, FUNCION_EMPTY, nan, nan},
        {"log(x)", 1, 2, FUNCION_COM, 0, nan},
        {"log(x)", 0, 1, FUNCION_TRV, -inf, 0},
        {"log(x)", -2, -1, FUNCION_EMPTY, nan, nan},
        {"log10(x)", -1, 0, FUNCION_TRV, -inf, -inf},
        {"tan(x)", -1, 1, FUNCION_COM, nan, nan},
        {"tan(x)", 1, 2, FUNCION_TRV, -inf, inf},
        {"1/x", 1, 2, FUNCION_COM, 0.5, 1},
        {"1/x", -1, 1, FUNCION_TRV, -inf, inf},
        {"1/x", 0, 0, FUNCION_TRV, -inf, inf},
        {"x^2", -1, 2, FUNCION_COM, 0, 4},
        {"x*x", -1, 2, FUNCION_COM, 0, 4},
        {"1/(x*x+1)", -1e300, 1e300, FUNCION_COM, 0, 1},
        {"1/(x*x+1)", -inf, inf, FUNCION_COM, 0, 1},
        {"x^3", -2, -1, FUNCION_COM, nan, nan},
        {"x^(-1)", -1, 1, FUNCION_TRV, -inf, inf},
        {"x^0.5", -1, 1, FUNCION_TRV, 0, nan},
        {"x^x", 1, 2, FUNCION_COM, nan, nan},
        {"x^x", -2, -1, FUNCION_TRV, nan, nan},
        {"(-2)^x", 1, 2, FUNCION_TRV, nan, nan},
        {"(-2)^x", 3, 3, FUNCION_COM, -8, -8},
        {"x^0", 0, 1, FUNCION_TRV, 1, 1},
        {"abs(x)", -1, 2, FUNCION_COM, 0, 2},
        {"exp(x)", -1000, 1000, FUNCION_DAC, 0, inf},
        {"sin(x)", 0, inf, FUNCION_TRV, -1, 1},
        {"sin(x)", -4, 4, FUNCION_COM, -1, 1},
        {"cosh(x)", -1, 1, FUNCION_COM, 1, nan},
        {"2*3", 0, 1, FUNCION_COM, 6, 6},
        {"x", -inf, inf, FUNCION_DAC, -inf, inf},
        {"sqrt(0-1)", 0, 1, FUNCION_EMPTY, nan, nan},
        {"sqrt(0-1)^0", 0, 1, FUNCION_TRV, 1, 1},
        {"x-x", 0, inf, FUNCION_DAC, -inf, inf},
        {"sin(x-x)", 0, inf, FUNCION_TRV, nan, nan},
    };
    for (const CasoDecoracion &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " on [" + std::to_string(c.lo) + ", " +
                     std::to_string(c.hi) + "]");
        arbol *raiz = lee(c.texto);
        funcion_interval r{};
        ASSERT_EQ(function_calculate_interval(c.lo, c.hi, raiz, &r), FUNCION_OK);
        EXPECT_EQ(r.decoration, c.decoracion) << r.lo << " " << r.hi;
        if (c.decoracion == FUNCION_EMPTY) {
            EXPECT_TRUE(std::isnan(r.lo) && std::isnan(r.hi));
        }
        // The ends are those given, or a few steps outward.
        if (!std::isnan(c.r_lo)) {
            EXPECT_LE(r.lo, c.r_lo);
            // The ulp of an infinity is NaN, since infinity minus infinity is NaN, so infinite
            // expected ends are compared as they stand. For a finite end such as 0, ulp(0) is the
            // smallest subnormal, so r.lo may sit up to eight subnormals below 0.
            EXPECT_GE(r.lo, std::isinf(c.r_lo) ? c.r_lo : c.r_lo - 8 * ulp(c.r_lo));
        }
        if (!std::isnan(c.r_hi)) {
            EXPECT_GE(r.hi, c.r_hi);
            // For example, with sqrt(x) on [0, 4], r_hi is 2 and ulp(2) is 2^-51, so r.hi may
            // reach 2 + 8·2^-51.
            EXPECT_LE(r.hi, std::isinf(c.r_hi) ? c.r_hi : c.r_hi + 8 * ulp(c.r_hi));
        }
        function_destroy(raiz);
    }
}

TEST(Intervalo, NarrowIntervalsGiveNarrowEnclosures) {
    const char *textos[] = {"x^2+3*x-1", "sin(x)*exp(x)", "sqrt(x)/(1+x)", "log(x)-tanh(x)"};
    for (const char *texto : textos) {
        arbol *raiz = lee(texto);
        for (const double x : {0.3, 1.7, 12.5}) {
            funcion_interval r{};
            // The interval spans x and the next double only, so the enclosure can widen only
            // through rounding and through the function's own change over one ulp.
            ASSERT_EQ(function_calculate_interval(x, std::nextafter(x, inf), raiz, &r), FUNCION_OK);
            // The function's own change over one ulp of x, and a few ulps of
            // the terms' size.
            const double fx = function_calculate(x, raiz);
            // For example, x^2+3*x-1 at 12.5 is 192.75, so the width must stay under about
            // 1.94e-11.
            EXPECT_LE(r.hi - r.lo, 1e-13 * (1 + std::fabs(fx))) << texto << " at " << x;
            EXPECT_EQ(r.decoration, FUNCION_COM);
        }
        function_destroy(raiz);
    }
}

TEST(Intervalo, ErrorsAndHostRoutines) {
    // The non-zero starting values make it visible when a rejected call writes nothing into r.
    funcion_interval r{1, 2, 3};
    arbol *raiz = lee("x+1");
    EXPECT_EQ(function_calculate_interval(0, 1, nullptr, &r), FUNCION_FAULTY);
    EXPECT_EQ(function_calculate_interval(2, 1, raiz, &r), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_calculate_interval(nan, 1, raiz, &r), FUNCION_BAD_INTERVAL);
    // A null result pointer is reported as a bad interval, not as a faulty tree.
    EXPECT_EQ(function_calculate_interval(0, 1, raiz, nullptr), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(r.lo, 1);  // left as it was
    // "x+" reads to a tree with a fault. The interval, the derivative, the roots and the text each
    // report that fault in their own way.
    arbol *faltoso = lee("x+");
    EXPECT_EQ(function_calculate_interval(0, 1, faltoso, &r), FUNCION_FAULTY);
    int error = 0;
    EXPECT_EQ(function_derivative(faltoso, &error), nullptr);
    EXPECT_EQ(error, FUNCION_FAULTY);
    size_t n = 7;
    EXPECT_EQ(function_roots(0, 1, faltoso, nullptr, 0, &n), FUNCION_FAULTY);
    EXPECT_EQ(function_text(faltoso, nullptr, 0), 0u);
    function_destroy(faltoso);

    // A host's own routine: the whole line, nothing promised, no derivative
    // where its argument depends on x.
    raiz->rutina = nullptr;
    arbol *anfitrion = lee("sin(x)");
    // A lambda with no captures converts to a plain function pointer, and that replaces the
    // routine of sin here.
    anfitrion->rutina = [](double v) { return v * 2; };
    ASSERT_EQ(function_calculate_interval(0, 1, anfitrion, &r), FUNCION_OK);
    EXPECT_EQ(r.lo, -inf);
    EXPECT_EQ(r.hi, inf);
    EXPECT_EQ(r.decoration, FUNCION_TRV);
    EXPECT_EQ(function_derivative(anfitrion, &error), nullptr);
    EXPECT_EQ(error, FUNCION_NO_DERIVATIVE);
    // The text cannot name a routine from outside the module's table, so it writes "?".
    EXPECT_EQ(texto_de(anfitrion), "?(x)");
    function_destroy(anfitrion);
    function_destroy(raiz);
}

// A caller's tree deeper than the walks go: faulty, not a crash.
TEST(Intervalo, TooDeepATreeIsRefused) {
    arbol *raiz = lee("x");
    // Each pass parses "-x", frees the x leaf in its derecho, and hangs the chain built so far in
    // that place. This leaves a chain 5001 nodes deep.
    for (int i = 0; i < 5000; ++i) {
        arbol *menos = lee("-x");
        function_destroy(menos->derecho);
        menos->derecho = raiz;
        raiz = menos;
    }
    funcion_interval r{};
    // The walk must stop at its depth limit and report that, not recurse 5000 levels.
    EXPECT_EQ(function_calculate_interval(0, 1, raiz, &r), FUNCION_TOO_DEEP);
    int error = 0;
    EXPECT_EQ(function_derivative(raiz, &error), nullptr);
    EXPECT_EQ(error, FUNCION_TOO_DEEP);
    EXPECT_EQ(function_text(raiz, nullptr, 0), 0u);
    // Released from the top down, so that no recursion goes 5000 deep.
    while (raiz != nullptr) {
        // The child is detached first, so each call to function_destroy frees a single node.
        arbol *siguiente = raiz->derecho;
        raiz->derecho = nullptr;
        function_destroy(raiz);
        raiz = siguiente;
    }
}

}  // namespace
