// Evaluation: values at several x, special values by bits, and the trees
// whose evaluation ends the process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "funcion.h"
#include "valores.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

double calcula(const char *texto, double x) {
    arbol *raiz = function_create(texto);
    const double valor = function_calculate(x, raiz);
    function_destroy(raiz);
    return valor;
}

struct Caso {
    const char *texto;
    double x;
    double valor;
};

TEST(Calculo, Values) {
    const Caso casos[] = {
        {"x^2+3*x-1", 0, -1},
        {"x^2+3*x-1", 1, 3},
        {"x^2+3*x-1", 2, 9},
        {"x^2+3*x-1", 3, 17},
        {"x^2+3*x-1", 4, 27},
        {"-x", 0, -0.0},
        {"-x", 3, -3},
        {"-x", -0.0, 0.0},
        {"+x", 2, 2},
        {"+x", -0.0, -0.0},
        {"1/x", 0, inf},
        {"-1/x", 0, -inf},
        {"0/x", 0, nan},
        {"log(x)", 0, -inf},
        {"sqrt(x-2)", 0, nan},
        {"sqrt(x-2)", 3, 1},
        {"x^2^3", 2, 64},
        {"2^(-1)", 0, 0.5},
        {"2^(-1)", 7, 0.5},
        {"8-4-2", 0, 2},
        {"8/4/2", 0, 1},
        {"(x+1)*(x-1)/(x*x+1)", 2, 3.0 / 5.0},
        {"2* -3", 0, -6},
        {"-x^2", 3, -9},
        {"2*sin(x+1)", 0.5, 2 * std::sin(1.5)},
        {"sin(x)^2+cos(x)^2", 1, std::pow(std::sin(1.0), 2) + std::pow(std::cos(1.0), 2)},
        {"(-8)^(1/3)", 0, nan},
        {"x^0.5", -1, nan},
        {"10^x", 400, inf},
        {"exp(x)", 1000, inf},
        {"1e400-x", 5, inf},
        {"1e400-1e400*x", 1, nan},
        // A number or variable with children is its own value.
        {"2x", 3, 3},
        {"2(x)", 3, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " at x=" + std::to_string(c.x));
        EXPECT_PRED2(igual, calcula(c.texto, c.x), c.valor);
    }
}

TEST(Calculo, EveryRoutine) {
    struct Rutina {
        const char *texto;
        double (*referencia)(double);
    };
    const Rutina rutinas[] = {
        {"sqrt(x)", [](double v) { return std::sqrt(v); }},
        {"abs(x)", [](double v) { return std::fabs(v); }},
        {"log10(x)", [](double v) { return std::log10(v); }},
        {"log(x)", [](double v) { return std::log(v); }},
        {"exp(x)", [](double v) { return std::exp(v); }},
        {"sinh(x)", [](double v) { return std::sinh(v); }},
        {"senh(x)", [](double v) { return std::sinh(v); }},
        {"cosh(x)", [](double v) { return std::cosh(v); }},
        {"tanh(x)", [](double v) { return std::tanh(v); }},
        {"sin(x)", [](double v) { return std::sin(v); }},
        {"sen(x)", [](double v) { return std::sin(v); }},
        {"cos(x)", [](double v) { return std::cos(v); }},
        {"tan(x)", [](double v) { return std::tan(v); }},
    };
    const double xs[] = {-2.5, -1, -0.0, 0, 0.3, 1, 2, 100, inf, -inf, nan};
    for (const Rutina &r : rutinas) {
        arbol *raiz = function_create(r.texto);
        for (double x : xs) {
            SCOPED_TRACE(std::string(r.texto) + " at x=" + std::to_string(x));
            EXPECT_PRED2(igual, function_calculate(x, raiz), r.referencia(x));
        }
        function_destroy(raiz);
    }
}

// One tree, many values of x, each independent of the one before.
TEST(Calculo, OneTreeManyValues) {
    arbol *raiz = function_create("x*x-2*x");
    for (int i = -50; i <= 50; ++i) {
        const double x = i * 0.25;
        EXPECT_PRED2(igual, function_calculate(x, raiz), x * x - 2 * x) << x;
    }
    EXPECT_PRED2(igual, function_calculate(nan, raiz), nan);
    EXPECT_PRED2(igual, function_calculate(3, raiz), 3.0);
    function_destroy(raiz);
}

// A routine of the caller's that evaluates another tree, at another x, on
// the same thread: both evaluations see their own x, one point at a time
// and many at once.
const arbol *interior = nullptr;
double evalua_interior(double v) { return function_calculate(v + 100, interior); }

TEST(Calculo, RoutinesMayEvaluateTrees) {
    arbol *dentro = function_create("x*2");
    interior = dentro;
    // x + g(x) * x, with g the routine above: x + 2 (x + 100) x.
    arbol *fuera = function_create("x+sin(x)*x");
    fuera->derecho->izquierdo->rutina = evalua_interior;
    const double xs[5] = {0, 1, 2, -3, 0.5};
    double ys[5];
    function_calculate_many(xs, ys, 5, fuera);
    for (int i = 0; i < 5; ++i) {
        const double x = xs[i];
        EXPECT_EQ(function_calculate(x, fuera), x + 2 * (x + 100) * x);
        EXPECT_EQ(ys[i], x + 2 * (x + 100) * x);
    }
    function_destroy(fuera);
    function_destroy(dentro);
}

TEST(Calculo, LongTexts) {
    // 1023 bytes: 1 and then 511 times "+1".
    std::string suma = "1";
    while (suma.size() < FUNCION_MAX_TEXTO) {
        suma += "+1";
    }
    ASSERT_EQ(suma.size(), static_cast<size_t>(FUNCION_MAX_TEXTO));
    EXPECT_PRED2(igual, calcula(suma.c_str(), 0), 512.0);

    // Deep nesting: 340 parentheses around x.
    const std::string anidado = std::string(340, '(') + "x" + std::string(340, ')');
    EXPECT_PRED2(igual, calcula(anidado.c_str(), 2.5), 2.5);

    // Numbers of hundreds of digits read as the C library reads them,
    // correctly rounded, however far their exponent moves the point.
    const std::string ceros(400, '0');
    for (const std::string &numero :
         {"0." + ceros + "1e10", "0." + ceros + "1e400", "1" + ceros + "e-400",
          "1" + ceros + "e-800", "0." + std::string(300, '0') + "17e-5", std::string(320, '9'),
          std::string(308, '9') + "." + ceros, "0." + std::string(700, '0') + "1e700"}) {
        SCOPED_TRACE(numero.substr(0, 12) + "... of " + std::to_string(numero.size()));
        EXPECT_PRED2(igual, calcula(numero.c_str(), 0), std::strtod(numero.c_str(), nullptr));
    }
}

// Trees that the check reports on and that evaluation meets end the process
// with status 255, also those no check was asked about.
TEST(CalculoDeathTest, FaultsEndTheProcess) {
    const char *textos[] = {
        "",         // empty tree
        "()",       // empty tree
        "2+",       // operator without right operand
        "-",        // unary operator without operand
        "sin",      // function without argument
        "2sin(x)",  // function with a left child
        "q(x)",     // unknown function: null routine
        "*x",       // "*" without left operand
        "/x",       // "/" without left operand
        "^x",       // "^" without left operand
        "x+2^",     // fault below the root
    };
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        arbol *raiz = function_create(texto);
        EXPECT_EXIT(function_calculate(1, raiz), testing::ExitedWithCode(255), "");
        function_destroy(raiz);
    }
}

TEST(CalculoDeathTest, TextOverTheLimitEndsTheProcess) {
    const std::string largo(FUNCION_MAX_TEXTO + 1, 'x');
    EXPECT_EXIT(function_create(largo.c_str()), testing::ExitedWithCode(255), "");
}

}  // namespace
