// The vector forms of the C library's exp and log: four points at a time
// with AVX2 and FMA, each lane through exactly the operations, in the same
// order and with the same tables, that the C library's variant for such
// processors performs, so that every result has its bits. Compiled for
// AVX2 and FMA (rutinas_avx2.h says what that asks of the file), and
// nothing here runs unless the processor has them (rutinas_vector.cpp
// decides).
#include "rutinas_avx2.h"

#include <math.h>

#include <cstdint>

#include "rutinas_vector.h"

#if defined(__x86_64__) && defined(__AVX2__) && defined(__FMA__)

namespace funcion_interno {

namespace {

// ------------------------------------------------------------------- exp

// The lanes here are those with 2^-54 <= |x| < 512, where the C library
// takes its main path; the rest (tiny, huge, the two ends where the result
// may overflow or be subnormal, infinities, NaN) go to the C library.
Vector exp_4(Vector x, Enteros &aparte) {
    const Enteros cima =
        _mm256_and_si256(_mm256_srli_epi64(como_bits(x), 52), todos_enteros(0x7ff));
    aparte = _mm256_xor_si256(entre(cima, 0x3c9, 0x407), todos_enteros(~uint64_t{0}));
    Enteros ki;
    const Vector r = reduce_exp(x, ki);
    return exp_reducida(ki, r);
}

void exp_bloque(const double *xs, double *ys, int n) { recorre(xs, ys, n, ::exp, exp_4); }

// ------------------------------------------------------------------- log

// The main path, for positive normal x away from 1. Fused as in the C
// library: r = z/c - 1 as z * (1/c) - 1 (which the C source asks for);
// k ln2hi + log(c); the tail term k ln2lo with the sum before it; the
// pairs A1 + r A2 and A3 + r A4, the pair of pairs, and the r^2 A0 and
// r^3 terms each with the sum before it. r^2 and r^3 are plain products,
// and so are the sums w + r and the last one.
Vector log_lejos(Vector x) {
    Enteros i;
    Vector kd;
    const Vector z = parte_log(x, kLogDesde, i, kd);
    Vector invc;
    Vector logc;
    toma_pares(tabla_log, i, invc, logc);

    const Vector r = fusion(z, invc, todos(-1.0));
    const Vector w = fusion(kd, todos(kLn2hi), logc);
    const Vector hi = _mm256_add_pd(w, r);
    const Vector lo = fusion(kd, todos(kLn2lo), _mm256_add_pd(_mm256_sub_pd(w, hi), r));
    const Vector r2 = _mm256_mul_pd(r, r);
    const Vector par12 = fusion(r, todos(kLogA[2]), todos(kLogA[1]));
    const Vector par34 = fusion(r, todos(kLogA[4]), todos(kLogA[3]));
    const Vector r3 = _mm256_mul_pd(r, r2);
    const Vector lo2 = fusion(r2, todos(kLogA[0]), lo);
    const Vector p = fusion(par34, r2, par12);
    return _mm256_add_pd(fusion(r3, p, lo2), hi);
}

// Near 1, 1 - 2^-4 <= x < 1 + 0x1.09p-4. Fused as in the C library: the
// polynomial's pairs B1 + r B2, B4 + r B5, B7 + r B8, their r^2 terms,
// r^3 B10, and each r^3 step of the nesting, the last with lo; and in the
// exact split of r, r + r 2^27 and the 2^27 r taken from it, then
// rhi^2 B0 added to r and to r - hi, and B0 rlo (rhi + r) to lo. r^2,
// r^3, rhi^2, B0 rlo and the differences and sums are plain.
Vector log_cerca(Vector x) {
    const Vector r = _mm256_sub_pd(x, todos(1.0));
    const Vector r2 = _mm256_mul_pd(r, r);
    const Vector r3 = _mm256_mul_pd(r, r2);
    const Vector q1 = fusion(r2, todos(kLogB[3]), fusion(r, todos(kLogB[2]), todos(kLogB[1])));
    const Vector q2 = fusion(r2, todos(kLogB[6]), fusion(r, todos(kLogB[5]), todos(kLogB[4])));
    Vector q3 = fusion(r2, todos(kLogB[9]), fusion(r, todos(kLogB[8]), todos(kLogB[7])));
    q3 = fusion(r3, todos(kLogB[10]), q3);
    const Vector polinomio = fusion(fusion(q3, r3, q2), r3, q1);

    const Vector dos27 = todos(0x1p27);
    const Vector rhi = fusion_resta(dos27, r, fusion(r, dos27, r));
    const Vector rlo = _mm256_sub_pd(r, rhi);
    const Vector rhi2 = _mm256_mul_pd(rhi, rhi);
    const Vector b0 = todos(kLogB[0]);
    const Vector hi = fusion(rhi2, b0, r);
    Vector lo = fusion(rhi2, b0, _mm256_sub_pd(r, hi));
    lo = fusion(_mm256_mul_pd(b0, rlo), _mm256_add_pd(r, rhi), lo);
    return _mm256_add_pd(hi, fusion(polinomio, r3, lo));
}

// The lanes here are the positive normal x; zeros, subnormals, negatives,
// infinities and NaN go to the C library.
Vector log_4(Vector x, Enteros &aparte) {
    const Enteros ix = como_bits(x);
    const Enteros cima = _mm256_srli_epi64(ix, 48);
    aparte = _mm256_xor_si256(entre(cima, 0x0010, 0x7fef), todos_enteros(~uint64_t{0}));
    const Enteros cerca =
        entre(ix, static_cast<int64_t>(kCercaDesde), static_cast<int64_t>(kCercaHasta) - 1);
    const int carriles_cerca = _mm256_movemask_pd(como_doble(cerca));
    if (carriles_cerca == 0) {
        return log_lejos(x);
    }
    if (carriles_cerca == 0xf) {
        return log_cerca(x);
    }
    return _mm256_blendv_pd(log_lejos(x), log_cerca(x), como_doble(cerca));
}

void log_bloque(const double *xs, double *ys, int n) { recorre(xs, ys, n, ::log, log_4); }

}  // namespace

const RutinaBloque exp_avx2 = exp_bloque;
const RutinaBloque log_avx2 = log_bloque;

}  // namespace funcion_interno

#else

namespace funcion_interno {

const RutinaBloque exp_avx2 = nullptr;
const RutinaBloque log_avx2 = nullptr;

}  // namespace funcion_interno

#endif
