// sin and cos eight points at a time with AVX-512: the method of
// seno_avx2.cpp (the reasons, the bounds and the margin are written there),
// with a table small enough for registers and the lanes' choices in mask
// registers. Compiled for AVX-512F and DQ, and
// nothing here runs unless the processor has them (rutinas_vector.cpp
// decides).
#include <math.h>

#include <cstdint>

#include "rutinas_vector.h"
#include "seno_avx2.h"

#if defined(__x86_64__) && defined(__AVX512F__) && defined(__AVX512DQ__)
#include <immintrin.h>

// GCC 12 warns inside its own AVX-512 header, whose intrinsics start from an
// undefined vector on purpose (GCC bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace funcion_interno {

namespace {

using Vector = __m512d;
using Enteros = __m512i;
using Mascara = __mmask8;

inline Vector todos(double v) { return _mm512_set1_pd(v); }
inline Enteros todos_enteros(uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
inline Vector como_doble(Enteros v) { return _mm512_castsi512_pd(v); }
inline Enteros como_bits(Vector v) { return _mm512_castpd_si512(v); }

constexpr double kDosSobrePi = 0x1.45f306dc9c883p-1;
constexpr double kRedondea = 0x1.8p52;
constexpr uint64_t kBitsRedondea = 0x4338000000000000;
constexpr double kMargen = 0.475;
constexpr double kS3 = -1.0 / 6;
constexpr double kS5 = 1.0 / 120;
constexpr double kS7 = -1.0 / 5040;
constexpr double kC2 = -0.5;
constexpr double kC4 = 1.0 / 24;
constexpr double kC6 = -1.0 / 720;
constexpr double kC8 = 1.0 / 40320;

inline Vector suma_exacta(Vector a, Vector b, Vector &e) {
    const Vector s = _mm512_add_pd(a, b);
    const Vector bv = _mm512_sub_pd(s, a);
    e = _mm512_add_pd(_mm512_sub_pd(a, _mm512_sub_pd(s, bv)), _mm512_sub_pd(b, bv));
    return s;
}

inline Vector suma_rapida(Vector a, Vector b, Vector &e) {
    const Vector s = _mm512_add_pd(a, b);
    e = _mm512_sub_pd(b, _mm512_sub_pd(s, a));
    return s;
}

// A column of the table of j/32 at the rows `fila` (0 to 31): two
// lookups of sixteen in registers, chosen by the row's bit 4.
inline Vector columna(const double *c, Enteros fila, Mascara alta) {
    const Vector baja = _mm512_permutex2var_pd(_mm512_load_pd(c), fila, _mm512_load_pd(c + 8));
    const Vector alta_v =
        _mm512_permutex2var_pd(_mm512_load_pd(c + 16), fila, _mm512_load_pd(c + 24));
    return _mm512_mask_blend_pd(alta, baja, alta_v);
}

// The method of seno_avx2.cpp, with the table of sin and cos at j/32 held
// in registers where that form reads rows of j/64 from memory: r's sign is
// set apart (sin r = -sin|r|, cos r = cos|r|), |r| = j/32 + t with |t| <=
// 1/64, and the same polynomials, whose error at that |t| stays within
// 2^-66. The lanes kept (`guarda`) are those of seno_avx2.cpp.
template <bool kCoseno>
Vector seno_8(Vector x_dado, Mascara &guarda) {
    const Vector x_abs = _mm512_abs_pd(x_dado);
    const Mascara dentro = _mm512_cmp_pd_mask(x_abs, todos(0x1p-20), _CMP_GE_OQ) &
                           _mm512_cmp_pd_mask(x_abs, todos(0x1p20), _CMP_LT_OQ);
    const Vector x = _mm512_mask_blend_pd(dentro, todos(1.0), x_dado);

    const Vector k_desplazado = _mm512_fmadd_pd(x, todos(kDosSobrePi), todos(kRedondea));
    const Vector k = _mm512_sub_pd(k_desplazado, todos(kRedondea));
    const Vector d = _mm512_fnmadd_pd(k, todos(medio_pi_en_tres[0]), x);
    Vector l;
    const Vector h = suma_exacta(d, _mm512_mul_pd(k, todos(-medio_pi_en_tres[1])), l);
    l = _mm512_fnmadd_pd(k, todos(medio_pi_en_tres[2]), l);
    Vector rl;
    const Vector rh = suma_rapida(h, l, rl);

    // The quadrant: odd takes cos r, 2 and 3 the opposite sign; sin r takes
    // r's sign too.
    Enteros cuadrante = como_bits(k_desplazado);
    if (kCoseno) {
        cuadrante = _mm512_add_epi64(cuadrante, todos_enteros(1));
    }
    const Mascara impar = _mm512_test_epi64_mask(cuadrante, todos_enteros(1));
    const Enteros signo_r = _mm512_and_si512(como_bits(rh), todos_enteros(uint64_t{1} << 63));
    const Enteros signo_k = _mm512_slli_epi64(_mm512_and_si512(cuadrante, todos_enteros(2)), 62);
    const Enteros signo =
        _mm512_mask_xor_epi64(signo_k, static_cast<Mascara>(~impar), signo_k, signo_r);
    const Vector ra = _mm512_abs_pd(rh);
    const Vector rla = como_doble(_mm512_xor_si512(como_bits(rl), signo_r));

    // |r| = j/32 + t: t = |rh| - j/32 is exact, the two being within a
    // factor of 2 of each other (or j = 0). j's bits are the low ones of
    // j + kRedondea.
    const Vector j_desplazado = _mm512_fmadd_pd(ra, todos(32.0), todos(kRedondea));
    const Vector j = _mm512_sub_pd(j_desplazado, todos(kRedondea));
    const Vector th = _mm512_fnmadd_pd(j, todos(1.0 / 32), ra);
    const Enteros fila = como_bits(j_desplazado);
    const Mascara alta = _mm512_test_epi64_mask(fila, todos_enteros(16));
    const Vector sh = columna(tabla_seno_32, fila, alta);
    const Vector sl = columna(tabla_seno_32 + 32, fila, alta);
    const Vector ch = columna(tabla_seno_32 + 64, fila, alta);
    const Vector cl = columna(tabla_seno_32 + 96, fila, alta);
    // A = sin(j/32) and B = cos(j/32); for cos, A = cos(j/32), B = -sin.
    const Vector ah = _mm512_mask_blend_pd(impar, sh, ch);
    const Vector al = _mm512_mask_blend_pd(impar, sl, cl);
    const Vector bh = _mm512_mask_blend_pd(impar, ch, _mm512_sub_pd(_mm512_setzero_pd(), sh));
    const Vector bl = _mm512_mask_blend_pd(impar, cl, _mm512_sub_pd(_mm512_setzero_pd(), sl));

    const Vector t2 = _mm512_mul_pd(th, th);
    const Vector ps =
        _mm512_mul_pd(_mm512_mul_pd(t2, th),
                      _mm512_fmadd_pd(t2, _mm512_fmadd_pd(t2, todos(kS7), todos(kS5)), todos(kS3)));
    const Vector pc = _mm512_fnmadd_pd(
        th, rla,
        _mm512_mul_pd(
            t2,
            _mm512_fmadd_pd(
                t2, _mm512_fmadd_pd(t2, _mm512_fmadd_pd(t2, todos(kC8), todos(kC6)), todos(kC4)),
                todos(kC2))));

    const Vector m = _mm512_mul_pd(bh, th);
    const Vector me = _mm512_fmsub_pd(bh, th, m);
    Vector se;
    const Vector s = suma_rapida(ah, m, se);
    Vector resto = _mm512_add_pd(_mm512_add_pd(al, se), me);
    resto = _mm512_fmadd_pd(bl, th, resto);
    resto = _mm512_fmadd_pd(bh, rla, resto);
    resto = _mm512_fmadd_pd(bh, ps, resto);
    resto = _mm512_fmadd_pd(ah, pc, resto);
    Vector e;
    const Vector y = suma_rapida(s, resto, e);

    const Enteros bits_y = como_bits(y);
    const Vector ulp =
        como_doble(_mm512_sub_epi64(_mm512_and_si512(bits_y, todos_enteros(0x7ff0000000000000)),
                                    todos_enteros(uint64_t{52} << 52)));
    const Mascara claro =
        _mm512_cmp_pd_mask(_mm512_abs_pd(e), _mm512_mul_pd(ulp, todos(kMargen)), _CMP_LE_OQ);
    const Mascara no_potencia = _mm512_test_epi64_mask(bits_y, todos_enteros(0x000fffffffffffff));
    const Mascara lejos = _mm512_cmp_pd_mask(ra, todos(0x1p-20), _CMP_GE_OQ);
    guarda = dentro & claro & lejos & no_potencia;
    return como_doble(_mm512_xor_si512(bits_y, signo));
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
            ys[aparte_en[k]] = escalar(aparte_x[k]);
        }
        cuantos = 0;
    };
    const Enteros carriles = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Vector x = _mm512_loadu_pd(xs + i);
        Mascara guarda;
        const Vector y = seno_8<kCoseno>(x, guarda);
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
