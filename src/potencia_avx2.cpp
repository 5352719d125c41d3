// The vector form of the C library's pow: four points at a time with AVX2
// and FMA, each lane through exactly the operations, in the same order and
// with the same tables, that the C library's variant for such processors
// performs: its own logarithm to about 68 bits, then exp as in
// rutinas_avx2.cpp. Compiled for AVX2 and FMA (rutinas_avx2.h says what
// that asks of the file), and nothing here runs unless the processor has
// them (rutinas_vector.cpp decides).
#include <math.h>

#include <cstdint>

#include "rutinas_avx2.h"
#include "rutinas_vector.h"

#if defined(__x86_64__) && defined(__AVX2__) && defined(__FMA__)

namespace funcion_interno {

namespace {

// pow(x, y) = exp(y log(x)), log(x) to about 68 bits as hi + lo, y log(x)
// as ehi + elo by an exact product, then exp of the pair as exp's form
// (rutinas_avx2.h) takes it.
constexpr uint64_t kPowDesde = 0x3fe6955500000000;  // z lies in [this, twice this)
constexpr double kPowA[7] = {-0x1p-1,
                             -0x1.555555555556p-1,
                             0x1.0000000000006p-1,
                             0x1.999999959554ep-1,
                             -0x1.555555529a47ap-1,
                             -0x1.2495b9b4845e9p+0,
                             0x1.0002b8b263fc3p+0};

// log(x) as hi + *cola, for positive normal x. Fused as in the C library:
// z * (1/c) - 1; k ln2hi + log(c) and k ln2lo + log(c)'s tail; the pairs
// A1 + r A2, A3 + r A4, A5 + r A6, the pair of pairs with ar^2 and the
// next with ar^2 again; the exact error of ar * r; and the last term
// ar^3 q with the sum of the low parts before it. The products ar, ar^2,
// ar^3 and every other sum and difference are plain.
Vector log_pow(Vector x, Vector &cola) {
    Enteros i;
    Vector kd;
    const Vector z = parte_log(x, kPowDesde, i, kd);
    Vector invc;
    Vector logc;
    Vector logctail;
    toma_ternas(tabla_log_pow, i, invc, logc, logctail);

    const Vector r = fusion(z, invc, todos(-1.0));
    const Vector t1 = fusion(kd, todos(kLn2hi), logc);
    const Vector lo1 = fusion(kd, todos(kLn2lo), logctail);
    const Vector ar = _mm256_mul_pd(r, todos(kPowA[0]));
    const Vector par12 = fusion(r, todos(kPowA[2]), todos(kPowA[1]));
    const Vector par34 = fusion(r, todos(kPowA[4]), todos(kPowA[3]));
    const Vector par56 = fusion(r, todos(kPowA[6]), todos(kPowA[5]));
    const Vector t2 = _mm256_add_pd(r, t1);
    const Vector ar2 = _mm256_mul_pd(r, ar);
    const Vector ar3 = _mm256_mul_pd(r, ar2);
    const Vector lo3 = _mm256_fmsub_pd(ar, r, ar2);
    const Vector lo2 = _mm256_add_pd(_mm256_sub_pd(t1, t2), r);
    const Vector hi = _mm256_add_pd(t2, ar2);
    const Vector lo4 = _mm256_add_pd(_mm256_sub_pd(t2, hi), ar2);
    const Vector q = fusion(ar2, fusion(par56, ar2, par34), par12);
    Vector lo = _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(lo1, lo2), lo3), lo4);
    lo = fusion(ar3, q, lo);
    const Vector y = _mm256_add_pd(hi, lo);
    cola = _mm256_add_pd(_mm256_sub_pd(hi, y), lo);
    return y;
}

// The lanes here are those with x normal (negative only with an integer
// y), 2^-65 <= |y| < 2^63 and y log|x| on exp's main path; the rest (zero
// or subnormal bases, negative ones with y not an integer, infinities,
// NaN, the results that overflow or are subnormal or near 1) go to the C
// library. For a negative base the C library computes with |x| and, for
// an odd y, puts a sign bit into exp's scale, which negates the last
// fused multiply-add exactly: so here the result is negated. Fused as in
// the C library, besides the log: the error of y * hi, exact, and y * lo
// added to it; then as exp, with the low part added to r after the
// reduction.
Vector pow_4(Vector x, Vector y, Enteros &aparte) {
    const Vector bit_signo = todos(-0.0);
    const Vector x_abs = _mm256_andnot_pd(bit_signo, x);
    const Enteros cima_x = _mm256_srli_epi64(como_bits(x_abs), 52);
    const Enteros cima_y =
        _mm256_and_si256(_mm256_srli_epi64(como_bits(y), 52), todos_enteros(0x7ff));
    // A negative base needs y an integer; an odd y negates the result.
    // Halving is exact, and from 2^53 on every double is an even integer.
    Enteros base_valida = todos_enteros(~uint64_t{0});
    Vector cambia_signo = _mm256_setzero_pd();
    if (_mm256_movemask_pd(x) != 0) {
        const Vector negativa = _mm256_and_pd(x, bit_signo);
        const Vector entero = _mm256_cmp_pd(
            _mm256_round_pd(y, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), y, _CMP_EQ_OQ);
        const Vector mitad = _mm256_mul_pd(y, todos(0.5));
        const Vector impar = _mm256_andnot_pd(
            _mm256_cmp_pd(_mm256_round_pd(mitad, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), mitad,
                          _CMP_EQ_OQ),
            entero);
        base_valida = _mm256_or_si256(
            _mm256_cmpeq_epi64(como_bits(negativa), _mm256_setzero_si256()), como_bits(entero));
        cambia_signo = _mm256_and_pd(negativa, impar);
    }
    Vector log_lo;
    const Vector log_hi = log_pow(x_abs, log_lo);
    const Vector ehi = _mm256_mul_pd(y, log_hi);
    const Vector elo = fusion(y, log_lo, _mm256_fmsub_pd(log_hi, y, ehi));

    const Enteros cima_e =
        _mm256_and_si256(_mm256_srli_epi64(como_bits(ehi), 52), todos_enteros(0x7ff));
    const Enteros dentro = _mm256_and_si256(
        _mm256_and_si256(_mm256_and_si256(entre(cima_x, 0x001, 0x7fe), base_valida),
                         entre(cima_y, 0x3be, 0x43d)),
        entre(cima_e, 0x3c9, 0x407));
    aparte = _mm256_xor_si256(dentro, todos_enteros(~uint64_t{0}));

    Enteros ki;
    const Vector r = _mm256_add_pd(elo, reduce_exp(ehi, ki));
    return _mm256_xor_pd(exp_reducida(ki, r), cambia_signo);
}

// Four operands of one side: from its array, or its one value.
inline Vector operandos(const double *v, double fijo, int i) {
    return v != nullptr ? _mm256_loadu_pd(v + i) : todos(fijo);
}

// x^2 as the product x x, rounded once, wherever that is surely what the C
// library's pow returns. Its sources bound pow's error by 0.509 ulp plus
// |y log x| 1.3 2^-15 ulp (the logarithm's relative error of 1.3 2^-68,
// carried through exp): for y = 2 and a square between 2^-128 and 2^129
// (|y log x| < 90), 0.513 ulp in all. The product's rest, exact by a fused
// multiply-add, tells how far the square lies from the midpoint between two
// doubles; where it is at least 0.02 ulp away, the C library returns the
// nearest double, as the product is. The rest (about one lane in
// twenty-five, and x out of that range or with a power of 2 for its square)
// are set aside and go through pow's vector form, four at a time, at a
// fraction of a call's cost.
Vector cuadrado_4(Vector x, Enteros &aparte) {
    const Vector p = _mm256_mul_pd(x, x);
    const Vector resto = _mm256_fmsub_pd(x, x, p);
    const Enteros bits = como_bits(p);
    const Vector ulp =
        como_doble(_mm256_sub_epi64(_mm256_and_si256(bits, todos_enteros(0x7ff0000000000000)),
                                    todos_enteros(uint64_t{52} << 52)));
    const Vector claro = _mm256_cmp_pd(_mm256_andnot_pd(todos(-0.0), resto),
                                       _mm256_mul_pd(ulp, todos(0.48)), _CMP_LE_OQ);
    const Enteros dentro = entre(_mm256_srli_epi64(bits, 52), 0x37f, 0x47f);
    const Enteros potencia = _mm256_cmpeq_epi64(
        _mm256_and_si256(bits, todos_enteros(0x000fffffffffffff)), _mm256_setzero_si256());
    aparte =
        _mm256_xor_si256(_mm256_andnot_si256(potencia, _mm256_and_si256(dentro, como_bits(claro))),
                         todos_enteros(~uint64_t{0}));
    return p;
}

// The C library's pow, through a pointer: with y = 2 in sight the compiler
// would write pow(x, y) as x * x, which is not always pow's value.
double pow_biblioteca(double x, double y) {
    double (*volatile potencia)(double, double) = &::pow;
    return potencia(x, y);
}

// pow's vector form over n points, without the square's shortcut.
void pow_general(const double *xs, double xs_fijo, const double *ys, double ys_fijo, double *zs,
                 int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Vector x = operandos(xs, xs_fijo, i);
        const Vector y = operandos(ys, ys_fijo, i);
        Enteros aparte;
        const Vector z = pow_4(x, y, aparte);
        _mm256_storeu_pd(zs + i, z);
        a_la_biblioteca(aparte, x, y, zs + i, pow_biblioteca);
    }
    for (; i < n; ++i) {
        zs[i] = pow_biblioteca(xs != nullptr ? xs[i] : xs_fijo, ys != nullptr ? ys[i] : ys_fijo);
    }
}

// The squares set aside: pow(x, 2) by the vector form, each to its place.
void cuadrados_apartados(Apartados &apartados, double *zs) {
    // Up to a multiple of four with ones, so that no point is left to a
    // call of the C library.
    alignas(32) double valores[Apartados::kCapacidad + 4];
    const int redondeo = (apartados.cuantos + 3) & ~3;
    for (int k = apartados.cuantos; k < redondeo; ++k) {
        apartados.x[k] = 1.0;
    }
    pow_general(apartados.x, 0.0, nullptr, 2.0, valores, redondeo);
    for (int k = 0; k < apartados.cuantos; ++k) {
        zs[apartados.en[k]] = valores[k];
    }
    apartados.cuantos = 0;
}

void pow_bloque(const double *xs, double xs_fijo, const double *ys, double ys_fijo, double *zs,
                int n) {
    if (xs == nullptr || ys != nullptr || ys_fijo != 2.0) {
        pow_general(xs, xs_fijo, ys, ys_fijo, zs, n);
        return;
    }
    Apartados apartados;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Vector x = _mm256_loadu_pd(xs + i);
        Enteros aparte;
        const Vector z = cuadrado_4(x, aparte);
        // x is kept before the store, which may be over it.
        apartados.pon(aparte, x, i);
        _mm256_storeu_pd(zs + i, z);
        if (apartados.llena()) {
            cuadrados_apartados(apartados, zs);
        }
    }
    cuadrados_apartados(apartados, zs);
    pow_general(xs + i, 0.0, nullptr, 2.0, zs + i, n - i);
}

}  // namespace

const PotenciaBloque pow_avx2 = pow_bloque;

}  // namespace funcion_interno

#else

namespace funcion_interno {

const PotenciaBloque pow_avx2 = nullptr;

}  // namespace funcion_interno

#endif
