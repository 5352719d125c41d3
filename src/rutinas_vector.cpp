// Which vector forms of the C library's routines this process uses, decided
// once per routine at its first use: the processor must have AVX2 and FMA
// (those on which the C library itself runs its variant built for them),
// the switch FUNCION_NO_VECTOR_MATH must be off, and the form must give
// the C library's bits on a set of inputs chosen to find any difference.
// Any difference leaves that routine to the C library for the life of the
// process. Per call, the forms step aside while the rounding mode is not
// to nearest or subnormals are flushed.
//
// The forms follow ARM's optimized-routines (MIT licence); see
// rutinas_avx2.cpp.
#include "rutinas_vector.h"

#include <math.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace funcion_interno {

namespace {

// The C library's routines, by their C names, as the name table takes them.
constexpr funcion_rutina exponencial = &::exp;
constexpr funcion_rutina logaritmo = &::log;

// ------------------------------------------------------------ the inputs

// Inputs whose results differ between the C library's variant for AVX2
// and FMA and its plain SSE2 variant (found by running both over random
// inputs of each routine's main range): a form that fused one operation
// more or less than the C library would most likely miss some of these.
constexpr uint64_t kDistinguenExp[] = {
    // clang-format off
    0x4085dff52726c682, 0xc0510efc10f47f80, 0xc06d81881210d0c2,
    0xc0785138a3e91b38, 0x4079a3098d16c54a, 0x4024f925899add9c,
    0xc05408e369bb5413, 0x4074ab9cfe755bd8, 0x4084fc099285d154,
    0x4071e853f0d4598e, 0xc0295afdaf757040, 0x407d87da0e49c790,
    0x407db4c335ae59f4, 0xc06347474a5e7298, 0xbfac82c8a366da24,
    0xc01e873af76b6c18, 0x406a390edde0f1ac, 0x4067aa7069b16a64,
    0xc05a3d3450d0f508, 0x4082d6550634f61a, 0x406361f61bf984be,
    0xc063294d94c0e85f, 0x408217f96db6f6d4, 0xc071be54a7a216f2,
    0x407614fc0cbfdac4, 0x4030464a8085f4ed, 0xc070b92da3083f3e,
    0xc075eecb55b183f5, 0x4071ab42dd77ff30, 0x4082d7665065497c,
    // clang-format on
};
constexpr uint64_t kDistinguenLog[] = {
    // clang-format off
    0x3feeb8ac72c89643, 0x3fee067eb22d624c, 0x3ff0e82f240968c7,
    0x3fee65b65f68c1bf, 0x3ff0fa2d3c8512a7, 0x3ff053b9a50726ff,
    0x3ff0f837c0d87a12, 0x3ff11139d8552046, 0x3feec34aebf750a5,
    0x3ff11c88ec5a4bc7, 0x3fedde8aa16cd478, 0x3fedcd17a7757bea,
    0x4048e8abc55a6845, 0x3ff0d3d2213ce076, 0x3ff067fc3a45212f,
    0x3fee322671038847, 0x3ff0d0c61d082840, 0x3fee8674dba474ca,
    0x3ff0c855a6155792, 0x3fef40492a2e49a4, 0x3feedd4d0bcd50f2,
    0x3fee168f29a1844a, 0x3fedc43e35e36896, 0x3fee1f20df5bea07,
    0x3ff0d2f364c773d9, 0x3ff0eafd3e5dceb9, 0x3fee681b8ee764ae,
    0x3fee56fee468afec, 0x3fedd6cc58891b04, 0x3ff0fa515d2f3dc5,
    // clang-format on
};

double de_bits(uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

uint64_t bits_de(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The inputs of a check, written once into an array of fixed capacity.
struct Entradas {
    double *x;
    int cuantas;
    int capacidad;

    void pon(double v) {
        if (cuantas < capacidad) {
            x[cuantas++] = v;
        }
    }
    // v and its neighbours up to `pasos` ulps away on each side.
    void pon_alrededor(double v, int pasos) {
        const uint64_t centro = bits_de(v);
        for (int d = -pasos; d <= pasos; ++d) {
            pon(de_bits(centro + static_cast<uint64_t>(static_cast<int64_t>(d))));
        }
    }
};

// A fixed sequence of pseudo-random words (xorshift64): the check sees the
// same inputs in every process.
struct Azar {
    uint64_t estado = 0x9e3779b97f4a7c15;
    uint64_t siguiente() {
        estado ^= estado << 13;
        estado ^= estado >> 7;
        estado ^= estado << 17;
        return estado;
    }
    // A double of the given biased exponent, random fraction and sign.
    double con_exponente(uint64_t exponente) {
        const uint64_t bits = siguiente();
        return de_bits((bits & 0x800fffffffffffff) | exponente << 52);
    }
    // Uniform in [desde, hasta).
    double uniforme(double desde, double hasta) {
        return desde + (hasta - desde) * static_cast<double>(siguiente() >> 11) * 0x1p-53;
    }
};

// Every routine meets these.
void pon_especiales(Entradas &e) {
    const double especiales[] = {
        0.0,     -0.0,     1.0,     -1.0,     HUGE_VAL,     -HUGE_VAL,     NAN, -NAN,
        DBL_MIN, -DBL_MIN, DBL_MAX, -DBL_MAX, DBL_TRUE_MIN, -DBL_TRUE_MIN, 0.5, 2.0};
    for (const double v : especiales) {
        e.pon(v);
    }
}

void entradas_exp(Entradas &e) {
    pon_especiales(e);
    // The ends of the main path, 2^-54 <= |x| < 512, on both sides.
    for (const uint64_t exponente : {0x3c8u, 0x3c9u, 0x407u, 0x408u}) {
        for (const uint64_t signo : {uint64_t{0}, uint64_t{1} << 63}) {
            e.pon_alrededor(de_bits(signo | exponente << 52), 2);
            e.pon_alrededor(de_bits(signo | (exponente << 52 | 0x000fffffffffffff)), 2);
        }
    }
    // Where the result overflows, turns subnormal and reaches zero.
    for (const double umbral : {709.782712893384, -708.3964185322641, -745.1332191019411,
                                -744.4400719213812, 512.0, -512.0}) {
        e.pon_alrededor(umbral, 4);
    }
    // Where the reduction's k turns: x = (k + 1/2) ln2/128, over the range.
    for (int k = -91000; k <= 65000; k += 997) {
        e.pon_alrededor((k + 0.5) * 0x1.62e42fefa39efp-8, 2);
    }
    for (const uint64_t bits : kDistinguenExp) {
        e.pon(de_bits(bits));
        e.pon(-de_bits(bits));
    }
    Azar azar;
    while (e.cuantas < e.capacidad - 1000) {
        e.pon(azar.con_exponente(0x3c9 + azar.siguiente() % (0x408 - 0x3c9)));
    }
    while (e.cuantas < e.capacidad) {
        e.pon(azar.uniforme(-750.0, 750.0));
    }
}

void entradas_log(Entradas &e) {
    pon_especiales(e);
    // 1 and the ends of the path near 1.
    for (const double v : {1.0, 1.0 - 0x1p-4, 1.0 + 0x1.09p-4}) {
        e.pon_alrededor(v, 4);
    }
    // Where the table's subinterval turns, at three exponents, and the
    // ends of the normal range.
    for (const uint64_t exponente : {uint64_t{0}, uint64_t{7}, uint64_t{0x3fe} - 600}) {
        for (uint64_t j = 0; j < 128; ++j) {
            e.pon_alrededor(de_bits(0x3fe6000000000000 + (j << 45) + (exponente << 52)), 1);
        }
    }
    e.pon_alrededor(DBL_MIN, 3);
    e.pon_alrededor(DBL_MAX, 3);
    for (const uint64_t bits : kDistinguenLog) {
        e.pon(de_bits(bits));
    }
    Azar azar;
    while (e.cuantas < e.capacidad - 1000) {
        e.pon(azar.con_exponente(1 + azar.siguiente() % 0x7fe));
    }
    while (e.cuantas < e.capacidad) {
        e.pon(azar.uniforme(0.9, 1.1));
    }
}

// ------------------------------------------------------------- the check

bool mismos_bits(double a, double b) {
    if (a != a || b != b) {
        return a != a && b != b;
    }
    return bits_de(a) == bits_de(b);
}

// Inputs per check: enough for every fixed input and a few thousand more.
constexpr int kEntradas = 6000;

// The C library's routine, through a pointer the compiler cannot see
// through: it may neither fold a call on a constant nor put its own code
// in the call's place.
double llama(funcion_rutina referencia, double x) {
    funcion_rutina volatile rutina = referencia;
    return rutina(x);
}

// The switch: anything but "" or "0" in FUNCION_NO_VECTOR_MATH turns the
// vector forms off. Read once, as the code generator's switch is.
bool interruptor_permite() {
    const char *valor = std::getenv("FUNCION_NO_VECTOR_MATH");
    return valor == nullptr || valor[0] == '\0' || (valor[0] == '0' && valor[1] == '\0');
}

bool procesador_apto() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

// The rounding to nearest with subnormals kept, as the forms assume: the
// control register of the vector unit holds no rounding, flush-to-zero or
// denormals-are-zero bits.
bool redondeo_ordinario() {
#if defined(__x86_64__)
    constexpr unsigned kRedondeoYCeros = 0x6000 | 0x8000 | 0x0040;
    return (_mm_getcsr() & kRedondeoYCeros) == 0;
#else
    return true;
#endif
}

RutinaBloque elige(RutinaBloque forma, funcion_rutina referencia, RutinaVectorial cual) {
    return forma != nullptr && vectores_disponibles() && comprueba_rutina(forma, referencia, cual)
               ? forma
               : nullptr;
}

}  // namespace

bool vectores_disponibles() {
    static const bool disponibles = interruptor_permite() && procesador_apto();
    return disponibles;
}

bool comprueba_rutina(RutinaBloque bloque, funcion_rutina referencia, RutinaVectorial cual) {
    auto *xs = new (std::nothrow) double[kEntradas];
    auto *ys = new (std::nothrow) double[kEntradas];
    bool iguales = xs != nullptr && ys != nullptr;
    if (iguales) {
        Entradas entradas{xs, 0, kEntradas};
        if (cual == VECTOR_EXP) {
            entradas_exp(entradas);
        } else {
            entradas_log(entradas);
        }
        // One point less than all, so that the last few go the way the
        // end of a block goes.
        bloque(xs, ys, kEntradas - 1);
        ys[kEntradas - 1] = llama(referencia, xs[kEntradas - 1]);
        for (int i = 0; i < kEntradas && iguales; ++i) {
            iguales = mismos_bits(ys[i], llama(referencia, xs[i]));
        }
    }
    delete[] xs;
    delete[] ys;
    return iguales;
}

RutinaBloque rutina_en_bloque(funcion_rutina rutina) {
    if (!redondeo_ordinario()) {
        return nullptr;
    }
    if (rutina == exponencial) {
        static const RutinaBloque exp_en_uso = elige(exp_avx2, exponencial, VECTOR_EXP);
        return exp_en_uso;
    }
    if (rutina == logaritmo) {
        static const RutinaBloque log_en_uso = elige(log_avx2, logaritmo, VECTOR_LOG);
        return log_en_uso;
    }
    return nullptr;
}

PotenciaBloque potencia_en_bloque() { return nullptr; }

}  // namespace funcion_interno
