// Where a search cuts a piece in two: at the simplest number of its middle
// half. People write functions whose roots, kinks and extrema sit at
// simple numbers (abs(x-2), sqrt(x-1), a step at 0), and halving [-10, 10]
// never lands on 2; the simplest number does, and the piece still shrinks
// to at most three quarters of its width at each cut.
#ifndef FUNCION_CORTE_H
#define FUNCION_CORTE_H

#include <cmath>

namespace funcion_interno {

// The number of [a, b] (0 < a <= b, finite) that is a multiple of the
// largest power of 2: the one with the fewest significant bits. Every step
// is exact: a power of 2 times an integer that fits in a double.
inline double simple_positivo(double a, double b) {
    int e = 0;
    std::frexp(b, &e);  // b < 2^e, and 2^1024 is no double
    double paso = std::ldexp(1.0, e < 1023 ? e : 1023);
    for (;;) {
        const double m = std::ceil(a / paso) * paso;
        if (m <= b) {
            return m;
        }
        paso /= 2;
    }
}

// A point strictly inside [lo, hi] (lo < hi, finite) for a search to cut
// at: 0 where the middle half holds it, otherwise the simplest number of
// the middle half, or the arithmetic middle where that half is too narrow
// to have one of its own (a few doubles, or subnormal).
inline double punto_de_corte(double lo, double hi) {
    const double m = lo / 2 + hi / 2;
    const double cuarto = hi / 4 - lo / 4;
    const double desde = lo + cuarto;
    const double hasta = hi - cuarto;
    if (!(lo < desde && desde < hasta && hasta < hi) || !std::isnormal(cuarto)) {
        return m;
    }
    double c = m;
    if (desde <= 0 && 0 <= hasta) {
        c = 0.0;
    } else if (desde > 0) {
        c = simple_positivo(desde, hasta);
    } else {
        c = -simple_positivo(-hasta, -desde);
    }
    return lo < c && c < hi ? c : m;
}

}  // namespace funcion_interno

#endif
