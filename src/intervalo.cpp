// Evaluation over an interval: the one-point walk's shape over enclosures
// instead of doubles, with a decoration. What each operation does is here;
// what each routine does comes from its row of the routine table. Nothing
// is allocated, nothing is shared: any number of threads may run it.
#include "intervalo.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "redondeo_dirigido.h"
#include "reglas.h"

namespace funcion_interno {

namespace {

using namespace cotas;

// ------------------------------------------------------------ records

bool vacio(const Intervalo &a) { return a.decoracion == FUNCION_EMPTY; }
bool con_hueco(const Intervalo &a) { return a.hueco_lo < a.hueco_hi; }
bool es_punto(const Intervalo &a) { return a.lo == a.hi; }
bool contiene(const Intervalo &a, double v) { return a.lo <= v && v <= a.hi; }
bool extremo_infinito(const Intervalo &a) { return std::isinf(a.lo) || std::isinf(a.hi); }
int menor(int a, int b) { return a < b ? a : b; }

Intervalo crea(double lo, double hi, int decoracion, bool puede_nan) {
    return {lo, hi, nan, nan, decoracion, puede_nan};
}

Intervalo vacio_nan() { return crea(nan, nan, FUNCION_EMPTY, true); }
Intervalo recta(bool puede_nan) { return crea(-inf, inf, FUNCION_TRV, puede_nan); }

// The hull of an enclosure and one more value.
Intervalo con_valor(Intervalo a, double v) {
    if (vacio(a) || std::isnan(a.lo)) {
        return crea(v, v, FUNCION_TRV, a.puede_nan);
    }
    a.lo = v < a.lo ? v : a.lo;
    a.hi = v > a.hi ? v : a.hi;
    if (con_hueco(a) && a.hueco_lo < v && v < a.hueco_hi) {
        a.hueco_lo = nan;
    }
    return a;
}

// A gap of a result, given as its ends rounded inward; none if it closed.
void pon_hueco(Intervalo &a, double lo, double hi) {
    if (lo < hi) {
        a.hueco_lo = lo;
        a.hueco_hi = hi;
    }
}

// The ends of a result computed with its rounding error: each rounded
// outward.
void extremos_de(const Redondeado &r, double &lo, double &hi) {
    lo = abajo(r);
    hi = arriba(r);
}

// ------------------------------------------------- corners of a x b

// A corner of two operands: one end of each.
struct Esquina {
    double x;
    double y;
};

// The corners that give the least and the greatest value of an operation,
// and whether one gives NaN.
struct Extremos {
    Esquina menor;
    Esquina mayor;
    bool nan;
};

// The corners of a and b, {a.lo, b.lo} to {a.hi, b.hi}, judged by `op`
// rounded to nearest: the first that gives the least value and the first
// that gives the greatest (the first corner where none compares). Only
// those two need rounding outward.
template <typename Operacion>
Extremos esquinas_extremas(const Intervalo &a, const Intervalo &b, Operacion op) {
    const Esquina esquinas[4] = {{a.lo, b.lo}, {a.lo, b.hi}, {a.hi, b.lo}, {a.hi, b.hi}};
    Extremos e{esquinas[0], esquinas[0], false};
    double v_lo = inf;
    double v_hi = -inf;
    for (const Esquina &c : esquinas) {
        const double v = op(c.x, c.y);
        e.nan = e.nan || std::isnan(v);
        if (v < v_lo) {
            v_lo = v;
            e.menor = c;
        }
        if (v > v_hi) {
            v_hi = v;
            e.mayor = c;
        }
    }
    return e;
}

// ------------------------------------------------------ tree shapes

// Whether two subtrees are one: the same node, or the same shape and
// values, looked at up to a fixed number of nodes (beyond it: not one).
bool mismo_arbol(const arbol *a, const arbol *b, int &presupuesto) {
    if (a == b) {
        return true;
    }
    if (--presupuesto < 0 || a->tipo != b->tipo) {
        return false;
    }
    switch (forma_de(a)) {
        case FORMA_NUMERO: {
            // The same bits: -0 is not 0, a NaN is itself.
            uint64_t bits_a;
            uint64_t bits_b;
            std::memcpy(&bits_a, &a->valor, sizeof bits_a);
            std::memcpy(&bits_b, &b->valor, sizeof bits_b);
            return bits_a == bits_b;
        }
        case FORMA_VARIABLE:
            // x is x; a host's variable is itself alone.
            return es_del_anfitrion(a) == es_del_anfitrion(b) &&
                   (!es_del_anfitrion(a) || numero_de_variable(a) == numero_de_variable(b));
        case FORMA_UNARIA:
            return forma_de(b) == FORMA_UNARIA && a->operador == b->operador &&
                   mismo_arbol(a->derecho, b->derecho, presupuesto);
        case FORMA_BINARIA:
            return forma_de(b) == FORMA_BINARIA && a->operador == b->operador &&
                   mismo_arbol(a->izquierdo, b->izquierdo, presupuesto) &&
                   mismo_arbol(a->derecho, b->derecho, presupuesto);
        case FORMA_LLAMADA:
            return forma_de(b) == FORMA_LLAMADA && a->rutina == b->rutina &&
                   mismo_arbol(a->derecho, b->derecho, presupuesto);
        case FORMA_INVALIDA:
            break;
    }
    return false;
}

int sano(const arbol *nodo, int profundidad) {
    if (profundidad > kProfundidadMaxima) {
        return FUNCION_TOO_DEEP;
    }
    switch (forma_de(nodo)) {
        case FORMA_NUMERO:
        case FORMA_VARIABLE:
            return nodo->izquierdo == nullptr && nodo->derecho == nullptr ? FUNCION_OK
                                                                          : FUNCION_FAULTY;
        case FORMA_LLAMADA:
            if (aridad_de(nodo) > 1) {
                const arbol *args[3];
                const int k = argumentos(nodo, args);
                for (int i = 0; i < k; ++i) {
                    const int estado = sano(args[i], profundidad + 1);
                    if (estado != FUNCION_OK) {
                        return estado;
                    }
                }
                return FUNCION_OK;
            }
            return sano(nodo->derecho, profundidad + 1);
        case FORMA_UNARIA:
            return sano(nodo->derecho, profundidad + 1);
        case FORMA_BINARIA: {
            if (fila_operador(nodo->operador) == nullptr) {
                return FUNCION_FAULTY;
            }
            const int izquierdo = sano(nodo->izquierdo, profundidad + 1);
            return izquierdo != FUNCION_OK ? izquierdo : sano(nodo->derecho, profundidad + 1);
        }
        case FORMA_INVALIDA:
            break;
    }
    return FUNCION_FAULTY;
}

// The operations inlined into the walk: each node then costs no call but
// the recursion's own. Not under the address sanitizer, whose frames grow
// with every inlined local: a walk as deep as kProfundidadMaxima must fit
// in an ordinary thread's stack there too.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUNCION_SIN_APLANAR
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FUNCION_SIN_APLANAR
#endif
#if defined(__GNUC__) && !defined(FUNCION_SIN_APLANAR)
#define FUNCION_APLANA __attribute__((flatten))
#else
#define FUNCION_APLANA
#endif

// What one walk carries besides the variable: whether every node met so
// far evaluates, so that a faulty tree is found in the same walk.
struct Recorrido {
    const Intervalo &x;
    bool sano;
};

Intervalo evalua(const arbol *nodo, Recorrido &r, int profundidad);

// A call of several arguments, apart so that the walk's frame, one per
// level of the tree, stays small.
__attribute__((noinline)) Intervalo evalua_varias(const arbol *nodo, Recorrido &r,
                                                  int profundidad) {
    const arbol *args[3];
    const int k = argumentos(nodo, args);
    Intervalo valores[3];
    for (int i = 0; i < k; ++i) {
        valores[i] = evalua(args[i], r, profundidad + 1);
    }
    return aplica_varias(fila_rutina(nodo->rutina), valores, k);
}

FUNCION_APLANA Intervalo evalua(const arbol *nodo, Recorrido &r, int profundidad) {
    if (profundidad > kProfundidadMaxima) {
        r.sano = false;
        return recta(true);
    }
    switch (forma_de(nodo)) {
        case FORMA_NUMERO:
        case FORMA_VARIABLE:
            // The check reports a leaf with children; the walk would not see them.
            if (nodo->izquierdo != nullptr || nodo->derecho != nullptr) {
                r.sano = false;
            }
            // A host's variable has no value here (function_bind gives one):
            // it may be anything, or NaN.
            if (es_del_anfitrion(nodo)) {
                return recta(true);
            }
            return nodo->tipo == NUMERO ? intervalo_constante(nodo->valor) : r.x;
        case FORMA_UNARIA: {
            const Intervalo v = evalua(nodo->derecho, r, profundidad + 1);
            return nodo->operador == '-' ? opuesto(v) : v;
        }
        case FORMA_BINARIA: {
            const Intervalo l = evalua(nodo->izquierdo, r, profundidad + 1);
            const Intervalo d = evalua(nodo->derecho, r, profundidad + 1);
            switch (nodo->operador) {
                case SUMA:
                    return suma(l, d);
                case RESTA:
                    return resta(l, d);
                case PRODUCTO: {
                    int presupuesto = 64;
                    return producto(l, d, mismo_arbol(nodo->izquierdo, nodo->derecho, presupuesto));
                }
                case COCIENTE:
                    return cociente(l, d);
                case POTENCIA:
                    return potencia(l, d);
                default:
                    break;
            }
            break;
        }
        case FORMA_LLAMADA:
            if (aridad_de(nodo) == 1) {
                return aplica_rutina(fila_rutina(nodo->rutina),
                                     evalua(nodo->derecho, r, profundidad + 1));
            }
            return evalua_varias(nodo, r, profundidad);
        case FORMA_INVALIDA:
            break;
    }
    r.sano = false;
    return recta(true);
}

}  // namespace

// ------------------------------------------------------------- public

double siguiente_arriba(double v) {
    if (!(v < inf)) {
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

double siguiente_abajo(double v) { return -siguiente_arriba(-v); }

uint64_t pasos_entre(double a, double b) {
    const auto ordinal = [](double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        const uint64_t magnitud = bits & ~(uint64_t{1} << 63);
        // Negatives below 2^63, positives above: the order of the doubles.
        return (bits >> 63) != 0 ? (uint64_t{1} << 63) - magnitud : (uint64_t{1} << 63) + magnitud;
    };
    return ordinal(b) - ordinal(a);
}

int arbol_estado(const arbol *nodo) { return nodo != nullptr ? sano(nodo, 0) : FUNCION_FAULTY; }

Intervalo intervalo_x(double lo, double hi) { return crea(lo, hi, FUNCION_DAC, false); }

Intervalo intervalo_constante(double v) {
    if (std::isnan(v)) {
        return vacio_nan();
    }
    // An infinite constant is no real number: its value is there, nothing else.
    return crea(v, v, std::isinf(v) ? FUNCION_TRV : FUNCION_DAC, false);
}

Intervalo opuesto(const Intervalo &a) {
    Intervalo r = a;
    r.lo = -a.hi;
    r.hi = -a.lo;
    r.hueco_lo = -a.hueco_hi;
    r.hueco_hi = -a.hueco_lo;
    return r;
}

Intervalo suma(const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return vacio_nan();
    }
    const bool nan_aqui = (a.hi == inf && b.lo == -inf) || (a.lo == -inf && b.hi == inf);
    Intervalo r = crea(abajo(suma_r(a.lo, b.lo)), arriba(suma_r(a.hi, b.hi)),
                       menor(menor(a.decoracion, b.decoracion), FUNCION_DAC),
                       a.puede_nan || b.puede_nan || nan_aqui);
    // A gap shifts by an operand without one.
    if (con_hueco(a) && !con_hueco(b)) {
        pon_hueco(r, arriba(suma_r(a.hueco_lo, b.hi)), abajo(suma_r(a.hueco_hi, b.lo)));
    } else if (con_hueco(b) && !con_hueco(a)) {
        pon_hueco(r, arriba(suma_r(b.hueco_lo, a.hi)), abajo(suma_r(b.hueco_hi, a.lo)));
    }
    return r;
}

Intervalo resta(const Intervalo &a, const Intervalo &b) { return suma(a, opuesto(b)); }

Intervalo producto(const Intervalo &a, const Intervalo &b, bool cuadrado) {
    if (vacio(a) || vacio(b)) {
        return vacio_nan();
    }
    const int decoracion = menor(menor(a.decoracion, b.decoracion), FUNCION_DAC);
    if (cuadrado) {
        // One subtree times itself: its value squared, never negative.
        const double menor_abs = a.lo >= 0 ? a.lo : (a.hi <= 0 ? -a.hi : 0.0);
        const double mayor_abs =
            std::fabs(a.lo) > std::fabs(a.hi) ? std::fabs(a.lo) : std::fabs(a.hi);
        return crea(abajo(producto_r(menor_abs, menor_abs, es_punto(a))),
                    arriba(producto_r(mayor_abs, mayor_abs, es_punto(a))), decoracion, a.puede_nan);
    }
    const bool nan_aqui =
        (contiene(a, 0) && extremo_infinito(b)) || (contiene(b, 0) && extremo_infinito(a));
    double lo = 0;
    double hi = 0;
    if (es_punto(a) && es_punto(b)) {
        extremos_de(producto_r(a.lo, b.lo, true), lo, hi);
    } else if (a.lo >= 0 && b.lo >= 0) {
        lo = abajo(producto_r(a.lo, b.lo));
        hi = arriba(producto_r(a.hi, b.hi));
    } else {
        // The corners rounded to nearest pick the least and the greatest;
        // those two alone are rounded outward (a zero factor makes an exact
        // zero).
        const Extremos e = esquinas_extremas(
            a, b, [](double x, double y) { return x == 0 || y == 0 ? 0.0 : x * y; });
        lo = abajo(producto_r(e.menor.x, e.menor.y));
        hi = arriba(producto_r(e.mayor.x, e.mayor.y));
    }
    Intervalo r = crea(lo, hi, decoracion, a.puede_nan || b.puede_nan || nan_aqui);
    // A gap scales by a constant factor.
    const Intervalo *hueco =
        con_hueco(a) && es_punto(b) ? &a : (con_hueco(b) && es_punto(a) ? &b : nullptr);
    if (hueco != nullptr) {
        const double c = hueco == &a ? b.lo : a.lo;
        if (c > 0 && std::isfinite(c)) {
            pon_hueco(r, arriba(producto_r(hueco->hueco_lo, c)),
                      abajo(producto_r(hueco->hueco_hi, c)));
        } else if (c < 0 && std::isfinite(c)) {
            pon_hueco(r, arriba(producto_r(hueco->hueco_hi, c)),
                      abajo(producto_r(hueco->hueco_lo, c)));
        }
    }
    return r;
}

Intervalo cociente(const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return vacio_nan();
    }
    if (contiene(b, 0)) {
        // Undefined where the divisor is 0, and every value around it
        // (either infinity too: the divisor may be -0); but a numerator
        // away from 0 leaves a gap around 0.
        Intervalo r = recta(a.puede_nan || b.puede_nan || contiene(a, 0) ||
                            (extremo_infinito(a) && extremo_infinito(b)));
        if (a.lo > 0 || a.hi < 0) {
            const double c = a.lo > 0 ? a.lo : a.hi;
            const double hacia_menos = c > 0 ? b.lo : b.hi;  // the divisors that give negatives
            const double hacia_mas = c > 0 ? b.hi : b.lo;
            const double g_lo = (c > 0 ? hacia_menos < 0 : hacia_menos > 0)
                                    ? arriba(cociente_r(c, hacia_menos))
                                    : -inf;
            const double g_hi =
                (c > 0 ? hacia_mas > 0 : hacia_mas < 0) ? abajo(cociente_r(c, hacia_mas)) : inf;
            if (!std::isnan(g_lo) && !std::isnan(g_hi)) {
                pon_hueco(r, g_lo, g_hi);
            }
        }
        return r;
    }
    const int decoracion = menor(menor(a.decoracion, b.decoracion), FUNCION_DAC);
    const bool nan_aqui = extremo_infinito(a) && extremo_infinito(b);
    double lo = 0;
    double hi = 0;
    if (es_punto(a) && es_punto(b)) {
        extremos_de(cociente_r(a.lo, b.lo, true), lo, hi);
    } else if (b.lo > 0 && std::isfinite(b.hi) && std::isfinite(a.lo) && std::isfinite(a.hi)) {
        // A positive divisor: each end of the quotient comes from one corner.
        lo = abajo(cociente_r(a.lo, a.lo >= 0 ? b.hi : b.lo));
        hi = arriba(cociente_r(a.hi, a.hi >= 0 ? b.lo : b.hi));
    } else {
        const Extremos e = esquinas_extremas(a, b, [](double x, double y) { return x / y; });
        if (e.nan) {
            // inf / inf: the values may be anything of their sign.
            return crea(-inf, inf, decoracion, true);
        }
        lo = abajo(cociente_r(e.menor.x, e.menor.y));
        hi = arriba(cociente_r(e.mayor.x, e.mayor.y));
    }
    Intervalo r = crea(lo, hi, decoracion, a.puede_nan || b.puede_nan || nan_aqui);
    if (con_hueco(a) && es_punto(b) && std::isfinite(b.lo)) {
        if (b.lo > 0) {
            pon_hueco(r, arriba(cociente_r(a.hueco_lo, b.lo)), abajo(cociente_r(a.hueco_hi, b.lo)));
        } else {
            pon_hueco(r, arriba(cociente_r(a.hueco_hi, b.lo)), abajo(cociente_r(a.hueco_lo, b.lo)));
        }
    }
    return r;
}

Intervalo potencia(const Intervalo &a, const Intervalo &b) {
    // pow(NaN, 0) and pow(1, NaN) are 1 in the C library: an operand with
    // no value still leaves that one.
    if (vacio(a) || vacio(b)) {
        const bool uno = vacio(a) ? !vacio(b) && contiene(b, 0) : contiene(a, 1);
        // NaN too, but where the other operand is exactly 0 (or 1) and never NaN.
        const Intervalo &otro = vacio(a) ? b : a;
        const double exacto = vacio(a) ? 0.0 : 1.0;
        const bool solo_uno = !otro.puede_nan && otro.lo == exacto && otro.hi == exacto;
        return uno ? crea(1.0, 1.0, FUNCION_TRV, !solo_uno) : vacio_nan();
    }
    constexpr int kUlps = 1;  // glibc's pow: 1 ulp
    const int entrada = menor(a.decoracion, b.decoracion);
    Intervalo r{};
    const bool punto_a = es_punto(a);
    if (es_punto(b) && std::isfinite(b.lo)) {
        const double c = b.lo;
        const int pasos = punto_a ? kUlps : pasos_rango(kUlps);
        const auto p = [c](double v) { return std::pow(v, c); };
        // A positive power of 0 is exactly 0 in the C library, and every
        // other value keeps the sign of the real one: a bound at a base of 0
        // needs no widening, so that a zero of x^3-2*x at 0 is exactly 0.
        const auto p_baja = [&](double v) { return v == 0 ? 0.0 : baja(p(v), pasos); };
        const auto p_sube = [&](double v) { return v == 0 ? 0.0 : sube(p(v), pasos); };
        // An exponent that is 0 or 2 where it has a value may still have
        // none at some x (0*x at an infinite x): pow(u, NaN) is NaN but
        // for u = 1.
        const bool nan_exponente = b.puede_nan && !(a.lo == 1 && a.hi == 1);
        if (c == 0) {
            // 0^0 is undefined; the C library's value is 1 everywhere.
            return crea(1.0, 1.0, contiene(a, 0) ? FUNCION_TRV : menor(entrada, FUNCION_DAC),
                        nan_exponente);
        }
        if (c == 2) {
            // The C library's pow errs by less than an ulp, so its x^2 lies
            // between x * x rounded down and up: the square's own enclosure.
            r = producto(a, a, true);
            r.decoracion = menor(r.decoracion, entrada);
            r.puede_nan = r.puede_nan || nan_exponente;
            return r;
        }
        if (c == std::floor(c)) {
            const bool par = std::fmod(c, 2.0) == 0;
            if (c > 0 && par) {
                if (a.lo >= 0) {
                    r = crea(p_baja(a.lo), p_sube(a.hi), FUNCION_DAC, false);
                } else if (a.hi <= 0) {
                    r = crea(p_baja(a.hi), p_sube(a.lo), FUNCION_DAC, false);
                } else {
                    const double pa = p(a.lo);
                    const double pb = p(a.hi);
                    r = crea(0.0, sube(pa > pb ? pa : pb, pasos), FUNCION_DAC, false);
                }
                r.lo = r.lo < 0 ? 0.0 : r.lo;
            } else if (c > 0) {
                r = crea(p_baja(a.lo), p_sube(a.hi), FUNCION_DAC, false);
            } else if (contiene(a, 0)) {
                // A pole at 0; an even power stays positive.
                if (par) {
                    const double pa = p(a.lo);
                    const double pb = p(a.hi);
                    r = crea(baja(pa < pb ? pa : pb, pasos), inf, FUNCION_TRV, false);
                    r.lo = r.lo < 0 ? 0.0 : r.lo;
                } else {
                    r = recta(false);
                }
            } else if (par) {
                r = a.lo > 0 ? crea(baja(p(a.hi), pasos), sube(p(a.lo), pasos), FUNCION_DAC, false)
                             : crea(baja(p(a.lo), pasos), sube(p(a.hi), pasos), FUNCION_DAC, false);
                r.lo = r.lo < 0 ? 0.0 : r.lo;
            } else {
                r = crea(baja(p(a.hi), pasos), sube(p(a.lo), pasos), FUNCION_DAC, false);
            }
            r.puede_nan = a.puede_nan || nan_exponente;
        } else {
            // A non-integer exponent: defined for u >= 0 (u > 0 when c < 0),
            // monotone there; the C library's value is NaN below 0.
            if (a.hi < 0) {
                // pow(-inf, c) is +inf or +0; any other negative base NaN.
                return a.lo == -inf ? crea(p(-inf), p(-inf), FUNCION_TRV, true) : vacio_nan();
            }
            const double desde = a.lo > 0 ? a.lo : 0.0;
            const bool dentro = c > 0 ? a.lo >= 0 : a.lo > 0;
            r = c > 0 ? crea(p_baja(desde), p_sube(a.hi), FUNCION_DAC, false)
                      : crea(baja(p(a.hi), pasos), sube(p(desde), pasos), FUNCION_DAC, false);
            r.lo = r.lo < 0 ? 0.0 : r.lo;
            r.decoracion = dentro ? FUNCION_DAC : FUNCION_TRV;
            r.puede_nan = a.puede_nan || a.lo < 0 || nan_exponente;
            if (a.lo == -inf) {
                r = con_valor(r, p(-inf));  // pow(-inf, c): +inf or +0, not NaN
            }
        }
    } else if (a.lo > 0) {
        // A positive base: monotone in each operand, so the extremes are
        // at the corners.
        const double esquinas[4] = {std::pow(a.lo, b.lo), std::pow(a.lo, b.hi),
                                    std::pow(a.hi, b.lo), std::pow(a.hi, b.hi)};
        double lo = inf;
        double hi = -inf;
        for (const double v : esquinas) {
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        r = crea(baja(lo, pasos_rango(kUlps)), sube(hi, pasos_rango(kUlps)), FUNCION_DAC,
                 a.puede_nan || b.puede_nan);
        r.lo = r.lo < 0 ? 0.0 : r.lo;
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

Intervalo aplica_rutina(const FilaRutina *fila, const Intervalo &a) {
    if (fila == nullptr) {
        return recta(true);  // a host's routine: nothing known
    }
    if (vacio(a)) {
        return vacio_nan();
    }
    const Dominio &d = fila->dominio;
    // The C library's values are NaN outside the closed domain.
    const double lo = a.lo > d.lo ? a.lo : d.lo;
    const double hi = a.hi < d.hi ? a.hi : d.hi;
    if (!(lo <= hi)) {
        return vacio_nan();
    }
    const bool dentro =
        (d.lo_abierto ? a.lo > d.lo : a.lo >= d.lo) && (d.hi_abierto ? a.hi < d.hi : a.hi <= d.hi);
    const Imagen imagen = imagen_rutina(*fila, lo, hi);
    // Over a single point the C value is within the bound of the real one;
    // over a range, the C values may stray by the bound once more.
    const int pasos = lo == hi ? fila->ulps : pasos_rango(fila->ulps);
    // An infinite value is exact at an infinite argument or at an open end
    // of the domain (log(0)); from any other argument it is an overflow.
    const auto exacto_en = [&d](double valor, double argumento) {
        return std::isinf(valor) && (std::isinf(argumento) || (argumento == d.lo && d.lo_abierto) ||
                                     (argumento == d.hi && d.hi_abierto));
    };
    const bool lo_exacto = imagen.lo_exacto || (fila->cero && imagen.lo == 0 && lo == 0) ||
                           exacto_en(imagen.lo, imagen.arg_lo);
    const bool hi_exacto = imagen.hi_exacto || (fila->cero && imagen.hi == 0 && hi == 0) ||
                           exacto_en(imagen.hi, imagen.arg_hi);
    Intervalo r = crea(lo_exacto ? imagen.lo : baja(imagen.lo, pasos),
                       hi_exacto ? imagen.hi : sube(imagen.hi, pasos),
                       menor(a.decoracion, dentro ? imagen.decoracion : FUNCION_TRV),
                       a.puede_nan || imagen.puede_nan || a.lo < d.lo || a.hi > d.hi);
    r.lo = r.lo < fila->rango_lo ? fila->rango_lo : r.lo;
    r.hi = r.hi > fila->rango_hi ? fila->rango_hi : r.hi;
    pon_hueco(r, imagen.hueco_lo, imagen.hueco_hi);
    // A gap maps through a monotone routine, widened inward.
    if (con_hueco(a) && dentro && (fila->piezas == CRECIENTE || fila->piezas == DECRECIENTE)) {
        const double f_lo = fila->rutina(a.hueco_lo);
        const double f_hi = fila->rutina(a.hueco_hi);
        const int ancho = pasos_rango(fila->ulps);
        if (fila->piezas == CRECIENTE) {
            pon_hueco(r, sube(f_lo, ancho), baja(f_hi, ancho));
        } else {
            pon_hueco(r, sube(f_hi, ancho), baja(f_lo, ancho));
        }
    }
    return r;
}

namespace {

// min and max (fmin and fmax): monotone in both arguments; a NaN argument
// gives the other, so one that may be NaN lets the other's values through.
Intervalo minimo_maximo(bool es_minimo, const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return vacio(a) && vacio(b) ? vacio_nan() : recta(true);
    }
    const auto elige = [es_minimo](double u, double v) {
        return es_minimo ? (u < v ? u : v) : (u > v ? u : v);
    };
    Intervalo r = crea(elige(a.lo, b.lo), elige(a.hi, b.hi), menor(a.decoracion, b.decoracion),
                       a.puede_nan && b.puede_nan);
    if (a.puede_nan || b.puede_nan) {
        r.lo = a.lo < b.lo ? a.lo : b.lo;
        r.hi = a.hi > b.hi ? a.hi : b.hi;
        r.decoracion = FUNCION_TRV;
    }
    return r;
}

// The least and greatest magnitude of an interval.
double magnitud_menor(const Intervalo &a) { return a.lo > 0 ? a.lo : a.hi < 0 ? -a.hi : 0.0; }
double magnitud_mayor(const Intervalo &a) {
    return std::fabs(a.lo) > std::fabs(a.hi) ? std::fabs(a.lo) : std::fabs(a.hi);
}

// hypot: increasing in each magnitude, within its error bound.
Intervalo hipotenusa_de(const FilaRutina &fila, const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return recta(true);  // hypot(inf, NaN) is inf: nothing simple to say
    }
    const int pasos = pasos_rango(fila.ulps);
    const double lo = ::hypot(magnitud_menor(a), magnitud_menor(b));
    const double hi = ::hypot(magnitud_mayor(a), magnitud_mayor(b));
    Intervalo r = crea(lo == 0 ? 0.0 : baja(lo, pasos), std::isinf(hi) ? hi : sube(hi, pasos),
                       menor(a.decoracion, b.decoracion), a.puede_nan || b.puede_nan);
    r.lo = r.lo < 0 ? 0.0 : r.lo;
    if (a.puede_nan || b.puede_nan) {
        r.hi = inf;  // hypot(inf, NaN) is inf
    }
    return r;
}

// atan2(y, x): over x > 0 continuous and monotone in each argument, so its
// extremes lie at the corners; elsewhere [-pi, pi], continuous away from
// the cut y = 0, x <= 0.
Intervalo arcotangente2_de(const FilaRutina &fila, const Intervalo &y, const Intervalo &x) {
    if (vacio(y) || vacio(x)) {
        return vacio_nan();
    }
    const bool puede_nan = y.puede_nan || x.puede_nan;
    const int deco = menor(y.decoracion, x.decoracion);
    if (x.lo > 0 && std::isfinite(x.hi) && std::isfinite(y.lo) && std::isfinite(y.hi)) {
        const double esquinas[4] = {::atan2(y.lo, x.lo), ::atan2(y.lo, x.hi), ::atan2(y.hi, x.lo),
                                    ::atan2(y.hi, x.hi)};
        double lo = esquinas[0];
        double hi = esquinas[0];
        for (const double v : esquinas) {
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        const int pasos = pasos_rango(fila.ulps);
        return crea(baja(lo, pasos), sube(hi, pasos), deco, puede_nan);
    }
    const bool lejos_del_corte = y.lo > 0 || y.hi < 0;
    return crea(fila.rango_lo, fila.rango_hi, lejos_del_corte ? deco : FUNCION_TRV, puede_nan);
}

// fmod(a, b): exact, with the sign of a and below |b| in magnitude; NaN
// where b may be 0 or a infinite. Continuous only between the multiples
// of b, which this does not look for.
Intervalo resto_de(const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return vacio_nan();
    }
    const double m = magnitud_mayor(b);
    const bool puede_nan =
        a.puede_nan || b.puede_nan || contiene(b, 0) || std::isinf(a.lo) || std::isinf(a.hi);
    const double lo = a.lo >= 0 ? 0.0 : (a.lo > -m ? a.lo : -m);
    const double hi = a.hi <= 0 ? 0.0 : (a.hi < m ? a.hi : m);
    const int deco =
        contiene(b, 0) ? FUNCION_TRV : menor(FUNCION_DEF, menor(a.decoracion, b.decoracion));
    return crea(lo, hi, deco, puede_nan);
}

// where(c, a, b): a where c > 0, b where c <= 0; across the switch, both,
// defined at best.
Intervalo donde_de(const Intervalo &c, const Intervalo &a, const Intervalo &b) {
    if (vacio(c)) {
        return vacio_nan();
    }
    const auto con_c = [&c](Intervalo r) {
        r.decoracion = menor(r.decoracion, c.decoracion);
        r.puede_nan = r.puede_nan || c.puede_nan;
        return r;
    };
    if (c.lo > 0) {
        return con_c(a);
    }
    if (c.hi <= 0) {
        return con_c(b);
    }
    if (vacio(a) && vacio(b)) {
        return vacio_nan();
    }
    if (vacio(a) || vacio(b)) {
        Intervalo r = con_c(vacio(a) ? b : a);
        r.decoracion = FUNCION_TRV;
        r.puede_nan = true;
        return r;
    }
    Intervalo r =
        crea(a.lo < b.lo ? a.lo : b.lo, a.hi > b.hi ? a.hi : b.hi,
             menor(FUNCION_DEF, menor(a.decoracion, b.decoracion)), a.puede_nan || b.puede_nan);
    return con_c(r);
}

}  // namespace

Intervalo aplica_varias(const FilaRutina *fila, const Intervalo *args, int k) {
    if (fila == nullptr || fila->aridad() != k) {
        return recta(true);  // a host's routine: nothing known
    }
    switch (fila->piezas) {
        case MINIMO_DE:
        case MAXIMO_DE:
            return minimo_maximo(fila->piezas == MINIMO_DE, args[0], args[1]);
        case HIPOTENUSA:
            return hipotenusa_de(*fila, args[0], args[1]);
        case ARCOTANGENTE2:
            return arcotangente2_de(*fila, args[0], args[1]);
        case RESTO:
            return resto_de(args[0], args[1]);
        case DONDE:
            return donde_de(args[0], args[1], args[2]);
        default:
            return recta(true);
    }
}

Intervalo arbol_intervalo(const arbol *nodo, const Intervalo &x, bool *sano) {
    Recorrido r{x, true};
    const Intervalo resultado = evalua(nodo, r, 0);
    if (sano != nullptr) {
        *sano = r.sano;
    }
    return resultado;
}

funcion_interval intervalo_publico(const Intervalo &a) {
    if (vacio(a) || std::isnan(a.lo) || std::isnan(a.hi)) {
        return {nan, nan, FUNCION_EMPTY};
    }
    int decoracion = a.decoracion;
    const bool finitos = std::isfinite(a.lo) && std::isfinite(a.hi);
    if (finitos && a.puede_nan && decoracion >= FUNCION_DEF) {
        decoracion = FUNCION_TRV;
    } else if (finitos && decoracion == FUNCION_DAC) {
        decoracion = FUNCION_COM;
    }
    return {a.lo, a.hi, decoracion};
}

}  // namespace funcion_interno

extern "C" int function_calculate_interval(double lo, double hi, const arbol *handle,
                                           funcion_interval *out) {
    if (handle == nullptr) {
        return FUNCION_FAULTY;
    }
    if (out == nullptr || std::isnan(lo) || std::isnan(hi) || lo > hi) {
        return FUNCION_BAD_INTERVAL;
    }
    bool sano = true;
    const funcion_interno::Intervalo r =
        funcion_interno::arbol_intervalo(handle, funcion_interno::intervalo_x(lo, hi), &sano);
    if (!sano) {
        // The walk stops at a faulty node and below the deepest level alike.
        const int estado = funcion_interno::arbol_estado(handle);
        return estado != FUNCION_OK ? estado : FUNCION_FAULTY;
    }
    *out = funcion_interno::intervalo_publico(r);
    return FUNCION_OK;
}
