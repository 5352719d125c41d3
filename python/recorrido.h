// The walk of inputs broadcast together by NumPy's rules, apart from
// Python: each input a base address with a shape and strides in bytes
// (any sign, 0 where it repeats), the broadcast shape walked as rows of
// function_calculate_columns. difusion.cpp reads Python's buffers into
// these records; fuzz/fuzz_evalua.cpp drives the same walk over memory of
// its own. Holds no state: a plan is read by every thread that walks it.
#ifndef FUNCION_PYTHON_RECORRIDO_H
#define FUNCION_PYTHON_RECORRIDO_H

#include <cstddef>
#include <vector>

#include "funcion.h"

namespace funcion_python {

// NumPy's own limit on dimensions (numpy 2: 64).
constexpr int kMaxDimensiones = 64;

// One input's memory: float64 values at base plus the sum of index times
// stride, in bytes, over its dimensions; none for a scalar.
struct Arreglo {
    const char *base = nullptr;
    int dimensiones = 0;
    std::ptrdiff_t forma[kMaxDimensiones] = {};
    std::ptrdiff_t pasos[kMaxDimensiones] = {};
};

// The broadcast shape of k inputs, NumPy's rules: the shapes aligned on
// their last dimension, a side of 1 repeated. False when two sides other
// than 1 differ.
bool forma_difundida(const Arreglo *const *ops, std::size_t k, std::ptrdiff_t *forma,
                     int &dimensiones);

// The walk of the broadcast shape: its dimensions merged where every
// input allows it, the last one a row of the module's call.
struct Plan {
    const funcion_arbol *arbol = nullptr;
    int dimensiones = 0;  // at least 1
    std::ptrdiff_t forma[kMaxDimensiones] = {};
    std::vector<const char *> bases;
    std::vector<std::ptrdiff_t> pasos;  // input k's stride in dimension d at k * kMax + d
    double *ys = nullptr;               // contiguous, in the plan's order
};

// Builds the plan for k inputs in the broadcast shape `forma`, in C order
// or, with `fortran`, in Fortran order (its dimensions reversed): the
// values then go to ys in that order. False when some input's last stride
// is negative: that input (its index in `negativo`) must be copied first.
// Throws std::bad_alloc.
bool planea(const Arreglo *const *ops, std::size_t k, const std::ptrdiff_t *forma, int dimensiones,
            bool fortran, Plan &plan, std::size_t &negativo);

// Evaluates the points inicio to inicio + cuantos of the plan (a Plan
// passed as contexto), row by row: the blocks of a walk shared by threads.
void evalua_tramo(void *contexto, std::size_t inicio, std::size_t cuantos);

}  // namespace funcion_python

#endif
