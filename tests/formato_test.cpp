// The console's number format: 14 decimals, ties to even, the sign rules and
// the special values.
#include "formato.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "locale_coma.h"

namespace {

std::string formato(double valor) {
    char texto[FORMATO_MAX];
    const std::size_t largo = formatea_numero(valor, texto);
    EXPECT_EQ(largo, std::strlen(texto));
    return texto;
}

struct Caso {
    double valor;
    const char *texto;
};

TEST(Formato, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Caso casos[] = {
        {0.0, "0.00000000000000"},
        {1.0, "1.00000000000000"},
        {4.0, "4.00000000000000"},
        {-3.0, "-3.00000000000000"},
        {0.1, "0.10000000000000"},
        {1.0 / 3, "0.33333333333333"},
        {2.0 / 3, "0.66666666666667"},
        {-2.0 / 3, "-0.66666666666667"},
        {123.456, "123.45600000000000"},
        {std::sqrt(2.0), "1.41421356237310"},
        // No minus sign when every printed digit is zero.
        {-0.0, "0.00000000000000"},
        {-1e-20, "0.00000000000000"},
        {-4.9e-15, "0.00000000000000"},
        {-std::ldexp(1.0, -50), "0.00000000000000"},
        {-std::numeric_limits<double>::denorm_min(), "0.00000000000000"},
        {-6e-15, "-0.00000000000001"},
        // Exact ties go to the even digit; the rest to nearest.
        {std::ldexp(1.0, -15), "0.00003051757812"},
        {3 * std::ldexp(1.0, -15), "0.00009155273438"},
        {-3 * std::ldexp(1.0, -15), "-0.00009155273438"},
        {5 * std::ldexp(1.0, -15), "0.00015258789062"},
        {1e15 + 0.5, "1000000000000000.50000000000000"},
        {2.675, "2.67500000000000"},
        {0.125, "0.12500000000000"},
        // Large values print every integer digit of the exact value.
        {1e21, "1000000000000000000000.00000000000000"},
        {std::ldexp(1.0, 70), "1180591620717411303424.00000000000000"},
        // Special values.
        {inf, "Inf"},
        {-inf, "-Inf"},
        {nan, "NaN"},
        {-nan, "NaN"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(formato(c.valor), c.texto);
    }
    const std::string maximo = formato(DBL_MAX);
    EXPECT_EQ(maximo.size(), 309u + 15u);
    EXPECT_EQ(maximo.substr(0, 6), "179769");
    EXPECT_EQ(formato(-DBL_MAX).size(), 309u + 16u);
}

// glibc's printf rounds the exact binary value to nearest, ties to even, in
// the C locale: apart from the sign of zero and the special values it must
// agree digit for digit, at every magnitude.
TEST(Formato, AgreesWithExactPrintf) {
    std::mt19937_64 azar(20261212);
    std::uniform_int_distribution<int> exponente(-60, 70);
    std::uniform_real_distribution<double> mantisa(-1.0, 1.0);
    char esperado[FORMATO_MAX + 8];
    for (int i = 0; i < 200000; ++i) {
        double valor = 0;
        if (i % 2 == 0) {
            valor = std::ldexp(mantisa(azar), exponente(azar));
        } else {
            // Multiples of 2^-16 and 2^-15: exact ties at the 15th decimal.
            valor =
                std::ldexp(static_cast<double>(static_cast<int64_t>(azar() % 2000001) - 1000000),
                           i % 4 == 1 ? -15 : -16);
        }
        std::snprintf(esperado, sizeof esperado, "%.14f", valor);
        std::string texto = esperado;
        if (texto[0] == '-' && texto.find_first_not_of("-0.") == std::string::npos) {
            texto.erase(0, 1);
        }
        ASSERT_EQ(formato(valor), texto) << std::hexfloat << valor;
    }
}

TEST(Formato, IgnoresTheProcessLocale) {
    FUNCION_LOCALE_CON_COMA(guardado);
    const std::string texto = formato(2.5);
    std::setlocale(LC_ALL, guardado.c_str());
    EXPECT_EQ(texto, "2.50000000000000");
}

}  // namespace
