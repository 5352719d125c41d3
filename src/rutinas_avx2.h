// What the vector forms of exp, log and pow share (rutinas_avx2.cpp holds
// exp and log, potencia_avx2.cpp pow, rutinas_avx512.cpp exp and log on
// eight lanes): their tables and constants, the arithmetic of four lanes,
// the hand-off of the lanes a form does not cover to the C library, exp's
// reduction and polynomial, and the split of x for a logarithm. The sine's
// forms (seno_avx2.cpp) use the lane arithmetic and the hand-off.
// Only the files compiled for AVX2 and FMA include it. Its functions are
// inline in an unnamed namespace, so that no file defines a weak symbol:
// no function compiled for AVX2 can stand in for one of the rest of the
// module.
//
// The algorithms and their tables are those of ARM's optimized-routines
// (Copyright (c) 2018 Arm Limited, MIT licence), which the C library ships
// as its exp, log and pow. The C library builds its variant for AVX2 and FMA
// from the same C source with the compiler's contraction on; where that
// compiler fused a multiply and an add, so do these forms, and nowhere else.
// The files are compiled with -ffp-contract=off, so every fusion is written
// out (_mm256_fmadd_pd): a fusion the compiler chose by itself would give
// other bits.
#ifndef FUNCION_RUTINAS_AVX2_H
#define FUNCION_RUTINAS_AVX2_H

#include <cstdint>

#include "rutinas_vector.h"

#if defined(__x86_64__) && defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>

namespace funcion_interno {

// ---------------------------------------------------------------- tables

// 2^(k/128) for k in [0, 128) as two words: the tail T[k] (a double's
// bits) and H[k]'s bits less k << 45, with 2^(k/128) ~= H[k] * (1 + T[k]).
extern const uint64_t tabla_exp[2 * 128];
// For each of 128 subintervals of [0x1.6p-1, 0x1.6p0): 1/c and log(c),
// c near the subinterval's centre.
extern const double tabla_log[2 * 128];
// pow's logarithm: for each of 128 subintervals, 1/c, log(c) and log(c)'s
// tail, and a zero that makes a row one load of four words.
extern const double tabla_log_pow[4 * 128];

namespace {

// ------------------------------------------------------- lane arithmetic

using Vector = __m256d;
using Enteros = __m256i;

inline Vector todos(double v) { return _mm256_set1_pd(v); }
inline Enteros todos_enteros(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
inline Vector como_doble(Enteros v) { return _mm256_castsi256_pd(v); }
inline Enteros como_bits(Vector v) { return _mm256_castpd_si256(v); }

// a * b + c rounded once: written only where the C library's variant fuses.
inline Vector fusion(Vector a, Vector b, Vector c) { return _mm256_fmadd_pd(a, b, c); }
// c - a * b rounded once.
inline Vector fusion_resta(Vector a, Vector b, Vector c) { return _mm256_fnmadd_pd(a, b, c); }

// The rows `fila` of a table of two words a row, as the four rows' first
// words and their second words. Four loads of a row each and two shuffles
// cost less than two gathers.
struct Filas {
    alignas(32) int64_t i[4];
    explicit Filas(Enteros fila) { _mm256_store_si256(reinterpret_cast<__m256i *>(i), fila); }
};

inline void toma_pares(const double *tabla, Enteros fila, Vector &primeros, Vector &segundos) {
    const Filas f(fila);
    // Rows 0 and 2 in one register, 1 and 3 in the other: each 128-bit
    // half then holds two rows' words side by side.
    const Vector par02 =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(tabla + 2 * f.i[0])),
                             _mm_loadu_pd(tabla + 2 * f.i[2]), 1);
    const Vector par13 =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(tabla + 2 * f.i[1])),
                             _mm_loadu_pd(tabla + 2 * f.i[3]), 1);
    primeros = _mm256_unpacklo_pd(par02, par13);
    segundos = _mm256_unpackhi_pd(par02, par13);
}

inline void toma_pares(const uint64_t *tabla, Enteros fila, Enteros &primeros, Enteros &segundos) {
    const Filas f(fila);
    const auto *filas = reinterpret_cast<const __m128i *>(tabla);
    const Enteros par02 =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(filas + f.i[0])),
                                _mm_loadu_si128(filas + f.i[2]), 1);
    const Enteros par13 =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(filas + f.i[1])),
                                _mm_loadu_si128(filas + f.i[3]), 1);
    primeros = _mm256_unpacklo_epi64(par02, par13);
    segundos = _mm256_unpackhi_epi64(par02, par13);
}

// The four words of the rows `fila` of a table of four words a row.
inline void toma_filas(const double *tabla, Enteros fila, Vector &w0, Vector &w1, Vector &w2,
                       Vector &w3) {
    const Filas f(fila);
    const Vector r0 = _mm256_loadu_pd(tabla + 4 * f.i[0]);
    const Vector r1 = _mm256_loadu_pd(tabla + 4 * f.i[1]);
    const Vector r2 = _mm256_loadu_pd(tabla + 4 * f.i[2]);
    const Vector r3 = _mm256_loadu_pd(tabla + 4 * f.i[3]);
    const Vector bajos01 = _mm256_unpacklo_pd(r0, r1);  // r0[0] r1[0] r0[2] r1[2]
    const Vector altos01 = _mm256_unpackhi_pd(r0, r1);  // r0[1] r1[1] r0[3] r1[3]
    const Vector bajos23 = _mm256_unpacklo_pd(r2, r3);
    const Vector altos23 = _mm256_unpackhi_pd(r2, r3);
    w0 = _mm256_permute2f128_pd(bajos01, bajos23, 0x20);
    w1 = _mm256_permute2f128_pd(altos01, altos23, 0x20);
    w2 = _mm256_permute2f128_pd(bajos01, bajos23, 0x31);
    w3 = _mm256_permute2f128_pd(altos01, altos23, 0x31);
}

// Its first three words (the compiler drops the fourth's shuffle).
inline void toma_ternas(const double *tabla, Enteros fila, Vector &primeros, Vector &segundos,
                        Vector &terceros) {
    Vector cuartos;
    toma_filas(tabla, fila, primeros, segundos, terceros, cuartos);
}

// Lanes whose signed 64-bit integer lies in [desde, hasta].
inline Enteros entre(Enteros v, int64_t desde, int64_t hasta) {
    return _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(desde), v),
                                               _mm256_cmpgt_epi64(v, _mm256_set1_epi64x(hasta))),
                               _mm256_set1_epi64x(-1));
}

// k as a double, for a signed 12-bit k held in the top 12 bits of `v`
// (AVX2 has neither the arithmetic 64-bit shift nor the conversion): 2^52
// plus k + 2048 is exact, and so is taking 2^52 + 2048 away again.
inline Vector exponente_doble(Enteros v) {
    const Enteros desplazado = _mm256_xor_si256(_mm256_srli_epi64(v, 52), todos_enteros(0x800));
    return _mm256_sub_pd(como_doble(_mm256_or_si256(desplazado, todos_enteros(0x4330000000000000))),
                         todos(0x1.00000000008p52));
}

// Where `aparte` has lanes, their values from the C library instead:
// ys[j] = escalar(a[j], b[j]) for each such lane j, a and b its operands
// (saved before the store over them, where ys is an operand's array).
template <typename Escalar>
inline void a_la_biblioteca(Enteros aparte, Vector a, Vector b, double *ys, Escalar escalar) {
    const int carriles = _mm256_movemask_pd(como_doble(aparte));
    if (carriles != 0) {
        alignas(32) double primeros[4];
        alignas(32) double segundos[4];
        _mm256_store_pd(primeros, a);
        _mm256_store_pd(segundos, b);
        for (int j = 0; j < 4; ++j) {
            if ((carriles >> j & 1) != 0) {
                ys[j] = escalar(primeros[j], segundos[j]);
            }
        }
    }
}

// Lanes set aside for later, with their places: appended without a branch
// that depends on the data (each lane is written, and the count grows by
// the lanes asked for), so that a form that sets aside one lane in twenty
// pays no mispredicted branch for it. The owner empties the list whenever
// `llena`, and at the end.
struct Apartados {
    static constexpr int kCapacidad = 256;
    alignas(32) double x[kCapacidad + 4];
    int en[kCapacidad + 4];
    int cuantos = 0;

    void pon(Enteros aparte, Vector v, int base) {
        alignas(32) double carriles[4];
        _mm256_store_pd(carriles, v);
        const int mascara = _mm256_movemask_pd(como_doble(aparte));
        for (int j = 0; j < 4; ++j) {
            x[cuantos] = carriles[j];
            en[cuantos] = base + j;
            cuantos += mascara >> j & 1;
        }
    }
    bool llena() const { return cuantos > kCapacidad - 4; }
};

// Runs a form over n points, four at a time, the lanes that it does not
// cover and the last n % 4 points by the C library's routine. `nucleo`
// takes four x and returns their values and, in `aparte`, the lanes to
// leave to the C library.
template <typename Nucleo>
inline void recorre(const double *xs, double *ys, int n, double (*escalar)(double), Nucleo nucleo) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Vector x = _mm256_loadu_pd(xs + i);
        Enteros aparte;
        const Vector y = nucleo(x, aparte);
        _mm256_storeu_pd(ys + i, y);
        a_la_biblioteca(aparte, x, x, ys + i, [escalar](double v, double) { return escalar(v); });
    }
    for (; i < n; ++i) {
        ys[i] = escalar(xs[i]);
    }
}

// ------------------------------------------------------------------- exp

// exp(x) = 2^(k/128) exp(r), x = k ln2/128 + r, |r| <= ln2/256; 2^(k/128)
// from the table, exp(r) - 1 by a polynomial of degree 5.
constexpr double kInvLn2N = 0x1.71547652b82fep7;       // 128 / ln 2
constexpr double kNegLn2hiN = -0x1.62e42fefa0000p-8;   // -ln 2 / 128, high part
constexpr double kNegLn2loN = -0x1.cf79abc9e3b3ap-47;  // and the rest
constexpr double kRedondea = 0x1.8p52;                 // added, rounds to an integer
constexpr double kExpC2 = 0x1.ffffffffffdbdp-2;
constexpr double kExpC3 = 0x1.555555555543cp-3;
constexpr double kExpC4 = 0x1.55555cf172b91p-5;
constexpr double kExpC5 = 0x1.1111167a4d017p-7;

// The reduction of x: r, and in `ki` the bits whose low ones are k.
// Fused as in the C library: the scaled rounding x * 128/ln2 + shift, and
// both steps, x + k*hi and then + k*lo.
inline Vector reduce_exp(Vector x, Enteros &ki) {
    const Vector kd_desplazado = fusion(x, todos(kInvLn2N), todos(kRedondea));
    ki = como_bits(kd_desplazado);
    const Vector kd = _mm256_sub_pd(kd_desplazado, todos(kRedondea));
    const Vector r = fusion(kd, todos(kNegLn2hiN), x);
    return fusion(kd, todos(kNegLn2loN), r);
}

// 2^(k/128) exp(r) for the reduced r and k's bits `ki`. Fused as in the C
// library: the inner pairs C2 + r*C3 and C4 + r*C5 of the polynomial, and
// each of its two outer terms with the sum before it, while r^2 and r^4
// are plain products; and scale + scale*tmp.
inline Vector exp_reducida(Enteros ki, Vector r) {
    // 2^(k/128) ~= scale * (1 + tail): the table's two words for k % 128,
    // k / 128 added into the exponent.
    Enteros bits_cola;
    Enteros bits_h;
    toma_pares(tabla_exp, _mm256_and_si256(ki, todos_enteros(127)), bits_cola, bits_h);
    const Vector cola = como_doble(bits_cola);
    const Vector escala = como_doble(_mm256_add_epi64(bits_h, _mm256_slli_epi64(ki, 45)));

    // tmp = tail + r + r^2 (C2 + r C3) + r^4 (C4 + r C5).
    const Vector r2 = _mm256_mul_pd(r, r);
    const Vector par1 = fusion(r, todos(kExpC3), todos(kExpC2));
    const Vector par2 = fusion(r, todos(kExpC5), todos(kExpC4));
    Vector tmp = _mm256_add_pd(cola, r);
    tmp = fusion(r2, par1, tmp);
    tmp = fusion(_mm256_mul_pd(r2, r2), par2, tmp);
    return fusion(escala, tmp, escala);
}

// ------------------------------------------------------------------- log

// log(x) = k ln2 + log(c) + log1p(z/c - 1), x = 2^k z, with c and log(c)
// from the table; near 1 a polynomial of degree 12 in x - 1 alone.
constexpr uint64_t kLogDesde = 0x3fe6000000000000;    // z lies in [this, twice this)
constexpr uint64_t kCercaDesde = 0x3fee000000000000;  // 1 - 2^-4: near 1 from here
constexpr uint64_t kCercaHasta = 0x3ff1090000000000;  // 1 + 0x1.09p-4: to here
constexpr double kLogA[5] = {-0x1.0000000000001p-1, 0x1.555555551305bp-2, -0x1.fffffffeb459p-3,
                             0x1.999b324f10111p-3, -0x1.55575e506c89fp-3};
constexpr double kLogB[11] = {-0x1p-1,
                              0x1.5555555555577p-2,
                              -0x1.ffffffffffdcbp-3,
                              0x1.999999995dd0cp-3,
                              -0x1.55555556745a7p-3,
                              0x1.24924a344de3p-3,
                              -0x1.fffffa4423d65p-4,
                              0x1.c7184282ad6cap-4,
                              -0x1.999eb43b068ffp-4,
                              0x1.78182f7afd085p-4,
                              -0x1.5521375d145cdp-4};

constexpr double kLn2hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2lo = 0x1.ef35793c76730p-45;

// x = 2^k z, positive and normal, with z in [desde, 2 desde): returns z;
// `fila` is the row of z's subinterval in a table of 128, `kd` is k.
inline Vector parte_log(Vector x, uint64_t desde, Enteros &fila, Vector &kd) {
    const Enteros ix = como_bits(x);
    const Enteros tmp = _mm256_sub_epi64(ix, todos_enteros(desde));
    fila = _mm256_and_si256(_mm256_srli_epi64(tmp, 45), todos_enteros(127));
    kd = exponente_doble(tmp);
    return como_doble(
        _mm256_sub_epi64(ix, _mm256_and_si256(tmp, todos_enteros(0xfff0000000000000))));
}

}  // namespace

}  // namespace funcion_interno

#endif

#endif
