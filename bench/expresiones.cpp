// Native code for the benchmark's expressions, built with -O2 like an
// ordinary program: the loops over arrays are what the compiler makes of
// them, vectorised where it can.
#include "expresiones.h"

#include <cmath>

namespace {

using std::cos;
using std::cosh;
using std::exp;
using std::fabs;
using std::log;
using std::log10;
using std::pow;
using std::sin;
using std::sinh;
using std::sqrt;
using std::tanh;

}  // namespace

// One row: the texts, then the C++ expression in x, made into a function of
// one point and a loop over an array.
#define EXPRESION(id, texto, matheval, cuerpo)                \
    {                                                         \
        id, texto, matheval, [](double x) { return cuerpo; }, \
            [](const double *xs, double *ys, std::size_t n) { \
                for (std::size_t i = 0; i < n; ++i) {         \
                    const double x = xs[i];                   \
                    ys[i] = cuerpo;                           \
                }                                             \
            }                                                 \
    }

// Each row's two native forms come from one body through EXPRESION, so the one-point and array
// functions cannot drift apart, and a null matheval makes libmatheval read texto. The declared
// size kExpresiones fixes the row count: an extra row fails to compile, and a missing one is
// zero-filled with null function pointers. Numbers must be written as doubles where the text
// divides integers: in e10, 6/7 in C++ would be integer division giving 0, while the text means
// about 0.857, hence 6.0 / 7. For e01 at x = 0.25: 0.0625 + 0.75 - 1 = -0.1875.
const Expresion expresiones[kExpresiones] = {
    EXPRESION("e01", "x^2+3*x-1", nullptr, pow(x, 2) + 3 * x - 1),
    EXPRESION("e02", "2*sin(x)+cos(x)/3", nullptr, 2 * sin(x) + cos(x) / 3),
    EXPRESION("e03", "sqrt(abs(x-2))*exp(-x)", nullptr, sqrt(fabs(x - 2)) * exp(-x)),
    EXPRESION("e04", "(x+1)*(x-1)/(x*x+1)", nullptr, (x + 1) * (x - 1) / (x * x + 1)),
    EXPRESION("e05", "log(x+1)+log10(x+2)", "log(x+1)+log(x+2)/log(10)", log(x + 1) + log10(x + 2)),
    EXPRESION("e06", "sin(x)^2+cos(x)^2", nullptr, pow(sin(x), 2) + pow(cos(x), 2)),
    EXPRESION("e07", "tanh(x)*sinh(x)-cosh(x)", nullptr, tanh(x) * sinh(x) - cosh(x)),
    EXPRESION("e08", "((((x+1)*2-3)/4+5)*6-7)", nullptr, ((((x + 1) * 2 - 3) / 4 + 5) * 6 - 7)),
    EXPRESION(
        "e09",
        "(x^3-2*x^2+sqrt(abs(x-1)))/(1+exp(-x/2))-log(x+3)*(-x)+sin(2*x+1)*cos(x)/(cosh(x/3)+2)",
        nullptr,
        (pow(x, 3) - 2 * pow(x, 2) + sqrt(fabs(x - 1))) / (1 + exp(-x / 2)) - log(x + 3) * (-x) +
            sin(2 * x + 1) * cos(x) / (cosh(x / 3) + 2)),
    EXPRESION("e10", "2*3+4*5-6/7+x*(1+2*3)", nullptr, 2 * 3 + 4 * 5 - 6.0 / 7 + x * (1 + 2 * 3)),
};

// log and pow of x are finite here only for x > 0, and every x these rows are checked and timed at
// is positive. valor_x gives 0.25 to 3.25, and the many-point array adds at most 1e-3 * 1023 to
// that. v08 writes sqrt(2*3.14159) the same way in the text and in C++, so both compute the same
// constant.
const Expresion expresiones_vector[kExpresionesVector] = {
    EXPRESION("v01", "exp(x)", nullptr, exp(x)),
    EXPRESION("v02", "log(x)", nullptr, log(x)),
    EXPRESION("v03", "x^2.5", nullptr, pow(x, 2.5)),
    EXPRESION("v04", "exp(-(x*x)/2)", nullptr, exp(-(x *x) / 2)),
    EXPRESION("v05", "1/(1+exp(-x))", nullptr, 1 / (1 + exp(-x))),
    EXPRESION("v06", "log(1+x*x)*x", nullptr, log(1 + x * x) * x),
    EXPRESION("v07", "x^2.5-log(x)", nullptr, pow(x, 2.5) - log(x)),
    EXPRESION("v08", "exp(-(x*x)/2)/sqrt(2*3.14159)", nullptr,
              exp(-(x *x) / 2) / sqrt(2 * 3.14159)),
    EXPRESION("v09", "sin(x)", nullptr, sin(x)),
    EXPRESION("v10", "cos(x)", nullptr, cos(x)),
    EXPRESION("v11", "sin(3*x)*cos(x/2)", nullptr, sin(3 * x) * cos(x / 2)),
};
