// The broadcasting walk of recorrido.h: the broadcast shape, the plan of
// merged dimensions and the rows handed to function_calculate_columns.
// Nothing here knows Python; the inputs' memory is the caller's.
#include "recorrido.h"

#include <algorithm>

namespace funcion_python {

bool forma_difundida(const Arreglo *const *ops, std::size_t k, std::ptrdiff_t *forma,
                     int &dimensiones) {
    // The broadcast shape has as many dimensions as the input with the most; shapes (3,1) and (4,)
    // give 2.
    dimensiones = 0;
    for (std::size_t i = 0; i < k; ++i) {
        dimensiones = std::max(dimensiones, ops[i]->dimensiones);
    }
    for (int d = 0; d < dimensiones; ++d) {
        forma[d] = 1;
    }
    bool bien = true;
    for (std::size_t i = 0; i < k; ++i) {
        const Arreglo &op = *ops[i];
        for (int d = 0; d < op.dimensiones; ++d) {
            // Shapes are aligned on their last dimension: dimension d of a shorter input maps to d
            // plus the difference in counts.
            std::ptrdiff_t &lado = forma[dimensiones - op.dimensiones + d];
            const std::ptrdiff_t suyo = op.forma[d];
            // Tracing (3,1) with (4,): forma starts as (1,1) and becomes (3,1), then the 4 fills
            // the 1 and the shape becomes (3,4). With (3,) and (4,), 4 differs from 3, so the
            // result is false. The loop still finishes after a mismatch, so forma is only partly
            // valid.
            if (suyo != 1 && lado == 1) {
                lado = suyo;
            } else if (suyo != 1 && suyo != lado) {
                bien = false;
            }
        }
    }
    return bien;
}

bool planea(const Arreglo *const *ops, std::size_t k, const std::ptrdiff_t *forma, int dimensiones,
            bool fortran, Plan &plan, std::size_t &negativo) {
    // The dimensions, in the order of the output's memory, each input's
    // stride 0 where it is broadcast.
    std::vector<std::ptrdiff_t> pasos(k * kMaxDimensiones, 0);
    std::ptrdiff_t lados[kMaxDimensiones];
    for (int d = 0; d < dimensiones; ++d) {
        // With fortran the dimensions are reversed, so the plan's last dimension, its rows, is the
        // shape's first.
        const int origen = fortran ? dimensiones - 1 - d : d;
        lados[d] = forma[origen];
        for (std::size_t i = 0; i < k; ++i) {
            // suyo is negative for a dimension the input lacks. That dimension, like a side of 1,
            // keeps stride 0, so the same value repeats along it.
            const int suyo = origen - (dimensiones - ops[i]->dimensiones);
            if (suyo >= 0 && ops[i]->forma[suyo] != 1) {
                pasos[i * kMaxDimensiones + static_cast<std::size_t>(d)] = ops[i]->pasos[suyo];
            }
        }
    }
    // Dimensions of 1 dropped; a dimension merged into the one before it
    // where every input steps through both as through one.
    plan.dimensiones = 0;
    plan.pasos.assign(k * kMaxDimensiones, 0);
    for (int d = 0; d < dimensiones; ++d) {
        // A side of 1 has a single index, so dropping it changes no address.
        if (lados[d] == 1) {
            continue;
        }
        const int previa = plan.dimensiones - 1;
        bool une = previa >= 0;
        for (std::size_t i = 0; une && i < k; ++i) {
            // Two dimensions merge when, for every input, the outer stride equals the inner stride
            // times the inner side. A C-contiguous (2,3) of doubles has strides 24 and 8, and 24
            // == 8*3 gives one dimension of 6 with stride 8. A broadcast stride of 0 merges with
            // another 0.
            une = plan.pasos[i * kMaxDimensiones + static_cast<std::size_t>(previa)] ==
                  pasos[i * kMaxDimensiones + static_cast<std::size_t>(d)] * lados[d];
        }
        const int destino = une ? previa : plan.dimensiones++;
        // The merged dimension keeps the inner stride, the one that steps from point to point.
        plan.forma[destino] = une ? plan.forma[destino] * lados[d] : lados[d];
        for (std::size_t i = 0; i < k; ++i) {
            plan.pasos[i * kMaxDimensiones + static_cast<std::size_t>(destino)] =
                pasos[i * kMaxDimensiones + static_cast<std::size_t>(d)];
        }
    }
    // When every side is 1, including the all-scalar case, one dimension of 1 is kept so that
    // evalua_tramo always has a last row.
    if (plan.dimensiones == 0) {
        plan.dimensiones = 1;
        plan.forma[0] = 1;
    }
    plan.bases.resize(k);
    const auto ultima = static_cast<std::size_t>(plan.dimensiones - 1);
    for (std::size_t i = 0; i < k; ++i) {
        plan.bases[i] = ops[i]->base;
        // function_calculate_columns takes each row's stride as an unsigned count of doubles, so a
        // negative last stride cannot be walked. The first such input is reported.
        if (plan.pasos[i * kMaxDimensiones + ultima] < 0) {
            negativo = i;
            return false;
        }
    }
    return true;
}

void evalua_tramo(void *contexto, std::size_t inicio, std::size_t cuantos) {
    const Plan &plan = *static_cast<const Plan *>(contexto);
    const std::size_t k = plan.bases.size();
    const auto ultima = static_cast<std::size_t>(plan.dimensiones - 1);
    // Points are numbered row-major over plan.forma. fila is the length of a row, the plan's last
    // dimension.
    const auto fila = static_cast<std::size_t>(plan.forma[ultima]);
    // The module's columns: up to a handful on the stack.
    constexpr std::size_t kEnPila = 8;
    const double *columnas_pila[kEnPila];
    std::size_t pasos_pila[kEnPila];
    std::vector<const double *> columnas_monton;
    std::vector<std::size_t> pasos_monton;
    const double **columnas = columnas_pila;
    std::size_t *pasos = pasos_pila;
    // Beyond eight inputs, the column pointers and strides move to the heap.
    if (k > kEnPila) {
        columnas_monton.resize(k);
        pasos_monton.resize(k);
        columnas = columnas_monton.data();
        pasos = pasos_monton.data();
    }
    for (std::size_t i = 0; i < k; ++i) {
        // The last stride, non-negative after planea, is turned from bytes into doubles.
        pasos[i] =
            static_cast<std::size_t>(plan.pasos[i * kMaxDimensiones + ultima]) / sizeof(double);
    }
    while (cuantos > 0) {
        // The point number is split into a position in the row and a row number. With plan forma
        // (2,3) and inicio 4, columna is 1 and resto is 1, and the loop below adds 1 times the
        // stride of dimension 0.
        std::size_t resto = inicio / fila;
        const std::size_t columna = inicio % fila;
        for (std::size_t i = 0; i < k; ++i) {
            columnas[i] = reinterpret_cast<const double *>(plan.bases[i]) + columna * pasos[i];
        }
        // The counter runs from ultima-1 down to 0. Each outer dimension takes its index from the
        // remainder, innermost first; the last dimension is already covered by columna.
        for (std::size_t d = ultima; d-- > 0;) {
            const auto lado = static_cast<std::size_t>(plan.forma[d]);
            const auto indice = static_cast<std::ptrdiff_t>(resto % lado);
            resto /= lado;
            for (std::size_t i = 0; i < k; ++i) {
                columnas[i] =
                    reinterpret_cast<const double *>(reinterpret_cast<const char *>(columnas[i]) +
                                                     indice * plan.pasos[i * kMaxDimensiones + d]);
            }
        }
        // A block may start or end partway through a row, so each call covers at most the rest of
        // the current row. Outputs go to ys at the same point numbers, which stay contiguous in
        // plan order.
        const std::size_t m = std::min(fila - columna, cuantos);
        function_calculate_columns(columnas, pasos, plan.ys + inicio, m, plan.arbol);
        inicio += m;
        cuantos -= m;
    }
}

}  // namespace funcion_python
