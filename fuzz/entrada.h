// The input of the fuzz targets that compare evaluations: a text, then
// (after a NUL byte) the bytes of the x values; without a NUL, the text
// alone with a fixed set of special values. And the comparison they make.
#ifndef FUNCION_FUZZ_ENTRADA_H
#define FUNCION_FUZZ_ENTRADA_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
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

// The number of faults that the check of `raiz` reports.
inline int cuenta_faltas(const funcion_arbol *raiz) {
    int faltas = 0;
    function_syntax_check_with(
        raiz, [](void *contexto, const char *, int) { ++*static_cast<int *>(contexto); }, &faltas);
    return faltas;
}

// The tree of the input's text and the number of its faults; null when
// the input is not used (lee_entrada refused it).
inline funcion_arbol *lee_arbol(const uint8_t *datos, std::size_t tamano, EntradaFuzz &entrada,
                                int &informes) {
    if (!lee_entrada(datos, tamano, entrada)) {
        return nullptr;
    }
    funcion_arbol *raiz = function_create(entrada.texto);
    informes = cuenta_faltas(raiz);
    return raiz;
}

#endif
