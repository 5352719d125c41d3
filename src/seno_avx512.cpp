// sin and cos eight points at a time with AVX-512: the method of
// seno_avx2.cpp (the reasons, the bounds and the margin are written there),
// with a table small enough for registers and the lanes' choices in mask
// registers. Compiled for AVX-512F and DQ, and nothing here runs unless the
// processor has them (rutinas_vector.cpp decides).
#include <math.h>

#include <cstdint>

#include "rutinas_avx512.h"
#include "rutinas_vector.h"
#include "seno_avx2.h"

#if defined(__x86_64__) && defined(__AVX512F__) && defined(__AVX512DQ__)

namespace funcion_interno {

namespace {

constexpr double kRedondea = 0x1.8p52;  // added, rounds to an integer

inline Ocho suma_exacta(Ocho a, Ocho b, Ocho &e) {
    const Ocho s = _mm512_add_pd(a, b);
    const Ocho bv = _mm512_sub_pd(s, a);
    e = _mm512_add_pd(_mm512_sub_pd(a, _mm512_sub_pd(s, bv)), _mm512_sub_pd(b, bv));
    return s;
}

inline Ocho suma_rapida(Ocho a, Ocho b, Ocho &e) {
    const Ocho s = _mm512_add_pd(a, b);
    e = _mm512_sub_pd(b, _mm512_sub_pd(s, a));
    return s;
}

// A column of the table of j/32 at the rows `fila` (0 to 31): two
// lookups of sixteen in registers, chosen by the row's bit 4.
inline Ocho columna(const double *c, OchoEnteros fila, Mascara alta) {
    const Ocho baja = _mm512_permutex2var_pd(_mm512_load_pd(c), fila, _mm512_load_pd(c + 8));
    const Ocho alta_v =
        _mm512_permutex2var_pd(_mm512_load_pd(c + 16), fila, _mm512_load_pd(c + 24));
    return _mm512_mask_blend_pd(alta, baja, alta_v);
}

// The method of seno_avx2.cpp, with the table of sin and cos at j/32 held
// in registers where that form reads rows of j/64 from memory: r's sign is
// set apart (sin r = -sin|r|, cos r = cos|r|), |r| = j/32 + t with |t| <=
// 1/64, and the same polynomials, whose error at that |t| stays within
// 2^-66. The lanes kept (`guarda`) are those of seno_avx2.cpp.
template <bool kCoseno>
Ocho seno_8(Ocho x_dado, Mascara &guarda) {
    const Ocho x_abs = _mm512_abs_pd(x_dado);
    const Mascara dentro = _mm512_cmp_pd_mask(x_abs, ocho(0x1p-20), _CMP_GE_OQ) &
                           _mm512_cmp_pd_mask(x_abs, ocho(0x1p20), _CMP_LT_OQ);
    const Ocho x = _mm512_mask_blend_pd(dentro, ocho(1.0), x_dado);

    const Ocho k_desplazado = _mm512_fmadd_pd(x, ocho(kDosSobrePi), ocho(kRedondea));
    const Ocho k = _mm512_sub_pd(k_desplazado, ocho(kRedondea));
    const Ocho d = _mm512_fnmadd_pd(k, ocho(medio_pi_en_tres[0]), x);
    Ocho l;
    const Ocho h = suma_exacta(d, _mm512_mul_pd(k, ocho(-medio_pi_en_tres[1])), l);
    l = _mm512_fnmadd_pd(k, ocho(medio_pi_en_tres[2]), l);
    Ocho rl;
    const Ocho rh = suma_rapida(h, l, rl);

    // The quadrant: odd takes cos r, 2 and 3 the opposite sign; sin r takes
    // r's sign too.
    OchoEnteros cuadrante = como_bits8(k_desplazado);
    if (kCoseno) {
        cuadrante = _mm512_add_epi64(cuadrante, ocho_enteros(1));
    }
    const Mascara impar = _mm512_test_epi64_mask(cuadrante, ocho_enteros(1));
    const OchoEnteros signo_r = _mm512_and_si512(como_bits8(rh), ocho_enteros(uint64_t{1} << 63));
    const OchoEnteros signo_k = _mm512_slli_epi64(_mm512_and_si512(cuadrante, ocho_enteros(2)), 62);
    const OchoEnteros signo =
        _mm512_mask_xor_epi64(signo_k, static_cast<Mascara>(~impar), signo_k, signo_r);
    const Ocho ra = _mm512_abs_pd(rh);
    const Ocho rla = como_doble8(_mm512_xor_si512(como_bits8(rl), signo_r));

    // |r| = j/32 + t: t = |rh| - j/32 is exact, the two being within a
    // factor of 2 of each other (or j = 0). j's bits are the low ones of
    // j + kRedondea.
    const Ocho j_desplazado = _mm512_fmadd_pd(ra, ocho(32.0), ocho(kRedondea));
    const Ocho j = _mm512_sub_pd(j_desplazado, ocho(kRedondea));
    const Ocho th = _mm512_fnmadd_pd(j, ocho(1.0 / 32), ra);
    const OchoEnteros fila = como_bits8(j_desplazado);
    const Mascara alta = _mm512_test_epi64_mask(fila, ocho_enteros(16));
    const Ocho sh = columna(tabla_seno_32, fila, alta);
    const Ocho sl = columna(tabla_seno_32 + 32, fila, alta);
    const Ocho ch = columna(tabla_seno_32 + 64, fila, alta);
    const Ocho cl = columna(tabla_seno_32 + 96, fila, alta);
    // A = sin(j/32) and B = cos(j/32); for cos, A = cos(j/32), B = -sin.
    const Ocho ah = _mm512_mask_blend_pd(impar, sh, ch);
    const Ocho al = _mm512_mask_blend_pd(impar, sl, cl);
    const Ocho bh = _mm512_mask_blend_pd(impar, ch, _mm512_sub_pd(_mm512_setzero_pd(), sh));
    const Ocho bl = _mm512_mask_blend_pd(impar, cl, _mm512_sub_pd(_mm512_setzero_pd(), sl));

    const Ocho t2 = _mm512_mul_pd(th, th);
    const Ocho ps =
        _mm512_mul_pd(_mm512_mul_pd(t2, th),
                      _mm512_fmadd_pd(t2, _mm512_fmadd_pd(t2, ocho(kS7), ocho(kS5)), ocho(kS3)));
    const Ocho pc = _mm512_fnmadd_pd(
        th, rla,
        _mm512_mul_pd(
            t2, _mm512_fmadd_pd(
                    t2, _mm512_fmadd_pd(t2, _mm512_fmadd_pd(t2, ocho(kC8), ocho(kC6)), ocho(kC4)),
                    ocho(kC2))));

    const Ocho m = _mm512_mul_pd(bh, th);
    const Ocho me = _mm512_fmsub_pd(bh, th, m);
    Ocho se;
    const Ocho s = suma_rapida(ah, m, se);
    Ocho resto = _mm512_add_pd(_mm512_add_pd(al, se), me);
    resto = _mm512_fmadd_pd(bl, th, resto);
    resto = _mm512_fmadd_pd(bh, rla, resto);
    resto = _mm512_fmadd_pd(bh, ps, resto);
    resto = _mm512_fmadd_pd(ah, pc, resto);
    Ocho e;
    const Ocho y = suma_rapida(s, resto, e);

    const OchoEnteros bits_y = como_bits8(y);
    const Ocho ulp =
        como_doble8(_mm512_sub_epi64(_mm512_and_si512(bits_y, ocho_enteros(0x7ff0000000000000)),
                                     ocho_enteros(uint64_t{52} << 52)));
    const Mascara claro =
        _mm512_cmp_pd_mask(_mm512_abs_pd(e), _mm512_mul_pd(ulp, ocho(kMargen)), _CMP_LE_OQ);
    const Mascara no_potencia = _mm512_test_epi64_mask(bits_y, ocho_enteros(0x000fffffffffffff));
    const Mascara lejos = _mm512_cmp_pd_mask(ra, ocho(0x1p-20), _CMP_GE_OQ);
    guarda = dentro & claro & lejos & no_potencia;
    return como_doble8(_mm512_xor_si512(bits_y, signo));
}

// Eight points at a time; the lanes not kept and the last n % 8 points by
// the C library's routine. The lanes not kept are gathered, with their
// places, into a short list by compressing each vector's lanes (no branch
// that depends on the data), and the list goes to the C library whenever
// it may not hold another eight, and at the end: a branch per vector on
// one lane in twenty cost more than the calls.
template <bool kCoseno>
void recorre(const double *xs, double *ys, int n, double (*escalar)(double)) {
    constexpr int kLista = 256;
    alignas(64) double aparte_x[kLista + 8];
    alignas(64) int64_t aparte_en[kLista + 8];
    int cuantos = 0;
    const auto vacia = [&] {
        for (int k = 0; k < cuantos; ++k) {
            // Written by the vector stores below, which cppcheck does not read.
            // cppcheck-suppress legacyUninitvar
            ys[aparte_en[k]] = escalar(aparte_x[k]);
        }
        cuantos = 0;
    };
    const OchoEnteros carriles = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Ocho x = _mm512_loadu_pd(xs + i);
        Mascara guarda;
        const Ocho y = seno_8<kCoseno>(x, guarda);
        const auto aparte = static_cast<Mascara>(~guarda);
        // x is kept in the list before the store, which may be over it.
        _mm512_storeu_pd(aparte_x + cuantos, _mm512_maskz_compress_pd(aparte, x));
        _mm512_storeu_si512(
            aparte_en + cuantos,
            _mm512_maskz_compress_epi64(aparte, _mm512_add_epi64(carriles, _mm512_set1_epi64(i))));
        _mm512_storeu_pd(ys + i, y);
        cuantos += __builtin_popcount(aparte);
        if (cuantos > kLista - 8) {
            vacia();
        }
    }
    vacia();
    for (; i < n; ++i) {
        ys[i] = escalar(xs[i]);
    }
}

void sin_bloque(const double *xs, double *ys, int n) { recorre<false>(xs, ys, n, ::sin); }
void cos_bloque(const double *xs, double *ys, int n) { recorre<true>(xs, ys, n, ::cos); }

}  // namespace

const RutinaBloque sin_avx512 = sin_bloque;
const RutinaBloque cos_avx512 = cos_bloque;

}  // namespace funcion_interno

#else

namespace funcion_interno {

const RutinaBloque sin_avx512 = nullptr;
const RutinaBloque cos_avx512 = nullptr;

}  // namespace funcion_interno

#endif
