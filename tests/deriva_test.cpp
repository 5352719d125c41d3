// The derivative: known ones by table, and random points against a long
// double reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "analisis.h"
#include "funcion.h"
#include "valores.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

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

}  // namespace
