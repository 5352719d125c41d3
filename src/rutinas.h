// The one table of the module's routines: one row per routine with all
// that is known of it, its name forms, the routine itself, whether the
// language reads it or function_names_math adds it, its domain, monotone
// pieces and range, its error bound and its derivative. The reader, the
// extra names, the interval walk, the derivative and the text of a tree all
// read the same row; a routine with no row is a host's own, of which
// nothing is known.
#ifndef FUNCION_RUTINAS_H
#define FUNCION_RUTINAS_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "funcion.h"
#include "reglas.h"

namespace funcion_interno {

// A routine of two or three arguments, as function_names_math may offer.
using funcion_rutina2 = double (*)(double, double);
using funcion_rutina3 = double (*)(double, double, double);

// Who offers a routine: the language itself, to every text, or
// function_names_math, to a text read with a table that holds it.
enum Oferta : unsigned char {
    LENGUAJE,
    EXTRA,
};

// The monotone pieces of a routine.
enum Piezas : unsigned char {
    CRECIENTE,       // increasing on its domain
    DECRECIENTE,     // decreasing on its domain
    MINIMO_EN_CERO,  // decreasing up to 0, increasing after; its least value is f(0), exact
    SENO,            // sin: maxima at pi/2 + 2k pi, minima at -pi/2 + 2k pi
    COSENO,          // cos: maxima at 2k pi, minima at pi + 2k pi
    TANGENTE,        // tan: increasing between poles at pi/2 + k pi
    ESCALON,         // increasing by steps (floor, ceil, ...): continuous where f(lo) == f(hi)
    // Routines of several arguments, each its own kind.
    MINIMO_DE,      // min(a, b)
    MAXIMO_DE,      // max(a, b)
    HIPOTENUSA,     // hypot(a, b)
    ARCOTANGENTE2,  // atan2(y, x)
    RESTO,          // fmod(a, b)
    DONDE,          // where(c, a, b): a where c > 0, b where c <= 0
};

// The real points where a routine is defined: from lo to hi, each end open
// or closed. At a closed end outside of it the C library gives NaN; at an
// open end it gives the limit (log(0) is -inf).
struct Dominio {
    double lo;
    double hi;
    bool lo_abierto;
    bool hi_abierto;
};

// The most name forms a routine has (sin, Sin, SIN, sen, Sen, SEN), and
// the most rows the table may grow to (the reader's index has that room).
constexpr std::size_t kMaxFormas = 6;
constexpr std::size_t kMaxFilasRutinas = 64;

struct FilaRutina {
    // Its names; the first is the one the text of a tree writes, and unused
    // slots are empty.
    std::string_view nombres[kMaxFormas];
    funcion_rutina rutina;  // the routine, of one argument
    Oferta oferta;
    Piezas piezas;
    Dominio dominio;
    double rango_lo;  // the least value, of the real function and of the C library's
    double rango_hi;  // the greatest
    int ulps;         // the C library's error bound in ulps, margin included
    bool cero;        // f(0) = 0 exactly, and f(t) has the sign of t
    // The derivative in the language, as a function of x: the derivative
    // of f(u) is this with u for x, times u'. Null for a routine of several
    // arguments, whose rule the derivative writes by its kind of pieces.
    const char *derivada;
    // A routine of two or three arguments takes one of these instead of
    // `rutina`, which is then null.
    funcion_rutina2 rutina2 = nullptr;
    funcion_rutina3 rutina3 = nullptr;
    // The fault of a call of it with another count of arguments.
    const char *mensaje_aridad = nullptr;

    // The number of arguments it takes.
    int aridad() const { return rutina != nullptr ? 1 : rutina2 != nullptr ? 2 : 3; }
    // The routine as a tree's node holds it: one of several arguments is
    // kept as a pointer of one, and called as its own kind again.
    funcion_rutina clave() const {
        return rutina != nullptr    ? rutina
               : rutina2 != nullptr ? como_rutina<funcion_rutina>(rutina2)
                                    : como_rutina<funcion_rutina>(rutina3);
    }
};

// Every row of the table, for a range-for; searched from the top, so the
// routines met most often come first.
struct Filas {
    const FilaRutina *inicio;
    const FilaRutina *fin;
    const FilaRutina *begin() const { return inicio; }
    const FilaRutina *end() const { return fin; }
    std::size_t size() const { return static_cast<std::size_t>(fin - inicio); }
};
Filas filas_rutinas();

// The row of a routine (as a node holds it: see clave); null for a host's own.
// The C library's routine of one argument by its C name (rutina_c(&::exp)):
// the parameter picks it out of the overloads that some C++ libraries add
// to <math.h>, where a comparison or a choice of two could not.
constexpr funcion_rutina rutina_c(funcion_rutina rutina) { return rutina; }

const FilaRutina *fila_rutina(funcion_rutina rutina);

// The name that the text of a tree writes for a routine: the first of its
// row's names; null for a host's routine.
const char *nombre_de_rutina(funcion_rutina rutina);

// Whether `nombre` is the variable or one of the forms of a routine that
// the language reads (sin, Sin, SEN...): a host may not add such a name.
bool es_nombre_propio(std::string_view nombre);

// The module's own square root and absolute value (the language's other
// nine routines are the C library's): computed inline by the compiler, and
// recognised by address by the translation into programs, which emits the
// instruction for them.
double raiz_cuadrada(double v);
double absoluto(double v);

// The extra routines of function_names_math, each the C library's function
// of the same name (given after each), behind an address of the module's
// own so that the table tells them apart from a host's.
double arcoseno(double v);                    // asin
double arcocoseno(double v);                  // acos
double arcotangente(double v);                // atan
double arcoseno_hiperbolico(double v);        // asinh
double arcocoseno_hiperbolico(double v);      // acosh
double arcotangente_hiperbolica(double v);    // atanh
double raiz_cubica(double v);                 // cbrt
double suelo(double v);                       // floor
double techo(double v);                       // ceil
double redondeo(double v);                    // round
double truncado(double v);                    // trunc
double error_gauss(double v);                 // erf
double error_gauss_complementario(double v);  // erfc
double logaritmo2(double v);                  // log2
double exponencial2(double v);                // exp2
double exponencial_menos_uno(double v);       // expm1
double logaritmo_uno_mas(double v);           // log1p
double minimo(double a, double b);            // fmin
double maximo(double a, double b);            // fmax
double arcotangente2(double y, double x);     // atan2
double hipotenusa(double a, double b);        // hypot
double resto(double a, double b);             // fmod
// where(c, a, b): a where c > 0, b where c <= 0, NaN where c is NaN. The
// routine table holds `donde`; the block loops inline `elige_donde`.
inline double elige_donde(double c, double a, double b) {
    return c > 0 ? a : c <= 0 ? b : std::numeric_limits<double>::quiet_NaN();
}
double donde(double c, double a, double b);

// The routine's values at the ends of [a, b] and its pieces' extrema, before
// the error bound widens them.
struct Imagen {
    double lo;
    double hi;
    bool lo_exacto;  // lo needs no widening (an exact extremum)
    bool hi_exacto;
    int decoracion;
    bool puede_nan;
    double hueco_lo;
    double hueco_hi;
    // The arguments whose values lo and hi are (NaN: an extremum inside).
    double arg_lo;
    double arg_hi;
};

// The image of [a, b] (finite or not, within the routine's domain) by the
// routine of `fila`: its values at the ends and its pieces' extrema inside,
// before the walk widens them by the error bound.
Imagen imagen_rutina(const FilaRutina &fila, double a, double b);

// Whether [a, b] (finite) surely holds no multiple of pi/2, where every
// extremum of sin and cos lies; where unsure, false. The margin, in
// quarter periods, is more than ten times that of puede_contener
// (rutinas.cpp: the quotients' errors and the rounded pi's included), so
// that where this is true, puede_contener is false for every extremum of
// sin and cos; it costs two products where those cost four quotients.
// Inline: the interval walk asks it at every sin and cos.
inline bool lejos_de_cuartos(double a, double b) {
    constexpr double kDosSobrePi = 0.6366197723675814;
    const double qa = a * kDosSobrePi;
    const double qb = b * kDosSobrePi;
    if (!(std::fabs(qa) < 0x1p40 && std::fabs(qb) < 0x1p40)) {
        return false;
    }
    const double margen = 1e-12 * (1.0 + std::fabs(qa) + std::fabs(qb));
    const double desde = qa - margen;
    const double hasta = qb + margen;
    // The integer parts by truncation, made floors: no integer lies in
    // [desde, hasta] when both have one floor and desde is not whole.
    const auto suelo = [](double v) {
        const auto n = static_cast<int64_t>(v);
        return static_cast<double>(n) > v ? n - 1 : n;
    };
    const int64_t piso = suelo(desde);
    return piso == suelo(hasta) && static_cast<double>(piso) != desde;
}

}  // namespace funcion_interno

#endif
