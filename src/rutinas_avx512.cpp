// The vector forms of the C library's exp and log eight points at a time
// with AVX-512: lane for lane the operations of rutinas_avx2.cpp, in the
// same order and with the same fusions and tables (rutinas_avx2.h says
// whose they are), so that every result has the C library's bits; only
// the tables' rows are gathered and the lanes' choices are masks. Compiled
// for AVX-512F and DQ, and nothing here runs unless the processor has them
// (rutinas_vector.cpp decides).
#include "rutinas_avx512.h"

#include <math.h>

#include <cstdint>

#include "rutinas_avx2.h"
#include "rutinas_vector.h"

#if defined(__x86_64__) && defined(__AVX512F__) && defined(__AVX512DQ__)

namespace funcion_interno {

namespace {

inline Ocho fusion8(Ocho a, Ocho b, Ocho c) { return _mm512_fmadd_pd(a, b, c); }

// Lanes whose signed 64-bit integer lies in [desde, hasta].
inline Mascara entre8(OchoEnteros v, int64_t desde, int64_t hasta) {
    return _mm512_cmpge_epi64_mask(v, ocho_enteros(static_cast<uint64_t>(desde))) &
           _mm512_cmple_epi64_mask(v, ocho_enteros(static_cast<uint64_t>(hasta)));
}

// Runs a form over n points, eight at a time, the lanes that it does not
// cover (rare: the ends of the ranges, NaN, infinities) and the last n % 8
// points by the C library's routine.
template <typename Nucleo>
void recorre8(const double *xs, double *ys, int n, double (*escalar)(double), Nucleo nucleo) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Ocho x = _mm512_loadu_pd(xs + i);
        Mascara guarda;
        const Ocho y = nucleo(x, guarda);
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

// ------------------------------------------------------------------- exp

// As exp_4 with reduce_exp and exp_reducida (rutinas_avx2.h).
Ocho exp_8(Ocho x, Mascara &guarda) {
    const OchoEnteros cima =
        _mm512_and_si512(_mm512_srli_epi64(como_bits8(x), 52), ocho_enteros(0x7ff));
    guarda = entre8(cima, 0x3c9, 0x407);
    const Ocho kd_desplazado = fusion8(x, ocho(kInvLn2N), ocho(kRedondea));
    const OchoEnteros ki = como_bits8(kd_desplazado);
    const Ocho kd = _mm512_sub_pd(kd_desplazado, ocho(kRedondea));
    Ocho r = fusion8(kd, ocho(kNegLn2hiN), x);
    r = fusion8(kd, ocho(kNegLn2loN), r);

    const OchoEnteros fila = _mm512_slli_epi64(_mm512_and_si512(ki, ocho_enteros(127)), 1);
    const OchoEnteros bits_cola =
        _mm512_i64gather_epi64(fila, reinterpret_cast<const long long *>(tabla_exp), 8);
    const OchoEnteros bits_h =
        _mm512_i64gather_epi64(fila, reinterpret_cast<const long long *>(tabla_exp + 1), 8);
    const Ocho cola = como_doble8(bits_cola);
    const Ocho escala = como_doble8(_mm512_add_epi64(bits_h, _mm512_slli_epi64(ki, 45)));

    const Ocho r2 = _mm512_mul_pd(r, r);
    const Ocho par1 = fusion8(r, ocho(kExpC3), ocho(kExpC2));
    const Ocho par2 = fusion8(r, ocho(kExpC5), ocho(kExpC4));
    Ocho tmp = _mm512_add_pd(cola, r);
    tmp = fusion8(r2, par1, tmp);
    tmp = fusion8(_mm512_mul_pd(r2, r2), par2, tmp);
    return fusion8(escala, tmp, escala);
}

void exp_bloque(const double *xs, double *ys, int n) { recorre8(xs, ys, n, ::exp, exp_8); }

// ------------------------------------------------------------------- log

// As log_lejos (rutinas_avx2.cpp) with parte_log (rutinas_avx2.h); k is
// taken to a double by the conversion AVX-512 has, which is as exact.
Ocho log_lejos8(Ocho x) {
    const OchoEnteros ix = como_bits8(x);
    const OchoEnteros tmp = _mm512_sub_epi64(ix, ocho_enteros(kLogDesde));
    const OchoEnteros fila =
        _mm512_slli_epi64(_mm512_and_si512(_mm512_srli_epi64(tmp, 45), ocho_enteros(127)), 1);
    const Ocho kd = _mm512_cvtepi64_pd(_mm512_srai_epi64(tmp, 52));
    const Ocho z =
        como_doble8(_mm512_sub_epi64(ix, _mm512_and_si512(tmp, ocho_enteros(0xfff0000000000000))));
    const Ocho invc = _mm512_i64gather_pd(fila, tabla_log, 8);
    const Ocho logc = _mm512_i64gather_pd(fila, tabla_log + 1, 8);

    const Ocho r = fusion8(z, invc, ocho(-1.0));
    const Ocho w = fusion8(kd, ocho(kLn2hi), logc);
    const Ocho hi = _mm512_add_pd(w, r);
    const Ocho lo = fusion8(kd, ocho(kLn2lo), _mm512_add_pd(_mm512_sub_pd(w, hi), r));
    const Ocho r2 = _mm512_mul_pd(r, r);
    const Ocho par12 = fusion8(r, ocho(kLogA[2]), ocho(kLogA[1]));
    const Ocho par34 = fusion8(r, ocho(kLogA[4]), ocho(kLogA[3]));
    const Ocho r3 = _mm512_mul_pd(r, r2);
    const Ocho lo2 = fusion8(r2, ocho(kLogA[0]), lo);
    const Ocho p = fusion8(par34, r2, par12);
    return _mm512_add_pd(fusion8(r3, p, lo2), hi);
}

// As log_cerca (rutinas_avx2.cpp).
Ocho log_cerca8(Ocho x) {
    const Ocho r = _mm512_sub_pd(x, ocho(1.0));
    const Ocho r2 = _mm512_mul_pd(r, r);
    const Ocho r3 = _mm512_mul_pd(r, r2);
    const Ocho q1 = fusion8(r2, ocho(kLogB[3]), fusion8(r, ocho(kLogB[2]), ocho(kLogB[1])));
    const Ocho q2 = fusion8(r2, ocho(kLogB[6]), fusion8(r, ocho(kLogB[5]), ocho(kLogB[4])));
    Ocho q3 = fusion8(r2, ocho(kLogB[9]), fusion8(r, ocho(kLogB[8]), ocho(kLogB[7])));
    q3 = fusion8(r3, ocho(kLogB[10]), q3);
    const Ocho polinomio = fusion8(fusion8(q3, r3, q2), r3, q1);

    const Ocho dos27 = ocho(0x1p27);
    const Ocho rhi = _mm512_fnmadd_pd(dos27, r, fusion8(r, dos27, r));
    const Ocho rlo = _mm512_sub_pd(r, rhi);
    const Ocho rhi2 = _mm512_mul_pd(rhi, rhi);
    const Ocho b0 = ocho(kLogB[0]);
    const Ocho hi = fusion8(rhi2, b0, r);
    Ocho lo = fusion8(rhi2, b0, _mm512_sub_pd(r, hi));
    lo = fusion8(_mm512_mul_pd(b0, rlo), _mm512_add_pd(r, rhi), lo);
    return _mm512_add_pd(hi, fusion8(polinomio, r3, lo));
}

// As log_4 (rutinas_avx2.cpp).
Ocho log_8(Ocho x, Mascara &guarda) {
    const OchoEnteros ix = como_bits8(x);
    guarda = entre8(_mm512_srli_epi64(ix, 48), 0x0010, 0x7fef);
    const Mascara cerca =
        entre8(ix, static_cast<int64_t>(kCercaDesde), static_cast<int64_t>(kCercaHasta) - 1);
    if (cerca == 0) {
        return log_lejos8(x);
    }
    if (cerca == 0xff) {
        return log_cerca8(x);
    }
    return _mm512_mask_blend_pd(cerca, log_lejos8(x), log_cerca8(x));
}

void log_bloque(const double *xs, double *ys, int n) { recorre8(xs, ys, n, ::log, log_8); }

}  // namespace

const RutinaBloque exp_avx512 = exp_bloque;
const RutinaBloque log_avx512 = log_bloque;

}  // namespace funcion_interno

#else

namespace funcion_interno {

const RutinaBloque exp_avx512 = nullptr;
const RutinaBloque log_avx512 = nullptr;

}  // namespace funcion_interno

#endif
