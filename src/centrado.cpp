// The tighter enclosure: the mean value form f(c) + f'(X)(X - c) and the
// monotone form, intersected with the natural one. Those two bound the
// real function alone; the C library's values stray from it by their
// rounding, which a second walk bounds (the noise), so that the result
// holds both, as the natural one does. Used by the extrema and open to the
// roots; function_calculate_interval stays the natural form.
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "intervalo.h"
#include "redondeo_dirigido.h"
#include "reglas.h"

namespace funcion_interno {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// ------------------------------------------------- the routines' slopes

// The derivative of each routine of the table, as a tree of x, read once
// from its row and kept for the process: the noise of f(u) grows with
// |f'| over u's enclosure. A few dozen rows; a lock guards the first read.
struct Pendiente {
    const FilaRutina *fila;
    arbol *derivada;
};
constexpr int kPendientes = 64;

const arbol *derivada_de(const FilaRutina *fila) {
    static std::mutex cerrojo;
    static Pendiente pendientes[kPendientes];
    static int cuantas = 0;
    const std::lock_guard<std::mutex> guarda(cerrojo);
    for (int i = 0; i < cuantas; ++i) {
        if (pendientes[i].fila == fila) {
            return pendientes[i].derivada;
        }
    }
    if (cuantas == kPendientes || fila->derivada == nullptr) {
        return nullptr;
    }
    int error = FUNCION_OK;
    arbol *derivada = function_parse(fila->derivada, std::strlen(fila->derivada), &error);
    pendientes[cuantas++] = {fila, derivada};  // null where memory ran out: no slope
    return derivada;
}

// ------------------------------------------------------------- noise

// A node's natural enclosure over X and a bound on how far the C value of
// the node at any double t of X lies from its real value at t (inf: none
// known).
struct Ruidoso {
    Intervalo v;
    double ruido;
};

double mayor_abs(const Intervalo &a) {
    const double m = std::fabs(a.lo) > std::fabs(a.hi) ? std::fabs(a.lo) : std::fabs(a.hi);
    if (std::isnan(m)) {
        return kInf;
    }
    return m;
}

double menor_abs(const Intervalo &a) {
    if (a.lo > 0) {
        return a.lo;
    }
    return a.hi < 0 ? -a.hi : 0.0;
}

// An upper bound of a sum or product of non-negative terms: rounded up, a
// little more than the one step each operation may lose.
double arriba(double v) { return v * (1 + 0x1p-50) + 0x1p-1070; }

// The rounding of `ulps` ulps of a result no greater than m in magnitude.
double redondeo(double m, int ulps) { return arriba(ulps * (m * 0x1p-52 + 0x1p-1074)); }

Ruidoso ruidoso(const arbol *nodo, const Intervalo &x, int profundidad);

// f(u) for a routine of the table: its own error, and its slope over u's
// enclosure times u's noise.
Ruidoso ruido_rutina(const FilaRutina *fila, const Ruidoso &a) {
    Ruidoso r{aplica_rutina(fila, a.v), kInf};
    if (fila == nullptr || !std::isfinite(a.ruido)) {
        return r;
    }
    const double propio = redondeo(mayor_abs(r.v), fila->ulps);
    if (a.ruido == 0) {
        r.ruido = propio;
        return r;
    }
    if (fila->piezas == ESCALON) {
        // A step moves by a whole unit: only where none lies in u's reach.
        r.ruido = r.v.lo == r.v.hi ? 0.0 : kInf;
        return r;
    }
    const arbol *derivada = derivada_de(fila);
    if (derivada == nullptr) {
        return r;
    }
    const Intervalo d = arbol_intervalo(derivada, a.v);
    if (d.decoracion < FUNCION_DEF || std::isnan(d.lo)) {
        return r;
    }
    r.ruido = arriba(arriba(mayor_abs(d) * a.ruido) + propio);
    return r;
}

// u^v: a constant exponent c is a routine of u with slope c*u^(c-1); any
// other has noise only where neither operand has any.
Ruidoso ruido_potencia(const Ruidoso &a, const Ruidoso &b) {
    Ruidoso r{potencia(a.v, b.v), kInf};
    const double propio = redondeo(mayor_abs(r.v), 1);
    if (!std::isfinite(a.ruido) || !std::isfinite(b.ruido) || b.ruido != 0) {
        return r;
    }
    if (a.ruido == 0) {
        r.ruido = propio;
        return r;
    }
    if (b.v.lo != b.v.hi || !std::isfinite(b.v.lo)) {
        return r;
    }
    const double c = b.v.lo;
    // |u|^(c-1) at its greatest over u's enclosure.
    const double base = c >= 1 ? mayor_abs(a.v) : menor_abs(a.v);
    if (c < 1 && base == 0) {
        return r;
    }
    const double pendiente = std::fabs(c) * std::pow(base, c - 1) * (1 + 0x1p-40);
    if (std::isfinite(pendiente)) {
        r.ruido = arriba(arriba(pendiente * a.ruido) + propio);
    }
    return r;
}

Ruidoso ruidoso(const arbol *nodo, const Intervalo &x, int profundidad) {
    if (profundidad > kProfundidadMaxima) {
        return {arbol_intervalo(nodo, x), kInf};
    }
    switch (forma_de(nodo)) {
        case FORMA_NUMERO:
            return {intervalo_constante(nodo->valor), 0.0};
        case FORMA_VARIABLE:
            // A host's variable is no x: its noise is not known here.
            return es_del_anfitrion(nodo) ? Ruidoso{arbol_intervalo(nodo, x), kInf}
                                          : Ruidoso{x, 0.0};
        case FORMA_UNARIA: {
            const Ruidoso a = ruidoso(nodo->derecho, x, profundidad + 1);
            return {nodo->operador == '-' ? opuesto(a.v) : a.v, a.ruido};
        }
        case FORMA_BINARIA: {
            const Ruidoso l = ruidoso(nodo->izquierdo, x, profundidad + 1);
            const Ruidoso d = ruidoso(nodo->derecho, x, profundidad + 1);
            Ruidoso r{{}, kInf};
            switch (nodo->operador) {
                case SUMA:
                case RESTA:
                    r.v = nodo->operador == SUMA ? suma(l.v, d.v) : resta(l.v, d.v);
                    r.ruido = arriba(l.ruido + d.ruido + redondeo(mayor_abs(r.v), 1));
                    break;
                case PRODUCTO:
                    // Taken as two factors, a square too: a wider hull,
                    // which only bounds the magnitudes here.
                    r.v = producto(l.v, d.v, false);
                    r.ruido = arriba(mayor_abs(l.v) * d.ruido + mayor_abs(d.v) * l.ruido +
                                     l.ruido * d.ruido + redondeo(mayor_abs(r.v), 1));
                    break;
                case COCIENTE: {
                    r.v = cociente(l.v, d.v);
                    const double abajo = menor_abs(d.v);
                    if (abajo > 0) {
                        r.ruido =
                            arriba(arriba(mayor_abs(l.v) * d.ruido + mayor_abs(d.v) * l.ruido) /
                                       (abajo * abajo * (1 - 0x1p-50)) +
                                   redondeo(mayor_abs(r.v), 1));
                    }
                    break;
                }
                case POTENCIA:
                    r = ruido_potencia(l, d);
                    break;
                default:
                    r.v = arbol_intervalo(nodo, x);
                    break;
            }
            if (std::isnan(r.ruido)) {
                r.ruido = kInf;
            }
            return r;
        }
        case FORMA_LLAMADA:
            if (aridad_de(nodo) > 1) {
                break;  // a routine of several arguments: its enclosure, noise unknown
            }
            return ruido_rutina(fila_rutina(nodo->rutina),
                                ruidoso(nodo->derecho, x, profundidad + 1));
        case FORMA_INVALIDA:
            break;
    }
    return {arbol_intervalo(nodo, x), kInf};
}

// The hull of an enclosure cut to [lo, hi]; the enclosure itself where the
// cut would leave nothing (which rounding cannot make, but a NaN might).
Intervalo corta(Intervalo a, double lo, double hi) {
    const double nuevo_lo = lo > a.lo ? lo : a.lo;
    const double nuevo_hi = hi < a.hi ? hi : a.hi;
    if (nuevo_lo <= nuevo_hi) {
        a.lo = nuevo_lo;
        a.hi = nuevo_hi;
        if (a.hueco_lo < a.lo || a.hueco_hi > a.hi) {
            a.hueco_lo = cotas::nan;
            a.hueco_hi = cotas::nan;
        }
    }
    return a;
}

}  // namespace

double ruido_de(const arbol *f, double lo, double hi) {
    return ruidoso(f, intervalo_x(lo, hi), 0).ruido;
}

Intervalo arbol_centrado(const arbol *f, const arbol *df, double lo, double hi,
                         const Intervalo *dado) {
    const Intervalo x = intervalo_x(lo, hi);
    const Intervalo natural = dado != nullptr ? *dado : arbol_intervalo(f, x);
    if (df == nullptr || lo == hi || natural.decoracion < FUNCION_DAC || std::isnan(natural.lo) ||
        !std::isfinite(lo) || !std::isfinite(hi)) {
        return natural;
    }
    const Intervalo d = arbol_intervalo(df, x);
    if (d.decoracion < FUNCION_DEF || std::isnan(d.lo) || !std::isfinite(d.lo) ||
        !std::isfinite(d.hi)) {
        return natural;
    }
    // The real function: from its value at the middle by the slope's
    // enclosure, f being differentiable over X (its derivative defined,
    // itself continuous).
    double c = lo / 2 + hi / 2;
    c = c < lo ? lo : (c > hi ? hi : c);
    const Intervalo fc = arbol_intervalo(f, intervalo_x(c, c));
    Intervalo real = suma(fc, producto(d, resta(x, intervalo_x(c, c)), false));
    // Monotone: between its values at the ends.
    if (d.lo >= 0 || d.hi <= 0) {
        const Intervalo f_lo = arbol_intervalo(f, intervalo_x(lo, lo));
        const Intervalo f_hi = arbol_intervalo(f, intervalo_x(hi, hi));
        const Intervalo &bajo = d.lo >= 0 ? f_lo : f_hi;
        const Intervalo &alto = d.lo >= 0 ? f_hi : f_lo;
        if (!std::isnan(bajo.lo) && !std::isnan(alto.hi)) {
            real = corta(real, bajo.lo, alto.hi);
        }
    }
    if (std::isnan(real.lo) || std::isnan(real.hi) ||
        (real.lo <= natural.lo && real.hi >= natural.hi)) {
        return natural;  // no narrower: the noise need not be bounded
    }
    // The C values: within the noise of the real ones.
    const double ruido = ruidoso(f, x, 0).ruido;
    if (!std::isfinite(ruido)) {
        return natural;
    }
    const double c_lo = cotas::abajo(cotas::suma_r(real.lo, -ruido));
    const double c_hi = cotas::arriba(cotas::suma_r(real.hi, ruido));
    return corta(natural, c_lo, c_hi);
}

}  // namespace funcion_interno

extern "C" int function_calculate_interval_tight(double lo, double hi, const arbol *handle,
                                                 const arbol *derivative, funcion_interval *out) {
    using namespace funcion_interno;
    const int estado = arbol_estado(handle);
    if (estado != FUNCION_OK) {
        return estado;
    }
    const int estado_derivada = derivative != nullptr ? arbol_estado(derivative) : FUNCION_OK;
    if (estado_derivada != FUNCION_OK) {
        return estado_derivada;
    }
    if (out == nullptr || std::isnan(lo) || std::isnan(hi) || lo > hi) {
        return FUNCION_BAD_INTERVAL;
    }
    *out = intervalo_publico(arbol_centrado(handle, derivative, lo, hi));
    return FUNCION_OK;
}
