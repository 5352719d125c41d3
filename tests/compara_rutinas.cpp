// The vector forms of exp, log, pow, sin and cos against the C library, over
// each one's
// boundary set (every point where the algorithm turns, with many ulps on
// each side) and a number of random inputs given on the command line:
//   compara_rutinas [RANDOM_INPUTS_PER_ROUTINE]   (default 10^8)
// Prints, for each routine, the inputs compared and how many results
// differ in any bit (a NaN matches any NaN), and whether the module uses
// the form in this process. Status 1 on any difference, 0 otherwise, also
// where the processor lacks AVX2 and FMA and there is nothing to compare.
#include <math.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rutinas_vector.h"
#include "valores.h"

namespace {

using funcion_interno::RutinaBloque;

// Feeds inputs to the form and to the C library in batches, and counts.
class Comparacion {
  public:
    Comparacion(RutinaBloque forma, double (*rutina)(double)) : forma_(forma), rutina_(rutina) {
        xs_.reserve(kLote);
    }
    void pon(double x) {
        xs_.push_back(x);
        if (xs_.size() == kLote) {
            vacia();
        }
    }
    // x and its neighbours up to `pasos` ulps away on each side.
    void pon_alrededor(double x, int pasos) {
        for (int d = -pasos; d <= pasos; ++d) {
            pon(de_bits(bits_de(x) + static_cast<uint64_t>(static_cast<int64_t>(d))));
        }
    }
    void vacia() {
        ys_.resize(xs_.size());
        forma_(xs_.data(), ys_.data(), static_cast<int>(xs_.size()));
        double (*volatile rutina)(double) = rutina_;
        for (std::size_t i = 0; i < xs_.size(); ++i) {
            const double esperado = rutina(xs_[i]);
            if (!igual(ys_[i], esperado)) {
                if (++distintos_ <= 5) {
                    std::printf("  x = %a: the C library %a, the vector form %a\n", xs_[i],
                                esperado, ys_[i]);
                }
            }
        }
        comparados_ += xs_.size();
        xs_.clear();
    }
    uint64_t comparados() const { return comparados_; }
    uint64_t distintos() const { return distintos_; }

  private:
    static constexpr std::size_t kLote = 4096;
    RutinaBloque forma_;
    double (*rutina_)(double);
    std::vector<double> xs_;
    std::vector<double> ys_;
    uint64_t comparados_ = 0;
    uint64_t distintos_ = 0;
};

// xorshift64*: fast, and the same inputs in every run.
struct Azar {
    uint64_t estado;
    uint64_t siguiente() {
        estado ^= estado >> 12;
        estado ^= estado << 25;
        estado ^= estado >> 27;
        return estado * 0x2545f4914f6cdd1d;
    }
    double uniforme(double desde, double hasta) {
        return desde + (hasta - desde) * static_cast<double>(siguiente() >> 11) * 0x1p-53;
    }
};

void frontera_exp(Comparacion &c) {
    // Every power of two of either sign, and both ends of every binade.
    for (uint64_t e = 0; e < 0x7ff; ++e) {
        for (const uint64_t signo : {uint64_t{0}, uint64_t{1} << 63}) {
            c.pon_alrededor(de_bits(signo | e << 52), 2);
        }
    }
    // Every point where the reduction's k turns, 64 ulps on each side.
    const double ln2_128 = 0x1.62e42fefa39efp-8;
    for (int k = -137700; k <= 131200; ++k) {
        c.pon_alrededor((k + 0.5) * ln2_128, 64);
    }
    // The thresholds: overflow, the subnormal results, zero, the ends of
    // the main path.
    for (const double umbral :
         {709.782712893384, -708.3964185322641, -745.1332191019411, -744.4400719213812, 512.0,
          -512.0, 0x1p-54, -0x1p-54, 1024.0, -1024.0}) {
        c.pon_alrededor(umbral, 2000);
    }
    const double especiales[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, NAN, -NAN, DBL_TRUE_MIN, DBL_MAX};
    for (const double v : especiales) {
        c.pon(v);
    }
}

void aleatorios_exp(Comparacion &c, uint64_t n) {
    Azar azar{0x853c49e6748fea9b};
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t bits = azar.siguiente();
        switch (i % 4) {
            case 0:  // uniform in value over the whole range
                c.pon(azar.uniforme(-746.0, 711.0));
                break;
            case 1:  // uniform in bits over the main path
                c.pon(de_bits((bits & 0x800fffffffffffff) | (0x3c9 + (bits >> 52) % 0x3f) << 52));
                break;
            case 2:  // near 0
                c.pon(azar.uniforme(-0x1p-6, 0x1p-6));
                break;
            default:  // any double
                c.pon(de_bits(bits));
                break;
        }
    }
}

void frontera_log(Comparacion &c) {
    // Every power of two, and every point where the table's subinterval
    // turns, at every exponent.
    for (uint64_t e = 1; e < 0x7ff; ++e) {
        c.pon_alrededor(de_bits(e << 52), 16);
        for (uint64_t j = 0; j < 128; ++j) {
            const uint64_t bits = 0x3fe6000000000000 + (j << 45) + ((e - 0x3fe) << 52);
            if ((bits >> 52) - 1 < 0x7fe) {
                c.pon_alrededor(de_bits(bits), 8);
            }
        }
    }
    // 1 and the ends of the path near 1; the ends of the normal range.
    for (const double v : {1.0, 1.0 - 0x1p-4, 1.0 + 0x1.09p-4, DBL_MIN, DBL_MAX}) {
        c.pon_alrededor(v, 2000);
    }
    const double especiales[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, NAN, -NAN, DBL_TRUE_MIN, -1.0};
    for (const double v : especiales) {
        c.pon(v);
    }
}

void aleatorios_log(Comparacion &c, uint64_t n) {
    Azar azar{0xda3e39cb94b95bdb};
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t bits = azar.siguiente();
        switch (i % 4) {
            case 0:  // uniform in bits over the positive doubles
                c.pon(de_bits(bits >> 1));
                break;
            case 1:  // uniform in value
                c.pon(azar.uniforme(0.0, 100.0));
                break;
            case 2:  // near 1
                c.pon(azar.uniforme(0.9, 1.1));
                break;
            default:  // any double
                c.pon(de_bits(bits));
                break;
        }
    }
}

void frontera_seno(Comparacion &c) {
    // Near the multiples of pi/2 (the quadrant turns, r is small) and where
    // the table's row turns, k pi/2 + (j + 1/2)/64, 4 ulps on each side,
    // over the covered range and a little past it.
    const double medio_pi = 0x1.921fb54442d18p0;
    for (int k = -700000; k <= 700000; k += 3) {
        c.pon_alrededor(k * medio_pi, 4);
        const int j = k % 103 - 51;
        c.pon_alrededor(k * medio_pi + (j + 0.5) / 64, 4);
    }
    // Every binade's ends, and the covered range's, 2^-20 and 2^20.
    for (uint64_t e = 0; e < 0x7ff; ++e) {
        for (const uint64_t signo : {uint64_t{0}, uint64_t{1} << 63}) {
            c.pon_alrededor(de_bits(signo | e << 52), 2);
        }
    }
    for (const double umbral : {0x1p-20, -0x1p-20, 0x1p20, -0x1p20}) {
        c.pon_alrededor(umbral, 2000);
    }
    const double especiales[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, NAN, -NAN, DBL_TRUE_MIN, DBL_MAX};
    for (const double v : especiales) {
        c.pon(v);
    }
}

void aleatorios_seno(Comparacion &c, uint64_t n) {
    Azar azar{0x510e527fade682d1};
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t bits = azar.siguiente();
        switch (i % 4) {
            case 0:  // the common range
                c.pon(azar.uniforme(-10.0, 10.0));
                break;
            case 1:  // uniform in bits over the covered range
                c.pon(de_bits((bits & 0x800fffffffffffff) | (0x3eb + (bits >> 52) % 0x28) << 52));
                break;
            case 2:  // uniform in value up to 2^20
                c.pon(azar.uniforme(-0x1p20, 0x1p20));
                break;
            default:  // any double
                c.pon(de_bits(bits));
                break;
        }
    }
}

// x^2, which pow's vector form takes as a product where that is surely the
// C library's value.
void cuadrado_bloque(const double *xs, double *ys, int n) {
    funcion_interno::pow_avx2(xs, 0.0, nullptr, 2.0, ys, n);
}

// Through a pointer: the compiler would write pow(x, 2.0) as x * x.
double cuadrado(double x) {
    double (*volatile potencia)(double, double) = &::pow;
    return potencia(x, 2.0);
}

void frontera_cuadrado(Comparacion &c) {
    // Every binade's ends, and the covered range's, 2^-64 and 2^64.
    for (uint64_t e = 0; e < 0x7ff; ++e) {
        for (const uint64_t signo : {uint64_t{0}, uint64_t{1} << 63}) {
            c.pon_alrededor(de_bits(signo | e << 52), 2);
        }
    }
    for (const double umbral : {0x1p-64, -0x1p-64, 0x1p64, -0x1p64, 0x1p511, 0x1p-537}) {
        c.pon_alrededor(umbral, 2000);
    }
    // Squares whose rest is near half an ulp: the real square of a random x
    // lies within 0.02 ulp of a midpoint for one x in twenty-five, and the
    // C library's pow rounds some of those the other way.
    Azar azar{0x1f83d9abfb41bd6b};
    for (int i = 0; i < 1000000; ++i) {
        const double x = azar.uniforme(1.0, 2.0);
        const double resto = std::fma(x, x, -x * x);
        if (std::fabs(std::fabs(resto) * 0x1p52 / std::ldexp(1.0, std::ilogb(x * x)) - 0.5) <
            0.03) {
            c.pon(x);
        }
    }
    const double especiales[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, NAN, -NAN, DBL_TRUE_MIN, DBL_MAX};
    for (const double v : especiales) {
        c.pon(v);
    }
}

void aleatorios_cuadrado(Comparacion &c, uint64_t n) {
    Azar azar{0x9b05688c2b3e6c1f};
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t bits = azar.siguiente();
        switch (i % 3) {
            case 0:  // the common range
                c.pon(azar.uniforme(-10.0, 10.0));
                break;
            case 1:  // uniform in bits over the covered range
                c.pon(de_bits((bits & 0x800fffffffffffff) | (0x3bf + (bits >> 52) % 0x80) << 52));
                break;
            default:  // any double
                c.pon(de_bits(bits));
                break;
        }
    }
}

// pow's pairs, fed to its vector form and to the C library in batches.
class ComparacionPotencia {
  public:
    explicit ComparacionPotencia(funcion_interno::PotenciaBloque forma) : forma_(forma) {}
    void pon(double x, double y) {
        xs_.push_back(x);
        ys_.push_back(y);
        if (xs_.size() == kLote) {
            vacia();
        }
    }
    void vacia() {
        zs_.resize(xs_.size());
        forma_(xs_.data(), 0.0, ys_.data(), 0.0, zs_.data(), static_cast<int>(xs_.size()));
        double (*volatile rutina)(double, double) = &::pow;
        for (std::size_t i = 0; i < xs_.size(); ++i) {
            const double esperado = rutina(xs_[i], ys_[i]);
            if (!igual(zs_[i], esperado) && ++distintos_ <= 5) {
                std::printf("  pow(%a, %a): the C library %a, the vector form %a\n", xs_[i], ys_[i],
                            esperado, zs_[i]);
            }
        }
        comparados_ += xs_.size();
        xs_.clear();
        ys_.clear();
    }
    uint64_t comparados() const { return comparados_; }
    uint64_t distintos() const { return distintos_; }

  private:
    static constexpr std::size_t kLote = 4096;
    funcion_interno::PotenciaBloque forma_;
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<double> zs_;
    uint64_t comparados_ = 0;
    uint64_t distintos_ = 0;
};

void frontera_pow(ComparacionPotencia &c) {
    // Where exp's reduction turns, log 2 being exact: 2^((k + 1/2)/128),
    // over the whole range, 16 ulps of y on each side; and with bases whose
    // logarithm is not exact, y chosen so that y log(x) lands there.
    for (int k = -137700; k <= 131200; ++k) {
        const double y = (k + 0.5) / 128;
        for (int d = -16; d <= 16; ++d) {
            c.pon(2.0, de_bits(bits_de(y) + static_cast<uint64_t>(static_cast<int64_t>(d))));
        }
        const double x = 1.5 + (k & 1023) / 512.0;
        const double y_x = (k + 0.5) * 0x1.62e42fefa39efp-8 / std::log(x);
        for (int d = -4; d <= 4; ++d) {
            c.pon(x, de_bits(bits_de(y_x) + static_cast<uint64_t>(static_cast<int64_t>(d))));
        }
    }
    // Every point where the logarithm's subinterval turns, at every
    // exponent, against a few exponents y.
    Azar azar{0x6a09e667f3bcc909};
    for (uint64_t e = 1; e < 0x7ff; ++e) {
        for (uint64_t j = 0; j < 128; ++j) {
            const uint64_t bits = 0x3fe6955500000000 + (j << 45) + ((e - 0x3fe) << 52);
            if ((bits >> 52) - 1 < 0x7fe) {
                for (int d = -2; d <= 2; ++d) {
                    c.pon(de_bits(bits + static_cast<uint64_t>(static_cast<int64_t>(d))),
                          azar.uniforme(-1.0, 1.0));
                }
            }
        }
    }
    // The ends of y's range, the results near overflow and underflow, and
    // the classes of both operands against each other.
    for (uint64_t e = 0x3b0; e < 0x440; ++e) {
        for (int i = 0; i < 64; ++i) {
            const double y = de_bits(e << 52 | (azar.siguiente() >> 12));
            c.pon(azar.uniforme(0.0, 4.0), i % 2 == 0 ? y : -y);
        }
    }
    for (const double umbral : {709.782712893384, -708.3964185322641, -745.1332191019411}) {
        for (int i = 0; i < 20000; ++i) {
            const double x = azar.uniforme(1.01, 1000.0);
            const double y = umbral / std::log(x);
            c.pon(x, de_bits(bits_de(y) + azar.siguiente() % 9 - 4));
            c.pon(1.0 / x, -y);
        }
    }
    // Negative bases with integer exponents, odd and even, over the whole
    // range of results: -2^j^n exactly, and near overflow and underflow.
    for (int j = -1074; j <= 1023; j += 7) {
        for (int n = -4; n <= 4; ++n) {
            c.pon(-std::ldexp(1.0, j), n);
            c.pon(-std::ldexp(1.0, j) * 1.5, n);
        }
    }
    for (int i = 0; i < 200000; ++i) {
        const double x = -azar.uniforme(1.01, 1000.0);
        const double limite = (i % 2 == 0 ? 709.782712893384 : -745.1332191019411) / std::log(-x);
        for (int d = -2; d <= 2; ++d) {
            c.pon(x, std::floor(limite) + d);
        }
        c.pon(-azar.uniforme(0.0, 3.0), std::floor(azar.uniforme(-300.0, 300.0)));
    }
    const double clases[] = {0.0,  -0.0, 1.0,  -1.0, HUGE_VAL, -HUGE_VAL, NAN,     DBL_MIN,
                             -2.0, 3.0,  -3.0, 0.5,  -0.5,     2.5,       DBL_MAX, DBL_TRUE_MIN};
    for (const double x : clases) {
        for (const double y : clases) {
            c.pon(x, y);
        }
    }
}

void aleatorios_pow(ComparacionPotencia &c, uint64_t n) {
    Azar azar{0x3c6ef372fe94f82b};
    for (uint64_t i = 0; i < n; ++i) {
        switch (i % 4) {
            case 0:  // the common ranges
                c.pon(azar.uniforme(0.0, 10.0), azar.uniforme(-10.0, 10.0));
                break;
            case 1:  // any positive base, a small exponent
                c.pon(de_bits(azar.siguiente() >> 1), azar.uniforme(-1.0, 1.0));
                break;
            case 2:  // near 1, a large exponent
                c.pon(azar.uniforme(0.99, 1.01), azar.uniforme(-5e4, 5e4));
                break;
            default:  // negative bases, integer and other exponents
                c.pon(azar.uniforme(-10.0, 10.0),
                      i % 8 == 3 ? std::floor(azar.uniforme(-40.0, 40.0)) : azar.uniforme(-9, 9));
                break;
        }
    }
}

struct Caso {
    const char *nombre;
    RutinaBloque forma;
    double (*rutina)(double);
    funcion_interno::RutinaVectorial cual;  // the check's inputs
    void (*frontera)(Comparacion &);
    void (*aleatorios)(Comparacion &, uint64_t);
};

}  // namespace

int main(int argc, char **argv) {
    const uint64_t aleatorios = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000;
    if (funcion_interno::exp_avx2 == nullptr) {
        std::printf("no vector forms in this build: nothing to compare\n");
        return 0;
    }
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        std::printf("the processor lacks AVX2 or FMA: nothing to compare\n");
        return 0;
    }
    using funcion_interno::VECTOR_COS;
    using funcion_interno::VECTOR_EXP;
    using funcion_interno::VECTOR_LOG;
    using funcion_interno::VECTOR_SIN;
    const Caso casos[] = {
        {"exp", funcion_interno::exp_avx2, &::exp, VECTOR_EXP, frontera_exp, aleatorios_exp},
        {"log", funcion_interno::log_avx2, &::log, VECTOR_LOG, frontera_log, aleatorios_log},
        {"sin", funcion_interno::sin_avx2, &::sin, VECTOR_SIN, frontera_seno, aleatorios_seno},
        {"cos", funcion_interno::cos_avx2, &::cos, VECTOR_COS, frontera_seno, aleatorios_seno},
        {"exp, 8 lanes", funcion_interno::exp_avx512, &::exp, VECTOR_EXP, frontera_exp,
         aleatorios_exp},
        {"log, 8 lanes", funcion_interno::log_avx512, &::log, VECTOR_LOG, frontera_log,
         aleatorios_log},
        {"sin, 8 lanes", funcion_interno::sin_avx512, &::sin, VECTOR_SIN, frontera_seno,
         aleatorios_seno},
        {"cos, 8 lanes", funcion_interno::cos_avx512, &::cos, VECTOR_COS, frontera_seno,
         aleatorios_seno},
        {"x^2", cuadrado_bloque, cuadrado, VECTOR_EXP, frontera_cuadrado, aleatorios_cuadrado},
    };
    uint64_t total = 0;
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    for (const Caso &caso : casos) {
        const bool ocho = caso.forma == funcion_interno::exp_avx512 ||
                          caso.forma == funcion_interno::log_avx512 ||
                          caso.forma == funcion_interno::sin_avx512 ||
                          caso.forma == funcion_interno::cos_avx512;
        if (caso.forma == nullptr || (ocho && !avx512)) {
            std::printf("%s: not on this processor or in this build\n", caso.nombre);
            continue;
        }
        Comparacion frontera(caso.forma, caso.rutina);
        caso.frontera(frontera);
        frontera.vacia();
        Comparacion azar(caso.forma, caso.rutina);
        caso.aleatorios(azar, aleatorios);
        azar.vacia();
        // In use: a form of eight lanes is the routine's form in this
        // process; one of four passes the check at first use (the module
        // takes it where the processor has no AVX-512); x^2 is pow's.
        const bool en_uso =
            caso.forma == cuadrado_bloque ? funcion_interno::potencia_en_bloque() != nullptr
            : ocho ? funcion_interno::rutina_en_bloque(caso.rutina) == caso.forma
                   : funcion_interno::rutina_en_bloque(caso.rutina) != nullptr &&
                         funcion_interno::comprueba_rutina(caso.forma, caso.rutina, caso.cual);
        std::printf("%s: boundary set %" PRIu64 " inputs, %" PRIu64 " differ; random %" PRIu64
                    " inputs, %" PRIu64 " differ; in use: %s\n",
                    caso.nombre, frontera.comparados(), frontera.distintos(), azar.comparados(),
                    azar.distintos(), en_uso ? "yes" : "no");
        total += frontera.distintos() + azar.distintos();
    }
    if (funcion_interno::pow_avx2 != nullptr) {
        ComparacionPotencia frontera(funcion_interno::pow_avx2);
        frontera_pow(frontera);
        frontera.vacia();
        ComparacionPotencia azar(funcion_interno::pow_avx2);
        aleatorios_pow(azar, aleatorios);
        azar.vacia();
        const bool en_uso = funcion_interno::potencia_en_bloque() != nullptr;
        std::printf("pow: boundary set %" PRIu64 " inputs, %" PRIu64 " differ; random %" PRIu64
                    " inputs, %" PRIu64 " differ; in use: %s\n",
                    frontera.comparados(), frontera.distintos(), azar.comparados(),
                    azar.distintos(), en_uso ? "yes" : "no");
        total += frontera.distintos() + azar.distintos();
    }
    return total == 0 ? 0 : 1;
}
