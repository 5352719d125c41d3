// The table of what each of the module's routines does per kind of number.
// A routine added to the reader's name table gets one row here, with its
// domain, pieces, range, error bound and derivative; a test names any
// routine of the name table that has none.
#include "rutinas.h"

#include <math.h>

#include <limits>

#include "reglas.h"

namespace funcion_interno {

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr Dominio todos = {-inf, inf, false, false};
constexpr Dominio positivos = {0.0, inf, true, false};
constexpr Dominio no_negativos = {0.0, inf, false, false};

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
