// The values of a fixed set of expressions at fixed points, to be compared
// between the native build and the WebAssembly one, whose math routines
// are another C library's; and the cost of a point of
// function_calculate_many in each. Built both ways from this one source;
// every expression and point comes from a seeded generator of its own, so
// both builds see the same ones.
//
// Output, one item a line:
//   v <expression> <x as hex bits> <f(x) as hex bits>   every point
//   l <expression> <x> <consola's line for f(x)>         x = 0 to 4
//   t <expression> <ns per point>                         with --time
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "formato.h"
#include "funcion.h"

namespace {

// The benchmark's expressions, then those of the tests with routines in
// them, each routine alone, then the random ones.
const char *const kFijas[] = {
    "x^2+3*x-1",
    "2*sin(x)+cos(x)/3",
    "sqrt(abs(x-2))*exp(-x)",
    "(x+1)*(x-1)/(x*x+1)",
    "log(x+1)+log10(x+2)",
    "sin(x)^2+cos(x)^2",
    "tanh(x)*sinh(x)-cosh(x)",
    "((((x+1)*2-3)/4+5)*6-7)",
    "(x^3-2*x^2+sqrt(abs(x-1)))/(1+exp(-x/2))-log(x+3)*(-x)+sin(2*x+1)*cos(x)/(cosh(x/3)+2)",
    "2*3+4*5-6/7+x*(1+2*3)",
    "x^2+3*sin(x)",
    "1/x",
    "log(x)",
    "sqrt(x-2)",
    "tan(x)",
    "sin(1/x)",
    "sqrt(4-x*x)",
    "exp(x)-cosh(x)",
    "x*2^(-15)",
    "0.1+x/3",
    "x^0.5",
    "log10(x)*tan(x/2)",
    // Each routine alone, and the power.
    "sqrt(x)",
    "abs(x)",
    "log(x)",
    "log10(x)",
    "exp(x)",
    "sin(x)",
    "cos(x)",
    "tan(x)",
    "sinh(x)",
    "cosh(x)",
    "tanh(x)",
    "x^3.7",
    "2.5^x",
};

uint64_t estado_azar = 0x2545F4914F6CDD1DULL;

// splitmix64: the same sequence in every build.
uint64_t azar() {
    uint64_t z = (estado_azar += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int azar_hasta(int n) { return static_cast<int>(azar() % static_cast<uint64_t>(n)); }

// A double in [0, 1) with every bit of its 53 random.
double azar_unidad() { return static_cast<double>(azar() >> 11) * 0x1p-53; }

const char *const kRutinas[] = {"sqrt", "abs", "log",  "log10", "exp", "sin",
                                "cos",  "tan", "sinh", "cosh",  "tanh"};
const char *const kNumeros[] = {"2", "3", "0.5", "1.5", "10", "0.1", "7", "2.25", "1e-3", "4"};

std::string expresion_azar(int profundidad) {
    const int eleccion = azar_hasta(profundidad <= 0 ? 2 : 6);
    if (eleccion == 0) {
        return "x";
    }
    if (eleccion == 1) {
        return kNumeros[azar_hasta(10)];
    }
    if (eleccion <= 3) {
        // One call a statement: the order of the draws is the same in every build.
        const std::string rutina = kRutinas[azar_hasta(11)];
        return rutina + "(" + expresion_azar(profundidad - 1) + ")";
    }
    const char operadores[] = "+-*/^";
    const char op = operadores[azar_hasta(5)];
    const std::string izquierdo = expresion_azar(profundidad - 1);
    const std::string derecho =
        op == '^' ? std::string(kNumeros[azar_hasta(10)]) : expresion_azar(profundidad - 1);
    return "(" + izquierdo + ")" + op + "(" + derecho + ")";
}

int faltas = 0;
void cuenta(const char *, int) { ++faltas; }

arbol *sano(const std::string &texto) {
    arbol *f = function_create(texto.c_str());
    faltas = 0;
    function_syntax_check(f, cuenta);
    if (faltas > 0) {
        function_destroy(f);
        return nullptr;
    }
    return f;
}

uint64_t bits(double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The points: 0 to 4, then random ones, uniform over [-10, 10] and spread
// over magnitudes from 2^-30 to 2^30.
std::vector<double> puntos(int aleatorios) {
    std::vector<double> xs = {0, 1, 2, 3, 4};
    for (int i = 0; i < aleatorios; ++i) {
        if (i % 2 == 0) {
            xs.push_back(-10 + 20 * azar_unidad());
        } else {
            const double signo = azar() & 1 ? -1.0 : 1.0;
            const double mantisa = 1 + azar_unidad();
            const int exponente = azar_hasta(61) - 30;
            xs.push_back(signo * mantisa * std::ldexp(1.0, exponente));
        }
    }
    return xs;
}

double ns_por_punto(const arbol *f) {
    std::vector<double> xs(1 << 16);
    std::vector<double> ys(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = -10 + 20 * (static_cast<double>(i) + 0.5) / static_cast<double>(xs.size());
    }
    double mejor = 1e300;
    for (int ronda = 0; ronda < 5; ++ronda) {
        const auto inicio = std::chrono::steady_clock::now();
        int vueltas = 0;
        std::chrono::duration<double> pasado{};
        do {
            function_calculate_many(xs.data(), ys.data(), xs.size(), f);
            ++vueltas;
            pasado = std::chrono::steady_clock::now() - inicio;
        } while (pasado.count() < 0.05);
        const double ns = pasado.count() * 1e9 / (vueltas * static_cast<double>(xs.size()));
        mejor = ns < mejor ? ns : mejor;
    }
    return mejor;
}

}  // namespace

int main(int argc, char **argv) {
    const bool tiempos = argc > 1 && std::strcmp(argv[1], "--time") == 0;
    std::vector<std::string> textos(std::begin(kFijas), std::end(kFijas));
    while (textos.size() < std::size(kFijas) + 300) {
        textos.push_back(expresion_azar(4));
    }
    const std::vector<double> xs = puntos(200);
    std::vector<double> ys(xs.size());
    for (std::size_t e = 0; e < textos.size(); ++e) {
        arbol *f = sano(textos[e]);
        if (f == nullptr) {
            std::fprintf(stderr, "faulty: %s\n", textos[e].c_str());
            return 1;
        }
        function_calculate_many(xs.data(), ys.data(), xs.size(), f);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double y = function_calculate(xs[i], f);
            if (bits(y) != bits(ys[i]) && !(y != y && ys[i] != ys[i])) {
                std::fprintf(stderr, "one point and many differ: %s at %a\n", textos[e].c_str(),
                             xs[i]);
                return 1;
            }
            std::printf("v %s %016" PRIx64 " %016" PRIx64 "\n", textos[e].c_str(), bits(xs[i]),
                        y != y ? UINT64_C(0x7ff8000000000000) : bits(y));
            if (i < 5) {
                char linea[FORMATO_MAX];
                formatea_numero(y, linea);
                std::printf("l %s %d %s\n", textos[e].c_str(), static_cast<int>(i), linea);
            }
        }
        if (tiempos && e < 10) {
            std::printf("t %s %.3f\n", textos[e].c_str(), ns_por_punto(f));
        }
        function_destroy(f);
    }
    return 0;
}
