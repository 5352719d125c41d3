// The benchmark's expressions: the text that the engines read, and the same
// expression written as C++ (`native`), one point at a time and as a loop
// over an array.
#ifndef FUNCION_BENCH_EXPRESIONES_H
#define FUNCION_BENCH_EXPRESIONES_H

#include <cstddef>

struct Expresion {
    const char *id;
    const char *texto;     // the module, muparser and fparser read the same text
    const char *matheval;  // libmatheval has no log10: log(y)/log(10) stands for it
    double (*nativa)(double);
    void (*nativa_muchos)(const double *xs, double *ys, std::size_t n);
};

constexpr std::size_t kExpresiones = 10;
extern const Expresion expresiones[kExpresiones];

// Rows built from arithmetic, exp, log, pow, sin and cos alone, which the
// module computes several points at a time where the processor has AVX2
// and FMA: each routine alone, then formulas.
constexpr std::size_t kExpresionesVector = 11;
extern const Expresion expresiones_vector[kExpresionesVector];

#endif
