// What lies between the points: interval evaluation (containment as a
// property over random texts and intervals, decorations by table), the
// derivative (known ones by table, random points against a long double
// reference), the text of a tree (round trip over random trees and their
// derivatives) and the roots (by table).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "funcion.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The module's extra names, with which every text here is read: the random
// texts use the extra routines too, and a text of a tree names them.
const funcion_nombres *matematicas() {
    static funcion_nombres *const tabla = [] {
        funcion_nombres *nueva = function_names_create();
        function_names_math(nueva);
        return nueva;
    }();
    return tabla;
}

arbol *lee(const std::string &texto) {
    int error = 0;
    arbol *raiz = function_parse_with(texto.data(), texto.size(), matematicas(), &error);
    EXPECT_EQ(error, FUNCION_OK);
    return raiz;
}

int faltas(const arbol *raiz) {
    int n = 0;
    function_syntax_check_with(
        raiz, [](void *c, const char *, int) { ++*static_cast<int *>(c); }, &n);
    return n;
}

std::string texto_de(const arbol *raiz) {
    const size_t n = function_text(raiz, nullptr, 0);
    std::string texto(n + 1, '\0');
    EXPECT_EQ(function_text(raiz, texto.data(), texto.size()), n);
    texto.resize(n);
    return texto;
}

// The gap from |v| to the next double up.
double ulp(double v) { return std::nextafter(std::fabs(v), inf) - std::fabs(v); }

bool igual(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ------------------------------------------------------ random texts

const char *const kRutinas[] = {"sqrt",  "abs",   "log",   "log10", "exp",   "sinh",  "cosh",
                                "tanh",  "sin",   "cos",   "tan",   "asin",  "acos",  "atan",
                                "asinh", "acosh", "atanh", "cbrt",  "floor", "ceil",  "round",
                                "trunc", "erf",   "erfc",  "log2",  "exp2",  "expm1", "log1p"};
const char *const kNumeros[] = {"0",    "1",    "2",    "3",     "0.5",
                                "7.25", "1e-3", "1e10", "1e300", "1e-300"};

// A random text of the language in x, sound by construction.
std::string texto_aleatorio(std::mt19937_64 &g, int profundidad) {
    std::uniform_int_distribution<int> tipo(0, profundidad <= 0 ? 1 : 8);
    const auto elige = [&g](int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); };
    switch (tipo(g)) {
        case 0:
            return "x";
        case 1:
            return kNumeros[elige(10)];
        case 2:
            return std::string(kRutinas[elige(static_cast<int>(std::size(kRutinas)))]) + "(" +
                   texto_aleatorio(g, profundidad - 1) + ")";
        case 3:
            return "(-" + texto_aleatorio(g, profundidad - 1) + ")";
        case 4: {
            const std::string a = texto_aleatorio(g, profundidad - 1);
            return "(" + a + ")*(" + a + ")";
        }
        case 5: {
            const char *exponentes[] = {"2", "3", "(-1)", "(-2)", "0.5", "0", "x"};
            return "(" + texto_aleatorio(g, profundidad - 1) + ")^" + exponentes[elige(7)];
        }
        default: {
            const char operadores[] = "+-*/^";
            return "(" + texto_aleatorio(g, profundidad - 1) + operadores[elige(5)] +
                   texto_aleatorio(g, profundidad - 1) + ")";
        }
    }
}

// A random interval: a centre from many orders of magnitude, a width from
// none to wider than the centre, sometimes an infinite end.
void intervalo_aleatorio(std::mt19937_64 &g, double &lo, double &hi) {
    std::uniform_int_distribution<int> orden(-12, 12);
    std::uniform_real_distribution<double> u(-1, 1);
    const double centro = u(g) * std::pow(10.0, orden(g));
    const int clase = std::uniform_int_distribution<int>(0, 9)(g);
    double ancho = clase == 0 ? 0.0 : std::fabs(centro) * std::pow(10.0, orden(g) / 2);
    if (clase == 1) {
        ancho = std::ldexp(std::fabs(centro), -50);  // a few ulps
    }
    lo = centro - ancho;
    hi = centro + ancho;
    if (clase == 2) {
        lo = -inf;
    } else if (clase == 3) {
        hi = inf;
    }
}

// Doubles of [lo, hi]: the ends, their neighbours, 0, and random ones.
std::vector<double> puntos_de(std::mt19937_64 &g, double lo, double hi) {
    std::vector<double> puntos = {lo,  hi,  std::nextafter(lo, inf), std::nextafter(hi, -inf),
                                  0.0, -0.0};
    const double a = std::isinf(lo) ? -1e300 : lo;
    const double b = std::isinf(hi) ? 1e300 : hi;
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 24; ++i) {
        const double t = u(g);
        puntos.push_back(a * (1 - t) + b * t);
    }
    puntos.erase(std::remove_if(puntos.begin(), puntos.end(),
                                [lo, hi](double t) { return !(lo <= t && t <= hi); }),
                 puntos.end());
    return puntos;
}

// --------------------------------------------------------- containment

TEST(Intervalo, ContainsEveryPointValueOfRandomTexts) {
    std::mt19937_64 g(26);
    long casos = 0;
    long puntos_vistos = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string texto = texto_aleatorio(g, 4);
        arbol *raiz = lee(texto);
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
                if (r.decoration == FUNCION_EMPTY) {
                    ASSERT_TRUE(std::isnan(r.lo) && std::isnan(r.hi) && std::isnan(v)) << donde(t);
                    continue;
                }
                ASSERT_LE(r.lo, r.hi) << donde(t);
                if (r.decoration >= FUNCION_DEF && std::isfinite(r.lo) && std::isfinite(r.hi)) {
                    ASSERT_FALSE(std::isnan(v)) << donde(t);
                }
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
        const double b = i % 7 == 0 ? std::ldexp(1.0, exponente(g)) : aleatorio();
        const __float128 qa = a;
        const __float128 qb = b;
        const struct {
            char operador;
            __float128 exacto;
        } operaciones[] = {{'+', qa + qb}, {'-', qa - qb}, {'*', qa * qb}, {'/', qa / qb}};
        for (const auto &o : operaciones) {
            arbol *raiz = lee("x+x");
            raiz->operador = o.operador;
            for (arbol *hoja : {raiz->izquierdo, raiz->derecho}) {
                hoja->tipo = NUMERO;
                hoja->variable = 0;
            }
            raiz->izquierdo->valor = a;
            raiz->derecho->valor = b;
            funcion_interval r{};
            ASSERT_EQ(function_calculate_interval(0, 0, raiz, &r), FUNCION_OK);
            ASSERT_TRUE(r.lo <= o.exacto && o.exacto <= r.hi)
                << a << " " << o.operador << " " << b << " in [" << r.lo << ", " << r.hi << "]";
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
            EXPECT_GE(r.lo, std::isinf(c.r_lo) ? c.r_lo : c.r_lo - 8 * ulp(c.r_lo));
        }
        if (!std::isnan(c.r_hi)) {
            EXPECT_GE(r.hi, c.r_hi);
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
            ASSERT_EQ(function_calculate_interval(x, std::nextafter(x, inf), raiz, &r), FUNCION_OK);
            // The function's own change over one ulp of x, and a few ulps of
            // the terms' size.
            const double fx = function_calculate(x, raiz);
            EXPECT_LE(r.hi - r.lo, 1e-13 * (1 + std::fabs(fx))) << texto << " at " << x;
            EXPECT_EQ(r.decoration, FUNCION_COM);
        }
        function_destroy(raiz);
    }
}

TEST(Intervalo, ErrorsAndHostRoutines) {
    funcion_interval r{1, 2, 3};
    arbol *raiz = lee("x+1");
    EXPECT_EQ(function_calculate_interval(0, 1, nullptr, &r), FUNCION_FAULTY);
    EXPECT_EQ(function_calculate_interval(2, 1, raiz, &r), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_calculate_interval(nan, 1, raiz, &r), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(function_calculate_interval(0, 1, raiz, nullptr), FUNCION_BAD_INTERVAL);
    EXPECT_EQ(r.lo, 1);  // left as it was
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
    anfitrion->rutina = [](double v) { return v * 2; };
    ASSERT_EQ(function_calculate_interval(0, 1, anfitrion, &r), FUNCION_OK);
    EXPECT_EQ(r.lo, -inf);
    EXPECT_EQ(r.hi, inf);
    EXPECT_EQ(r.decoration, FUNCION_TRV);
    EXPECT_EQ(function_derivative(anfitrion, &error), nullptr);
    EXPECT_EQ(error, FUNCION_NO_DERIVATIVE);
    EXPECT_EQ(texto_de(anfitrion), "?(x)");
    function_destroy(anfitrion);
    function_destroy(raiz);
}

// A caller's tree deeper than the walks go: faulty, not a crash.
TEST(Intervalo, TooDeepATreeIsRefused) {
    arbol *raiz = lee("x");
    for (int i = 0; i < 5000; ++i) {
        arbol *menos = lee("-x");
        function_destroy(menos->derecho);
        menos->derecho = raiz;
        raiz = menos;
    }
    funcion_interval r{};
    EXPECT_EQ(function_calculate_interval(0, 1, raiz, &r), FUNCION_TOO_DEEP);
    int error = 0;
    EXPECT_EQ(function_derivative(raiz, &error), nullptr);
    EXPECT_EQ(error, FUNCION_TOO_DEEP);
    EXPECT_EQ(function_text(raiz, nullptr, 0), 0u);
    // Released from the top down, so that no recursion goes 5000 deep.
    while (raiz != nullptr) {
        arbol *siguiente = raiz->derecho;
        raiz->derecho = nullptr;
        function_destroy(raiz);
        raiz = siguiente;
    }
}

// ---------------------------------------------------------- derivative

struct CasoDerivada {
    const char *texto;
    const char *derivada;  // its text
    double x;
    double valor;
};

TEST(Derivada, KnownDerivatives) {
    const CasoDerivada casos[] = {
        {"x^3", "3*x^2", -2, 12},
        {"x^2+3*x-1", "2*x+3", 1, 5},
        {"5", "0", 1, 0},
        {"x", "1", 1, 1},
        {"2*3*x", "6", 1, 6},
        {"-x", "-1", 1, -1},
        {"sin(x)", "cos(x)", 1, std::cos(1.0)},
        {"cos(x)", "-sin(x)", 1, -std::sin(1.0)},
        {"exp(2*x)", "exp(2*x)*2", 0.5, 2 * std::exp(1.0)},
        {"log(x)", "1/x", 4, 0.25},
        {"sqrt(x)", "0.5/sqrt(x)", 4, 0.25},
        {"1/x", "(-1)/x^2", 2, -0.25},
        {"x/2", "0.5", 3, 0.5},
        {"2^x", "2^x*0.6931471805599453", 0, std::log(2.0)},
        {"x^x", "x^x*(log(x)+x/x)", 1, 1},
        {"tan(x)", "1+tan(x)^2", 0, 1},
        {"sin(x)^2+cos(x)^2", "2*sin(x)*cos(x)+2*cos(x)*(-sin(x))", 0.7,
         2 * std::sin(0.7) * std::cos(0.7) + 2 * std::cos(0.7) * -std::sin(0.7)},
        {"abs(x)", "x/abs(x)", -3, -1},
        // From 2^53 up c - 1 rounds to c, an even exponent for an odd one:
        // the derivative would be positive below 0.
        {"x^1152921504606846976", "1152921504606846976*(x^1152921504606846976/x)", -1,
         -1152921504606846976.0},
    };
    for (const CasoDerivada &c : casos) {
        SCOPED_TRACE(c.texto);
        arbol *raiz = lee(c.texto);
        int error = -1;
        arbol *d = function_derivative(raiz, &error);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(error, FUNCION_OK);
        EXPECT_EQ(faltas(d), 0);
        EXPECT_EQ(texto_de(d), c.derivada);
        EXPECT_DOUBLE_EQ(function_calculate(c.x, d), c.valor);
        // Every entry point takes it.
        funcion_programa *programa = function_compile(d);
        ASSERT_NE(programa, nullptr);
        EXPECT_TRUE(igual(function_run(c.x, programa), function_calculate(c.x, d)));
        function_release(programa);
        function_destroy(d);
        function_destroy(raiz);
    }
}

// The tree's value in long double, for a reference; routines by name.
long double valor_largo(const arbol *n, long double x) {
    static const struct {
        const char *nombre;
        long double (*f)(long double);
    } rutinas[] = {{"sqrt", sqrtl}, {"abs", fabsl},  {"log10", log10l}, {"log", logl},
                   {"exp", expl},   {"sinh", sinhl}, {"cosh", coshl},   {"tanh", tanhl},
                   {"sin", sinl},   {"cos", cosl},   {"tan", tanl}};
    switch (n->tipo) {
        case NUMERO:
            return n->valor;
        case VARIABLE:
            return x;
        case FUNCION: {
            char nombre[32];
            arbol llamada = *n;
            arbol x_solo{};
            x_solo.tipo = VARIABLE;
            llamada.derecho = &x_solo;
            function_text(&llamada, nombre, sizeof nombre);
            for (const auto &r : rutinas) {
                if (std::strncmp(nombre, r.nombre, std::strlen(r.nombre)) == 0 &&
                    nombre[std::strlen(r.nombre)] == '(') {
                    return r.f(valor_largo(n->derecho, x));
                }
            }
            return nan;
        }
        default:
            break;
    }
    const long double r = valor_largo(n->derecho, x);
    if (n->izquierdo == nullptr) {
        return n->operador == '-' ? -r : r;
    }
    const long double l = valor_largo(n->izquierdo, x);
    switch (n->operador) {
        case '+':
            return l + r;
        case '-':
            return l - r;
        case '*':
            return l * r;
        case '/':
            return l / r;
        default:
            return powl(l, r);
    }
}

TEST(Derivada, AgreesWithALongDoubleReferenceAtRandomPoints) {
    std::mt19937_64 g(2601);
    std::uniform_real_distribution<double> u(0.1, 3);
    std::vector<double> errores;
    for (int i = 0; i < 3000; ++i) {
        const std::string texto = texto_aleatorio(g, 3);
        arbol *raiz = lee(texto);
        int error = 0;
        arbol *d = function_derivative(raiz, &error);
        ASSERT_NE(d, nullptr) << texto;
        ASSERT_EQ(faltas(d), 0) << texto;
        const double x = u(g);
        // A central difference in long double: its step keeps both its
        // truncation and its rounding near 1e-12 of the scale.
        const long double h = 1e-6L * x;
        const long double mas = valor_largo(raiz, x + h);
        const long double menos = valor_largo(raiz, x - h);
        const long double referencia = (mas - menos) / (2 * h);
        const long double escala = std::max(1.0L, fabsl(referencia));
        const double valor = function_calculate(x, d);
        // Only where the reference means something: its rounding noise well
        // below the scale, a function that, in doubles, still sees the step
        // (in 1e300 + x, x is lost to both), and a step shorter than the
        // function's own scale (not cos(1e300 * x)).
        const double fx = function_calculate(x, raiz);
        const bool fiable = std::isfinite(valor) &&
                            std::isfinite(static_cast<double>(referencia)) && std::isfinite(fx) &&
                            fabsl(fx) * 1.1e-19L / h < 1e-10L * escala &&
                            std::fabs(valor) * h < 1e-3L * (1 + std::fabs(fx)) &&
                            function_calculate(static_cast<double>(x + h), raiz) !=
                                function_calculate(static_cast<double>(x - h), raiz);
        if (fiable) {
            errores.push_back(static_cast<double>(fabsl(valor - referencia) / escala));
        }
        function_destroy(d);
        function_destroy(raiz);
    }
    std::sort(errores.begin(), errores.end());
    const auto cuantil = [&errores](double q) {
        return errores[static_cast<size_t>(q * static_cast<double>(errores.size() - 1))];
    };
    std::printf(
        "[ info ] %zu points: error relative to max(1, |f'|): median %.2g, 90%% %.2g, "
        "99%% %.2g, max %.2g\n",
        errores.size(), cuantil(0.5), cuantil(0.9), cuantil(0.99), cuantil(1.0));
    ASSERT_GT(errores.size(), 1000u);
    EXPECT_LT(cuantil(0.5), 1e-9);
    EXPECT_LT(cuantil(0.9), 1e-9);
    EXPECT_LT(cuantil(0.99), 1e-6);
}

// -------------------------------------------------------------- text

// The same value at every x, bit for bit, NaN for NaN.
void misma_funcion(const arbol *a, const arbol *b, const std::string &donde) {
    const double xs[] = {0.0, -0.0, 1.0, -2.5, 0.3, 7.0, 1e-300, 1e300, inf, -inf, nan};
    for (const double x : xs) {
        ASSERT_TRUE(igual(function_calculate(x, a), function_calculate(x, b)))
            << donde << " at " << x;
    }
}

TEST(Texto, RoundTripOfRandomTreesAndTheirDerivatives) {
    std::mt19937_64 g(2602);
    for (int i = 0; i < 2000; ++i) {
        const std::string texto = texto_aleatorio(g, 4);
        arbol *raiz = lee(texto);
        int error = 0;
        arbol *d = function_derivative(raiz, &error);
        ASSERT_NE(d, nullptr);
        for (const arbol *arbolito :
             {static_cast<const arbol *>(raiz), static_cast<const arbol *>(d)}) {
            const std::string escrito = texto_de(arbolito);
            if (escrito.size() > FUNCION_MAX_TEXTO) {
                continue;
            }
            arbol *leido = lee(escrito);
            ASSERT_EQ(faltas(leido), 0) << escrito;
            misma_funcion(arbolito, leido, texto + " -> " + escrito);
            function_destroy(leido);
        }
        function_destroy(d);
        function_destroy(raiz);
    }
}

TEST(Texto, ParenthesesOnlyWhereTheReadingNeedsThem) {
    const struct {
        const char *texto;
        const char *escrito;
    } casos[] = {
        {"x-(x-1)", "x-(x-1)"},
        {"(x-x)-1", "x-x-1"},
        {"x^(2^3)", "x^(2^3)"},
        {"(x^2)^3", "x^2^3"},
        {"-(x^2)", "-x^2"},
        {"(-x)^2", "(-x)^2"},
        {"2*(-x)", "2*(-x)"},
        {"(-x)+2", "-x+2"},
        {"-(-x)", "-(-x)"},
        {"x/(2*x)", "x/(2*x)"},
        {"(x/2)*x", "x/2*x"},
        {"sin((x+1))", "sin(x+1)"},
        {"+x", "x"},
        {"0.1", "0.1"},
        {"1e300*x", "1e+300*x"},
        {"x*1e999", "x*1e999"},
        {"x* 2", "x*2"},
        {"4.9406564584124654e-324", "5e-324"},
    };
    for (const auto &c : casos) {
        arbol *raiz = lee(c.texto);
        EXPECT_EQ(texto_de(raiz), c.escrito) << c.texto;
        function_destroy(raiz);
    }
}

// Constants that no text reads as one number: negative, -0, NaN, infinite.
TEST(Texto, SpecialConstantsRoundTrip) {
    for (const double v : {-2.0, -0.0, nan, inf, -inf, -1e-310}) {
        for (const char *forma : {"x+c", "c*x", "x^c", "c-x", "x-c", "sin(c)"}) {
            arbol *raiz = lee(forma);
            std::vector<arbol *> pendientes = {raiz};
            while (!pendientes.empty()) {
                arbol *n = pendientes.back();
                pendientes.pop_back();
                if (n->tipo == FUNCION && n->rutina == nullptr) {
                    // "c" read as an unknown character: make it the constant.
                    *n = arbol{};
                    n->tipo = NUMERO;
                    n->valor = v;
                }
                if (n->izquierdo != nullptr) pendientes.push_back(n->izquierdo);
                if (n->derecho != nullptr) pendientes.push_back(n->derecho);
            }
            ASSERT_EQ(faltas(raiz), 0) << forma;
            const std::string escrito = texto_de(raiz);
            arbol *leido = lee(escrito);
            ASSERT_EQ(faltas(leido), 0) << escrito;
            misma_funcion(raiz, leido, escrito);
            function_destroy(leido);
            function_destroy(raiz);
        }
    }
}

TEST(Texto, WritesLikeSnprintf) {
    arbol *raiz = lee("sin(x)+1");
    char buffer[6];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(function_text(raiz, buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "sin(x");
    EXPECT_EQ(function_text(raiz, buffer, 1), 8u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(function_text(raiz, nullptr, 0), 8u);
    EXPECT_EQ(function_text(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
    function_destroy(raiz);
}

// ------------------------------------------------------------- roots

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
