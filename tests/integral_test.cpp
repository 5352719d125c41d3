// function_integral: closed forms to the tolerance, the places where f is
// not smooth (a kink, a step, a derivative unbounded at an end, a narrow
// spike, many oscillations), the refusals, and containment over random
// texts and intervals against a reference by Gauss-Legendre quadrature.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "funcion.h"
#include "profundos.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// Read with the module's extra names.
funcion_arbol *lee(const std::string &texto) {
    static funcion_nombres *const matematicas = [] {
        funcion_nombres *nueva = function_names_create();
        function_names_math(nueva);
        return nueva;
    }();
    int error = 0;
    funcion_arbol *f = function_parse_with(texto.data(), texto.size(), matematicas, &error);
    EXPECT_EQ(error, FUNCION_OK) << texto;
    return f;
}

funcion_interval integra(const std::string &texto, double lo, double hi, double tolerancia) {
    funcion_arbol *f = lee(texto);
    funcion_interval r{0, 0, -1};
    EXPECT_EQ(function_integral(lo, hi, f, tolerancia, &r), FUNCION_OK) << texto;
    function_destroy(f);
    return r;
}

TEST(Integral, ClosedFormsToTheTolerance) {
    const double pi = 3.141592653589793;
    // x^2 less (x+1) from the golden ratio to 1+sqrt(3), less 2(x+1) after.
    const auto primitiva = [](double x) { return x * x / 2 + x; };
    const double phi = (1 + std::sqrt(5.0)) / 2;
    const double r3 = 1 + std::sqrt(3.0);
    // A primitive of atan: atan2(1, x) = pi/2 - atan(x).
    const auto arco = [](double x) { return x * std::atan(x) - std::log(1 + x * x) / 2; };
    const double fmod_cuadrado =
        9 - (primitiva(r3) - primitiva(phi)) - 2 * (primitiva(3) - primitiva(r3));
    const struct {
        const char *texto;
        double lo, hi;
        double valor;
        int decoracion;
    } casos[] = {
        {"x^2", 0, 1, 1.0 / 3, FUNCION_COM},
        {"3*x^5-x+2", -2, 1, -24, FUNCION_COM},
        {"exp(x)", -1, 2, std::exp(2.0) - std::exp(-1.0), FUNCION_COM},
        {"sin(x)", 0, pi, 2, FUNCION_COM},  // pi rounded: cos(pi) is -1 to 1e-32
        {"cos(x)^2", 0, 10, 5 + std::sin(20.0) / 4, FUNCION_COM},
        {"1/(1+x^2)", -10, 10, 2 * std::atan(10.0), FUNCION_COM},
        {"log(x)", 1, 2, 2 * std::log(2.0) - 1, FUNCION_COM},
        {"x^x", 1, 1, 0, FUNCION_COM},
        {"abs(x-0.25)", 0, 1, 0.25 * 0.25 / 2 + 0.75 * 0.75 / 2, FUNCION_COM},  // a kink
        {"sqrt(x)", 0, 1, 2.0 / 3, FUNCION_COM},  // the derivative unbounded at 0
        {"exp(-1e8*(x-0.3)^2)", 0, 1, std::sqrt(pi) * 1e-4, FUNCION_COM},  // a narrow spike
        {"sin(100*x)", 0, 10, (1 - std::cos(1000.0)) / 100, FUNCION_COM},  // 159 periods
        {"floor(x)", 0, 2.5, 2, FUNCION_DEF},                              // steps
        {"fmod(x,1)", 0, 3, 1.5, FUNCION_DEF},
        {"max(x,x^2)", -1, 2, 1.0 / 3 + 1.0 / 2 + 7.0 / 3, FUNCION_COM},
        {"atan(x)", 0, 1, pi / 4 - std::log(2.0) / 2, FUNCION_COM},
        {"hypot(x,0)", -1, 1, 1, FUNCION_COM},  // |x|: not smooth at 0
        {"tanh(x)*cosh(x)-sinh(x)", -1, 3, 0, FUNCION_COM},
        {"erf(x)+cbrt(x)", -1, 1, 0, FUNCION_COM},
        {"atan2(x,x)+atan2(1,x)", -2, -1, -3 * pi / 4 + pi / 2 - (arco(-1) - arco(-2)),
         FUNCION_COM},                                        // off the cut, where x < 0
        {"fmod(x^2,x+1)", 0, 3, fmod_cuadrado, FUNCION_DEF},  // the divisor varies too
        {"max(x,x)/x", 1, 2, 1, FUNCION_COM},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        for (const double tolerancia : {1e-10, 1e-6}) {
            const funcion_interval r = integra(c.texto, c.lo, c.hi, tolerancia);
            EXPECT_EQ(r.decoration, c.decoracion);
            EXPECT_LE(r.lo, c.valor);
            EXPECT_GE(r.hi, c.valor);
            EXPECT_LE(r.hi - r.lo, tolerancia * std::fmax(1, std::fabs(c.valor)));
        }
    }
}

TEST(Integral, SinOfXPlusExpOfXToTenDigits) {
    // 475 oscillations, the last ones 2 wide: the value is 0.347400172657247807879.
    const funcion_interval r = integra("sin(x+exp(x))", 0, 8, 1e-10);
    EXPECT_EQ(r.decoration, FUNCION_COM);
    EXPECT_LE(r.lo, 0.3474001726572478);
    EXPECT_GE(r.hi, 0.3474001726572479);
    EXPECT_LE(r.hi - r.lo, 1e-10);
}

TEST(Integral, UndefinedOrUnboundedIsNoNumber) {
    const struct {
        const char *texto;
        double lo, hi;
    } casos[] = {
        {"1/x", -1, 1},                               // a pole inside
        {"1/x", 0, 1},                                // at an end
        {"1/sqrt(x)", 0, 1},                          // integrable, but not proven so
        {"sqrt(x)", -1, 1},                           // undefined on [-1, 0)
        {"log(x)", -2, -1},                           // defined nowhere
        {"sqrt(x-x-1)", 0, 1},                        // defined nowhere, the enclosure of x-x aside
        {"tan(x)", 0, 2},                             // a pole at pi/2
        {"abs(x)/x", -1, 1},                          // undefined at 0 alone
        {"(-8)^x", 0, 1},                             // defined at no x but the integers
        {"exp(exp(x))", 0, 10},                       // beyond the doubles
        {"log10(x)", 1e-47, 1.3824170167718708e306},  // each piece finite, their sum beyond
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const funcion_interval r = integra(c.texto, c.lo, c.hi, 1e-10);
        EXPECT_EQ(r.lo, -inf);
        EXPECT_EQ(r.hi, inf);
        EXPECT_EQ(r.decoration, FUNCION_TRV);
    }
}

// A host's variable and a host's routine of x are not known to the walk.
double doble(double v) { return 2 * v; }

TEST(Integral, HostsNamesGiveNoNumber) {
    funcion_nombres *tabla = function_names_create();
    ASSERT_EQ(function_names_variable(tabla, "a"), FUNCION_OK);
    ASSERT_EQ(function_names_routine(tabla, "doble", doble), FUNCION_OK);
    for (const char *texto : {"a*x", "doble(x)", "doble(2)*x"}) {
        SCOPED_TRACE(texto);
        funcion_arbol *f = function_parse_with(texto, std::strlen(texto), tabla, nullptr);
        funcion_interval r{};
        ASSERT_EQ(function_integral(0, 1, f, 1e-10, &r), FUNCION_OK);
        EXPECT_EQ(r.hi, inf);
        EXPECT_EQ(r.decoration, FUNCION_TRV);
        function_destroy(f);
    }
    function_names_destroy(tabla);
}

TEST(Integral, RefusesBadArguments) {
    funcion_arbol *f = lee("x");
    const funcion_interval antes{7, 8, FUNCION_DAC};
    const struct {
        double lo, hi, tolerancia;
    } malos[] = {{1, 0, 1e-10}, {std::nan(""), 1, 1e-10}, {0, inf, 1e-10}, {-inf, 0, 1e-10},
                 {0, 1, -1},    {0, 1, std::nan("")}};
    for (const auto &m : malos) {
        funcion_interval r = antes;
        EXPECT_EQ(function_integral(m.lo, m.hi, f, m.tolerancia, &r), FUNCION_BAD_INTERVAL);
        EXPECT_EQ(r.lo, antes.lo);
    }
    EXPECT_EQ(function_integral(0, 1, f, 1e-10, nullptr), FUNCION_BAD_INTERVAL);
    funcion_interval r = antes;
    EXPECT_EQ(function_integral(0, 1, nullptr, 1e-10, &r), FUNCION_FAULTY);
    funcion_arbol *faltas = lee("x+");
    EXPECT_EQ(function_integral(0, 1, faltas, 1e-10, &r), FUNCION_FAULTY);
    EXPECT_EQ(r.lo, antes.lo);
    // One point: 0, whatever f does there; a tolerance of 0 goes as far as rounding allows.
    ASSERT_EQ(function_integral(2, 2, f, 1e-10, &r), FUNCION_OK);
    EXPECT_TRUE(r.lo == 0 && r.hi == 0 && r.decoration == FUNCION_COM);
    ASSERT_EQ(function_integral(0, 1, f, 0, &r), FUNCION_OK);
    EXPECT_TRUE(r.lo <= 0.5 && 0.5 <= r.hi && r.hi - r.lo < 1e-15) << r.lo << " " << r.hi;
    function_destroy(faltas);
    function_destroy(f);
}

// ------------------------------------------------------- containment

const char *const kRutinas[] = {"sqrt",  "abs",   "log",   "exp",  "sinh", "cosh", "tanh",  "sin",
                                "cos",   "tan",   "asin",  "atan", "erf",  "cbrt", "floor", "expm1",
                                "log1p", "atanh", "acosh", "log2", "exp2", "asinh"};
const char *const kNumeros[] = {"0", "1", "2", "3", "0.5", "7.25", "1e-3", "(-1.5)"};

// A random text in x, sound by construction.
std::string texto_aleatorio(std::mt19937_64 &g, int profundidad) {
    const auto elige = [&g](int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); };
    switch (profundidad <= 0 ? elige(2) : elige(10)) {
        case 0:
            return "x";
        case 1:
            return kNumeros[elige(static_cast<int>(std::size(kNumeros)))];
        case 2:
        case 3:
            return std::string(kRutinas[elige(static_cast<int>(std::size(kRutinas)))]) + "(" +
                   texto_aleatorio(g, profundidad - 1) + ")";
        case 4: {
            const char *exponentes[] = {"2", "3", "(-1)", "(-2)", "0.5", "(1/3)", "x", "7"};
            return "(" + texto_aleatorio(g, profundidad - 1) + ")^" + exponentes[elige(8)];
        }
        case 5: {
            const char *varias[] = {"min", "max", "hypot", "atan2", "fmod"};
            return std::string(varias[elige(5)]) + "(" + texto_aleatorio(g, profundidad - 1) + "," +
                   texto_aleatorio(g, profundidad - 1) + ")";
        }
        default: {
            const char operadores[] = "+-*/";
            return "(" + texto_aleatorio(g, profundidad - 1) + operadores[elige(4)] +
                   texto_aleatorio(g, profundidad - 1) + ")";
        }
    }
}

// Gauss-Legendre with 10 nodes on each of `paneles` panels, in long double
// over the C values; NaN where a value is not finite.
long double cuadratura(const funcion_arbol *f, double lo, double hi, int paneles,
                       double &magnitud) {
    static const long double nodos[5] = {0.1488743389816312108848260L, 0.4333953941292471907992659L,
                                         0.6794095682990244062343274L, 0.8650633666889845107320967L,
                                         0.9739065285171717200779640L};
    static const long double pesos[5] = {0.2955242247147528701738930L, 0.2692667193099963550912269L,
                                         0.2190863625159820439955349L, 0.1494513491505805931457763L,
                                         0.0666713443086881375935688L};
    long double suma = 0;
    magnitud = 0;
    const long double h = (static_cast<long double>(hi) - lo) / paneles;
    for (int p = 0; p < paneles; ++p) {
        const long double centro = lo + (p + 0.5L) * h;
        for (int i = 0; i < 5; ++i) {
            for (const int s : {-1, 1}) {
                const double t = static_cast<double>(centro + s * nodos[i] * h / 2);
                const double v = function_calculate(t, f);
                if (!std::isfinite(v)) {
                    return NAN;
                }
                suma += pesos[i] * h / 2 * v;
                magnitud += static_cast<double>(pesos[i] * h / 2 * std::fabs(v));
            }
        }
    }
    return suma;
}

TEST(Integral, HoldsTheReferenceOverRandomTexts) {
    std::mt19937_64 g(38);
    std::uniform_real_distribution<double> u(-1, 1);
    long casos = 0;
    long comprobados = 0;
    long sin_numero = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string texto = texto_aleatorio(g, 3);
        funcion_arbol *f = lee(texto);
        ASSERT_NE(f, nullptr);
        const double centro = 3 * u(g);
        const double ancho = std::pow(10.0, 1.5 * u(g));
        const double lo = centro - ancho / 2;
        const double hi = centro + ancho / 2;
        funcion_interval r{};
        ASSERT_EQ(function_integral(lo, hi, f, 1e-9, &r), FUNCION_OK) << texto;
        ++casos;
        if (!std::isfinite(r.lo) || !std::isfinite(r.hi)) {
            EXPECT_EQ(r.decoration, FUNCION_TRV) << texto;
            ++sin_numero;
            function_destroy(f);
            continue;
        }
        ASSERT_LE(r.lo, r.hi) << texto;
        ASSERT_GE(r.decoration, FUNCION_DEF) << texto;
        double magnitud = 0;
        const long double a = cuadratura(f, lo, hi, 400, magnitud);
        const long double b = cuadratura(f, lo, hi, 800, magnitud);
        const double diferencia = static_cast<double>(std::fabs(a - b));
        // A reference only where the quadrature has settled, and within
        // what the C values' rounding may move it.
        if (r.decoration == FUNCION_COM && diferencia <= 1e-9 * (1 + magnitud)) {
            const double holgura = 4 * diferencia + 1e-12 * magnitud + 1e-300;
            const double referencia = static_cast<double>(b);
            EXPECT_TRUE(r.lo - holgura <= referencia && referencia <= r.hi + holgura)
                << texto << " on [" << lo << ", " << hi << "]: " << referencia << " outside ["
                << r.lo << ", " << r.hi << "]";
            ++comprobados;
        }
        function_destroy(f);
    }
    std::printf("[ info ] %ld random integrals: %ld checked against the reference, %ld unproven\n",
                casos, comprobados, sin_numero);
    EXPECT_GT(comprobados, casos / 4);
}

// Threads at once on one tree give one answer; deep trees fit a small stack.
TEST(Integral, ThreadsAndDeepTrees) {
    funcion_arbol *f = lee("sin(x)*exp(-x)+abs(x-1)");
    funcion_interval solo{};
    ASSERT_EQ(function_integral(0, 3, f, 1e-10, &solo), FUNCION_OK);
    std::vector<funcion_interval> vistos(4);
    std::vector<std::thread> hilos;
    for (funcion_interval &v : vistos) {
        hilos.emplace_back([&v, f] { function_integral(0, 3, f, 1e-10, &v); });
    }
    for (std::thread &h : hilos) {
        h.join();
    }
    for (const funcion_interval &v : vistos) {
        EXPECT_TRUE(v.lo == solo.lo && v.hi == solo.hi && v.decoration == solo.decoration);
    }
    function_destroy(f);

    // The deepest texts, on a small stack: the series' walk takes about 60
    // bytes a level, the interval walk it calls about 300, which sets the size.
    struct Hilo {
        bool bien = true;
    } hilo;
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    ASSERT_EQ(pthread_attr_setstacksize(&atributos, 4 * kPila), 0);
    pthread_t id;
    ASSERT_EQ(pthread_create(
                  &id, &atributos,
                  [](void *argumento) -> void * {
                      auto *h = static_cast<Hilo *>(argumento);
                      for (const std::string &texto : textos_profundos()) {
                          funcion_arbol *p = function_parse(texto.data(), texto.size(), nullptr);
                          funcion_interval r{};
                          h->bien = h->bien && function_integral(0, 1, p, 1e-6, &r) == FUNCION_OK &&
                                    r.decoration != FUNCION_EMPTY;
                          function_destroy(p);
                      }
                      return nullptr;
                  },
                  &hilo),
              0);
    pthread_join(id, nullptr);
    pthread_attr_destroy(&atributos);
    EXPECT_TRUE(hilo.bien);
}

}  // namespace
