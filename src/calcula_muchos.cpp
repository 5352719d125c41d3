// Evaluation at many points. The tree is translated, once per call, into
// the program form (traduce.cpp), whose operations run here over whole
// blocks of points in tight loops (vector instructions for the arithmetic,
// one library call per point for the routines, or four points a call for
// those with a vector form of the same bits), so the cost of reading the
// tree is paid once per block instead of once per point. Every point goes
// through the same IEEE operations as in the one-point walk, so the
// results are the same bits. Nothing outlives the call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "programa.h"
#include "rutinas_vector.h"

namespace funcion_interno {

namespace {

// Nodes of the largest tree translated once per call; a larger tree (only
// a caller's own construction can be one) is evaluated one point at a time,
// and the translation gives up on it before going deeper.
constexpr int kMaxNodos = 1024;

// ------------------------------------------------------------ block loops
// Each element depends only on the elements of the same index, and a
// destination is either one of its operands or apart from both: no
// iteration depends on another.
#if defined(__GNUC__) && !defined(__clang__)
#define FUNCION_SIN_DEPENDENCIAS _Pragma("GCC ivdep")
#else
#define FUNCION_SIN_DEPENDENCIAS
#endif

template <typename Op>
FUNCION_SIEMPRE_EN_LINEA void binaria(Op op, const Operando &a, const double *pa, const Operando &b,
                                      const double *pb, double *d, int m) {
    if (a.origen == CONSTANTE) {
        const double l = a.constante;
        FUNCION_SIN_DEPENDENCIAS
        for (int i = 0; i < m; ++i) {
            d[i] = op(l, pb[i]);
        }
    } else if (b.origen == CONSTANTE) {
        const double r = b.constante;
        FUNCION_SIN_DEPENDENCIAS
        for (int i = 0; i < m; ++i) {
            d[i] = op(pa[i], r);
        }
    } else {
        FUNCION_SIN_DEPENDENCIAS
        for (int i = 0; i < m; ++i) {
            d[i] = op(pa[i], pb[i]);
        }
    }
}

template <typename Op>
FUNCION_SIEMPRE_EN_LINEA void unaria(Op op, const double *pb, double *d, int m) {
    FUNCION_SIN_DEPENDENCIAS
    for (int i = 0; i < m; ++i) {
        d[i] = op(pb[i]);
    }
}

// Runs the program over one block of m points: x from `xs`, the last
// operation's result to `ys`, which may be the same memory.
FUNCION_SIEMPRE_EN_LINEA void ejecuta(const Programa &programa, Bloque *bloques, const double *xs,
                                      double *ys, int m) {
    auto bloque = [&](const Operando &o) -> const double * {
        return o.origen == DE_X ? xs : o.origen == DE_RANURA ? bloques[o.ranura].v : nullptr;
    };
    const int ultima = programa.cuantas - 1;
    for (int k = 0; k <= ultima; ++k) {
        const Instruccion &in = programa.instrucciones[k];
        double *d = k == ultima ? ys : bloques[in.destino].v;
        const double *pa = bloque(in.a);
        const double *pb = bloque(in.b);
        switch (in.codigo) {
            case BINARIA:
                // pow four points a call where its vector form is in use; a
                // constant operand has no block (null) and goes as its value.
                if (in.operacion == POTENCIA) {
                    if (const PotenciaBloque potencia = potencia_en_bloque()) {
                        potencia(pa, in.a.constante, pb, in.b.constante, d, m);
                        break;
                    }
                }
                con_operacion(in.operacion, [&](auto o) FUNCION_EN_LINEA_LAMBDA {
                    constexpr Operacion operacion = decltype(o)::value;
                    binaria([](double l, double r) { return opera<operacion>(l, r); }, in.a, pa,
                            in.b, pb, d, m);
                });
                break;
            case OPUESTO:
                unaria([](double v) { return opuesto(v); }, pb, d, m);
                break;
            case RAIZ:
                unaria([](double v) { return __builtin_sqrt(v); }, pb, d, m);
                break;
            case ABSOLUTO:
                unaria([](double v) { return __builtin_fabs(v); }, pb, d, m);
                break;
            case RUTINA: {
                const funcion_rutina rutina = in.rutina;
                if (const RutinaBloque en_bloque = rutina_en_bloque(rutina)) {
                    en_bloque(pb, d, m);
                    break;
                }
                for (int i = 0; i < m; ++i) {
                    d[i] = rutina(pb[i]);
                }
                break;
            }
        }
    }
}

// On x86-64 the block loops are built also for wider vectors, and each
// call takes the widest that the processor has. Lane by lane these are the
// same IEEE operations, so the choice changes the speed only. (A choice
// made here rather than by the loader's indirect functions works in static
// programs and under the sanitizers too.)
using Ejecutor = void (*)(const Programa &, Bloque *, const double *, double *, int);

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target("avx512f"))) void ejecuta_avx512(const Programa &programa, Bloque *bloques,
                                                       const double *xs, double *ys, int m) {
    ejecuta(programa, bloques, xs, ys, m);
}
__attribute__((target("avx2"))) void ejecuta_avx2(const Programa &programa, Bloque *bloques,
                                                  const double *xs, double *ys, int m) {
    ejecuta(programa, bloques, xs, ys, m);
}
#endif
void ejecuta_base(const Programa &programa, Bloque *bloques, const double *xs, double *ys, int m) {
    ejecuta(programa, bloques, xs, ys, m);
}

Ejecutor elige_ejecutor() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) {
        return ejecuta_avx512;
    }
    if (__builtin_cpu_supports("avx2")) {
        return ejecuta_avx2;
    }
#endif
    return ejecuta_base;
}

void punto_a_punto(const double *xs, double *ys, std::size_t n, const arbol *handle) {
    for (std::size_t i = 0; i < n; ++i) {
        ys[i] = arbol_calcula(handle, xs[i]);
    }
}

}  // namespace

bool programa_ejecuta_bloques(const Programa &programa, const double *xs, double *ys,
                              std::size_t n) {
    Bloque *bloques = nullptr;
    if (programa.ranuras > 0) {
        bloques = new (std::nothrow) Bloque[static_cast<std::size_t>(programa.ranuras)];
        if (bloques == nullptr) {
            return false;
        }
    }
    const Operando resultado = programa.resultado;
    const Ejecutor ejecutor = programa.cuantas > 0 ? elige_ejecutor() : nullptr;
    for (std::size_t hecho = 0; hecho < n; hecho += kBloque) {
        const int m = n - hecho < kBloque ? static_cast<int>(n - hecho) : kBloque;
        if (resultado.origen == DE_X) {
            if (ys != xs) {
                std::memmove(ys + hecho, xs + hecho, static_cast<std::size_t>(m) * sizeof(double));
            }
        } else if (resultado.origen == CONSTANTE) {
            for (int i = 0; i < m; ++i) {
                ys[hecho + static_cast<std::size_t>(i)] = resultado.constante;
            }
        } else {
            ejecutor(programa, bloques, xs + hecho, ys + hecho, m);
        }
    }
    delete[] bloques;
    return true;
}

}  // namespace funcion_interno

extern "C" void function_calculate_many(const double *xs, double *ys, size_t n,
                                        const arbol *handle) {
    using namespace funcion_interno;
    if (n < kMinPuntos) {
        punto_a_punto(xs, ys, n, handle);
        return;
    }
    // A shape that does not evaluate, or a tree too large, goes point by
    // point: the walk ends the process where the shape is faulty.
    Programa programa;
    if (traduce_arbol(handle, false, kMaxNodos, programa) != TRADUCIDO) {
        punto_a_punto(xs, ys, n, handle);
        return;
    }
    // Without memory for the blocks: one point at a time.
    if (!programa_ejecuta_bloques(programa, xs, ys, n)) {
        punto_a_punto(xs, ys, n, handle);
    }
    programa_libera(programa);
}
