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
// rutinas_avx2.h.
#include "rutinas_vector.h"

#include <math.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace funcion_interno {

namespace {

// The C library's routines, by their C names, as the name table takes them.
constexpr funcion_rutina exponencial = &::exp;
constexpr funcion_rutina logaritmo = &::log;
constexpr funcion_rutina seno = &::sin;
constexpr funcion_rutina coseno = &::cos;

// ------------------------------------------------------------ the inputs

// Inputs whose results differ between the C library's variant for AVX2
// and FMA and its plain SSE2 variant (found by running both over random
// inputs of each routine's main range), then inputs on which a form with
// one fusion less than the C library differs where the other inputs of
// the check do not show it (found by tests/muta_fusiones.py, which writes
// each fusion in turn as a product and a sum). Random inputs alone would
// miss most such faults: a wrong fusion changes one result in millions.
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
    // one fusion less (muta_fusiones.py)
    0xc07ff7dbda0a3739, 0xc07fe3abbf10257a, 0xc07fa308efd5204d,
    0xc07f8d75f0ab1eeb, 0xc07ec472b184633e, 0xc07f5550d715b5b3,
    0xc07df5fa0fe0e813, 0xc07a21429ba91e27, 0xc077512abaa550a1,
    0xc075b11af5f27f0a, 0xbf4cdbdaeaf92380,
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
    // one fusion less (muta_fusiones.py)
    0x3fee5bd5e247d1a0,
    // clang-format on
};

// Inputs on which the C library's sin and cos are not correctly rounded,
// the real value lying farthest from the midpoint between two doubles
// (0.013 to 0.015 ulp) among 4.5 million random inputs of each over [0.126,
// 10^6]: a form that kept its rounding too close to a midpoint would give
// other bits on some of them.
constexpr uint64_t kDistinguenSin[] = {
    // clang-format off
    0x3fc98d12e6b49e5e, 0x3fc363712162509d, 0x40076b346b5b13f1, 0x40077c83f32b0a28,
    0x40078baf93c5c7b2, 0x3fc4a8b42bc05a62, 0x3fca9a5dd742749a, 0x40075bbc96f1ee57,
    0x40854f036b0d13ca, 0x408f04b64e09d427, 0x406464035c81db9d, 0x4082f469e592ad19,
    0x4081dffd512b48c1, 0x408c44b5450ca2d6, 0x408be027e9993e4b, 0x4056d0109e7fef78,
    0x4120e6a8afc5a721, 0x4123a92631f22f1f, 0x4128fbdd2109b276, 0x412a99ea7b849f8c,
    0x4124a3c3cc002717, 0x411538fecbde6a87, 0x4128c39cd19ac488, 0x412e68f775e44504,
    // clang-format on
};
constexpr uint64_t kDistinguenCos[] = {
    // clang-format off
    0x3ffb9062a263fe4a, 0x3ff679b7ccf2c3fa, 0x3ff5f6adadd25ea4, 0x3ff6b9e0863deaca,
    0x3ff65128571619e0, 0x3ffc8a3c4c1e8f58, 0x3ff7132a301f0c06, 0x3ff6abc3a41bf7c0,
    0x4081ec841a6e3a9e, 0x406d47a7b5011c90, 0x406ffb221e801b6a, 0x406d3b292358fc93,
    0x4072593c25315819, 0x407cf4132a522c26, 0x40875291f658928b, 0x4048792f633b9055,
    0x40f8f9d69a2c2aff, 0x412404580a340171, 0x411a5d63c73926c3, 0x412909027586f8ce,
    0x4101734a18796926, 0x40cf22e5fb1c0ab9, 0x4125793c745639d7, 0x412c7e4c31623611,
    // clang-format on
};

// Inputs whose square the C library's pow does not round to the nearest
// double, the real square lying farthest from the midpoint between two
// doubles (0.006 to 0.007 ulp) among 30 million random inputs over [2^-60,
// 2^60]: a form that took the product too close to a midpoint would give
// other bits on some of them.
constexpr uint64_t kDistinguenCuadrado[] = {
    // clang-format off
    0x4015d043a14a2585, 0x405e1c9bdda9133c, 0x40bf039106c20481, 0x406e99455241ba67,
    0x3f7ff7205431fc74, 0x3e1e08de3051da2a, 0x426688919ad8d71d, 0x408f04218b33ed27,
    0x428fe1dc09c7258e, 0x4385a23ee1be8649, 0x4115a379bb5a623a, 0x3c7f2e314d098a60,
    // clang-format on
};

struct Par {
    uint64_t x;
    uint64_t y;
};
constexpr Par kDistinguenPow[] = {
    // clang-format off
    {0x4013ac7cc3ebf7ec, 0x401cfe88c5754460}, {0x402007fd2eea594d, 0xbfff70897918dec8},
    {0x4021724b144078f0, 0x402216c504a71aac}, {0x4013d131fc65e8e4, 0x3ffade3931e081e0},
    {0x401be8dac7778d23, 0xc0166eb2142ea8ce}, {0x4014aa98f5c68116, 0x3ffa592ee3164d30},
    {0x401028ec837fd480, 0xc022e46b75079f69}, {0x400ebef770410508, 0xc00e6c04c5c35c1c},
    {0x401a7f416a7a548c, 0x3fddcdec3e51bb80}, {0x40237fa8852ed6d4, 0xc012c74eff683841},
    {0x401af09d768696e5, 0xc011d8e6dfa7fc50}, {0x4015e00f02077b26, 0xc00462b3c693b918},
    {0x40163edb5d247388, 0xc013b0bd481f20ec}, {0x3fe8b28bd2cfb01a, 0xc01271eb716c14a3},
    {0x40123ab283356e6f, 0xc003aa7f8cbfb160}, {0x3fed7829c424e590, 0x4001b82fc9919a60},
    {0x3fe3d181b538ad4e, 0x3ff778f7e1ae4cb0}, {0x4018b120a6b0e61d, 0x400773defa6e90fc},
    {0x401e71d2da4a75f8, 0x400a69cc5e817d70}, {0x3fed2aefc64ceae8, 0x401fe2076cb65d00},
    {0x40087a82b706fcf6, 0x401ca915cd0e2ac8}, {0x401c86f7b56c5558, 0xc020c5bb6f46e456},
    {0x3fe4d69a8ffa758e, 0x3fb81fe73b4ba980}, {0x3ff8051e82497e2a, 0xc0239b4d16aff78a},
    {0x4006d3dae5739b7d, 0x3fc95de42f575600}, {0x401778b7bd06792f, 0x400758fae59e9084},
    {0x3fd8c3916d732be0, 0xbffd835cbf2d1630}, {0x3ff13349e1cf74b5, 0x401d13ca93c4b788},
    // one fusion less (muta_fusiones.py)
    {0x3ff00fe803587f44, 0x40fc49ac5dcd84dc}, {0x3fefeac00689cf41, 0xc0e374b6987453ff},
    {0x3ff0123847ef8c60, 0x40ad2b807148e880}, {0x3ff0288b3faeb199, 0x40e0ab09b96260b4},
    {0x3fefd84f6967bb38, 0xc0e4f31c2786c683}, {0x3fefee0e69667784, 0x40e55134b99f27ba},
    {0x3fefda9d1a4ab48f, 0x40d3c87d5a2798e4}, {0x4009500000000000, 0xc07b6e4280f88d20},
    {0x400b180000000000, 0xc079deafb68caf47}, {0x4007240000000000, 0xc07d772a0f1d463f},
    {0x3ffe300000000000, 0xc088837df63a2d01}, {0x3ffe800000000000, 0xc079ad37479df3e1},
    {0x4002200000000000, 0x405f2918fdf858c3}, {0x40093c0000000000, 0x406b0c5cff4da47c},
    {0x4004c00000000000, 0x407378a1395977c0},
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

void entradas_seno(Entradas &e, const uint64_t *distinguen, int cuantas) {
    pon_especiales(e);
    // The ends of the covered range, 2^-20 <= |x| < 2^20, on both sides.
    for (const double v : {0x1p-20, 0x1p20}) {
        e.pon_alrededor(v, 2);
        e.pon_alrededor(-v, 2);
    }
    // Near multiples of pi/2 (r small, the quadrant turning) and where the
    // quadrant and the table's row turn: k pi/2 + (j + 1/2)/64.
    for (int k = -300; k <= 300; k += 7) {
        e.pon_alrededor(k * 0x1.921fb54442d18p0, 2);
        for (int j = -51; j <= 51; j += 17) {
            e.pon_alrededor(k * 0x1.921fb54442d18p0 + (j + 0.5) / 64, 1);
        }
    }
    for (int i = 0; i < cuantas; ++i) {
        e.pon(de_bits(distinguen[i]));
        e.pon(-de_bits(distinguen[i]));
    }
    Azar azar;
    while (e.cuantas < e.capacidad - 2000) {
        e.pon(azar.con_exponente(0x3e8 + azar.siguiente() % (0x416 - 0x3e8)));
    }
    while (e.cuantas < e.capacidad) {
        e.pon(azar.uniforme(-10.0, 10.0));
    }
}

// pow's inputs, pairs: x in `xs`, y in `ys`, written together.
struct Pares {
    Entradas x;
    Entradas y;
    void pon(double base, double exponente) {
        if (x.cuantas < x.capacidad) {
            x.pon(base);
            y.pon(exponente);
        }
    }
};

void entradas_pow(Pares &p) {
    // Every special against every special.
    const double especiales[] = {0.0,     -0.0,    1.0,  -1.0,    HUGE_VAL, -HUGE_VAL, NAN,
                                 DBL_MIN, DBL_MAX, 0.5,  2.0,     -2.0,     3.0,       -3.0,
                                 0.25,    1e-310,  -0.5, 0x1p-65, 0x1p63,   -0x1p63};
    for (const double x : especiales) {
        for (const double y : especiales) {
            p.pon(x, y);
        }
    }
    // Where exp's reduction turns: 2^((k + 1/2)/128), log 2 being exact.
    for (int k = -137000; k <= 131000; k += 1009) {
        for (int d = -1; d <= 1; ++d) {
            p.pon(2.0, de_bits(bits_de((k + 0.5) / 128) + static_cast<uint64_t>(d)));
        }
    }
    // Where the logarithm's subinterval turns, and the ends of y's range.
    Azar azar;
    for (uint64_t j = 0; j < 128; ++j) {
        const double x = de_bits(0x3fe6955500000000 + (j << 45));
        p.pon(std::nextafter(x, 0.0), azar.uniforme(-30.0, 30.0));
        p.pon(x, azar.uniforme(-30.0, 30.0));
    }
    for (const uint64_t exponente : {0x3bdu, 0x3beu, 0x43du, 0x43eu}) {
        p.pon(azar.uniforme(0.5, 2.0), de_bits(exponente << 52));
        p.pon(azar.uniforme(0.5, 2.0), -de_bits(exponente << 52 | 0x000fffffffffffff));
    }
    // Results near overflow and underflow: y = +-709.78 / log(x).
    for (int i = 0; i < 64; ++i) {
        const double x = azar.uniforme(1.5, 100.0);
        const double y = (i % 2 == 0 ? 709.782712893384 : -708.3964185322641) / std::log(x);
        p.pon(x, y);
        p.pon(x, std::nextafter(y, 0.0));
    }
    // Negative bases with integer exponents, odd and even, some of them
    // near overflow and underflow.
    for (int i = 0; i < 200; ++i) {
        const double x = -azar.uniforme(0.05, 20.0);
        p.pon(x, std::floor(azar.uniforme(-40.0, 40.0)));
        p.pon(x, std::floor((i % 2 == 0 ? 709.782712893384 : -745.1332191019411) / std::log(-x)));
    }
    for (const Par par : kDistinguenPow) {
        p.pon(de_bits(par.x), de_bits(par.y));
    }
    // Random pairs: any positive base against a small exponent, and the
    // common ranges, with negative bases among them.
    while (p.x.cuantas < p.x.capacidad - 2000) {
        p.pon(de_bits(azar.siguiente() >> 1), azar.uniforme(-1.0, 1.0));
    }
    while (p.x.cuantas < p.x.capacidad) {
        p.pon(azar.uniforme(-1.0, 10.0), azar.uniforme(-20.0, 20.0));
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

// The form of eight lanes where the processor has AVX-512F and DQ and the
// form passes its check, else the form of four.
RutinaBloque elige_ancha(RutinaBloque ancha, RutinaBloque estrecha, funcion_rutina referencia,
                         RutinaVectorial cual) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (ancha != nullptr && __builtin_cpu_supports("avx512f") &&
        __builtin_cpu_supports("avx512dq")) {
        if (const RutinaBloque forma = elige(ancha, referencia, cual)) {
            return forma;
        }
    }
#else
    (void)ancha;
#endif
    return elige(estrecha, referencia, cual);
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
        switch (cual) {
            case VECTOR_EXP:
                entradas_exp(entradas);
                break;
            case VECTOR_LOG:
                entradas_log(entradas);
                break;
            case VECTOR_SIN:
                entradas_seno(entradas, kDistinguenSin,
                              static_cast<int>(std::size(kDistinguenSin)));
                break;
            case VECTOR_COS:
                entradas_seno(entradas, kDistinguenCos,
                              static_cast<int>(std::size(kDistinguenCos)));
                break;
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

bool comprueba_potencia(PotenciaBloque bloque, double (*referencia)(double, double)) {
    auto *xs = new (std::nothrow) double[kEntradas];
    auto *ys = new (std::nothrow) double[kEntradas];
    auto *zs = new (std::nothrow) double[kEntradas];
    bool iguales = xs != nullptr && ys != nullptr && zs != nullptr;
    if (iguales) {
        Pares pares{{xs, 0, kEntradas}, {ys, 0, kEntradas}};
        entradas_pow(pares);
        double (*volatile potencia)(double, double) = referencia;
        // Both operands from arrays, then each of them fixed.
        bloque(xs, 0.0, ys, 0.0, zs, kEntradas);
        for (int i = 0; i < kEntradas && iguales; ++i) {
            iguales = mismos_bits(zs[i], potencia(xs[i], ys[i]));
        }
        // y = 2 fixed, which the form takes as a product: over every x of
        // the check, the squares the C library rounds the other way first.
        for (std::size_t i = 0; i < std::size(kDistinguenCuadrado); ++i) {
            xs[i] = de_bits(kDistinguenCuadrado[i]);
        }
        bloque(xs, 0.0, nullptr, 2.0, zs, kEntradas);
        for (int i = 0; i < kEntradas && iguales; ++i) {
            iguales = mismos_bits(zs[i], potencia(xs[i], 2.0));
        }
        for (int i = 0; i < kEntradas && iguales; i += 601) {
            bloque(nullptr, xs[i], ys, 0.0, zs, 256);
            bloque(xs, 0.0, nullptr, ys[i], zs + 256, 256);
            for (int j = 0; j < 256 && iguales; ++j) {
                iguales = mismos_bits(zs[j], potencia(xs[i], ys[j])) &&
                          mismos_bits(zs[256 + j], potencia(xs[j], ys[i]));
            }
        }
    }
    delete[] xs;
    delete[] ys;
    delete[] zs;
    return iguales;
}

RutinaBloque rutina_en_bloque(funcion_rutina rutina) {
    if (!redondeo_ordinario()) {
        return nullptr;
    }
    if (rutina == exponencial) {
        static const RutinaBloque exp_en_uso =
            elige_ancha(exp_avx512, exp_avx2, exponencial, VECTOR_EXP);
        return exp_en_uso;
    }
    if (rutina == logaritmo) {
        static const RutinaBloque log_en_uso =
            elige_ancha(log_avx512, log_avx2, logaritmo, VECTOR_LOG);
        return log_en_uso;
    }
    if (rutina == seno) {
        static const RutinaBloque sin_en_uso = elige_ancha(sin_avx512, sin_avx2, seno, VECTOR_SIN);
        return sin_en_uso;
    }
    if (rutina == coseno) {
        static const RutinaBloque cos_en_uso =
            elige_ancha(cos_avx512, cos_avx2, coseno, VECTOR_COS);
        return cos_en_uso;
    }
    return nullptr;
}

PotenciaBloque potencia_en_bloque() {
    if (!redondeo_ordinario()) {
        return nullptr;
    }
    static const PotenciaBloque pow_en_uso =
        pow_avx2 != nullptr && vectores_disponibles() && comprueba_potencia(pow_avx2, &::pow)
            ? pow_avx2
            : nullptr;
    return pow_en_uso;
}

}  // namespace funcion_interno
