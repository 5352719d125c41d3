// The enclosures against the real value, computed in many-bit intervals
// (tests/apoyo/real.h), at the extremes of the doubles: near overflow, near
// and inside the subnormals, at the signed zeros and the infinities, and at
// the routines' edges. Each text is one operation on x and a constant, so
// the reference is the real value rounded down and up, and the test of
// containment is exact: an enclosure that misses the real value by one
// double fails it.
#include "real.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "funcion.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// The points and interval ends: each with its opposite.
std::vector<double> extremos() {
    const double positivos[] = {0.0,
                                std::numeric_limits<double>::denorm_min(),
                                1e-320,
                                DBL_MIN,
                                1e-300,
                                1e-200,
                                0.5,
                                std::nextafter(1.0, 0.0),
                                1.0,
                                2.0,
                                1.5707963267948966,  // the double nearest pi/2
                                709.78,              // around exp's and cosh's overflow
                                710.5,
                                745.2,  // exp(-745.2) is below the least subnormal
                                1e200,
                                1e300,
                                1e308,
                                DBL_MAX,
                                inf};
    std::vector<double> todos;
    for (const double v : positivos) {
        todos.push_back(v);
        todos.push_back(-v);
    }
    return todos;
}

// The texts: each routine of the language on x, and each operator between
// x and a constant on either side.
std::vector<std::string> textos() {
    std::vector<std::string> t = {"-x",     "sqrt(x)", "abs(x)", "exp(x)",  "log(x)",  "log10(x)",
                                  "sin(x)", "cos(x)",  "tan(x)", "sinh(x)", "cosh(x)", "tanh(x)",
                                  "x*x",    "x^x",     "x/x",    "x-x"};
    const char *constantes[] = {"10",
                                "1e-200",
                                "1e308",
                                "1e-300",
                                "(-2)",
                                "2",
                                "3",
                                "0.5",
                                "(-1)",
                                "1e300",
                                "4.9406564584124654e-324",
                                "(-3)",
                                "2.5",
                                "(-0.5)"};
    for (const char *c : constantes) {
        const std::string k = c;
        for (const std::string &forma :
             {"x+" + k, "x-" + k, k + "-x", "x*" + k, "x/" + k, k + "/x", "x^" + k, k + "^x"}) {
            t.push_back(forma);
        }
    }
    return t;
}

struct Falta {
    std::string texto;
    double lo, hi, t;
    funcion_interval r;
    const char *que;
};

std::string describe(const Falta &f) {
    std::ostringstream s;
    s.precision(17);
    s << f.texto << " over [" << f.lo << ", " << f.hi << "] at " << f.t << ": [" << f.r.lo << ", "
      << f.r.hi << "] decorated " << f.r.decoration << ": " << f.que;
    return s.str();
}

TEST(Real, EnclosuresHoldTheRealValueAtTheExtremes) {
    const real::Referencia referencia;
    real::Intervalo valor(256);
    const std::vector<double> e = extremos();
    std::vector<Falta> faltas;
    long comprobados = 0;
    for (const std::string &texto : textos()) {
        funcion_arbol *f = function_create(texto.c_str());
        int error = 0;
        funcion_arbol *d = function_derivative(f, &error);
        ASSERT_NE(d, nullptr) << texto;
        for (const double lo : e) {
            for (const double hi : e) {
                if (!(lo <= hi)) {
                    continue;
                }
                funcion_interval natural{}, estrecho{};
                ASSERT_EQ(function_calculate_interval(lo, hi, f, &natural), FUNCION_OK);
                ASSERT_EQ(function_calculate_interval_tight(lo, hi, f, d, &estrecho), FUNCION_OK);
                for (const double t : e) {
                    if (!(lo <= t && t <= hi) || std::isinf(t)) {
                        continue;
                    }
                    const real::Estado estado = referencia.valor(f, t, valor.get());
                    for (const funcion_interval &r : {natural, estrecho}) {
                        ++comprobados;
                        const char *que = nullptr;
                        if (estado == real::Estado::definido) {
                            if (r.decoration == FUNCION_EMPTY) {
                                que = "EMPTY where the real function is defined";
                            } else if (!real::contiene(r.lo, r.hi, valor.get())) {
                                que = "the real value is outside";
                            }
                        } else if (estado == real::Estado::indefinido &&
                                   r.decoration > FUNCION_TRV) {
                            que = "decorated past TRV where the real function is undefined";
                        }
                        if (que != nullptr) {
                            faltas.push_back({texto, lo, hi, t, r, que});
                        }
                    }
                }
            }
        }
        function_destroy(d);
        function_destroy(f);
    }
    std::string lista;
    for (std::size_t i = 0; i < faltas.size() && i < 20; ++i) {
        lista += describe(faltas[i]) + "\n";
    }
    EXPECT_EQ(faltas.size(), 0u) << "of " << comprobados << " checks; the first:\n" << lista;
    EXPECT_GT(comprobados, 100000);
}

}  // namespace
