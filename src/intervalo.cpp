// Evaluation over an interval: the one-point walk's shape over enclosures
// instead of doubles, with a decoration. What each operation does is here;
// what each routine does comes from its row of the routine table. Nothing
// is allocated, nothing is shared: any number of threads may run it.
#include "intervalo.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "intervalo_base.h"
#include "redondeo_dirigido.h"
#include "reglas.h"

namespace funcion_interno {

using namespace encierro;

namespace {

using namespace cotas;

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
// rounded to nearest: the one that gives the least value and the one that
// gives the greatest (the first corner where none compares). Only those two
// need rounding outward. Corners that round to one value are told apart by
// their outward bounds (`exacto`, the operation with the side of its
// error): an overflow and an infinite operand round alike to an infinity,
// a positive and a negative underflow alike to zero, yet the one's real
// value is finite, or of the other sign.
//
// An operand that is a point makes the four corners two, each seen twice;
// a corner seen again never changes the choice (a change needs a corner
// strictly better than the one chosen, which is at least as good as it),
// so those two are looked at once each.
template <typename Enc, typename Operacion, typename Exacta>
Extremos esquinas_extremas(const Enc &a, const Enc &b, Operacion op, Exacta exacto) {
    Esquina esquinas[4] = {{a.lo, b.lo}, {a.lo, b.hi}, {a.hi, b.lo}, {a.hi, b.hi}};
    int cuantas = 4;
    if (a.lo == a.hi) {
        cuantas = 2;
    } else if (b.lo == b.hi) {
        esquinas[1] = esquinas[2];
        cuantas = 2;
    }
    Extremos e{esquinas[0], esquinas[0], false};
    double v_lo = inf;
    double v_hi = -inf;
    for (int i = 0; i < cuantas; ++i) {
        const Esquina &c = esquinas[i];
        const double v = op(c.x, c.y);
        e.nan = e.nan || std::isnan(v);
        if (v < v_lo || (v == v_lo && (v == 0 || std::isinf(v)) &&
                         abajo(exacto(c.x, c.y)) < abajo(exacto(e.menor.x, e.menor.y)))) {
            v_lo = v;
            e.menor = c;
        }
        if (v > v_hi || (v == v_hi && (v == 0 || std::isinf(v)) &&
                         arriba(exacto(c.x, c.y)) > arriba(exacto(e.mayor.x, e.mayor.y)))) {
            v_hi = v;
            e.mayor = c;
        }
    }
    return e;
}

// ------------------------------------ the ends of products and quotients

// Written once for both walks' kinds of enclosure (each with its ends lo
// and hi): the general one and the light one's finite stretch.

// The ends of a square: of the least and the greatest magnitude squared.
template <typename Enc>
void extremos_cuadrado(const Enc &a, double &lo, double &hi) {
    const double menor_abs = a.lo >= 0 ? a.lo : (a.hi <= 0 ? -a.hi : 0.0);
    const double mayor_abs = std::fabs(a.lo) > std::fabs(a.hi) ? std::fabs(a.lo) : std::fabs(a.hi);
    const bool punto = a.lo == a.hi;
    lo = abajo(producto_r(menor_abs, menor_abs, punto));
    hi = arriba(producto_r(mayor_abs, mayor_abs, punto));
}

// The ends of a product.
template <typename Enc>
void extremos_producto(const Enc &a, const Enc &b, double &lo, double &hi) {
    if (a.lo == a.hi && b.lo == b.hi) {
        extremos_de(producto_r(a.lo, b.lo, true), lo, hi);
    } else if (a.lo >= 0 && b.lo >= 0) {
        lo = abajo(producto_r(a.lo, b.lo));
        hi = arriba(producto_r(a.hi, b.hi));
    } else {
        // The corners rounded to nearest pick the least and the greatest;
        // those two alone are rounded outward (a zero factor makes an exact
        // zero).
        const Extremos e = esquinas_extremas(
            a, b, [](double x, double y) { return x == 0 || y == 0 ? 0.0 : x * y; },
            [](double x, double y) { return producto_r(x, y); });
        lo = abajo(producto_r(e.menor.x, e.menor.y));
        hi = arriba(producto_r(e.mayor.x, e.mayor.y));
    }
}

// The ends of a quotient by a divisor without 0; false where a corner is
// NaN (inf / inf).
template <typename Enc>
bool extremos_cociente(const Enc &a, const Enc &b, double &lo, double &hi) {
    if (a.lo == a.hi && b.lo == b.hi) {
        extremos_de(cociente_r(a.lo, b.lo, true), lo, hi);
    } else if (b.lo > 0 && std::isfinite(b.hi) && std::isfinite(a.lo) && std::isfinite(a.hi)) {
        // A positive divisor: each end of the quotient comes from one corner.
        lo = abajo(cociente_r(a.lo, a.lo >= 0 ? b.hi : b.lo));
        hi = arriba(cociente_r(a.hi, a.hi >= 0 ? b.lo : b.hi));
    } else {
        const Extremos e = esquinas_extremas(
            a, b, [](double x, double y) { return x / y; },
            [](double x, double y) { return cociente_r(x, y); });
        if (e.nan) {
            return false;
        }
        lo = abajo(cociente_r(e.menor.x, e.menor.y));
        hi = arriba(cociente_r(e.mayor.x, e.mayor.y));
    }
    return true;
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
    // The light walk's enclosure of the last node that was no stretch.
    Intervalo general;
};

Intervalo evalua(const arbol *nodo, Recorrido &r, int profundidad);

// Leaves, x and the numbers, are most of a tree's nodes: the walk takes
// them in their parent's frame, each sparing a call. Not under the address
// sanitizer nor unoptimised, where each of the choices that this takes
// would keep a temporary of its own in the walk's frame; nor in a build for
// size (the page), where the flattened walk grows by every copy.
#if !defined(FUNCION_SIN_APLANAR) && defined(__OPTIMIZE__) && !defined(FUNCION_POR_TAMANO)
#define FUNCION_HOJAS_DIRECTAS

// Whether the walk may take a node so. A leaf with children, or one too
// deep, goes the walk's way, which tells the tree faulty.
inline bool hoja_directa(const arbol *nodo, int profundidad) {
    return es_hoja(nodo) && nodo->izquierdo == nullptr && nodo->derecho == nullptr &&
           profundidad <= kProfundidadMaxima;
}

// Such a leaf's enclosure.
inline Intervalo hoja(const arbol *nodo, const Recorrido &r) {
    return nodo->tipo == NUMERO ? intervalo_constante(nodo->valor) : r.x;
}

// Whether a node is x, taken so: x itself is then the operand, not a copy.
// Where one operand alone is taken, that copy costs more than the call it
// spares.
inline bool x_directa(const arbol *nodo, int profundidad) {
    return hoja_directa(nodo, profundidad) && nodo->tipo != NUMERO;
}
#endif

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

// An operator's node over its operands' enclosures; one of no operator
// the walk knows is faulty.
inline Intervalo opera(const arbol *nodo, const Intervalo &l, const Intervalo &d, Recorrido &r) {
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
    r.sano = false;
    return recta(true);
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
#if defined(FUNCION_HOJAS_DIRECTAS)
            if (x_directa(nodo->derecho, profundidad + 1)) {
                if (nodo->operador == '-') {
                    return opuesto(r.x);
                }
                return r.x;
            }
#endif
            const Intervalo v = evalua(nodo->derecho, r, profundidad + 1);
            return nodo->operador == '-' ? opuesto(v) : v;
        }
        case FORMA_BINARIA: {
#if defined(FUNCION_HOJAS_DIRECTAS)
            const Intervalo l = hoja_directa(nodo->izquierdo, profundidad + 1)
                                    ? hoja(nodo->izquierdo, r)
                                    : evalua(nodo->izquierdo, r, profundidad + 1);
            const Intervalo d = hoja_directa(nodo->derecho, profundidad + 1)
                                    ? hoja(nodo->derecho, r)
                                    : evalua(nodo->derecho, r, profundidad + 1);
#else
            const Intervalo l = evalua(nodo->izquierdo, r, profundidad + 1);
            const Intervalo d = evalua(nodo->derecho, r, profundidad + 1);
#endif
            return opera(nodo, l, d, r);
        }
        case FORMA_LLAMADA:
            if (aridad_de(nodo) == 1) {
#if defined(FUNCION_HOJAS_DIRECTAS)
                if (x_directa(nodo->derecho, profundidad + 1)) {
                    return aplica_rutina(fila_rutina(nodo->rutina), r.x);
                }
#endif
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

#if defined(FUNCION_HOJAS_DIRECTAS)
#define FUNCION_CAMINO_LIGERO

// ------------------------------------------------------ the light walk

// Over a narrow x nearly every node of an ordinary tree encloses a finite
// stretch, defined and continuous, with no gap and never NaN. The light
// walk carries only such a stretch's ends, with the operations' common
// cases inline. A node that makes anything else (an infinite end, a
// divisor that may be 0, a routine at its domain's end, a gap, a jump, a
// fault) gives its enclosure as the general walk does, and every node
// above it then takes the general operation: each node is reached once.
// A stretch [lo, hi] is the general walk's crea(lo, hi, FUNCION_DAC,
// false), and each operation is the general one's own over such operands,
// so the result is the same bits.
//
// The two ends travel in one vector register, lo first: as a record of
// two doubles, or through references, they are stored in halves and
// loaded whole, which stalls the processor at every node. A NaN lo says
// that the node was no stretch, and its enclosure is the walk's
// `general`.
using Par = double __attribute__((vector_size(16)));

struct Tramo {
    double lo;
    double hi;
};

inline Par par(double lo, double hi) { return Par{lo, hi}; }
inline Par ninguno() { return Par{cotas::nan, cotas::nan}; }
inline bool es_tramo(Par p) { return p[0] == p[0]; }
inline Intervalo de_tramo(Par p) { return crea(p[0], p[1], FUNCION_DAC, false); }

// Whether both ends are finite.
inline bool finitos(double lo, double hi) {
    return lo >= -std::numeric_limits<double>::max() && hi <= std::numeric_limits<double>::max();
}

// A node's enclosure `g`: a stretch where it is one; else itself in the
// walk's `general`.
inline Par resultado(const Intervalo &g, Recorrido &r) {
    if (g.decoracion == FUNCION_DAC && !g.puede_nan && !con_hueco(g) && finitos(g.lo, g.hi)) {
        return par(g.lo, g.hi);
    }
    r.general = g;
    return ninguno();
}

Par ligero(const arbol *nodo, Recorrido &r, int profundidad);

// An operand: a leaf taken in its parent's frame, as the general walk
// takes it.
inline Par operando_ligero(const arbol *nodo, Recorrido &r, int profundidad) {
    if (hoja_directa(nodo, profundidad)) {
        if (nodo->tipo == NUMERO) {
            if (finitos(nodo->valor, nodo->valor)) {
                return par(nodo->valor, nodo->valor);
            }
            r.general = intervalo_constante(nodo->valor);
            return ninguno();
        }
        if (es_del_anfitrion(nodo)) {
            r.general = recta(true);
            return ninguno();
        }
        return par(r.x.lo, r.x.hi);
    }
    return ligero(nodo, r, profundidad);
}

// The ways of the rare cases, apart so that the light walk's frame stays
// small. An operator's node over operands of any kind, the general way:
__attribute__((noinline)) Par a_la_general(const arbol *nodo, const Intervalo &l,
                                           const Intervalo &d, Recorrido &r) {
    return resultado(opera(nodo, l, d, r), r);
}

// and one whose left operand was no stretch (its enclosure in r.general).
__attribute__((noinline)) Par tras_la_izquierda(const arbol *nodo, Recorrido &r, int profundidad) {
    const Intervalo l = r.general;
    const Par d = operando_ligero(nodo->derecho, r, profundidad + 1);
    if (es_tramo(d)) {
        return a_la_general(nodo, l, de_tramo(d), r);
    }
    const Intervalo general_d = r.general;
    return a_la_general(nodo, l, general_d, r);
}

// and the leaves that are not taken in their parent's frame, calls of
// several arguments and faults.
__attribute__((noinline)) Par por_la_general(const arbol *nodo, Recorrido &r, int profundidad) {
    return resultado(evalua(nodo, r, profundidad), r);
}

FUNCION_APLANA Par ligero(const arbol *nodo, Recorrido &r, int profundidad) {
    switch (profundidad > kProfundidadMaxima ? FORMA_INVALIDA : forma_de(nodo)) {
        case FORMA_UNARIA: {
            const Par v = operando_ligero(nodo->derecho, r, profundidad + 1);
            if (nodo->operador != '-') {
                return v;
            }
            if (!es_tramo(v)) {
                r.general = opuesto(r.general);
                return v;
            }
            return par(-v[1], -v[0]);
        }
        case FORMA_BINARIA: {
            const Par pl = operando_ligero(nodo->izquierdo, r, profundidad + 1);
            if (!es_tramo(pl)) {
                return tras_la_izquierda(nodo, r, profundidad);
            }
            const Par pd = operando_ligero(nodo->derecho, r, profundidad + 1);
            if (!es_tramo(pd)) {
                const Intervalo general_d = r.general;
                return a_la_general(nodo, de_tramo(pl), general_d, r);
            }
            const Tramo l{pl[0], pl[1]};
            const Tramo d{pd[0], pd[1]};
            double lo = cotas::nan;
            double hi = cotas::nan;
            switch (nodo->operador) {
                case SUMA:
                    lo = abajo(suma_r(l.lo, d.lo));
                    hi = arriba(suma_r(l.hi, d.hi));
                    break;
                case RESTA:
                    lo = abajo(suma_r(l.lo, -d.hi));
                    hi = arriba(suma_r(l.hi, -d.lo));
                    break;
                case PRODUCTO: {
                    int presupuesto = 64;
                    if (mismo_arbol(nodo->izquierdo, nodo->derecho, presupuesto)) {
                        extremos_cuadrado(l, lo, hi);
                    } else {
                        extremos_producto(l, d, lo, hi);
                    }
                    break;
                }
                case COCIENTE:
                    // A divisor that may be 0 takes the general quotient.
                    if ((d.lo <= 0 && 0 <= d.hi) || !extremos_cociente(l, d, lo, hi)) {
                        lo = cotas::nan;
                    }
                    break;
                default:
                    break;  // powers, and a fault, the general way
            }
            if (finitos(lo, hi)) {
                return par(lo, hi);
            }
            return a_la_general(nodo, de_tramo(pl), de_tramo(pd), r);
        }
        case FORMA_LLAMADA: {
            if (aridad_de(nodo) != 1) {
                break;
            }
            const FilaRutina *fila = fila_rutina(nodo->rutina);
            const Par v = operando_ligero(nodo->derecho, r, profundidad + 1);
            if (!es_tramo(v)) {
                r.general = aplica_rutina(fila, r.general);
                return v;
            }
            double lo = 0;
            double hi = 0;
            if (fila != nullptr && rutina_en_tramo(*fila, v[0], v[1], lo, hi) && finitos(lo, hi)) {
                return par(lo, hi);
            }
            return resultado(aplica_rutina(fila, de_tramo(v)), r);
        }
        default:
            break;
    }
    return por_la_general(nodo, r, profundidad);
}
#endif

}  // namespace

// ------------------------------------------------------------- public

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
    // Field by field: a copy of the whole before the changes is made a
    // string move, slow for one record.
    return {-a.hi, -a.lo, -a.hueco_hi, -a.hueco_lo, a.decoracion, a.puede_nan};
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
        double lo = 0;
        double hi = 0;
        extremos_cuadrado(a, lo, hi);
        return crea(lo, hi, decoracion, a.puede_nan);
    }
    const bool nan_aqui =
        (contiene(a, 0) && extremo_infinito(b)) || (contiene(b, 0) && extremo_infinito(a));
    double lo = 0;
    double hi = 0;
    extremos_producto(a, b, lo, hi);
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
    if (!extremos_cociente(a, b, lo, hi)) {
        // inf / inf: the values may be anything of their sign.
        return crea(-inf, inf, decoracion, true);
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

Intervalo arbol_intervalo(const arbol *nodo, const Intervalo &x, bool *sano) {
#if defined(FUNCION_CAMINO_LIGERO)
    if (x.decoracion == FUNCION_DAC && !x.puede_nan && !con_hueco(x) && finitos(x.lo, x.hi)) {
        Recorrido r{x, true, {}};
        const Par p = ligero(nodo, r, 0);
        const Intervalo resultado = es_tramo(p) ? de_tramo(p) : r.general;
        if (sano != nullptr) {
            *sano = r.sano;
        }
        return resultado;
    }
#endif
    return arbol_intervalo_general(nodo, x, sano);
}

Intervalo arbol_intervalo_general(const arbol *nodo, const Intervalo &x, bool *sano) {
    Recorrido r{x, true, {}};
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
