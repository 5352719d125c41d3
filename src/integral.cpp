// The proven integral: [lo, hi] cut into pieces, each piece's integral
// enclosed by a Taylor model (the polynomial of f's coefficients at the
// piece's middle, integrated exactly, and the remainder from the enclosure
// of the next coefficient over the whole piece), or, where f is not proven
// smooth there, by the piece's length times f's enclosure over it. The
// widest piece is split in two until the sum is as narrow as asked or the
// work runs out. A piece where f is not proven defined and bounded leaves
// the integral unproven.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "intervalo.h"
#include "redondeo_dirigido.h"
#include "taylor.h"

namespace funcion_interno {

namespace {

using namespace serie;

constexpr double kInf = std::numeric_limits<double>::infinity();
// The degree of the remainder's coefficient: even, so that (x - c)^N keeps
// its sign and the remainder's integral is that coefficient's enclosure
// times a positive number. Measured on the benchmark's cases: 12 to 24
// cost alike on smooth functions; 20 takes fewer pieces where f oscillates.
constexpr int kGrado = 20;
// The pieces looked at, at most; and for a large tree fewer, so that the
// pieces times the tree's nodes stay within kTrabajo.
constexpr int kTrozos = 16384;
constexpr long kTrabajo = 1L << 20;
// A piece narrower than this, relative to its magnitude, where f is still
// not proven defined and bounded, is not split further.
constexpr double kSinFondo = 0x1p-30;
// A piece this narrow, relative to its integral, whose halves are not
// narrower together by more than the sum's rounding, is left whole: its
// width is the rounding's.
constexpr double kRedondeo = 0x1p-40;

struct Trozo {
    double a;
    double b;
    double lo;  // the piece's integral; -inf and inf where not proven
    double hi;
    int decoracion;
};

double ancho(const Trozo &t) { return t.hi - t.lo; }

// The heap's order: the widest piece on top.
bool mas_estrecho(const Trozo &x, const Trozo &y) { return ancho(x) < ancho(y); }

class Integral {
  public:
    Integral(const arbol *f, double lo, double hi, double tolerancia)
        : f_(f), taylor_(f), longitud_(hi - lo), tolerancia_(tolerancia) {}

    // The enclosure of one piece's integral.
    Trozo trozo(double a, double b);

  private:
    bool modelo(double a, double b, double &lo, double &hi);

    const arbol *f_;
    Taylor taylor_;
    double longitud_;
    double tolerancia_;
    Coeficiente sobre_[kGradoMaximo + 1] = {};
    Coeficiente centro_[kGradoMaximo + 1] = {};
};

Trozo Integral::trozo(double a, double b) {
    const funcion_interval e = intervalo_publico(arbol_intervalo(f_, intervalo_x(a, b)));
    if (e.decoration < FUNCION_DEF || !std::isfinite(e.lo) || !std::isfinite(e.hi)) {
        return {a, b, -kInf, kInf, e.decoration};
    }
    // The length times the values.
    const double l_lo = cotas::abajo(cotas::suma_r(b, -a));
    const double l_hi = cotas::arriba(cotas::suma_r(b, -a));
    const Intervalo burdo = producto(intervalo_x(l_lo, l_hi), intervalo_x(e.lo, e.hi), false);
    Trozo t{a, b, burdo.lo, burdo.hi, e.decoration};
    // Narrow enough for any sum the tolerance allows (its scale is at least
    // 1): no model needed.
    if (ancho(t) <= 0.25 * tolerancia_ * ((b - a) / longitud_)) {
        return t;
    }
    double lo = 0;
    double hi = 0;
    if (modelo(a, b, lo, hi)) {
        // Both hold the integral: their intersection does (where rounding
        // leaves them apart, which the exact values cannot, both are kept).
        const double n_lo = std::max(lo, t.lo);
        const double n_hi = std::min(hi, t.hi);
        if (n_lo <= n_hi) {
            t.lo = n_lo;
            t.hi = n_hi;
        } else {
            t.lo = std::min(lo, t.lo);
            t.hi = std::max(hi, t.hi);
        }
    }
    return t;
}

// The Taylor model of [a, b] about its middle c: the integral of the
// polynomial of degree N - 1, sum_k f_k(c) ((b-c)^(k+1) - (a-c)^(k+1)) /
// (k+1), and of the remainder f_N(t) (x-c)^N with t somewhere in [a, b]:
// f_N([a, b]) times ((b-c)^(N+1) + (c-a)^(N+1)) / (N+1).
bool Integral::modelo(double a, double b, double &lo, double &hi) {
    if (!taylor_.coeficientes(a, b, kGrado, sobre_)) {
        return false;
    }
    double c = a / 2 + b / 2;
    c = c < a ? a : (c > b ? b : c);
    if (!taylor_.coeficientes(c, c, kGrado - 1, centro_)) {
        return false;
    }
    const Coeficiente izquierda =
        de_intervalo(cotas::abajo(cotas::suma_r(c, -a)), cotas::arriba(cotas::suma_r(c, -a)));
    const Coeficiente derecha =
        de_intervalo(cotas::abajo(cotas::suma_r(b, -c)), cotas::arriba(cotas::suma_r(b, -c)));
    Coeficiente p_izq = izquierda;  // (c - a)^(k+1)
    Coeficiente p_der = derecha;    // (b - c)^(k+1)
    Coeficiente suma = {0.0, 0.0};
    for (int k = 0; k <= kGrado; ++k) {
        // (b-c)^(k+1) - (a-c)^(k+1): the left side's power is negative for
        // an odd k + 1, and the remainder's (k = N) is the sum of both.
        const bool impar = (k + 1) % 2 == 1;
        const Coeficiente j =
            entre(suma_c(p_der, impar || k == kGrado ? p_izq : opuesto_c(p_izq)), k + 1);
        suma = suma_c(suma, producto_c(k == kGrado ? sobre_[k] : centro_[k], j));
        p_izq = producto_c(p_izq, izquierda);
        p_der = producto_c(p_der, derecha);
    }
    lo = lo_de(suma);
    hi = hi_de(suma);
    return std::isfinite(lo) && std::isfinite(hi);
}

// A point strictly between a and b; NaN where there is none.
double medio(double a, double b) {
    const double m = a / 2 + b / 2;
    return a < m && m < b ? m : std::numeric_limits<double>::quiet_NaN();
}

// The scale of a piece: the greater magnitude of its ends, or 1.
double escala(double a, double b) { return std::max({1.0, std::fabs(a), std::fabs(b)}); }

// The sum of the pieces, rounded outward, and their weakest decoration.
funcion_interval suma_de(const std::vector<Trozo> &trozos) {
    double lo = 0;
    double hi = 0;
    int decoracion = FUNCION_COM;
    for (const Trozo &t : trozos) {
        lo = cotas::abajo(cotas::suma_r(lo, t.lo));
        hi = cotas::arriba(cotas::suma_r(hi, t.hi));
        decoracion = std::min(decoracion, t.decoracion);
    }
    return {lo, hi, decoracion};
}

bool estrecha(const funcion_interval &s, double tolerancia) {
    const double valor = std::fabs(s.lo / 2 + s.hi / 2);
    return s.hi - s.lo <= tolerancia * std::max(1.0, valor);
}

const funcion_interval kSinProbar = {-kInf, kInf, FUNCION_TRV};

// The nodes of a tree, counted with a stack of its own (no recursion).
long nodos_de(const arbol *raiz) {
    std::vector<const arbol *> pendientes = {raiz};
    long n = 0;
    while (!pendientes.empty()) {
        const arbol *nodo = pendientes.back();
        pendientes.pop_back();
        ++n;
        for (const arbol *hijo : {nodo->izquierdo, nodo->derecho}) {
            if (hijo != nullptr) {
                pendientes.push_back(hijo);
            }
        }
    }
    return n;
}

funcion_interval integra(const arbol *f, double lo, double hi, double tolerancia) {
    Integral integral(f, lo, hi, tolerancia);
    const long por_nodos = kTrabajo / nodos_de(f);
    const int tope = por_nodos < kTrozos ? static_cast<int>(por_nodos) : kTrozos;
    std::vector<Trozo> abiertos;  // a heap, the widest on top
    std::vector<Trozo> cerrados;  // pieces that cannot be split
    abiertos.push_back(integral.trozo(lo, hi));
    // The width of the proven pieces, kept as they change, and the count
    // of those not proven; the sum itself is made again before stopping.
    double anchura = std::isinf(ancho(abiertos[0])) ? 0.0 : ancho(abiertos[0]);
    int sin_probar = std::isinf(ancho(abiertos[0])) ? 1 : 0;
    double valor = sin_probar > 0 ? 0.0 : abiertos[0].lo / 2 + abiertos[0].hi / 2;
    int vistos = 1;
    while (!abiertos.empty()) {
        if (sin_probar == 0 && anchura <= tolerancia * std::max(1.0, std::fabs(valor))) {
            std::vector<Trozo> todos = abiertos;
            todos.insert(todos.end(), cerrados.begin(), cerrados.end());
            const funcion_interval s = suma_de(todos);
            if (estrecha(s, tolerancia)) {
                break;
            }
            anchura = s.hi - s.lo;
            valor = s.lo / 2 + s.hi / 2;
        }
        if (vistos + 2 > tope) {
            break;
        }
        std::pop_heap(abiertos.begin(), abiertos.end(), mas_estrecho);
        const Trozo t = abiertos.back();
        abiertos.pop_back();
        const bool probado = std::isfinite(ancho(t));
        const double m = medio(t.a, t.b);
        if (!probado && (t.decoracion == FUNCION_EMPTY || std::isnan(m) ||
                         t.b - t.a <= kSinFondo * escala(t.a, t.b))) {
            return kSinProbar;  // undefined or unbounded there, for all the search can tell
        }
        if (std::isnan(m)) {
            cerrados.push_back(t);
            continue;
        }
        const Trozo mitades[2] = {integral.trozo(t.a, m), integral.trozo(m, t.b)};
        vistos += 2;
        if (probado &&
            ancho(mitades[0]) + ancho(mitades[1]) + 0x1p-50 * std::fabs(valor) >= ancho(t) &&
            ancho(t) <= kRedondeo * std::max(std::fabs(t.lo), std::fabs(t.hi))) {
            cerrados.push_back(t);  // as narrow as rounding leaves it
            continue;
        }
        if (probado) {
            anchura -= ancho(t);
            valor -= t.lo / 2 + t.hi / 2;
        } else {
            --sin_probar;
        }
        for (const Trozo &h : mitades) {
            if (std::isfinite(ancho(h))) {
                anchura += ancho(h);
                valor += h.lo / 2 + h.hi / 2;
            } else {
                ++sin_probar;
            }
            abiertos.push_back(h);
            std::push_heap(abiertos.begin(), abiertos.end(), mas_estrecho);
        }
    }
    if (sin_probar > 0) {
        return kSinProbar;
    }
    abiertos.insert(abiertos.end(), cerrados.begin(), cerrados.end());
    const funcion_interval suma = suma_de(abiertos);
    // A sum beyond the largest double is no number either.
    return std::isfinite(suma.lo) && std::isfinite(suma.hi) ? suma : kSinProbar;
}

}  // namespace

}  // namespace funcion_interno

extern "C" int function_integral(double lo, double hi, const arbol *handle, double tolerance,
                                 funcion_interval *out) {
    using namespace funcion_interno;
    const int estado = arbol_estado(handle);
    if (estado != FUNCION_OK) {
        return estado;
    }
    if (out == nullptr || !std::isfinite(lo) || !std::isfinite(hi) || lo > hi ||
        !(tolerance >= 0)) {
        return FUNCION_BAD_INTERVAL;
    }
    if (lo == hi) {
        *out = {0.0, 0.0, FUNCION_COM};
        return FUNCION_OK;
    }
    try {
        *out = integra(handle, lo, hi, tolerance);
    } catch (const std::bad_alloc &) {
        *out = kSinProbar;
    }
    return FUNCION_OK;
}
