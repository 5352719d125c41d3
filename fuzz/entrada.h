// The input of the fuzz targets that compare evaluations: a text, then
// (after a NUL byte) the bytes of the x values; without a NUL, the text
// alone with a fixed set of special values. And the comparisons they make,
// of values and of trees.
#ifndef FUNCION_FUZZ_ENTRADA_H
#define FUNCION_FUZZ_ENTRADA_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "funcion.h"

struct EntradaFuzz {
    char texto[FUNCION_MAX_TEXTO + 1];
    std::vector<double> xs;
};

// Reads the fuzzer's bytes into `entrada`; false for a text longer than
// the module takes.
inline bool lee_entrada(const uint8_t *datos, std::size_t tamano, EntradaFuzz &entrada) {
    const auto *fin_texto = static_cast<const uint8_t *>(std::memchr(datos, 0, tamano));
    const std::size_t largo =
        fin_texto != nullptr ? static_cast<std::size_t>(fin_texto - datos) : tamano;
    if (largo > FUNCION_MAX_TEXTO) {
        return false;
    }
    std::memcpy(entrada.texto, datos, largo);
    entrada.texto[largo] = '\0';
    if (fin_texto != nullptr) {
        const std::size_t resto = tamano - largo - 1;
        entrada.xs.resize(resto / sizeof(double));
        if (!entrada.xs.empty()) {
            std::memcpy(entrada.xs.data(), fin_texto + 1, entrada.xs.size() * sizeof(double));
        }
    } else {
        using limites = std::numeric_limits<double>;
        entrada.xs = {0.0,
                      -0.0,
                      1.0,
                      -2.5,
                      1e300,
                      -1e-300,
                      limites::denorm_min(),
                      limites::infinity(),
                      -limites::infinity(),
                      limites::quiet_NaN()};
    }
    return true;
}

// The same bits, or NaN for NaN: which of two NaN operands an operation
// passes on is the processor's choice.
inline bool igual(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field of every node, the constants bit for bit.
inline bool mismo_arbol(const funcion_arbol *a, const funcion_arbol *b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->tipo == b->tipo && a->operador == b->operador && a->prioridad == b->prioridad &&
           std::memcmp(&a->valor, &b->valor, sizeof a->valor) == 0 && a->variable == b->variable &&
           a->rutina == b->rutina && a->posicion == b->posicion &&
           mismo_arbol(a->izquierdo, b->izquierdo) && mismo_arbol(a->derecho, b->derecho);
}

// The values of a block evaluation over xs, `muchos(xs, ys, n)` as
// function_calculate_many and function_run_many go: into another array,
// and in place.
struct EnBloque {
    std::vector<double> aparte;
    std::vector<double> en_sitio;
};

template <typename Muchos>
inline EnBloque en_bloque(const std::vector<double> &xs, Muchos muchos) {
    EnBloque r{std::vector<double>(xs.size()), xs};
    muchos(xs.data(), r.aparte.data(), xs.size());
    muchos(r.en_sitio.data(), r.en_sitio.data(), r.en_sitio.size());
    return r;
}

// The number of faults that the check of `raiz` reports.
inline int cuenta_faltas(const funcion_arbol *raiz) {
    int faltas = 0;
    function_syntax_check_with(
        raiz, [](void *contexto, const char *, int) { ++*static_cast<int *>(contexto); }, &faltas);
    return faltas;
}

// Reads the fuzzer's bytes and runs `prueba(raiz, xs, informes)` on the
// tree of the input's text, its x values and the number of its faults;
// nothing when lee_entrada refuses the input. The tree is destroyed after.
// Returns libFuzzer's 0.
template <typename Prueba>
inline int con_arbol(const uint8_t *datos, std::size_t tamano, Prueba prueba) {
    EntradaFuzz entrada;
    if (!lee_entrada(datos, tamano, entrada)) {
        return 0;
    }
    funcion_arbol *raiz = function_create(entrada.texto);
    prueba(raiz, entrada.xs, cuenta_faltas(raiz));
    function_destroy(raiz);
    return 0;
}

// A table with the extra names and the first `variables` of a, b and c
// declared as variables.
inline funcion_nombres *tabla_con_variables(int variables) {
    funcion_nombres *nombres = function_names_create();
    const char *todas[] = {"a", "b", "c"};
    if (nombres == nullptr || function_names_math(nombres) != FUNCION_OK) {
        std::abort();
    }
    for (int i = 0; i < variables; ++i) {
        if (function_names_variable(nombres, todas[i]) != FUNCION_OK) {
            std::abort();
        }
    }
    return nombres;
}

// The intervals a target looks at: the input's lo and hi, in order, or
// `fijos` where the input has none; none at all where lo or hi is NaN.
inline std::vector<std::pair<double, double>> intervalos_de(
    const EntradaFuzz &entrada, std::vector<std::pair<double, double>> fijos) {
    if (entrada.xs.size() < 2) {
        return fijos;
    }
    double lo = entrada.xs[0];
    double hi = entrada.xs[1];
    if (std::isnan(lo) || std::isnan(hi)) {
        return {};
    }
    if (lo > hi) {
        std::swap(lo, hi);
    }
    return {{lo, hi}};
}

#endif
