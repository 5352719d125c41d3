// What the evaluation tests share: comparing doubles to the bit, the x
// values that exercise every class of double, and random sound texts.
#ifndef FUNCION_TESTS_VALORES_H
#define FUNCION_TESTS_VALORES_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// Same value to the bit (so 0 and -0 differ), or both NaN: which NaN comes
// out of an operation on two NaNs is the processor's choice.
inline bool igual(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A double from its bits, and its bits.
inline double de_bits(uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline uint64_t bits_de(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Zeros, infinities, NaN, subnormals, extremes, and ordinary values around
// the poles and domain ends of the routines.
inline std::vector<double> valores_especiales() {
    using limites = std::numeric_limits<double>;
    return {0.0,
            -0.0,
            limites::infinity(),
            -limites::infinity(),
            limites::quiet_NaN(),
            -limites::quiet_NaN(),
            limites::denorm_min(),
            -limites::denorm_min(),
            limites::min() / 3,
            limites::min(),
            limites::max(),
            -limites::max(),
            1e300,
            -1e-300,
            1.0,
            -1.0,
            2.0,
            0.5,
            710.0,
            -745.5,
            1.5707963267948966,
            3.141592653589793};
}

// Special values followed by random ones (ordinary magnitudes, and any bit
// pattern at all), n in all.
inline std::vector<double> valores_x(std::size_t n, std::mt19937_64 &azar) {
    std::vector<double> xs = valores_especiales();
    std::uniform_real_distribution<double> ordinario(-20.0, 20.0);
    while (xs.size() < n) {
        if (azar() % 4 == 0) {
            const uint64_t bits = azar();
            double v = 0;
            std::memcpy(&v, &bits, sizeof v);
            xs.push_back(v);
        } else {
            xs.push_back(ordinario(azar));
        }
    }
    xs.resize(n);
    return xs;
}

// A random sound text of at most about `presupuesto` bytes: numbers in
// every written form, x, the five operators with and without parentheses,
// unary minus and plus, and every routine.
inline std::string expresion_aleatoria(std::mt19937_64 &azar, int presupuesto) {
    static const char *const hojas[] = {"x", "x", "x", "2", "0.5", "3.25", "1e3", ".5", "7.", "0"};
    static const char *const funciones[] = {"sqrt", "abs",  "log10", "log", "exp", "sinh",
                                            "cosh", "tanh", "sin",   "cos", "tan", "SEN"};
    static const char operadores[] = "+-*/^";
    const auto elige = [&azar](std::size_t n) { return static_cast<std::size_t>(azar() % n); };
    if (presupuesto < 12 || elige(5) == 0) {
        return hojas[elige(std::size(hojas))];
    }
    switch (elige(4)) {
        case 0:
            return std::string(funciones[elige(std::size(funciones))]) + "(" +
                   expresion_aleatoria(azar, presupuesto - 8) + ")";
        case 1:
            return std::string(elige(2) == 0 ? "-" : "+") + "(" +
                   expresion_aleatoria(azar, presupuesto - 3) + ")";
        default: {
            const int mitad = (presupuesto - 3) / 2;
            const std::string izquierdo = expresion_aleatoria(azar, mitad);
            const std::string derecho = expresion_aleatoria(azar, mitad);
            const char operador = operadores[elige(5)];
            // Parentheses around the right operand, or around the whole:
            // without them the levels decide the grouping. A sign right
            // after an operator would be a fault.
            const bool con_signo = derecho[0] == '-' || derecho[0] == '+';
            switch (con_signo ? 0 : elige(3)) {
                case 0:
                    return izquierdo + operador + "(" + derecho + ")";
                case 1:
                    return "(" + izquierdo + operador + derecho + ")";
                default:
                    return izquierdo + operador + derecho;
            }
        }
    }
}

#endif
