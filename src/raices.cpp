// Every root, proven: pieces of [lo, hi] are dropped where the enclosure of
// f leaves out 0 (the natural one, or else a Taylor model's), narrowed by
// interval Newton with the derivative's enclosure where it proves a single
// zero (the slope's enclosure from f's Taylor coefficients), and split in
// two otherwise (corte.h), the widest piece first, for a number of pieces
// that grows with the roots proven and those known to be there; what is
// left then is reported unresolved. The derivative's tree is built once
// per call, to know that f has one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "corte.h"
#include "intervalo.h"
#include "redondeo_dirigido.h"
#include "taylor.h"

namespace funcion_interno {

namespace {

// The pieces looked at in one call: kPiezas, and kPiezasPorRaiz more for
// each root proven or known to be there, so that the work grows with the
// answer, but never more than kPiezasMaximas.
constexpr std::size_t kPiezas = 800;
constexpr std::size_t kPiezasPorRaiz = 64;
constexpr std::size_t kPiezasMaximas = std::size_t{1} << 16;
// The steps of interval Newton on one piece, at most.
constexpr int kPasosNewton = 40;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The narrowest piece that is still split, in doubles.
constexpr uint64_t kPasosUnica = 4;
// Unresolved stretches closer than this fraction of [lo, hi], with nothing
// proven between them, are one cluster.
constexpr double kEscala = 0x1p-24;

struct Pieza {
    double lo;
    double hi;
    // The sign of f at each end where it is certain, 0 otherwise: a piece
    // with opposite signs at its ends holds a zero (or a pole).
    int signo_lo = 0;
    int signo_hi = 0;
    // Whether the piece's model needed the higher degree: its halves then
    // take it at once.
    bool alto = false;
};

// A piece's width; a point at infinity has none.
double ancho(const Pieza &p) {
    const double w = p.hi - p.lo;
    return std::isnan(w) ? 0.0 : w;
}

// What Newton made of a piece.
enum Newton { SIN_CERO, UNICA, SIN_DECIDIR };

bool excluye_cero(const Intervalo &f) {
    if (f.decoracion == FUNCION_EMPTY || std::isnan(f.lo)) {
        return true;
    }
    return f.lo > 0 || f.hi < 0 || (f.hueco_lo < 0 && 0 < f.hueco_hi);
}

double medio_doubles(double lo, double hi);

// A point strictly inside [lo, hi] (lo < hi, not neighbours), near the
// middle: the arithmetic one for finite ends, the middle of the doubles
// between them otherwise.
double medio(double lo, double hi) {
    if (std::isfinite(lo) && std::isfinite(hi)) {
        const double m = lo / 2 + hi / 2;
        if (lo < m && m < hi) {
            return m;
        }
    }
    return medio_doubles(lo, hi);
}

// The middle of the doubles between lo and hi (lo < hi, not neighbours):
// between ends of one sign, about the geometric middle.
double medio_doubles(double lo, double hi) {
    if (lo < 0 && hi > 0) {
        return 0.0;
    }
    // Through the order of the doubles, whose bits count up from 0 within
    // one sign: half their number added to the end nearer 0.
    double m = lo;
    const uint64_t mitad = pasos_entre(lo, hi) / 2;
    const bool negativo = hi <= 0;
    // The end nearer 0, as +0 when it is a zero of either sign: the bits
    // of -0 would count from the wrong end.
    double a = negativo ? -hi : lo;
    a = a == 0 ? 0.0 : a;
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    bits += mitad;
    std::memcpy(&m, &bits, sizeof m);
    return negativo ? -m : m;
}

struct Buscador {
    const arbol *f;
    const arbol *derivada;  // null: no Newton, nothing proven unique
    double lo;              // the interval searched, which every root stays in
    double hi;
    Taylor *taylor;  // the models' walk and room
    Coeficiente *trabajo;
};

// Whether f's Taylor model over the piece leaves out 0: where terms cancel
// (tanh(x)*sinh(x)-cosh(x), which is -1/cosh(x)) the natural enclosure
// holds 0 over every piece a few hundred could reach.
bool modelo_sin_cero(const Buscador &b, Pieza &p) {
    if (!std::isfinite(p.lo) || !std::isfinite(p.hi)) {
        return false;
    }
    ModeloTaylor m{};
    try {
        if (!p.alto) {
            if (!modelo_taylor(*b.taylor, p.lo, p.hi, kGradoBajo, b.trabajo, m)) {
                return false;
            }
            const double s = std::max(m.c - p.lo, p.hi - m.c);
            if (m.lo > 0 || m.hi < 0 ||
                !(m.resto > (std::fabs(m.pendiente) + std::fabs(m.curva) * s) * s)) {
                return m.lo > 0 || m.hi < 0;
            }
            p.alto = true;  // the remainder makes the width
        }
        return modelo_taylor(*b.taylor, p.lo, p.hi, kGradoAlto, b.trabajo, m) &&
               (m.lo > 0 || m.hi < 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// The widest interval that a unique root may be given in: 2^-40 of the
// root's magnitude, or of 1 below it.
bool estrecha(double lo, double hi) {
    const double menor_abs = lo > 0 ? lo : (hi < 0 ? -hi : 0.0);
    const double escala = menor_abs > 1 ? menor_abs : 1.0;
    return hi - lo <= std::ldexp(escala, -40);
}

// f' over [lo, hi], from the Taylor coefficients of f itself: the
// derivative's tree folds its constants, each rounded once (3-(3+1e-15)
// is one double there), so that its enclosure may miss the real slope;
// the coefficients keep every rounding. False where the walk refuses
// (f not proven smooth there, an infinite end) or there is no derivative.
bool pendiente(const Buscador &b, double lo, double hi, Intervalo &d) {
#ifdef FUNCION_POR_TAMANO
    // A build for size (the page) has no Taylor walk: the derivative's tree,
    // with the fault of its folded constants.
    if (b.derivada == nullptr) {
        return false;
    }
    d = arbol_intervalo(b.derivada, intervalo_x(lo, hi));
    return d.decoracion >= FUNCION_DEF && !std::isnan(d.lo) && !std::isnan(d.hi);
#endif
    Coeficiente c[2];
    try {
        if (b.derivada == nullptr || !b.taylor->coeficientes(lo, hi, 1, c)) {
            return false;
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    d = intervalo_x(serie::lo_de(c[1]), serie::hi_de(c[1]));
    return !std::isnan(d.lo) && !std::isnan(d.hi);
}

// One step of interval Newton on a piece: SIN_CERO where it proves no zero
// there, SIN_DECIDIR where f may not be continuous or its derivative may
// vanish; otherwise UNICA, with `siguiente` = N(X) ∩ X, which holds every
// zero of X, and `dentro` when N(X) lies in X (then X holds exactly one).
struct Paso {
    Newton estado;
    Pieza siguiente;
    bool dentro;
    double ancho_n;  // the width of N(X) itself
};

Paso paso_newton(const Buscador &b, const Pieza &p, const Intervalo &f) {
    const Paso indeciso{SIN_DECIDIR, p, false, kInf};
    if (excluye_cero(f)) {
        return {SIN_CERO, p, false, kInf};
    }
    if (f.decoracion < FUNCION_DAC) {
        return indeciso;
    }
    Intervalo d{};
    if (!pendiente(b, p.lo, p.hi, d) || (d.lo <= 0 && 0 <= d.hi)) {
        return indeciso;
    }
    const double m = p.lo == p.hi ? p.lo : medio(p.lo, p.hi);
    const Intervalo fm = arbol_intervalo(b.f, intervalo_x(m, m));
    // A value that overflows is no real number for the mean value theorem
    // to step from: 16*x's -inf at -1e308 would throw the zero at 0 away.
    if (fm.decoracion == FUNCION_EMPTY || !std::isfinite(fm.lo) || !std::isfinite(fm.hi)) {
        return indeciso;
    }
    const Intervalo n = resta(intervalo_x(m, m), cociente(fm, d));
    if (std::isnan(n.lo) || std::isnan(n.hi)) {
        return indeciso;
    }
    if (n.hi < p.lo || n.lo > p.hi) {
        return {SIN_CERO, p, false, kInf};
    }
    return {UNICA,
            {n.lo > p.lo ? n.lo : p.lo, n.hi < p.hi ? n.hi : p.hi},
            n.lo >= p.lo && n.hi <= p.hi,
            n.hi - n.lo};
}

// Whether f has opposite signs, for certain, at the ends of p.
bool cambia_de_signo(const Buscador &b, const Pieza &p) {
    const Intervalo f_lo = arbol_intervalo(b.f, intervalo_x(p.lo, p.lo));
    const Intervalo f_hi = arbol_intervalo(b.f, intervalo_x(p.hi, p.hi));
    return (f_lo.hi < 0 && f_hi.lo > 0) || (f_lo.lo > 0 && f_hi.hi < 0);
}

// A narrow piece where Newton could not prove its zero: near the zero the
// error bounds of f's value are wider than f's change over the piece, so
// N(X) cannot fall inside X. Over a few more doubles it can: the piece is
// widened on each side by twice the width of the last N(X), or 4 times the
// last widening where that is more, for a few tries, within [lo, hi] and
// while it stays narrow enough for a unique root; it stops where the
// derivative may vanish, since a wider piece would not do better. Proven
// by N(X) inside X (then the zero lies in N(X)) or by a change of sign over
// X, over which the derivative keeps its sign.
bool ensancha(const Buscador &b, Pieza &p) {
    const double mayor = std::fabs(p.lo) > std::fabs(p.hi) ? std::fabs(p.lo) : std::fabs(p.hi);
    if (!std::isfinite(mayor)) {
        return false;
    }
    double paso = siguiente_arriba(mayor) - mayor;
    paso = p.hi - p.lo > paso ? p.hi - p.lo : paso;
    for (int intento = 0; intento < 6; ++intento) {
        const Pieza x{std::max(p.lo - paso, b.lo), std::min(p.hi + paso, b.hi)};
        if (!estrecha(x.lo, x.hi)) {
            return false;
        }
        const Intervalo f = arbol_intervalo(b.f, intervalo_x(x.lo, x.hi));
        const Paso n = paso_newton(b, x, f);
        if (n.estado != UNICA) {
            return false;  // no zero, or the derivative may vanish
        }
        if (n.dentro || cambia_de_signo(b, x)) {
            p = n.siguiente;  // the one zero of x, which N(X) ∩ X holds
            return true;
        }
        paso = std::max(4 * paso, 2 * n.ancho_n);
    }
    return false;
}

// `f`: the enclosure of f over the piece, which the caller has.
Newton newton(const Buscador &b, Pieza &p, Intervalo f) {
    if (b.derivada == nullptr) {
        return SIN_DECIDIR;
    }
    bool probada = false;
    for (int paso = 0; paso < kPasosNewton; ++paso) {
        if (paso > 0) {
            f = arbol_intervalo(b.f, intervalo_x(p.lo, p.hi));
        }
        const Paso n = paso_newton(b, p, f);
        if (n.estado == SIN_CERO) {
            return SIN_CERO;
        }
        if (n.estado == SIN_DECIDIR) {
            break;
        }
        if (paso == 0) {
            // A zero at an end, or a change of sign between the ends of a
            // continuous function, which the derivative's sign makes the
            // only zero.
            for (const double extremo : {p.lo, p.hi}) {
                const Intervalo fe = arbol_intervalo(b.f, intervalo_x(extremo, extremo));
                if (fe.lo == 0 && fe.hi == 0) {
                    p = {extremo, extremo};
                    return UNICA;
                }
            }
            probada = cambia_de_signo(b, p);
        }
        // N(X) inside X: a zero exists there, and the derivative keeps its
        // sign, so it is the only one.
        probada = probada || n.dentro;
        // Where a step takes off less than a quarter of the piece, Newton
        // is not converging (a multiple root, a loose derivative): halving
        // does better. Once proven, it goes on to the narrowest piece.
        const bool lenta = ancho(n.siguiente) > 0.75 * ancho(p) && !probada;
        const bool quieta = n.siguiente.lo == p.lo && n.siguiente.hi == p.hi;
        p = n.siguiente;
        if (quieta || lenta) {
            break;
        }
    }
    if (!estrecha(p.lo, p.hi)) {
        return SIN_DECIDIR;
    }
    return probada || ensancha(b, p) ? UNICA : SIN_DECIDIR;
}

// A growing array of T, which says when memory ran out.
template <typename T>
struct Lista {
    T *datos = nullptr;
    std::size_t cuantos = 0;
    std::size_t capacidad = 0;

    Lista() = default;
    Lista(const Lista &) = delete;
    Lista &operator=(const Lista &) = delete;
    ~Lista() { delete[] datos; }

    bool pon(const T &v) {
        if (cuantos == capacidad) {
            const std::size_t nueva = capacidad == 0 ? 64 : 2 * capacidad;
            T *mas = new (std::nothrow) T[nueva];
            if (mas == nullptr) {
                return false;
            }
            std::copy(datos, datos + cuantos, mas);
            delete[] datos;
            datos = mas;
            capacidad = nueva;
        }
        datos[cuantos++] = v;
        return true;
    }
};

// The roots as they are found, in any order, and the heap of the pieces
// still to look at, the widest on top, with how many of those change sign.
// `lleno`: memory ran out, and the search stops.
struct Hallazgos {
    Lista<funcion_root> raices;
    Lista<Pieza> pendientes;
    std::size_t cambian = 0;
    bool lleno = false;
};

void anota(Hallazgos &h, double lo, double hi, int unica) {
    h.lleno = !h.raices.pon({lo, hi, unica}) || h.lleno;
}

bool mas_estrecha(const Pieza &a, const Pieza &b) { return ancho(a) < ancho(b); }
bool cambia(const Pieza &p) { return p.signo_lo * p.signo_hi < 0; }

void empuja(Hallazgos &h, const Pieza &p) {
    if (!h.pendientes.pon(p)) {
        h.lleno = true;
        return;
    }
    h.cambian += cambia(p) ? 1 : 0;
    std::push_heap(h.pendientes.datos, h.pendientes.datos + h.pendientes.cuantos, mas_estrecha);
}

Pieza saca(Hallazgos &h) {
    std::pop_heap(h.pendientes.datos, h.pendientes.datos + h.pendientes.cuantos, mas_estrecha);
    const Pieza p = h.pendientes.datos[--h.pendientes.cuantos];
    h.cambian -= cambia(p) ? 1 : 0;
    return p;
}

// The sign of f at a point where it is certain, 0 otherwise.
int signo(const Buscador &b, double x) {
    const Intervalo f = arbol_intervalo(b.f, intervalo_x(x, x));
    return f.lo > 0 ? 1 : (f.hi < 0 ? -1 : 0);
}

// Whether [lo, hi] holds at most one zero: the derivative keeps its sign.
bool monotona(const Buscador &b, double lo, double hi) {
    Intervalo d{};
    if (!pendiente(b, lo, hi, d)) {
        return false;
    }
    const Intervalo f = arbol_intervalo(b.f, intervalo_x(lo, hi));
    return f.decoracion >= FUNCION_DAC && (d.lo > 0 || d.hi < 0);
}

// Whether f leaves out 0 over the stretch [a, z] less its end e, where f
// is 0, and less the doubles' step beside e, which may hold other zeros:
// then the zeros of [a, z] lie within that step from e.
bool sin_cero_al_lado(const Buscador &b, double e, double a, double z) {
    const double desde = e == a ? siguiente_arriba(a) : a;
    const double hasta = e == z ? siguiente_abajo(z) : z;
    return desde <= hasta && excluye_cero(arbol_intervalo(b.f, intervalo_x(desde, hasta)));
}

// The tries at a stretch beside a zero over which f is monotone: halves
// of the piece, then halves of the doubles in it, down to the smallest.
constexpr int kMitades = 8;
constexpr int kTramos = kMitades + 64;

// A zero exactly at an end of a piece that Newton left undecided (0 is
// often one, being where the search splits [lo, hi]), proven the only one
// of a stretch beside it over which f is monotone, the widest of those
// tried: a root of its own, one point wide, and the piece goes on without
// that stretch. Without this a zero such as that of tanh(1e300*x) at 0,
// where the derivative's enclosure holds 0 until the piece is 1e-300 wide,
// is not reached by halving the piece. Where f' at the zero may be 0 (a
// double root, sqrt(abs(x-2)) at 2) but f leaves out 0 beside it, the zero
// is taken off all the same, unresolved, with the step to the next double
// beside it, where a zero closer than a double may hide: nothing is left
// to search near it. A zero with neither (that of x^2, where x*x rounds to
// 0 all around it) is left to the search. Whether something was taken off;
// `p` is left empty (lo > hi) where nothing is left of it.
bool quita_ceros_extremos(const Buscador &b, Hallazgos &h, Pieza &p) {
    bool quitado = false;
    for (const bool izquierdo : {true, false}) {
        const double e = izquierdo ? p.lo : p.hi;
        if (!std::isfinite(e) || p.lo >= p.hi) {
            continue;
        }
        const Intervalo fe = arbol_intervalo(b.f, intervalo_x(e, e));
        if (fe.decoracion < FUNCION_DEF || fe.lo != 0 || fe.hi != 0) {
            continue;
        }
        // f may leave out 0 beside e without being monotone there
        // (sqrt(abs(x-2)) at 2).
        const bool monotona_en_e = monotona(b, e, e);
        // The widest stretch tried over which f is monotone (then e is its
        // one zero, simple), or else, only where f' at e may be 0, the
        // widest that leaves out 0 beside e (then the zeros lie within a
        // step of e, unresolved).
        const double todo = izquierdo ? p.hi : p.lo;
        double otro = todo;
        bool hallado = false;
        bool simple = false;
        for (int intento = 0; intento < kTramos; ++intento) {
            const double a = izquierdo ? e : otro;
            const double z = izquierdo ? otro : e;
            simple = monotona_en_e && monotona(b, a, z);
            if (simple || (!monotona_en_e && sin_cero_al_lado(b, e, a, z))) {
                hallado = true;
                break;
            }
            if (pasos_entre(a, z) < 2) {
                break;
            }
            otro = intento < kMitades ? medio(a, z) : medio_doubles(a, z);
        }
        if (!hallado) {
            continue;
        }
        if (simple) {
            anota(h, e, e, 1);
        } else {
            anota(h, izquierdo ? e : siguiente_abajo(e), izquierdo ? siguiente_arriba(e) : e, 0);
        }
        quitado = true;
        if (otro == todo) {
            p = {kInf, -kInf};  // the only zeros of the whole piece
            return true;
        }
        (izquierdo ? p.lo : p.hi) = otro;
    }
    return quitado;
}

// The widest piece first, for kPiezas pieces and kPiezasPorRaiz more for
// each root proven and for each pending piece whose ends have opposite
// signs (a zero, or a pole, is known to be there), up to kPiezasMaximas.
void busca(const Buscador &b, Hallazgos &h) {
    empuja(h, {b.lo, b.hi, signo(b, b.lo), signo(b, b.hi)});
    std::size_t unicas = 0;
    for (std::size_t piezas = 0; h.pendientes.cuantos > 0 && !h.lleno; ++piezas) {
        const std::size_t presupuesto = kPiezas + kPiezasPorRaiz * (unicas + h.cambian);
        if (piezas >= std::min(presupuesto, kPiezasMaximas)) {
            break;
        }
        Pieza p = saca(h);
        const Intervalo f = arbol_intervalo(b.f, intervalo_x(p.lo, p.hi));
        if (excluye_cero(f)) {
            continue;
        }
        const Pieza antes = p;
        const Newton resultado = newton(b, p, f);
        if (resultado == SIN_CERO) {
            continue;
        }
        if (resultado == UNICA) {
            anota(h, p.lo, p.hi, 1);
            ++unicas;
            continue;
        }
        if (p.lo < p.hi && modelo_sin_cero(b, p)) {
            continue;
        }
        if (pasos_entre(p.lo, p.hi) <= kPasosUnica) {
            anota(h, p.lo, p.hi, 0);
            continue;
        }
        if (quita_ceros_extremos(b, h, p)) {
            if (p.lo <= p.hi) {
                empuja(h, p);
            }
            continue;
        }
        // The signs hold where Newton left an end where it was.
        p.signo_lo = p.lo == antes.lo ? antes.signo_lo : 0;
        p.signo_hi = p.hi == antes.hi ? antes.signo_hi : 0;
        const double m = std::isfinite(p.lo) && std::isfinite(p.hi) ? punto_de_corte(p.lo, p.hi)
                                                                    : medio(p.lo, p.hi);
        const int signo_m = signo(b, m);
        empuja(h, {p.lo, m, p.signo_lo, signo_m, p.alto});
        empuja(h, {m, p.hi, signo_m, p.signo_hi, p.alto});
    }
    // What is left was not looked at: unresolved, as narrow as it got.
    for (std::size_t i = 0; i < h.pendientes.cuantos; ++i) {
        anota(h, h.pendientes.datos[i].lo, h.pendientes.datos[i].hi, 0);
    }
}

// Sorts the roots and joins those that meet, so that they are disjoint: a
// unique root met by another stays unique only where the two are one zero
// (one holds the other) or the function is monotone over both. Unresolved
// ones closer than `cerca` with nothing proven between them are one
// cluster, and are joined too.
std::size_t ordena(const Buscador &b, funcion_root *raices, std::size_t n, double cerca) {
    std::sort(raices, raices + n, [](const funcion_root &a, const funcion_root &c) {
        return a.lo < c.lo || (a.lo == c.lo && a.hi < c.hi);
    });
    std::size_t hechas = 0;
    for (std::size_t i = 0; i < n; ++i) {
        funcion_root &ultima = raices[hechas - (hechas > 0 ? 1 : 0)];
        const funcion_root r = raices[i];
        const bool racimo = ultima.unique == 0 && r.unique == 0 && r.lo - ultima.hi <= cerca;
        if (hechas == 0 || (r.lo > ultima.hi && !racimo)) {
            raices[hechas++] = r;
            continue;
        }
        const bool contiene = r.hi <= ultima.hi;
        const double hi = contiene ? ultima.hi : r.hi;
        if (ultima.unique != 0 && r.unique != 0) {
            if (contiene) {
                ultima = r;  // the narrower, the same zero
            } else if (r.lo == ultima.lo) {
                // ultima holds r's start and is narrower: the same zero
            } else {
                ultima.unique = estrecha(ultima.lo, hi) && monotona(b, ultima.lo, hi) ? 1 : 0;
                ultima.hi = hi;
            }
        } else {
            ultima.unique = 0;
            ultima.hi = hi;
        }
    }
    return hechas;
}

}  // namespace

}  // namespace funcion_interno

extern "C" int function_roots(double lo, double hi, const arbol *handle, funcion_root *roots,
                              size_t capacity, size_t *count) {
    using namespace funcion_interno;
    const int estado = comprueba_busqueda(handle, lo, hi, roots, capacity, count);
    if (estado != FUNCION_OK) {
        return estado;
    }
    arbol *derivada = function_derivative(handle, nullptr);
    Taylor taylor(handle);
    Coeficiente trabajo[2 * (serie::kGradoMaximo + 1)];
    const Buscador b{handle, derivada, lo, hi, &taylor, trabajo};
    Hallazgos h;
    busca(b, h);
    std::size_t n = 0;
    if (h.lleno) {
        // No room to search: all of [lo, hi] is unresolved.
        if (capacity > 0) {
            roots[0] = {lo, hi, 0};
        }
        n = 1;
    } else {
        const double ancho_total = hi - lo;
        const double cerca = (std::isfinite(ancho_total) ? ancho_total : 1.0) * kEscala;
        n = ordena(b, h.raices.datos, h.raices.cuantos, cerca);
        for (std::size_t i = 0; i < n && i < capacity; ++i) {
            roots[i] = h.raices.datos[i];
        }
    }
    function_destroy(derivada);
    *count = n;
    return FUNCION_OK;
}
