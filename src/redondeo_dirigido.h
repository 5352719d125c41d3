// Directed rounding for the interval kind of number: a result rounded to
// nearest with the side of its error where it can be known, and steps from
// one double to the next. Shared by the walk (intervalo.cpp) and the routines'
// pieces (rutinas.cpp); inline, so that the walk's operations stay one
// piece of code with them.
#ifndef FUNCION_REDONDEO_DIRIGIDO_H
#define FUNCION_REDONDEO_DIRIGIDO_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace funcion_interno {

// The next double up and down (an infinity and NaN stay): inline, since
// every operation of the interval walk and every routine's bound rounds
// outward through them, in whichever file it lies.
inline double siguiente_arriba(double v) {
    if (!(v < std::numeric_limits<double>::infinity())) {
        return v;
    }
    if (v == 0) {
        return std::numeric_limits<double>::denorm_min();
    }
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits = v > 0 ? bits + 1 : bits - 1;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline double siguiente_abajo(double v) { return -siguiente_arriba(-v); }

// The number of doubles from a up to b (a <= b; -0 and +0 are one).
// Defined with the interval walk (intervalo.cpp).
uint64_t pasos_entre(double a, double b);

namespace cotas {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A result rounded to nearest and where the exact one lies: -1 below, 0 on
// it, +1 above, 2 unknown (either side, within one step).
struct Redondeado {
    double valor;
    int lado;
};

inline double abajo(const Redondeado &r) {
    if (std::isnan(r.valor)) {
        return -inf;
    }
    return r.lado == 0 || r.lado == 1 ? r.valor : siguiente_abajo(r.valor);
}

inline double arriba(const Redondeado &r) {
    if (std::isnan(r.valor)) {
        return inf;
    }
    return r.lado == 0 || r.lado == -1 ? r.valor : siguiente_arriba(r.valor);
}

// An overflow to an infinity from finite operands: the exact value is
// finite, beyond the largest double.
inline Redondeado desborde(double r, double a, double b) {
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
        return {r, r > 0 ? -1 : 1};
    }
    return {r, 0};
}

// a + b, with the side of its error (Knuth's two-sum: exact in every case
// without overflow).
inline Redondeado suma_r(double a, double b) {
    const double s = a + b;
    if (!std::isfinite(s)) {
        return desborde(s, a, b);
    }
    const double bb = s - a;
    const double error = (a - (s - bb)) + (b - bb);
    return {s, error > 0 ? 1 : (error < 0 ? -1 : 0)};
}

// The exact a * b - p for p = a * b rounded, by Dekker's product; NaN where
// a split could overflow or the error underflow.
inline double error_producto(double a, double b, double p) {
    constexpr double kPartidor = 134217729.0;  // 2^27 + 1
    if (!(std::fabs(a) < 0x1p995 && std::fabs(b) < 0x1p995 && std::fabs(p) > 0x1p-960)) {
        return nan;
    }
    const double ca = kPartidor * a;
    const double a1 = ca - (ca - a);
    const double a2 = a - a1;
    const double cb = kPartidor * b;
    const double b1 = cb - (cb - b);
    const double b2 = b - b1;
    return (((a1 * b1 - p) + a1 * b2) + a2 * b1) + a2 * b2;
}

inline int lado_de(double error) {
    if (std::isnan(error)) {
        return 2;
    }
    return error > 0 ? 1 : (error < 0 ? -1 : 0);
}

// a * b; a zero times anything is an exact zero (0 * inf too: the real
// values are finite).
// `lado`: whether to find the side of the error; without it the result is
// widened either way (cheaper, for the ends of ranges).
inline Redondeado producto_r(double a, double b, bool lado = false) {
    if (a == 0 || b == 0) {
        return {0.0, 0};
    }
    const double p = a * b;
    if (!std::isfinite(p)) {
        return desborde(p, a, b);
    }
    if (p == 0) {
        return {p, (a > 0) == (b > 0) ? 1 : -1};  // underflow: the exact value keeps its sign
    }
    return {p, lado ? lado_de(error_producto(a, b, p)) : 2};
}

// a / b for b != 0: the remainder a - q * b is exact, and its sign against
// b's tells the side.
inline Redondeado cociente_r(double a, double b, bool lado = false) {
    const double q = a / b;
    if (std::isnan(q)) {
        return {q, 2};
    }
    if (!std::isfinite(q)) {
        return desborde(q, a, b);
    }
    if (a == 0 || std::isinf(a)) {
        return {q, 0};
    }
    if (q == 0) {
        // An infinite divisor or an underflow: the exact value keeps its sign.
        return {q, (a > 0) == (b > 0) ? 1 : -1};
    }
    if (!lado) {
        return {q, 2};
    }
    const double p = q * b;
    const double e = error_producto(q, b, p);
    if (std::isnan(e) || std::fabs(q) < 0x1p-960) {
        return {q, 2};
    }
    const double resto = (a - p) - e;
    return {q, lado_de(b > 0 ? resto : -resto)};
}

// The steps by which a routine's value over a range is widened: its C
// values may stray from the real ones by its bound at either end, and one
// more for a bound measured in the ulps of a neighbouring binade.
inline int pasos_rango(int ulps) { return 2 * ulps + 1; }

// `pasos` doubles away from v, down (-1) or up (+1). Within one sign and
// below infinity the doubles count like their bits: one addition; across
// 0 or at the ends, step by step.
inline double mueve(double v, int pasos, int sentido) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const uint64_t magnitud = bits & ~(uint64_t{1} << 63);
    const auto n = static_cast<uint64_t>(pasos);
    constexpr uint64_t kInfinito = 0x7ff0000000000000;
    const bool hacia_cero = (v > 0) == (sentido < 0);
    if (v != 0 && magnitud > n && magnitud + n < kInfinito) {
        bits = hacia_cero ? bits - n : bits + n;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    for (int i = 0; i < pasos; ++i) {
        v = sentido < 0 ? siguiente_abajo(v) : siguiente_arriba(v);
    }
    return v;
}

inline double baja(double v, int pasos) { return mueve(v, pasos, -1); }
inline double sube(double v, int pasos) { return mueve(v, pasos, 1); }

}  // namespace cotas
}  // namespace funcion_interno

#endif
