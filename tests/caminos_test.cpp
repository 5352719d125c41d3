// The interval walk that carries finite stretches against the general walk
// that it hands over to: over texts whose nodes leave the stretches at
// every place a node may (an infinite end, a divisor across 0, a routine at
// its domain's end or across a peak, a gap, a jump, a host's variable),
// the enclosures must be the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "funcion.h"
#include "intervalo.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

bool mismos_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

TEST(Caminos, TheLightWalkGivesTheGeneralWalksBits) {
    const char *textos[] = {
        "2*sin(x)+cos(x)/3",
        "sqrt(abs(x-2))*exp(-x)",
        "(x+1)*(x-1)/(x*x+1)",
        "1/x+x",
        "1/(1/x)",
        "x/(x-1)*2",
        "exp(x)*1e300",
        "exp(exp(x))-1",
        "log(x)+1",
        "sqrt(x-1)*2",
        "asin(x)+acos(x/2)",
        "tan(x)+1",
        "sin(1/x)",
        "abs(x)/x",
        "floor(x)+x",
        "x^2+3*x-1",
        "(x-1)^0.5+x^(-1)",
        "(-8)^(1/3)+x",
        "1e308*x*10",
        "cosh(x)-cosh(x/2)",
        "-(-(x))",
        "atan(1/x)*x",
        "max(x, 1/x)+1",
        "a*x+1/(x-a)",
    };
    const double intervalos[][2] = {
        {0.5, 0.501},      {-0.25, 0.25},    {0, 0},    {-0.0, 0},       {1, 1},
        {1, 1.0000000001}, {-3, -2},         {2, 2},    {700, 720},      {-1e-300, 1e-300},
        {1.5707, 1.5709},  {3.14, 3.15},     {-inf, 0}, {-1e308, 1e308}, {0.9, 1.1},
        {-1, -0.99999999}, {1e-310, 1e-300},
    };
    funcion_nombres *nombres = function_names_create();
    ASSERT_NE(nombres, nullptr);
    ASSERT_EQ(function_names_math(nombres), FUNCION_OK);
    ASSERT_EQ(function_names_variable(nombres, "a"), FUNCION_OK);
    for (const char *texto : textos) {
        funcion_arbol *f = function_parse_with(texto, std::strlen(texto), nombres, nullptr);
        ASSERT_NE(f, nullptr) << texto;
        for (const auto &x : intervalos) {
            funcion_interval r{};
            ASSERT_EQ(function_calculate_interval(x[0], x[1], f, &r), FUNCION_OK) << texto;
            const funcion_interval general =
                funcion_interno::intervalo_publico(funcion_interno::arbol_intervalo_general(
                    f, funcion_interno::intervalo_x(x[0], x[1])));
            EXPECT_TRUE(mismos_bits(r.lo, general.lo) && mismos_bits(r.hi, general.hi) &&
                        r.decoration == general.decoration)
                << texto << " on [" << x[0] << ", " << x[1] << "]: [" << r.lo << ", " << r.hi
                << "] " << r.decoration << " against [" << general.lo << ", " << general.hi << "] "
                << general.decoration;
        }
        function_destroy(f);
    }
    function_names_destroy(nombres);
}

}  // namespace
