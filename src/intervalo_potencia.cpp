// The power u^v over enclosures: an operand with no value, a constant
// exponent (0, 2, an integer, any other), a positive base, a negative base
// with no integer exponent; each case a step of its own.
#include <cmath>

#include "intervalo.h"
#include "intervalo_base.h"
#include "redondeo_dirigido.h"

namespace funcion_interno {

using namespace encierro;
using namespace cotas;

namespace {

constexpr int kUlps = 1;  // glibc's pow: 1 ulp

// pow(NaN, 0) and pow(1, NaN) are 1 in the C library: an operand with no
// value still leaves that one, and NaN too, but where the other operand is
// exactly 0 (or 1) and never NaN.
Intervalo potencia_sin_valor(const Intervalo &a, const Intervalo &b) {
    const bool uno = vacio(a) ? !vacio(b) && contiene(b, 0) : contiene(a, 1);
    const Intervalo &otro = vacio(a) ? b : a;
    const double exacto = vacio(a) ? 0.0 : 1.0;
    const bool solo_uno = !otro.puede_nan && otro.lo == exacto && otro.hi == exacto;
    return uno ? crea(1.0, 1.0, FUNCION_TRV, !solo_uno) : vacio_nan();
}

// The power's values at a base's ends, widened by `pasos`. A positive power
// of 0 is exactly 0 in the C library, and every other value keeps the sign
// of the real one: a bound at a base of 0 needs no widening, so that a zero
// of x^3-2*x at 0 is exactly 0.
struct Potencia {
    double c;
    int pasos;
    double p(double v) const { return std::pow(v, c); }
    double p_baja(double v) const { return v == 0 ? 0.0 : baja(p(v), pasos); }
    double p_sube(double v) const { return v == 0 ? 0.0 : sube(p(v), pasos); }
};

// u^c for an integer c other than 0 and 2.
Intervalo potencia_entera(const Intervalo &a, const Potencia &e) {
    const double c = e.c;
    const bool par = std::fmod(c, 2.0) == 0;
    Intervalo r{};
    if (c > 0 && par) {
        if (a.lo >= 0) {
            r = crea(e.p_baja(a.lo), e.p_sube(a.hi), FUNCION_DAC, false);
        } else if (a.hi <= 0) {
            r = crea(e.p_baja(a.hi), e.p_sube(a.lo), FUNCION_DAC, false);
        } else {
            const double pa = e.p(a.lo);
            const double pb = e.p(a.hi);
            r = crea(0.0, sube(pa > pb ? pa : pb, e.pasos), FUNCION_DAC, false);
        }
        r.lo = r.lo < 0 ? 0.0 : r.lo;
    } else if (c > 0) {
        r = crea(e.p_baja(a.lo), e.p_sube(a.hi), FUNCION_DAC, false);
    } else if (contiene(a, 0)) {
        // A pole at 0; an even power stays positive.
        if (par) {
            const double pa = e.p(a.lo);
            const double pb = e.p(a.hi);
            r = crea(baja(pa < pb ? pa : pb, e.pasos), inf, FUNCION_TRV, false);
            r.lo = r.lo < 0 ? 0.0 : r.lo;
        } else {
            r = recta(false);
        }
    } else if (par) {
        r = a.lo > 0 ? crea(baja(e.p(a.hi), e.pasos), sube(e.p(a.lo), e.pasos), FUNCION_DAC, false)
                     : crea(baja(e.p(a.lo), e.pasos), sube(e.p(a.hi), e.pasos), FUNCION_DAC, false);
        r.lo = r.lo < 0 ? 0.0 : r.lo;
    } else {
        r = crea(baja(e.p(a.hi), e.pasos), sube(e.p(a.lo), e.pasos), FUNCION_DAC, false);
    }
    return r;
}

// u^c for a c that is no integer: defined for u >= 0 (u > 0 when c < 0),
// monotone there; the C library's value is NaN below 0. Sets `hecho` when
// the result is final as it is.
Intervalo potencia_no_entera(const Intervalo &a, const Potencia &e, bool &hecho) {
    const double c = e.c;
    if (a.hi < 0) {
        // pow(-inf, c) is +inf or +0; any other negative base NaN.
        hecho = true;
        return a.lo == -inf ? crea(e.p(-inf), e.p(-inf), FUNCION_TRV, true) : vacio_nan();
    }
    const double desde = a.lo > 0 ? a.lo : 0.0;
    const bool dentro = c > 0 ? a.lo >= 0 : a.lo > 0;
    Intervalo r =
        c > 0 ? crea(e.p_baja(desde), e.p_sube(a.hi), FUNCION_DAC, false)
              : crea(baja(e.p(a.hi), e.pasos), sube(e.p(desde), e.pasos), FUNCION_DAC, false);
    r.lo = r.lo < 0 ? 0.0 : r.lo;
    r.decoracion = dentro ? FUNCION_DAC : FUNCION_TRV;
    r.puede_nan = a.puede_nan || a.lo < 0;
    if (a.lo == -inf) {
        r = con_valor(r, e.p(-inf));  // pow(-inf, c): +inf or +0, not NaN
    }
    return r;
}

// u^c for a constant, finite c. Sets `hecho` when the result is final as it
// is, with no more of potencia's last step.
Intervalo potencia_constante(const Intervalo &a, const Intervalo &b, int entrada, bool &hecho) {
    const Potencia e{b.lo, es_punto(a) ? kUlps : pasos_rango(kUlps)};
    // An exponent that is 0 or 2 where it has a value may still have none
    // at some x (0*x at an infinite x): pow(u, NaN) is NaN but for u = 1.
    const bool nan_exponente = b.puede_nan && !(a.lo == 1 && a.hi == 1);
    if (e.c == 0) {
        // 0^0 is undefined; the C library's value is 1 everywhere.
        hecho = true;
        return crea(1.0, 1.0, contiene(a, 0) ? FUNCION_TRV : menor(entrada, FUNCION_DAC),
                    nan_exponente);
    }
    if (e.c == 2) {
        // The C library's pow errs by less than an ulp, so its x^2 lies
        // between x * x rounded down and up: the square's own enclosure.
        hecho = true;
        Intervalo r = producto(a, a, true);
        r.decoracion = menor(r.decoracion, entrada);
        r.puede_nan = r.puede_nan || nan_exponente;
        return r;
    }
    if (e.c == std::floor(e.c)) {
        Intervalo r = potencia_entera(a, e);
        r.puede_nan = a.puede_nan || nan_exponente;
        return r;
    }
    Intervalo r = potencia_no_entera(a, e, hecho);
    if (!hecho) {
        r.puede_nan = r.puede_nan || nan_exponente;
    }
    return r;
}

// u^v for a positive base: monotone in each operand, so the extremes are
// at the corners.
Intervalo potencia_base_positiva(const Intervalo &a, const Intervalo &b) {
    const double esquinas[4] = {std::pow(a.lo, b.lo), std::pow(a.lo, b.hi), std::pow(a.hi, b.lo),
                                std::pow(a.hi, b.hi)};
    double lo = inf;
    double hi = -inf;
    for (const double v : esquinas) {
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    Intervalo r = crea(baja(lo, pasos_rango(kUlps)), sube(hi, pasos_rango(kUlps)), FUNCION_DAC,
                       a.puede_nan || b.puede_nan);
    r.lo = r.lo < 0 ? 0.0 : r.lo;
    return r;
}

}  // namespace

Intervalo potencia(const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return potencia_sin_valor(a, b);
    }
    const int entrada = menor(a.decoracion, b.decoracion);
    Intervalo r{};
    if (es_punto(b) && std::isfinite(b.lo)) {
        bool hecho = false;
        r = potencia_constante(a, b, entrada, hecho);
        if (hecho) {
            return r;
        }
    } else if (a.lo > 0) {
        r = potencia_base_positiva(a, b);
    } else if (a.hi < 0 && a.lo > -inf && std::isfinite(b.lo) && std::isfinite(b.hi) &&
               std::ceil(b.lo) > b.hi) {
        // A finite negative base and no integer exponent, as (-8)^(1/3)
        // whose exponent's enclosure is a few doubles around 1/3: defined
        // nowhere, and pow is NaN there.
        return vacio_nan();
    } else {
        r = recta(true);
    }
    r.decoracion = menor(r.decoracion, entrada);
    if ((a.puede_nan && contiene(b, 0)) || (b.puede_nan && contiene(a, 1))) {
        r = con_valor(r, 1.0);
    }
    return r;
}

}  // namespace funcion_interno
