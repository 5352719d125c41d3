// The vector forms of the C library's routines: in use exactly where they
// give its bits (the processor, the switch, the C library's variant in
// force), their check at first use rejects a form that differs, and they
// step aside under another rounding mode or with subnormals flushed.
// Run as built, with FUNCION_NO_VECTOR_MATH=1, and with the C library made
// to choose its plain SSE2 variants (GLIBC_TUNABLES), which these forms do
// not match: then the check must find the difference by itself.
#include <gtest/gtest.h>
#include <math.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "funcion.h"
#include "rutinas_vector.h"
#include "valores.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

using namespace funcion_interno;

// The C library's routine through a pointer the compiler cannot fold.
double llama(double (*rutina)(double), double x) {
    double (*volatile r)(double) = rutina;
    return r(x);
}

// Whether the C library runs its variant of exp and log for AVX2 and FMA:
// at these inputs it and the SSE2 variant differ in the last bit.
bool biblioteca_con_fma() {
    const bool exp_fma = bits_de(llama(&::exp, de_bits(0x4085dff52726c682))) == 0x7f0d6c5ddac27929;
    const bool log_fma = bits_de(llama(&::log, de_bits(0x3feeb8ac72c89643))) == 0xbfa4e0ba1122aea5;
    double (*volatile potencia)(double, double) = &::pow;
    const bool pow_fma = bits_de(potencia(de_bits(0x401e7bef02472c98),
                                          de_bits(0x40238c0454fb1e4a))) == 0x41b8ddd106d070e9;
    EXPECT_EQ(exp_fma, log_fma) << "the C library mixes its variants";
    EXPECT_EQ(exp_fma, pow_fma) << "the C library mixes its variants";
    return exp_fma;
}

bool procesador_con_avx2_y_fma() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

bool procesador_con_avx512() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#else
    return false;
#endif
}

bool interruptor_puesto() {
    const char *valor = std::getenv("FUNCION_NO_VECTOR_MATH");
    return valor != nullptr && valor[0] != '\0' && !(valor[0] == '0' && valor[1] == '\0');
}

TEST(VectorMath, InUseExactlyWhereTheyGiveTheCLibrarysBits) {
    const bool esperadas = exp_avx2 != nullptr && procesador_con_avx2_y_fma() &&
                           !interruptor_puesto() && biblioteca_con_fma();
    EXPECT_EQ(vectores_disponibles(),
              exp_avx2 != nullptr && procesador_con_avx2_y_fma() && !interruptor_puesto());
    EXPECT_EQ(rutina_en_bloque(&::exp) != nullptr, esperadas);
    EXPECT_EQ(rutina_en_bloque(&::log) != nullptr, esperadas);
    EXPECT_EQ(potencia_en_bloque() != nullptr, esperadas);
    // sin and cos keep a value only where its rounding is surely the C
    // library's, which holds for either of its variants. The forms of
    // eight lanes are taken wherever the processor has AVX-512F and DQ.
    const bool seno = sin_avx2 != nullptr && vectores_disponibles();
    EXPECT_EQ(rutina_en_bloque(&::sin) != nullptr, seno);
    EXPECT_EQ(rutina_en_bloque(&::cos) != nullptr, seno);
    const bool ocho = sin_avx512 != nullptr && procesador_con_avx512();
    if (seno) {
        EXPECT_EQ(rutina_en_bloque(&::sin), ocho ? sin_avx512 : sin_avx2);
        EXPECT_EQ(rutina_en_bloque(&::cos), ocho ? cos_avx512 : cos_avx2);
    }
    if (esperadas) {
        EXPECT_EQ(rutina_en_bloque(&::exp), ocho ? exp_avx512 : exp_avx2);
        EXPECT_EQ(rutina_en_bloque(&::log), ocho ? log_avx512 : log_avx2);
    }
    // Any other routine has no vector form.
    EXPECT_EQ(rutina_en_bloque(&::tan), nullptr);
    EXPECT_EQ(rutina_en_bloque(&::log10), nullptr);
}

// Under GLIBC_TUNABLES the C library must really have changed its variant,
// or the run above proves nothing.
TEST(VectorMath, TheTunablesChangeTheCLibrarysVariant) {
    const char *ajustes = std::getenv("GLIBC_TUNABLES");
    if (ajustes == nullptr || std::strstr(ajustes, "-FMA") == nullptr) {
        GTEST_SKIP() << "run without GLIBC_TUNABLES";
    }
    EXPECT_FALSE(biblioteca_con_fma());
}

// Forms that differ from the C library where a wrong form would: in the
// subnormal results only, or one ulp off next to the points where the
// reduction's k turns. The check must reject both, and accept the real
// forms where the C library runs its FMA variant.
void exp_mal_en_subnormales(const double *xs, double *ys, int n) {
    for (int i = 0; i < n; ++i) {
        const double y = llama(&::exp, xs[i]);
        ys[i] = xs[i] < -708.4 && xs[i] > -745.0 ? std::nextafter(y, 1.0) : y;
    }
}

void exp_mal_en_la_reduccion(const double *xs, double *ys, int n) {
    for (int i = 0; i < n; ++i) {
        const double y = llama(&::exp, xs[i]);
        const double k = xs[i] * 0x1.71547652b82fep7;
        ys[i] = std::fabs(k - std::floor(k) - 0.5) < 1e-12 ? std::nextafter(y, 0.0) : y;
    }
}

TEST(VectorMath, TheCheckRejectsAFormThatDiffers) {
    EXPECT_FALSE(comprueba_rutina(exp_mal_en_subnormales, &::exp, VECTOR_EXP));
    EXPECT_FALSE(comprueba_rutina(exp_mal_en_la_reduccion, &::exp, VECTOR_EXP));
    // The C library's own exp is no log.
    EXPECT_FALSE(comprueba_rutina(exp_mal_en_subnormales, &::log, VECTOR_LOG));
    if (exp_avx2 != nullptr && procesador_con_avx2_y_fma()) {
        const bool fma = biblioteca_con_fma();
        EXPECT_EQ(comprueba_rutina(exp_avx2, &::exp, VECTOR_EXP), fma);
        EXPECT_EQ(comprueba_rutina(log_avx2, &::log, VECTOR_LOG), fma);
        EXPECT_EQ(comprueba_potencia(pow_avx2, &::pow), fma);
        EXPECT_TRUE(comprueba_rutina(sin_avx2, &::sin, VECTOR_SIN));
        EXPECT_TRUE(comprueba_rutina(cos_avx2, &::cos, VECTOR_COS));
        EXPECT_FALSE(comprueba_rutina(cos_avx2, &::sin, VECTOR_SIN));
        if (sin_avx512 != nullptr && procesador_con_avx512()) {
            EXPECT_EQ(comprueba_rutina(exp_avx512, &::exp, VECTOR_EXP), fma);
            EXPECT_EQ(comprueba_rutina(log_avx512, &::log, VECTOR_LOG), fma);
            EXPECT_TRUE(comprueba_rutina(sin_avx512, &::sin, VECTOR_SIN));
            EXPECT_TRUE(comprueba_rutina(cos_avx512, &::cos, VECTOR_COS));
            EXPECT_FALSE(comprueba_rutina(sin_avx512, &::cos, VECTOR_COS));
        }
    }
}

// The values of `texto` at xs, many at once and one at a time, the same
// bits (NaN for NaN).
int diferencias(const char *texto, const std::vector<double> &xs) {
    arbol *raiz = function_create(texto);
    std::vector<double> ys(xs.size());
    function_calculate_many(xs.data(), ys.data(), xs.size(), raiz);
    int distintas = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double uno = function_calculate(xs[i], raiz);
        const bool iguales = std::isnan(uno) ? std::isnan(ys[i]) : bits_de(uno) == bits_de(ys[i]);
        distintas += iguales ? 0 : 1;
    }
    function_destroy(raiz);
    return distintas;
}

std::vector<double> puntos() {
    std::vector<double> xs;
    for (int i = 0; i < 4000; ++i) {
        xs.push_back(-745.0 + 0.3727 * i);
    }
    return xs;
}

// Under another rounding mode the C library rounds its own operations in
// that mode: the forms step aside and the many points still equal the
// one-point walk. So with subnormals flushed.
TEST(VectorMath, StepAsideUnderOtherRoundingOrFlushing) {
    const std::vector<double> xs = puntos();
    for (const int modo : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(modo);
        ASSERT_EQ(std::fesetround(modo), 0);
        const bool exp_aparte = rutina_en_bloque(&::exp) == nullptr;
        const bool log_aparte = rutina_en_bloque(&::log) == nullptr;
        const bool pow_aparte = potencia_en_bloque() == nullptr;
        const int pow_distintas = diferencias("(x/100)^(x/50)", xs);
        const int exp_distintas = diferencias("exp(x)", xs);
        const int log_distintas = diferencias("log(x)", xs);
        const int seno_distintas = diferencias("sin(x)^2+cos(x)", xs);
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(seno_distintas, 0);
        EXPECT_TRUE(exp_aparte);
        EXPECT_TRUE(log_aparte);
        EXPECT_TRUE(pow_aparte);
        EXPECT_EQ(exp_distintas, 0);
        EXPECT_EQ(log_distintas, 0);
        EXPECT_EQ(pow_distintas, 0);
    }
#if defined(__x86_64__)
    for (const unsigned bit : {0x8000u, 0x0040u}) {  // flush to zero, denormals are zero
        SCOPED_TRACE(bit);
        const unsigned antes = _mm_getcsr();
        _mm_setcsr(antes | bit);
        const bool exp_aparte = rutina_en_bloque(&::exp) == nullptr;
        const int exp_distintas = diferencias("exp(x)", xs);
        _mm_setcsr(antes);
        EXPECT_TRUE(exp_aparte);
        EXPECT_EQ(exp_distintas, 0);
    }
#endif
}

// Formulas built on exp, log, sin, cos and squares, over their whole range and the classes of
// double, many points against one.
TEST(VectorMath, FormulasEqualOnePointEvaluation) {
    std::vector<double> xs = puntos();
    const double especiales[] = {0.0,    -0.0, HUGE_VAL, -HUGE_VAL, NAN,    4.9e-324,
                                 1e-310, 1.0,  -1.0,     709.79,    -745.2, 1e300};
    xs.insert(xs.begin() + 7, std::begin(especiales), std::end(especiales));
    for (int i = 0; i < 2000; ++i) {
        xs.push_back(0.9 + 1e-4 * i);
    }
    const char *const textos[] = {"exp(x)",
                                  "log(x)",
                                  "exp(-(x*x)/2)/sqrt(2*3.14159)",
                                  "1/(1+exp(-x))",
                                  "log(1+x*x)*x",
                                  "x^2.5-log(x)",
                                  "exp(log(x))-x",
                                  "log(exp(x)+1)",
                                  "sin(x)^2+cos(x)^2",
                                  "sin(x/3)*cos(1000*x)",
                                  "x^2-sin(x)^2"};
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(diferencias(texto, xs), 0);
    }
}

}  // namespace
