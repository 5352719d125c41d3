// sin and cos four points at a time with AVX2 and FMA, with the C library's
// bits.
//
// These do not follow the C library's own algorithm, as exp and log do.
// Each lane computes its value as two doubles, within 2^-62 of it, and
// keeps their sum rounded to the nearest double only where that is surely
// what the C library returns. The C library's sin and cos are within
// 0.518 ulp of the real value: its sources state so for each of their
// paths, and 10^7 inputs sampled against MPFR over every path found at most
// 0.5154. So wherever the real value lies more than 0.018 ulp away from the
// midpoint between two doubles, the C library returns the nearest double,
// as this does. The lanes within 0.025 ulp of a midpoint (about one in
// twenty), and those that the form does not cover, go to the C library.
//
// The method: x = k pi/2 + r with |r| <= pi/4, r to 2^-98 from pi/2 in three
// words; r = j/64 + t with |t| <= 1/128; then sin or cos of r, as the
// quadrant asks, is A + B t + A (cos t - 1) + B (sin t - t), A and B the
// table's sin(j/64) and cos(j/64) in two words each (with B = -sin(j/64) for
// cos), and the two corrections short polynomials.
// Compiled for AVX2 and FMA, and nothing here runs unless the processor
// has them (rutinas_vector.cpp decides).
#include "seno_avx2.h"

#include <math.h>

#include <cstdint>

#include "rutinas_avx2.h"
#include "rutinas_vector.h"

#if defined(__x86_64__) && defined(__AVX2__) && defined(__FMA__)

namespace funcion_interno {

namespace {

constexpr uint64_t kBitsRedondea = 0x4338000000000000;  // kRedondea's bits

// a + b as s + e exactly, whatever their sizes.
inline Vector suma_exacta(Vector a, Vector b, Vector &e) {
    const Vector s = _mm256_add_pd(a, b);
    const Vector bv = _mm256_sub_pd(s, a);
    e = _mm256_add_pd(_mm256_sub_pd(a, _mm256_sub_pd(s, bv)), _mm256_sub_pd(b, bv));
    return s;
}

// a + b as s + e exactly, where |a| >= |b|.
inline Vector suma_rapida(Vector a, Vector b, Vector &e) {
    const Vector s = _mm256_add_pd(a, b);
    e = _mm256_sub_pd(b, _mm256_sub_pd(s, a));
    return s;
}

inline Vector absoluto(Vector v) { return _mm256_andnot_pd(todos(-0.0), v); }

// The lanes kept are those with 2^-20 <= |x| < 2^20 whose r is at least
// 2^-20 and whose value is surely rounded as the C library rounds it.
template <bool kCoseno>
Vector seno_4(Vector x_dado, Enteros &aparte) {
    const Vector x_abs = absoluto(x_dado);
    const Vector dentro = _mm256_and_pd(_mm256_cmp_pd(x_abs, todos(0x1p-20), _CMP_GE_OQ),
                                        _mm256_cmp_pd(x_abs, todos(0x1p20), _CMP_LT_OQ));
    // A lane out of the range (NaN among them) computes at 1 instead, so
    // that it reads the table within its rows.
    const Vector x = _mm256_blendv_pd(todos(1.0), x_dado, dentro);

    // x = k pi/2 + rh + rl: k P1 and k P2 are exact, and so is x - k P1,
    // the two being within a factor of 2 of each other (or k = 0).
    const Vector k_desplazado = fusion(x, todos(kDosSobrePi), todos(kRedondea));
    const Vector k = _mm256_sub_pd(k_desplazado, todos(kRedondea));
    const Vector d = fusion_resta(k, todos(medio_pi_en_tres[0]), x);
    Vector l;
    const Vector h = suma_exacta(d, _mm256_mul_pd(k, todos(-medio_pi_en_tres[1])), l);
    l = fusion_resta(k, todos(medio_pi_en_tres[2]), l);
    Vector rl;
    const Vector rh = suma_rapida(h, l, rl);

    // The quadrant k mod 4 (k + 1 for cos): odd takes cos r, 2 and 3 the
    // opposite sign.
    Enteros cuadrante = como_bits(k_desplazado);
    if (kCoseno) {
        cuadrante = _mm256_add_epi64(cuadrante, todos_enteros(1));
    }
    const Enteros impar = _mm256_and_si256(cuadrante, todos_enteros(1));
    const Vector signo =
        como_doble(_mm256_slli_epi64(_mm256_and_si256(cuadrante, todos_enteros(2)), 62));

    // r = j/64 + t: t = rh - j/64 is exact, the two being within a factor
    // of 2 of each other (or j = 0). The row: j + 51, and 103 more for an
    // odd quadrant, whose rows hold A = cos(j/64) and B = -sin(j/64) where
    // the others hold A = sin(j/64) and B = cos(j/64).
    const Vector j_desplazado = fusion(rh, todos(64.0), todos(kRedondea));
    const Vector j = _mm256_sub_pd(j_desplazado, todos(kRedondea));
    const Vector th = fusion_resta(j, todos(1.0 / 64), rh);
    const Enteros fila = _mm256_add_epi64(
        _mm256_sub_epi64(como_bits(j_desplazado), todos_enteros(kBitsRedondea - 51)),
        _mm256_mul_epu32(impar, todos_enteros(103)));
    Vector ah;
    Vector al;
    Vector bh;
    Vector bl;
    toma_filas(tabla_seno, fila, ah, al, bh, bl);

    // The corrections: sin t - t and cos t - 1, t = th + rl.
    const Vector t2 = _mm256_mul_pd(th, th);
    const Vector ps = _mm256_mul_pd(_mm256_mul_pd(t2, th),
                                    fusion(t2, fusion(t2, todos(kS7), todos(kS5)), todos(kS3)));
    const Vector pc = fusion_resta(
        th, rl,
        _mm256_mul_pd(t2, fusion(t2, fusion(t2, fusion(t2, todos(kC8), todos(kC6)), todos(kC4)),
                                 todos(kC2))));

    // A + B th exactly as s + se + me (|A| >= |B th| or A = 0), then the
    // small terms.
    const Vector m = _mm256_mul_pd(bh, th);
    const Vector me = _mm256_fmsub_pd(bh, th, m);
    Vector se;
    const Vector s = suma_rapida(ah, m, se);
    Vector resto = _mm256_add_pd(_mm256_add_pd(al, se), me);
    resto = fusion(bl, th, resto);
    resto = fusion(bh, rl, resto);
    resto = fusion(bh, ps, resto);
    resto = fusion(ah, pc, resto);
    Vector e;
    const Vector y = suma_rapida(s, resto, e);

    // Kept where |e| is clear of half y's ulp, y not a power of 2 (whose
    // ulp below is half its ulp above), and r at least 2^-20.
    const Enteros bits_y = como_bits(y);
    const Vector ulp =
        como_doble(_mm256_sub_epi64(_mm256_and_si256(bits_y, todos_enteros(0x7ff0000000000000)),
                                    todos_enteros(uint64_t{52} << 52)));
    const Vector claro = _mm256_cmp_pd(absoluto(e), _mm256_mul_pd(ulp, todos(kMargen)), _CMP_LE_OQ);
    const Enteros potencia = _mm256_cmpeq_epi64(
        _mm256_and_si256(bits_y, todos_enteros(0x000fffffffffffff)), _mm256_setzero_si256());
    const Vector lejos = _mm256_cmp_pd(absoluto(rh), todos(0x1p-20), _CMP_GE_OQ);
    aparte = _mm256_or_si256(
        potencia, como_bits(_mm256_andnot_pd(_mm256_and_pd(_mm256_and_pd(claro, lejos), dentro),
                                             como_doble(todos_enteros(~uint64_t{0})))));
    return _mm256_xor_pd(y, signo);
}

void sin_bloque(const double *xs, double *ys, int n) { recorre(xs, ys, n, ::sin, seno_4<false>); }
void cos_bloque(const double *xs, double *ys, int n) { recorre(xs, ys, n, ::cos, seno_4<true>); }

}  // namespace

const RutinaBloque sin_avx2 = sin_bloque;
const RutinaBloque cos_avx2 = cos_bloque;

}  // namespace funcion_interno

#else

namespace funcion_interno {

const RutinaBloque sin_avx2 = nullptr;
const RutinaBloque cos_avx2 = nullptr;

}  // namespace funcion_interno

#endif
