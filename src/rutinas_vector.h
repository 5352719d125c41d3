// The C library's exp, log, pow, sin and cos computed four points at a
// time, with the C library's bits: which routine has a vector form, whether
// that form is in use in this process, and the forms themselves. The block
// loops ask here once per block; the one-point walk never does.
//
// The vector forms of exp, log and pow follow the published algorithms of
// ARM's optimized-routines (MIT licence), which the C library's own routines
// are; those of sin and cos keep a value only where its rounding is surely
// the C library's (seno_avx2.cpp).
#ifndef FUNCION_RUTINAS_VECTOR_H
#define FUNCION_RUTINAS_VECTOR_H

#include "funcion.h"

namespace funcion_interno {

// A routine over n points: ys[i] is the routine's value at xs[i]. `xs`
// and `ys` are the same array or apart.
using RutinaBloque = void (*)(const double *xs, double *ys, int n);

// pow over n points, each operand either an array or one value for every
// point (`*_fijo`, with its array null): zs[i] = pow(x_i, y_i). `zs` is
// either operand's array or apart from both.
using PotenciaBloque = void (*)(const double *xs, double xs_fijo, const double *ys, double ys_fijo,
                                double *zs, int n);

// The vector form of `rutina` (the C library's exp, log, sin or cos), or
// null: for any other routine, where the processor lacks AVX2 and FMA (then
// the C library runs another variant of its routines, whose bits these
// forms do not give), when FUNCION_NO_VECTOR_MATH holds anything but "" or "0",
// when the form's check against the C library at first use found a
// difference, and while the rounding mode is not to nearest or subnormals
// are flushed to zero.
RutinaBloque rutina_en_bloque(funcion_rutina rutina);

// pow's vector form, or null, on the same terms.
PotenciaBloque potencia_en_bloque();

// ------------------------------------------ the parts, for their tests

// The routines of one argument that have a vector form: which inputs
// their check takes.
enum RutinaVectorial { VECTOR_EXP, VECTOR_LOG, VECTOR_SIN, VECTOR_COS };

// Whether the processor has what the vector forms use (AVX2 and FMA), and
// the switch is not set: read once.
bool vectores_disponibles();

// The check made at first use: `bloque` against `referencia`, called one
// point at a time through a pointer the compiler cannot see through, over
// the inputs that matter (specials, range limits, the points where the
// argument reduction turns, inputs whose results tell the C library's
// variants apart) and a few thousand others. True when every result has
// the same bits (or both are NaN).
bool comprueba_rutina(RutinaBloque bloque, funcion_rutina referencia, RutinaVectorial cual);
bool comprueba_potencia(PotenciaBloque bloque, double (*referencia)(double, double));

// The vector forms themselves, for the processor with AVX2 and FMA only
// (null in a build for another processor). The lanes the forms do not
// cover (NaN, infinities, zeros, subnormals, arguments near the limits of
// the range, pow of a negative base with y not an integer) and the last
// n % 4 points are sent to the C library's routine. sin and cos send also
// the lanes whose rounding is not sure (about one in twenty).
extern const RutinaBloque exp_avx2;
extern const RutinaBloque log_avx2;
extern const RutinaBloque sin_avx2;
extern const RutinaBloque cos_avx2;
// exp, log, sin and cos eight points at a time, for the processor with
// AVX-512F and DQ, on the same terms.
extern const RutinaBloque exp_avx512;
extern const RutinaBloque log_avx512;
extern const RutinaBloque sin_avx512;
extern const RutinaBloque cos_avx512;
extern const PotenciaBloque pow_avx2;

}  // namespace funcion_interno

#endif
