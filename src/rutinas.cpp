// The table of what each of the module's routines does per kind of number,
// and the image of an interval by a routine's pieces. A routine added to the
// reader's name table or to the extra names gets one row here, with its
// domain, pieces, range, error bound and derivative; a test names any that
// has none.
#include "rutinas.h"

#include <math.h>

#include <limits>

#include "nombres.h"
#include "redondeo_dirigido.h"
#include "reglas.h"

namespace funcion_interno {

namespace {

using namespace cotas;
constexpr Dominio todos = {-inf, inf, false, false};
constexpr Dominio positivos = {0.0, inf, true, false};
constexpr Dominio no_negativos = {0.0, inf, false, false};
constexpr Dominio menos_uno_a_uno = {-1.0, 1.0, false, false};
constexpr Dominio entre_menos_uno_y_uno = {-1.0, 1.0, true, true};
constexpr Dominio desde_uno = {1.0, inf, false, false};
constexpr Dominio desde_menos_uno = {-1.0, inf, true, false};
// pi/2 and pi rounded up: no double that asin, acos or atan gives lies
// beyond them.
constexpr double kMedioPiArriba = 1.5707963267948968;
constexpr double kPiArriba = 3.1415926535897936;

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
    {arcoseno, CRECIENTE, menos_uno_a_uno, -kMedioPiArriba, kMedioPiArriba, 2, true,
     "1/sqrt(1-x*x)"},
    {arcocoseno, DECRECIENTE, menos_uno_a_uno, 0.0, kPiArriba, 2, false, "-1/sqrt(1-x*x)"},
    {arcotangente, CRECIENTE, todos, -kMedioPiArriba, kMedioPiArriba, 2, true, "1/(1+x*x)"},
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

// --------------------------------------------- the routines' pieces

constexpr double kPi = 3.141592653589793;
constexpr double kMedioPi = 1.5707963267948966;

// Whether [a, b] (finite) may hold a point desfase + k * periodo: true when
// unsure. The quotient errs by a few ulps of its size, plus the error of the
// rounded pi; the margin is wider than both.
bool puede_contener(double a, double b, double desfase, double periodo) {
    const double ua = (a - desfase) / periodo;
    const double ub = (b - desfase) / periodo;
    if (!(std::fabs(ua) < 0x1p40 && std::fabs(ub) < 0x1p40)) {
        return true;
    }
    const double margen = 1e-14 * (1.0 + std::fabs(ua) + std::fabs(ub));
    return std::floor(ub + margen) >= std::ceil(ua - margen);
}

}  // namespace

const FilaRutina *fila_rutina(funcion_rutina rutina) {
    for (const FilaRutina &fila : tabla_rutinas) {
        if (fila.rutina == rutina) {
            return &fila;
        }
    }
    return nullptr;
}

Imagen imagen_rutina(const FilaRutina &fila, double a, double b) {
    const funcion_rutina f = fila.rutina;
    Imagen r{0, 0, false, false, FUNCION_DAC, false, nan, nan, nan, nan};
    switch (fila.piezas) {
        case CRECIENTE:
        case ESCALON:
            r.lo = f(a);
            r.hi = f(b);
            r.arg_lo = a;
            r.arg_hi = b;
            if (fila.piezas == ESCALON && r.lo != r.hi) {
                r.decoracion = FUNCION_DEF;
            }
            break;
        case DECRECIENTE:
            r.lo = f(b);
            r.hi = f(a);
            r.arg_lo = b;
            r.arg_hi = a;
            break;
        case MINIMO_EN_CERO:
            if (a >= 0 || b <= 0) {
                FilaRutina pieza = fila;
                pieza.piezas = a >= 0 ? CRECIENTE : DECRECIENTE;
                r = imagen_rutina(pieza, a, b);
            } else {
                const double fa = f(a);
                const double fb = f(b);
                r.lo = f(0.0);
                r.lo_exacto = true;
                r.hi = fa > fb ? fa : fb;
                r.arg_hi = fa > fb ? a : b;
            }
            break;
        case SENO:
        case COSENO: {
            const double fa = f(a);
            const double fb = f(b);
            r.lo = fa < fb ? fa : fb;
            r.hi = fa > fb ? fa : fb;
            if (std::isinf(a) || std::isinf(b)) {
                r = {-1.0, 1.0, true, true, FUNCION_DAC, true, nan, nan, nan, nan};
                break;
            }
            if (a == b) {
                break;
            }
            const double maximo = fila.piezas == SENO ? kMedioPi : 0.0;
            const double minimo = fila.piezas == SENO ? -kMedioPi : kPi;
            if (b - a >= 2 * kPi || puede_contener(a, b, maximo, 2 * kPi)) {
                r.hi = 1.0;
                r.hi_exacto = true;
            }
            if (b - a >= 2 * kPi || puede_contener(a, b, minimo, 2 * kPi)) {
                r.lo = -1.0;
                r.lo_exacto = true;
            }
            break;
        }
        case TANGENTE: {
            if (std::isinf(a) || std::isinf(b)) {
                r = {-inf, inf, true, true, FUNCION_TRV, true, nan, nan, nan, nan};
                break;
            }
            const double fa = f(a);
            const double fb = f(b);
            if (a != b && (b - a >= kPi || puede_contener(a, b, kMedioPi, kPi))) {
                // A pole may lie inside: every value, but those between
                // tan(b) and tan(a) when the pole parts them.
                r = {-inf, inf, true, true, FUNCION_TRV, false, nan, nan, nan, nan};
                if (b - a < kPi && fb < fa) {
                    r.hueco_lo = sube(fb, pasos_rango(fila.ulps));
                    r.hueco_hi = baja(fa, pasos_rango(fila.ulps));
                }
                break;
            }
            r.lo = fa;
            r.hi = fb;
            break;
        }
    }
    return r;
}

}  // namespace funcion_interno
