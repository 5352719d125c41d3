// The table of what each of the module's routines does per kind of number.
// A routine added to the reader's name table gets one row here, with its
// domain, pieces, range, error bound and derivative; a test names any
// routine of the name table that has none.
#include "rutinas.h"

#include <math.h>

#include <limits>

#include "nombres.h"
#include "reglas.h"

namespace funcion_interno {

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr Dominio todos = {-inf, inf, false, false};
constexpr Dominio positivos = {0.0, inf, true, false};
constexpr Dominio no_negativos = {0.0, inf, false, false};
constexpr Dominio menos_uno_a_uno = {-1.0, 1.0, false, false};
constexpr Dominio entre_menos_uno_y_uno = {-1.0, 1.0, true, true};
constexpr Dominio desde_uno = {1.0, inf, false, false};
constexpr Dominio desde_menos_uno = {-1.0, inf, true, false};
// pi/2 and pi rounded up: no double that asin, acos or atan gives lies
// beyond them.
constexpr double kMedioPi = 1.5707963267948968;
constexpr double kPi = 3.1415926535897936;

// The error bounds are glibc's published maxima for x86-64 (libm-test-ulps:
// 1 ulp for sin, cos, tan, exp, log; 2 for log10, sinh, cosh, tanh), which
// round up errors measured near half an ulp for the first five; the square
// root is rounded correctly, the absolute value exact. Over a range the
// walk widens by twice the bound and one step more. Searched from the top:
// the routines met most often come first.
constexpr FilaRutina tabla_rutinas[] = {
    // clang-format off
    {&::sin, SENO, todos, -1.0, 1.0, 1, true, "cos(x)"},
    {&::cos, COSENO, todos, -1.0, 1.0, 1, false, "-sin(x)"},
    {&::exp, CRECIENTE, todos, 0.0, inf, 1, false, "exp(x)"},
    {&::log, CRECIENTE, positivos, -inf, inf, 1, false, "1/x"},
    {raiz_cuadrada, CRECIENTE, no_negativos, 0.0, inf, 1, true, "0.5/sqrt(x)"},
    {absoluto, MINIMO_EN_CERO, todos, 0.0, inf, 0, true, "x/abs(x)"},
    {&::tan, TANGENTE, todos, -inf, inf, 1, true, "1+tan(x)^2"},
    {&::log10, CRECIENTE, positivos, -inf, inf, 2, false, "0.43429448190325182765/x"},
    {&::sinh, CRECIENTE, todos, -inf, inf, 2, true, "cosh(x)"},
    {&::cosh, MINIMO_EN_CERO, todos, 1.0, inf, 2, false, "sinh(x)"},
    {&::tanh, CRECIENTE, todos, -1.0, 1.0, 2, true, "1-tanh(x)^2"},
    // The extra routines of function_names_math. Their ranges are the real
    // ones widened to the doubles beyond, where the C library's rounding
    // may put a value (asin(1) is pi/2 rounded up); their bounds are
    // glibc's published ones with a margin, and a step function is exact.
    // Their derivatives are written in the language's own names, so that
    // they read without a table (2^x for exp2, |x|^(2/3) for cbrt(x)^2).
    {arcoseno, CRECIENTE, menos_uno_a_uno, -kMedioPi, kMedioPi, 2, true, "1/sqrt(1-x*x)"},
    {arcocoseno, DECRECIENTE, menos_uno_a_uno, 0.0, kPi, 2, false, "-1/sqrt(1-x*x)"},
    {arcotangente, CRECIENTE, todos, -kMedioPi, kMedioPi, 2, true, "1/(1+x*x)"},
    {arcoseno_hiperbolico, CRECIENTE, todos, -inf, inf, 4, true, "1/sqrt(x*x+1)"},
    {arcocoseno_hiperbolico, CRECIENTE, desde_uno, 0.0, inf, 4, false, "1/sqrt(x*x-1)"},
    {arcotangente_hiperbolica, CRECIENTE, entre_menos_uno_y_uno, -inf, inf, 4, true, "1/(1-x*x)"},
    {raiz_cubica, CRECIENTE, todos, -inf, inf, 4, true, "1/(3*abs(x)^(2/3))"},
    {suelo, ESCALON, todos, -inf, inf, 0, false, "0"},
    {techo, ESCALON, todos, -inf, inf, 0, false, "0"},
    {redondeo, ESCALON, todos, -inf, inf, 0, false, "0"},
    {truncado, ESCALON, todos, -inf, inf, 0, false, "0"},
    {error_gauss, CRECIENTE, todos, -1.0, 1.0, 2, true, "1.1283791670955126*exp(-(x*x))"},
    {error_gauss_complementario, DECRECIENTE, todos, 0.0, 2.0, 8, false,
     "-1.1283791670955126*exp(-(x*x))"},
    {logaritmo2, CRECIENTE, positivos, -inf, inf, 2, false, "1.4426950408889634/x"},
    {exponencial2, CRECIENTE, todos, 0.0, inf, 2, false, "0.6931471805599453*2^x"},
    {exponencial_menos_uno, CRECIENTE, todos, -1.0, inf, 2, true, "exp(x)"},
    {logaritmo_uno_mas, CRECIENTE, desde_menos_uno, -inf, inf, 2, true, "1/(1+x)"},
    // clang-format on
};

}  // namespace

const FilaRutina *fila_rutina(funcion_rutina rutina) {
    for (const FilaRutina &fila : tabla_rutinas) {
        if (fila.rutina == rutina) {
            return &fila;
        }
    }
    return nullptr;
}

}  // namespace funcion_interno
