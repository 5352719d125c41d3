// Intervals, derivatives, texts and roots against the point values and
// the real values. The input is a text, then (after a NUL byte) the bytes
// of lo and hi; without a NUL, the text alone over a fixed set of
// intervals. A text that the language alone does not read is read again
// with the names of function_names_math (the extras, and the routines of
// several arguments). For a text that drew no report: the enclosure must hold
// function_calculate at the interval's ends, their neighbours and points
// inside, and agree with its decoration (no NaN under DEF with finite ends;
// nothing but NaN when EMPTY); where MPFI is at hand, it must also meet the
// real value where that is defined, and promise no more than TRV where it
// is not. The derivative must pass the check and compile; the text of the
// tree and of its derivative must read back to the same values; the roots
// must be disjoint, increasing, narrow where unique, and cover every proven
// change of sign over a continuous stretch between sampled points. The
// enclosure must be the general walk's own, bit for bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "entrada.h"
#include "funcion.h"
#include "intervalo.h"
#ifdef FUNCION_FUZZ_REAL
#include "real.h"
#endif

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// The doubles of [lo, hi] that the checks look at.
std::vector<double> puntos_de(double lo, double hi) {
    std::vector<double> puntos = {lo,  hi,  std::nextafter(lo, inf), std::nextafter(hi, -inf),
                                  0.0, -0.0};
    const double a = std::isinf(lo) ? -1e300 : lo;
    const double b = std::isinf(hi) ? 1e300 : hi;
    for (int i = 1; i < 8; ++i) {
        const double t = i / 8.0;
        puntos.push_back(a * (1 - t) + b * t);
    }
    std::vector<double> dentro;
    for (const double t : puntos) {
        if (lo <= t && t <= hi) {
            dentro.push_back(t);
        }
    }
    return dentro;
}

// The real value at t, in many-bit intervals: where it is defined the
// enclosure must meet it (the reference's own width grows over a long
// tree, so meeting is what can be asked), and where it is not, nothing
// past TRV may be promised.
void comprueba_real(const funcion_arbol *raiz, double t, const funcion_interval &r) {
#ifndef FUNCION_FUZZ_REAL
    (void)raiz, (void)t, (void)r;
#else
    static const real::Referencia referencia;
    static real::Intervalo valor(256);
    if (std::isinf(t)) {
        return;
    }
    switch (referencia.valor(raiz, t, valor.get())) {
        case real::Estado::definido:
            if (r.decoration == FUNCION_EMPTY || !real::toca(r.lo, r.hi, valor.get())) {
                std::abort();
            }
            break;
        case real::Estado::indefinido:
            if (r.decoration > FUNCION_TRV) {
                std::abort();
            }
            break;
        case real::Estado::desconocido:
            break;
    }
#endif
}

// The same bits from the general walk alone.
bool mismos_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

void comprueba_intervalo(const funcion_arbol *raiz, double lo, double hi) {
    funcion_interval r{};
    if (function_calculate_interval(lo, hi, raiz, &r) != FUNCION_OK) {
        std::abort();
    }
    const funcion_interval general = funcion_interno::intervalo_publico(
        funcion_interno::arbol_intervalo_general(raiz, funcion_interno::intervalo_x(lo, hi)));
    if (!mismos_bits(r.lo, general.lo) || !mismos_bits(r.hi, general.hi) ||
        r.decoration != general.decoration) {
        std::abort();
    }
    for (const double t : puntos_de(lo, hi)) {
        const double v = function_calculate(t, raiz);
        if (r.decoration == FUNCION_EMPTY) {
            if (!std::isnan(r.lo) || !std::isnan(r.hi) || !std::isnan(v)) {
                std::abort();
            }
            continue;
        }
        if (!(r.lo <= r.hi) || r.decoration < FUNCION_TRV || r.decoration > FUNCION_COM) {
            std::abort();
        }
        const bool finitos = std::isfinite(r.lo) && std::isfinite(r.hi);
        if ((r.decoration >= FUNCION_DEF && finitos && std::isnan(v)) ||
            (r.decoration == FUNCION_COM && !finitos)) {
            std::abort();
        }
        if (!std::isnan(v) && (v < r.lo || v > r.hi)) {
            std::abort();
        }
        comprueba_real(raiz, t, r);
    }
}

// The names of function_names_math: a text the language alone does not
// read is read again with them, so that the routines of several arguments
// and the extras are searched too.
const funcion_nombres *tabla_math() {
    static funcion_nombres *const tabla = [] {
        funcion_nombres *t = function_names_create();
        if (t == nullptr || function_names_math(t) != FUNCION_OK) {
            std::abort();
        }
        return t;
    }();
    return tabla;
}

// The tree of the text: the language's, or, where that draws a report,
// the one read with the extra names (`math` says which).
funcion_arbol *lee(const char *texto, bool &math) {
    funcion_arbol *raiz = function_create(texto);
    math = false;
    if (cuenta_faltas(raiz) != 0) {
        function_destroy(raiz);
        int error = 0;
        raiz = function_parse_with(texto, std::strlen(texto), tabla_math(), &error);
        math = true;
    }
    return raiz;
}

// The text of the tree read back (with the table it was read with): the
// same values at `xs`.
void comprueba_texto(const funcion_arbol *raiz, const std::vector<double> &xs, bool math) {
    const std::size_t largo = function_text(raiz, nullptr, 0);
    if (largo > FUNCION_MAX_TEXTO) {
        return;
    }
    std::string texto(largo + 1, '\0');
    if (function_text(raiz, texto.data(), texto.size()) != largo || texto[largo] != '\0') {
        std::abort();
    }
    int error = 0;
    funcion_arbol *leido =
        function_parse_with(texto.data(), largo, math ? tabla_math() : nullptr, &error);
    if (leido == nullptr || cuenta_faltas(leido) != 0) {
        std::abort();
    }
    for (const double x : xs) {
        if (!igual(function_calculate(x, raiz), function_calculate(x, leido))) {
            std::abort();
        }
    }
    function_destroy(leido);
}

// The sign of the real function at t, proven by its enclosure: 1, -1, or
// 0 when the enclosure does not tell.
int signo_probado(const funcion_arbol *raiz, double t) {
    funcion_interval r{};
    if (function_calculate_interval(t, t, raiz, &r) != FUNCION_OK || r.decoration < FUNCION_DEF) {
        return 0;
    }
    return r.lo > 0 ? 1 : r.hi < 0 ? -1 : 0;
}

// Between two sampled points where the real function is proven continuous
// and of opposite signs lies a zero: some interval found must meet [a, b].
void comprueba_cambios_de_signo(const funcion_arbol *raiz, double lo, double hi,
                                const funcion_root *raices, std::size_t n) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        return;
    }
    constexpr int kMuestras = 16;
    double a = lo;
    int signo_a = signo_probado(raiz, a);
    for (int i = 1; i <= kMuestras; ++i) {
        // Weighted, not lo + (hi - lo) * t, whose difference may overflow.
        const double t = static_cast<double>(i) / kMuestras;
        double b = i == kMuestras ? hi : lo * (1 - t) + hi * t;
        b = b < a ? a : b > hi ? hi : b;
        const int signo_b = signo_probado(raiz, b);
        funcion_interval tramo{};
        if (signo_a * signo_b < 0 &&
            function_calculate_interval(a, b, raiz, &tramo) == FUNCION_OK &&
            tramo.decoration >= FUNCION_DAC) {
            bool cubierto = false;
            for (std::size_t k = 0; k < n; ++k) {
                cubierto = cubierto || (raices[k].lo <= b && a <= raices[k].hi);
            }
            if (!cubierto) {
                std::abort();
            }
        }
        a = b;
        signo_a = signo_b;
    }
}

void comprueba_raices(const funcion_arbol *raiz, double lo, double hi) {
    funcion_root raices[16];
    std::size_t n = 0;
    if (function_roots(lo, hi, raiz, raices, 16, &n) != FUNCION_OK) {
        std::abort();
    }
    if (n <= 16) {
        comprueba_cambios_de_signo(raiz, lo, hi, raices, n);
    }
    for (std::size_t i = 0; i < n && i < 16; ++i) {
        const funcion_root &r = raices[i];
        if (!(lo <= r.lo && r.lo <= r.hi && r.hi <= hi) || (i > 0 && !(raices[i - 1].hi < r.lo))) {
            std::abort();
        }
        // A unique root: at most 2^-40 of its magnitude wide, or of 1.
        const double menor_abs = r.lo > 0 ? r.lo : (r.hi < 0 ? -r.hi : 0.0);
        if (r.unique != 0 && r.hi - r.lo > std::ldexp(menor_abs > 1 ? menor_abs : 1.0, -40)) {
            std::abort();
        }
    }
}

// The depth of a tree in levels; the entry points take trees of up to
// FUNCION_MAX_PROFUNDIDAD + 1 levels, and a derivative may be deeper than
// its tree.
int profundidad(const funcion_arbol *nodo) {
    if (nodo == nullptr) {
        return 0;
    }
    const int i = profundidad(nodo->izquierdo);
    const int d = profundidad(nodo->derecho);
    return 1 + (i > d ? i : d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    EntradaFuzz entrada;
    if (!lee_entrada(datos, tamano, entrada)) {
        return 0;
    }
    const std::vector<std::pair<double, double>> intervalos = intervalos_de(
        entrada, {{-10, 10}, {0, 1}, {-1e300, -1e-300}, {0.5, 0.5}, {-inf, inf}, {3, 3.0000001}});
    if (intervalos.empty()) {
        return 0;
    }
    bool math = false;
    funcion_arbol *raiz = lee(entrada.texto, math);
    if (raiz != nullptr && cuenta_faltas(raiz) == 0) {
        int error = 0;
        funcion_arbol *derivada = function_derivative(raiz, &error);
        if ((derivada == nullptr) != (error != FUNCION_OK) ||
            (error != FUNCION_OK && error != FUNCION_NO_MEMORY)) {
            std::abort();
        }
        if (derivada != nullptr) {
            if (cuenta_faltas(derivada) != 0) {
                std::abort();
            }
            // Compiled, unless too deep for the entry points.
            const bool profunda = profundidad(derivada) > FUNCION_MAX_PROFUNDIDAD + 1;
            funcion_programa *programa = function_compile(derivada);
            if ((programa == nullptr) != profunda) {
                std::abort();
            }
            function_release(programa);
            if (profunda) {
                function_destroy(derivada);
                derivada = nullptr;
            }
        }
        for (const auto &[lo, hi] : intervalos) {
            comprueba_intervalo(raiz, lo, hi);
            if (derivada != nullptr) {
                comprueba_intervalo(derivada, lo, hi);
            }
            const std::vector<double> xs = puntos_de(lo, hi);
            comprueba_texto(raiz, xs, math);
            if (derivada != nullptr) {
                comprueba_texto(derivada, xs, math);
            }
        }
        // Roots cost many evaluations: short texts over the first interval.
        if (std::strlen(entrada.texto) <= 64) {
            comprueba_raices(raiz, intervalos[0].first, intervalos[0].second);
        }
        function_destroy(derivada);
    }
    function_destroy(raiz);
    return 0;
}
