// The one table of the module's routines, and the image of an interval by a
// routine's pieces. A routine is one row here: its names, the routine, who
// offers it, its domain, pieces, range, error bound and derivative; the
// reader, function_names_math, the intervals, the derivative and the text
// of a tree take it from that row.
#include "rutinas.h"

#include <math.h>

#include <array>
#include <cmath>
#include <iterator>
#include <limits>

#include "redondeo_dirigido.h"

namespace funcion_interno {

// ------------------------------------------------------------ the routines

// Computed inline by the compiler: a call of either costs one instruction.
double raiz_cuadrada(double v) { return std::sqrt(v); }
double absoluto(double v) { return std::fabs(v); }

// Each the C library's function of its C name (of <math.h>, not an
// overload set of <cmath>), behind an address of the module's own.
double arcoseno(double v) { return ::asin(v); }
double arcocoseno(double v) { return ::acos(v); }
double arcotangente(double v) { return ::atan(v); }
double arcoseno_hiperbolico(double v) { return ::asinh(v); }
double arcocoseno_hiperbolico(double v) { return ::acosh(v); }
double arcotangente_hiperbolica(double v) { return ::atanh(v); }
double raiz_cubica(double v) { return ::cbrt(v); }
double suelo(double v) { return ::floor(v); }
double techo(double v) { return ::ceil(v); }
double redondeo(double v) { return ::round(v); }
double truncado(double v) { return ::trunc(v); }
double error_gauss(double v) { return ::erf(v); }
double error_gauss_complementario(double v) { return ::erfc(v); }
double logaritmo2(double v) { return ::log2(v); }
double exponencial2(double v) { return ::exp2(v); }
double exponencial_menos_uno(double v) { return ::expm1(v); }
double logaritmo_uno_mas(double v) { return ::log1p(v); }
double minimo(double a, double b) { return ::fmin(a, b); }
double maximo(double a, double b) { return ::fmax(a, b); }
double arcotangente2(double y, double x) { return ::atan2(y, x); }
double hipotenusa(double a, double b) { return ::hypot(a, b); }
double resto(double a, double b) { return ::fmod(a, b); }
double donde(double c, double a, double b) { return elige_donde(c, a, b); }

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

// The language's routines are the C library's double functions, taken by
// their C names (a function of <math.h>, not an overload set of <cmath>),
// but square root and absolute value, the module's own. The reader tries
// the longest of the names that match, so no order is needed between sin
// and sinh.
//
// The error bounds are glibc's published maxima for x86-64 (libm-test-ulps:
// 1 ulp for sin, cos, tan, exp, log; 2 for log10, sinh, cosh, tanh), which
// round up errors measured near half an ulp for the first five; the square
// root is rounded correctly, the absolute value exact. Over a range the
// walk widens by twice the bound and one step more.
//
// The extra routines' ranges are the real ones widened to the doubles
// beyond, where the C library's rounding may put a value (asin(1) is pi/2
// rounded up); their bounds are glibc's published ones with a margin, and
// a step function is exact. Every derivative is written in the language's
// own names, so that it reads without a table (2^x for exp2, |x|^(2/3) for
// cbrt(x)^2).
constexpr FilaRutina tabla_rutinas[] = {
    // clang-format off
    {{"sin", "Sin", "SIN", "sen", "Sen", "SEN"}, &::sin, LENGUAJE, SENO, todos, -1.0, 1.0, 1, true, "cos(x)"},
    {{"cos", "Cos", "COS"}, &::cos, LENGUAJE, COSENO, todos, -1.0, 1.0, 1, false, "-sin(x)"},
    {{"exp", "Exp", "EXP"}, &::exp, LENGUAJE, CRECIENTE, todos, 0.0, inf, 1, false, "exp(x)"},
    {{"log", "Log", "LOG"}, &::log, LENGUAJE, CRECIENTE, positivos, -inf, inf, 1, false, "1/x"},
    {{"sqrt", "Sqrt", "SQRT"}, raiz_cuadrada, LENGUAJE, CRECIENTE, no_negativos, 0.0, inf, 1, true, "0.5/sqrt(x)"},
    {{"abs", "Abs", "ABS"}, absoluto, LENGUAJE, MINIMO_EN_CERO, todos, 0.0, inf, 0, true, "x/abs(x)"},
    {{"tan", "Tan", "TAN"}, &::tan, LENGUAJE, TANGENTE, todos, -inf, inf, 1, true, "1+tan(x)^2"},
    {{"log10", "Log10", "LOG10"}, &::log10, LENGUAJE, CRECIENTE, positivos, -inf, inf, 2, false, "0.43429448190325182765/x"},
    {{"sinh", "SinH", "SINH", "senh", "SenH", "SENH"}, &::sinh, LENGUAJE, CRECIENTE, todos, -inf, inf, 2, true, "cosh(x)"},
    {{"cosh", "CosH", "COSH"}, &::cosh, LENGUAJE, MINIMO_EN_CERO, todos, 1.0, inf, 2, false, "sinh(x)"},
    {{"tanh", "TanH", "TANH"}, &::tanh, LENGUAJE, CRECIENTE, todos, -1.0, 1.0, 2, true, "1-tanh(x)^2"},
    {{"asin"}, arcoseno, EXTRA, CRECIENTE, menos_uno_a_uno, -kMedioPiArriba, kMedioPiArriba, 2, true, "1/sqrt(1-x*x)"},
    {{"acos"}, arcocoseno, EXTRA, DECRECIENTE, menos_uno_a_uno, 0.0, kPiArriba, 2, false, "-1/sqrt(1-x*x)"},
    {{"atan"}, arcotangente, EXTRA, CRECIENTE, todos, -kMedioPiArriba, kMedioPiArriba, 2, true, "1/(1+x*x)"},
    {{"asinh"}, arcoseno_hiperbolico, EXTRA, CRECIENTE, todos, -inf, inf, 4, true, "1/sqrt(x*x+1)"},
    {{"acosh"}, arcocoseno_hiperbolico, EXTRA, CRECIENTE, desde_uno, 0.0, inf, 4, false, "1/sqrt(x*x-1)"},
    {{"atanh"}, arcotangente_hiperbolica, EXTRA, CRECIENTE, entre_menos_uno_y_uno, -inf, inf, 4, true, "1/(1-x*x)"},
    {{"cbrt"}, raiz_cubica, EXTRA, CRECIENTE, todos, -inf, inf, 4, true, "1/(3*abs(x)^(2/3))"},
    {{"floor"}, suelo, EXTRA, ESCALON, todos, -inf, inf, 0, false, "0"},
    {{"ceil"}, techo, EXTRA, ESCALON, todos, -inf, inf, 0, false, "0"},
    {{"round"}, redondeo, EXTRA, ESCALON, todos, -inf, inf, 0, false, "0"},
    {{"trunc"}, truncado, EXTRA, ESCALON, todos, -inf, inf, 0, false, "0"},
    {{"erf"}, error_gauss, EXTRA, CRECIENTE, todos, -1.0, 1.0, 2, true, "1.1283791670955126*exp(-(x*x))"},
    {{"erfc"}, error_gauss_complementario, EXTRA, DECRECIENTE, todos, 0.0, 2.0, 8, false, "-1.1283791670955126*exp(-(x*x))"},
    {{"log2"}, logaritmo2, EXTRA, CRECIENTE, positivos, -inf, inf, 2, false, "1.4426950408889634/x"},
    {{"exp2"}, exponencial2, EXTRA, CRECIENTE, todos, 0.0, inf, 2, false, "0.6931471805599453*2^x"},
    {{"expm1"}, exponencial_menos_uno, EXTRA, CRECIENTE, todos, -1.0, inf, 2, true, "exp(x)"},
    {{"log1p"}, logaritmo_uno_mas, EXTRA, CRECIENTE, desde_menos_uno, -inf, inf, 2, true, "1/(1+x)"},
    // Routines of several arguments: min and max are fmin and fmax (a NaN
    // argument gives the other), the others the C library's of their names.
    {{"min"}, nullptr, EXTRA, MINIMO_DE, todos, -inf, inf, 0, false, nullptr, minimo, nullptr, "min takes 2 arguments"},
    {{"max"}, nullptr, EXTRA, MAXIMO_DE, todos, -inf, inf, 0, false, nullptr, maximo, nullptr, "max takes 2 arguments"},
    {{"atan2"}, nullptr, EXTRA, ARCOTANGENTE2, todos, -kPiArriba, kPiArriba, 2, false, nullptr, arcotangente2, nullptr, "atan2 takes 2 arguments"},
    {{"hypot"}, nullptr, EXTRA, HIPOTENUSA, todos, 0.0, inf, 1, false, nullptr, hipotenusa, nullptr, "hypot takes 2 arguments"},
    {{"fmod"}, nullptr, EXTRA, RESTO, todos, -inf, inf, 0, false, nullptr, resto, nullptr, "fmod takes 2 arguments"},
    {{"where"}, nullptr, EXTRA, DONDE, todos, -inf, inf, 0, false, nullptr, nullptr, donde, "where takes 3 arguments"},
    // clang-format on
};
static_assert(std::size(tabla_rutinas) <= kMaxFilasRutinas, "the reader's index needs room");

// Each row's routine of one argument (null for one of several), in the
// rows' order and close together: the interval walk looks one up at every
// call, and the rows themselves lie a few cache lines apart.
using RutinasDeFilas = std::array<funcion_rutina, std::size(tabla_rutinas)>;
constexpr RutinasDeFilas rutinas_de_la_tabla() {
    RutinasDeFilas rutinas{};
    for (std::size_t i = 0; i < rutinas.size(); ++i) {
        rutinas[i] = tabla_rutinas[i].rutina;
    }
    return rutinas;
}
constexpr RutinasDeFilas rutinas_de_filas = rutinas_de_la_tabla();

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

Filas filas_rutinas() { return {std::begin(tabla_rutinas), std::end(tabla_rutinas)}; }

const FilaRutina *fila_rutina(funcion_rutina rutina) {
    if (rutina == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < rutinas_de_filas.size(); ++i) {
        if (rutinas_de_filas[i] == rutina) {
            return &tabla_rutinas[i];
        }
    }
    // A routine of several arguments, held by its key.
    for (const FilaRutina &fila : tabla_rutinas) {
        if (fila.rutina == nullptr && fila.clave() == rutina) {
            return &fila;
        }
    }
    return nullptr;
}

const char *nombre_de_rutina(funcion_rutina rutina) {
    const FilaRutina *fila = fila_rutina(rutina);
    return fila != nullptr ? fila->nombres[0].data() : nullptr;
}

bool es_nombre_propio(std::string_view nombre) {
    if (nombre == "x") {
        return true;
    }
    for (const FilaRutina &fila : tabla_rutinas) {
        for (const std::string_view forma : fila.nombres) {
            if (fila.oferta == LENGUAJE && !forma.empty() && forma == nombre) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// The image of [a, b] by a monotone routine (by steps too: continuous only
// where f(a) == f(b)).
Imagen imagen_monotona(funcion_rutina f, Piezas piezas, double a, double b) {
    Imagen r{0, 0, false, false, FUNCION_DAC, false, nan, nan, nan, nan};
    const bool creciente = piezas != DECRECIENTE;
    r.arg_lo = creciente ? a : b;
    r.arg_hi = creciente ? b : a;
    r.lo = f(r.arg_lo);
    r.hi = f(r.arg_hi);
    if (piezas == ESCALON && r.lo != r.hi) {
        r.decoracion = FUNCION_DEF;
    }
    return r;
}

// abs and cosh: decreasing up to 0, increasing after; f(0) exact.
Imagen imagen_minimo_en_cero(funcion_rutina f, double a, double b) {
    if (a >= 0 || b <= 0) {
        return imagen_monotona(f, a >= 0 ? CRECIENTE : DECRECIENTE, a, b);
    }
    Imagen r{0, 0, false, false, FUNCION_DAC, false, nan, nan, nan, nan};
    const double fa = f(a);
    const double fb = f(b);
    r.lo = f(0.0);
    r.lo_exacto = true;
    r.hi = fa > fb ? fa : fb;
    r.arg_hi = fa > fb ? a : b;
    return r;
}

// sin and cos: the values at the ends, and 1 or -1 where a maximum or a
// minimum may lie inside.
Imagen imagen_periodica(funcion_rutina f, Piezas piezas, double a, double b) {
    if (std::isinf(a) || std::isinf(b)) {
        return {-1.0, 1.0, true, true, FUNCION_DAC, true, nan, nan, nan, nan};
    }
    Imagen r{0, 0, false, false, FUNCION_DAC, false, nan, nan, nan, nan};
    const double fa = f(a);
    const double fb = f(b);
    r.lo = fa < fb ? fa : fb;
    r.hi = fa > fb ? fa : fb;
    if (a == b) {
        return r;
    }
    if (lejos_de_cuartos(a, b)) {
        return r;
    }
    const double maximo = piezas == SENO ? kMedioPi : 0.0;
    const double minimo = piezas == SENO ? -kMedioPi : kPi;
    if (b - a >= 2 * kPi || puede_contener(a, b, maximo, 2 * kPi)) {
        r.hi = 1.0;
        r.hi_exacto = true;
    }
    if (b - a >= 2 * kPi || puede_contener(a, b, minimo, 2 * kPi)) {
        r.lo = -1.0;
        r.lo_exacto = true;
    }
    return r;
}

// tan: increasing between its poles; across one, every value but those
// between tan(b) and tan(a).
Imagen imagen_tangente(const FilaRutina &fila, double a, double b) {
    if (std::isinf(a) || std::isinf(b)) {
        return {-inf, inf, true, true, FUNCION_TRV, true, nan, nan, nan, nan};
    }
    const double fa = fila.rutina(a);
    const double fb = fila.rutina(b);
    if (a != b && (b - a >= kPi || puede_contener(a, b, kMedioPi, kPi))) {
        Imagen r{-inf, inf, true, true, FUNCION_TRV, false, nan, nan, nan, nan};
        if (b - a < kPi && fb < fa) {
            r.hueco_lo = sube(fb, pasos_rango(fila.ulps));
            r.hueco_hi = baja(fa, pasos_rango(fila.ulps));
        }
        return r;
    }
    return {fa, fb, false, false, FUNCION_DAC, false, nan, nan, nan, nan};
}

}  // namespace

Imagen imagen_rutina(const FilaRutina &fila, double a, double b) {
    switch (fila.piezas) {
        case CRECIENTE:
        case DECRECIENTE:
        case ESCALON:
            return imagen_monotona(fila.rutina, fila.piezas, a, b);
        case MINIMO_EN_CERO:
            return imagen_minimo_en_cero(fila.rutina, a, b);
        case SENO:
        case COSENO:
            return imagen_periodica(fila.rutina, fila.piezas, a, b);
        case TANGENTE:
            return imagen_tangente(fila, a, b);
        default:  // a routine of several arguments: intervalo_varias.cpp
            break;
    }
    return {-inf, inf, true, true, FUNCION_TRV, true, nan, nan, nan, nan};
}

}  // namespace funcion_interno
