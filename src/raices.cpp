// Every root, proven: pieces of [lo, hi] are dropped where the enclosure of
// f leaves out 0, narrowed by interval Newton with the derivative's
// enclosure where it proves a single zero, and split in two otherwise,
// the widest piece first, for a bounded number of pieces; what is left
// then is reported unresolved. The derivative is built once per call.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "intervalo.h"
#include "redondeo_dirigido.h"

namespace funcion_interno {

namespace {

// The pieces looked at in one call, at most: enough for a few dozen roots
// and a pole or two, and under a millisecond for common expressions.
constexpr int kPiezas = 800;
// The steps of interval Newton on one piece, at most.
constexpr int kPasosNewton = 40;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The widest interval that counts as resolved, in doubles.
constexpr uint64_t kPasosUnica = 4;

struct Pieza {
    double lo;
    double hi;
};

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
};

// `f`: the enclosure of f over the piece, which the caller has.
Newton newton(const Buscador &b, Pieza &p, Intervalo f) {
    if (b.derivada == nullptr) {
        return SIN_DECIDIR;
    }
    bool probada = false;
    for (int paso = 0; paso < kPasosNewton; ++paso) {
        const Intervalo x = intervalo_x(p.lo, p.hi);
        if (paso > 0) {
            f = arbol_intervalo(b.f, x);
        }
        if (f.decoracion < FUNCION_DAC) {
            return SIN_DECIDIR;
        }
        const Intervalo d = arbol_intervalo(b.derivada, x);
        if (d.decoracion < FUNCION_DEF || std::isnan(d.lo) || (d.lo <= 0 && 0 <= d.hi)) {
            return SIN_DECIDIR;
        }
        if (paso == 0) {
            // A zero at an end, or a change of sign between the ends of a
            // continuous function, which the derivative's sign makes the only
            // zero.
            const Intervalo f_lo = arbol_intervalo(b.f, intervalo_x(p.lo, p.lo));
            const Intervalo f_hi = arbol_intervalo(b.f, intervalo_x(p.hi, p.hi));
            for (const double extremo : {p.lo, p.hi}) {
                const Intervalo &fe = extremo == p.lo ? f_lo : f_hi;
                if (fe.lo == 0 && fe.hi == 0) {
                    p = {extremo, extremo};
                    return UNICA;
                }
            }
            probada = (f_lo.hi < 0 && f_hi.lo > 0) || (f_lo.lo > 0 && f_hi.hi < 0);
        }
        const double m = p.lo == p.hi ? p.lo : medio(p.lo, p.hi);
        const Intervalo fm = arbol_intervalo(b.f, intervalo_x(m, m));
        // A value that overflows is no real number for the mean value
        // theorem to step from: 16*x's -inf at -1e308 would throw the
        // zero at 0 away.
        if (fm.decoracion == FUNCION_EMPTY || !std::isfinite(fm.lo) || !std::isfinite(fm.hi)) {
            return SIN_DECIDIR;
        }
        const Intervalo n = resta(intervalo_x(m, m), cociente(fm, d));
        if (std::isnan(n.lo) || std::isnan(n.hi)) {
            return SIN_DECIDIR;
        }
        if (n.hi < p.lo || n.lo > p.hi) {
            return SIN_CERO;
        }
        // N(X) inside X: a zero exists there, and the derivative keeps
        // its sign, so it is the only one.
        probada = probada || (n.lo >= p.lo && n.hi <= p.hi);
        const Pieza siguiente{n.lo > p.lo ? n.lo : p.lo, n.hi < p.hi ? n.hi : p.hi};
        if (probada && pasos_entre(siguiente.lo, siguiente.hi) <= kPasosUnica) {
            p = siguiente;
            return UNICA;
        }
        if (siguiente.lo == p.lo && siguiente.hi == p.hi) {
            break;
        }
        p = siguiente;
    }
    return SIN_DECIDIR;
}

// The roots as they are found, in any order, and the pieces still to look at.
struct Hallazgos {
    funcion_root *raices;
    std::size_t cuantas;
    Pieza *pendientes;
    std::size_t cuantas_pendientes;
};

void anota(Hallazgos &h, double lo, double hi, int unica) {
    h.raices[h.cuantas++] = {lo, hi, unica};
}

// A piece's width; a point at infinity has none.
double ancho(const Pieza &p) {
    const double w = p.hi - p.lo;
    return std::isnan(w) ? 0.0 : w;
}

// Puts a piece into the heap of pending ones, the widest on top.
void empuja(Hallazgos &h, Pieza p) {
    h.pendientes[h.cuantas_pendientes++] = p;
    std::push_heap(h.pendientes, h.pendientes + h.cuantas_pendientes,
                   [](const Pieza &a, const Pieza &b) { return ancho(a) < ancho(b); });
}

Pieza saca(Hallazgos &h) {
    std::pop_heap(h.pendientes, h.pendientes + h.cuantas_pendientes,
                  [](const Pieza &a, const Pieza &b) { return ancho(a) < ancho(b); });
    return h.pendientes[--h.cuantas_pendientes];
}

// Whether [lo, hi] holds at most one zero: the derivative keeps its sign.
bool monotona(const Buscador &b, double lo, double hi) {
    if (b.derivada == nullptr) {
        return false;
    }
    const Intervalo d = arbol_intervalo(b.derivada, intervalo_x(lo, hi));
    const Intervalo f = arbol_intervalo(b.f, intervalo_x(lo, hi));
    return d.decoracion >= FUNCION_DEF && f.decoracion >= FUNCION_DAC && !std::isnan(d.lo) &&
           (d.lo > 0 || d.hi < 0);
}

// A piece a few doubles wide that Newton left undecided: where the
// enclosures round too coarsely for N(X) to fall inside X (a zero among the
// smallest doubles, or on the point where a piece was split), the zero is
// still proven when f is continuous and monotone over the piece widened to
// kPasosUnica doubles (within the interval searched) and has opposite
// signs at its ends.
void anota_estrecha(const Buscador &b, Hallazgos &h, Pieza p) {
    const auto lado = static_cast<int>((kPasosUnica - pasos_entre(p.lo, p.hi)) / 2);
    const Pieza ancha{std::max(cotas::baja(p.lo, lado), b.lo),
                      std::min(cotas::sube(p.hi, lado), b.hi)};
    if (std::isfinite(ancha.lo) && std::isfinite(ancha.hi) && monotona(b, ancha.lo, ancha.hi)) {
        const Intervalo f_lo = arbol_intervalo(b.f, intervalo_x(ancha.lo, ancha.lo));
        const Intervalo f_hi = arbol_intervalo(b.f, intervalo_x(ancha.hi, ancha.hi));
        if ((f_lo.hi < 0 && f_hi.lo > 0) || (f_lo.lo > 0 && f_hi.hi < 0)) {
            anota(h, ancha.lo, ancha.hi, 1);
            return;
        }
    }
    anota(h, p.lo, p.hi, 0);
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
// is not reached by halving the piece. A zero with no such stretch (that
// of x^2, where x*x rounds to 0 all around it) is left to the search.
// Whether something was taken off; `p` is left empty (lo > hi) where
// nothing is left of it.
bool quita_ceros_extremos(const Buscador &b, Hallazgos &h, Pieza &p) {
    bool quitado = false;
    for (const bool izquierdo : {true, false}) {
        const double e = izquierdo ? p.lo : p.hi;
        if (!std::isfinite(e) || p.lo >= p.hi) {
            continue;
        }
        const Intervalo fe = arbol_intervalo(b.f, intervalo_x(e, e));
        if (fe.decoracion < FUNCION_DEF || fe.lo != 0 || fe.hi != 0 || !monotona(b, e, e)) {
            continue;  // no stretch holding e can be monotone where e is not
        }
        double otro = izquierdo ? p.hi : p.lo;
        for (int intento = 0; intento < kTramos; ++intento) {
            const double a = izquierdo ? e : otro;
            const double z = izquierdo ? otro : e;
            if (monotona(b, a, z)) {
                anota(h, e, e, 1);
                quitado = true;
                if (otro == (izquierdo ? p.hi : p.lo)) {
                    p = {kInf, -kInf};  // the only zero of the whole piece
                    return true;
                }
                (izquierdo ? p.lo : p.hi) = otro;
                break;
            }
            if (pasos_entre(a, z) < 2) {
                break;
            }
            otro = intento < kMitades ? medio(a, z) : medio_doubles(a, z);
        }
    }
    return quitado;
}

void busca(const Buscador &b, Hallazgos &h, double lo, double hi) {
    empuja(h, {lo, hi});
    for (int piezas = 0; piezas < kPiezas && h.cuantas_pendientes > 0; ++piezas) {
        Pieza p = saca(h);
        const Intervalo f = arbol_intervalo(b.f, intervalo_x(p.lo, p.hi));
        if (excluye_cero(f)) {
            continue;
        }
        const Newton resultado = newton(b, p, f);
        if (resultado == SIN_CERO) {
            continue;
        }
        if (resultado == UNICA) {
            anota(h, p.lo, p.hi, 1);
            continue;
        }
        if (pasos_entre(p.lo, p.hi) <= kPasosUnica) {
            anota_estrecha(b, h, p);
            continue;
        }
        if (quita_ceros_extremos(b, h, p)) {
            if (p.lo <= p.hi) {
                empuja(h, p);
            }
            continue;
        }
        const double m = medio(p.lo, p.hi);
        empuja(h, {p.lo, m});
        empuja(h, {m, p.hi});
    }
    while (h.cuantas_pendientes > 0) {
        const Pieza p = saca(h);
        anota(h, p.lo, p.hi, 0);
    }
}

// Sorts the roots and joins those that meet, so that they are disjoint: a
// unique root met by another stays unique only where the two are one zero
// (one holds the other) or the function is monotone over both.
std::size_t ordena(const Buscador &b, funcion_root *raices, std::size_t n) {
    std::sort(raices, raices + n, [](const funcion_root &a, const funcion_root &c) {
        return a.lo < c.lo || (a.lo == c.lo && a.hi < c.hi);
    });
    std::size_t hechas = 0;
    for (std::size_t i = 0; i < n; ++i) {
        funcion_root &ultima = raices[hechas - (hechas > 0 ? 1 : 0)];
        const funcion_root r = raices[i];
        if (hechas == 0 || r.lo > ultima.hi) {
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
                ultima.unique =
                    pasos_entre(ultima.lo, hi) <= kPasosUnica && monotona(b, ultima.lo, hi) ? 1 : 0;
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
    const int estado = arbol_estado(handle);
    if (estado != FUNCION_OK) {
        return estado;
    }
    if (count == nullptr || std::isnan(lo) || std::isnan(hi) || lo > hi ||
        (roots == nullptr && capacity > 0)) {
        return FUNCION_BAD_INTERVAL;
    }
    // Each piece looked at adds at most two pending ones, or one and two
    // roots; the pending ones left at the end are roots too.
    const std::size_t maximo = 3 * static_cast<std::size_t>(kPiezas) + 2;
    auto *raices = new (std::nothrow) funcion_root[maximo];
    auto *pendientes = new (std::nothrow) Pieza[maximo];
    arbol *derivada = function_derivative(handle, nullptr);
    std::size_t n = 0;
    if (raices == nullptr || pendientes == nullptr) {
        // No room to search: all of [lo, hi] is unresolved.
        if (capacity > 0) {
            roots[0] = {lo, hi, 0};
        }
        n = 1;
    } else {
        const Buscador b{handle, derivada, lo, hi};
        Hallazgos h{raices, 0, pendientes, 0};
        busca(b, h, lo, hi);
        n = ordena(b, raices, h.cuantas);
        for (std::size_t i = 0; i < n && i < capacity; ++i) {
            roots[i] = raices[i];
        }
    }
    function_destroy(derivada);
    delete[] raices;
    delete[] pendientes;
    *count = n;
    return FUNCION_OK;
}
