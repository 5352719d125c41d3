// sin and cos eight points at a time with AVX-512: the method of
// seno_avx2.cpp (the reasons, the bounds and the margin are written there),
// lane for lane the same operations, with the table's rows gathered and
// the lanes' choices in mask registers. Compiled for AVX-512F and DQ, and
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

// The lanes kept (`guarda`) as in seno_avx2.cpp.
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

    Enteros cuadrante = como_bits(k_desplazado);
    if (kCoseno) {
        cuadrante = _mm512_add_epi64(cuadrante, todos_enteros(1));
    }
    const Enteros impar = _mm512_and_si512(cuadrante, todos_enteros(1));
    const Enteros signo = _mm512_slli_epi64(_mm512_and_si512(cuadrante, todos_enteros(2)), 62);

    const Vector j_desplazado = _mm512_fmadd_pd(rh, todos(64.0), todos(kRedondea));
    const Vector j = _mm512_sub_pd(j_desplazado, todos(kRedondea));
    const Vector th = _mm512_fnmadd_pd(j, todos(1.0 / 64), rh);
    const Enteros fila = _mm512_add_epi64(
        _mm512_sub_epi64(como_bits(j_desplazado), todos_enteros(kBitsRedondea - 51)),
        _mm512_mul_epu32(impar, todos_enteros(103)));
    const Enteros palabra = _mm512_slli_epi64(fila, 2);
    const Vector ah = _mm512_i64gather_pd(palabra, tabla_seno, 8);
    const Vector al = _mm512_i64gather_pd(palabra, tabla_seno + 1, 8);
    const Vector bh = _mm512_i64gather_pd(palabra, tabla_seno + 2, 8);
    const Vector bl = _mm512_i64gather_pd(palabra, tabla_seno + 3, 8);

    const Vector t2 = _mm512_mul_pd(th, th);
    const Vector ps =
        _mm512_mul_pd(_mm512_mul_pd(t2, th),
                      _mm512_fmadd_pd(t2, _mm512_fmadd_pd(t2, todos(kS7), todos(kS5)), todos(kS3)));
    const Vector pc = _mm512_fnmadd_pd(
        th, rl,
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
    resto = _mm512_fmadd_pd(bh, rl, resto);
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
    const Mascara lejos = _mm512_cmp_pd_mask(_mm512_abs_pd(rh), todos(0x1p-20), _CMP_GE_OQ);
    guarda = dentro & claro & lejos & no_potencia;
    return como_doble(_mm512_xor_si512(bits_y, signo));
}

// Eight points at a time, the lanes not kept and the last n % 8 points by
// the C library's routine.
template <bool kCoseno>
void recorre(const double *xs, double *ys, int n, double (*escalar)(double)) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Vector x = _mm512_loadu_pd(xs + i);
        Mascara guarda;
        const Vector y = seno_8<kCoseno>(x, guarda);
        const unsigned aparte = static_cast<Mascara>(~guarda);
        if (aparte == 0) {
            _mm512_storeu_pd(ys + i, y);
            continue;
        }
        // x saved before the store, which may be over it.
        alignas(64) double guardados[8];
        _mm512_store_pd(guardados, x);
        _mm512_storeu_pd(ys + i, y);
        for (int j = 0; j < 8; ++j) {
            if ((aparte >> j & 1U) != 0) {
                ys[i + j] = escalar(guardados[j]);
            }
        }
    }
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
