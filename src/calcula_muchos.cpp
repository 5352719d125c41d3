// Evaluation at many points. The tree is translated, once per call, into
// the program form (traduce.cpp), whose operations run here over whole
// blocks of points in tight loops (vector instructions for the arithmetic,
// one library call per point for the routines, or four points a call for
// those with a vector form of the same bits), so the cost of reading the
// tree is paid once per block instead of once per point. Every point goes
// through the same IEEE operations as in the one-point walk, so the
// results are the same bits. Nothing outlives the call.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "programa.h"
#include "rutinas.h"
#include "rutinas_vector.h"
#include "variables.h"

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

// Runs the program over one block of m points: x from entradas[0] and
// variable i from entradas[1 + i], the last operation's result to `ys`,
// which may be the memory of x.
FUNCION_SIEMPRE_EN_LINEA void ejecuta(const Programa &programa, Bloque *bloques,
                                      const double *const *entradas, double *ys, int m) {
    auto bloque = [&](const Operando &o) -> const double * {
        switch (o.origen) {
            case DE_X:
                return entradas[0];
            case DE_RANURA:
                return bloques[o.ranura].v;
            case DE_VARIABLE:
                return entradas[1 + o.variable];
            case CONSTANTE:
                break;
        }
        return nullptr;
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
            case VARIAS: {
                const double *pc = bloque(in.c);
                // where(c, a, b) chooses, in a loop of its own.
                if (in.aridad == 3 && in.rutina == como_rutina<funcion_rutina>(&donde) &&
                    pa != nullptr && pb != nullptr && pc != nullptr) {
                    FUNCION_SIN_DEPENDENCIAS
                    for (int i = 0; i < m; ++i) {
                        d[i] = elige_donde(pa[i], pb[i], pc[i]);
                    }
                    break;
                }
                // One call a point; a constant argument has no block.
                for (int i = 0; i < m; ++i) {
                    const double args[3] = {pa != nullptr ? pa[i] : in.a.constante,
                                            pb != nullptr ? pb[i] : in.b.constante,
                                            pc != nullptr ? pc[i] : in.c.constante};
                    d[i] = llama(in.rutina, in.aridad, args);
                }
                break;
            }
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
using Ejecutor = void (*)(const Programa &, Bloque *, const double *const *, double *, int);

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target("avx512f"))) void ejecuta_avx512(const Programa &programa, Bloque *bloques,
                                                       const double *const *entradas, double *ys,
                                                       int m) {
    ejecuta(programa, bloques, entradas, ys, m);
}
__attribute__((target("avx2"))) void ejecuta_avx2(const Programa &programa, Bloque *bloques,
                                                  const double *const *entradas, double *ys,
                                                  int m) {
    ejecuta(programa, bloques, entradas, ys, m);
}
#endif
void ejecuta_base(const Programa &programa, Bloque *bloques, const double *const *entradas,
                  double *ys, int m) {
    ejecuta(programa, bloques, entradas, ys, m);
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

// Which columns a program reads at each point: x when it reads x, and each
// variable that an operand names.
void columnas_leidas(const Programa &programa, bool *lee, std::size_t columnas) {
    const auto marca = [&](const Operando &o) {
        if (o.origen == DE_X) {
            lee[0] = true;
        } else if (o.origen == DE_VARIABLE && 1 + static_cast<std::size_t>(o.variable) < columnas) {
            lee[1 + o.variable] = true;
        }
    };
    for (int k = 0; k < programa.cuantas; ++k) {
        marca(programa.instrucciones[k].a);
        marca(programa.instrucciones[k].b);
        marca(programa.instrucciones[k].c);
    }
    marca(programa.resultado);
}

bool programa_ejecuta_bloques(const Programa &programa, const double *const *columnas,
                              const std::size_t *pasos, double *ys, std::size_t n) {
    // The columns a program reads: x and the variables it names, one past
    // the greatest of them.
    std::size_t cuantas = 1;
    for (int k = 0; k < programa.cuantas; ++k) {
        const Instruccion &in = programa.instrucciones[k];
        for (const Operando *o : {&in.a, &in.b, &in.c}) {
            if (o->origen == DE_VARIABLE && 2 + static_cast<std::size_t>(o->variable) > cuantas) {
                cuantas = 2 + static_cast<std::size_t>(o->variable);
            }
        }
    }
    if (programa.resultado.origen == DE_VARIABLE) {
        cuantas = std::max<std::size_t>(cuantas, 2 + programa.resultado.variable);
    }
    // Scratch blocks: the slots, then one per column read with a step other
    // than 1, gathered block by block; the blocks' addresses per column.
    const auto ranuras = static_cast<std::size_t>(programa.ranuras);
    Bloque *bloques = new (std::nothrow) Bloque[ranuras + cuantas];
    auto *entradas = new (std::nothrow) const double *[cuantas];
    auto *lee = new (std::nothrow) bool[cuantas]();
    if (bloques == nullptr || entradas == nullptr || lee == nullptr) {
        delete[] bloques;
        delete[] entradas;
        delete[] lee;
        return false;
    }
    columnas_leidas(programa, lee, cuantas);
    const Operando resultado = programa.resultado;
    const Ejecutor ejecutor = programa.cuantas > 0 ? elige_ejecutor() : nullptr;
    for (std::size_t hecho = 0; hecho < n; hecho += kBloque) {
        const int m = n - hecho < kBloque ? static_cast<int>(n - hecho) : kBloque;
        for (std::size_t c = 0; c < cuantas; ++c) {
            const std::size_t paso = pasos != nullptr ? pasos[c] : 1;
            if (!lee[c]) {
                entradas[c] = nullptr;
            } else if (paso == 1) {
                entradas[c] = columnas[c] + hecho;
            } else {
                double *reunidos = bloques[ranuras + c].v;
                for (int i = 0; i < m; ++i) {
                    reunidos[i] = columnas[c][(hecho + static_cast<std::size_t>(i)) * paso];
                }
                entradas[c] = reunidos;
            }
        }
        double *salida = ys + hecho;
        if (resultado.origen == DE_X || resultado.origen == DE_VARIABLE) {
            const double *origen = entradas[resultado.origen == DE_X ? 0 : 1 + resultado.variable];
            if (salida != origen) {
                std::memmove(salida, origen, static_cast<std::size_t>(m) * sizeof(double));
            }
        } else if (resultado.origen == CONSTANTE) {
            for (int i = 0; i < m; ++i) {
                salida[i] = resultado.constante;
            }
        } else {
            ejecutor(programa, bloques, entradas, salida, m);
        }
    }
    delete[] bloques;
    delete[] entradas;
    delete[] lee;
    return true;
}

}  // namespace funcion_interno

extern "C" {

void function_calculate_many(const double *xs, double *ys, size_t n, const arbol *handle) {
    using namespace funcion_interno;
    if (n < kMinPuntos) {
        punto_a_punto(xs, ys, n, handle);
        return;
    }
    // A shape that does not evaluate, or a tree too large, goes point by
    // point: the walk ends the process where the shape is faulty. No values
    // are given: each variable reads as NaN, folded in as a constant.
    Programa programa;
    if (traduce_arbol(handle, false, kMaxNodos, programa) != TRADUCIDO) {
        punto_a_punto(xs, ys, n, handle);
        return;
    }
    // Without memory for the blocks: one point at a time.
    if (!programa_ejecuta_bloques(programa, &xs, nullptr, ys, n)) {
        punto_a_punto(xs, ys, n, handle);
    }
    programa_libera(programa);
}

void function_calculate_columns(const double *const *columns, const size_t *strides, double *ys,
                                size_t n, const arbol *handle) {
    using namespace funcion_interno;
    if (n == 0) {
        return;
    }
    if (handle == nullptr) {
        for (std::size_t j = 0; j < n; ++j) {
            ys[j] = NAN;
        }
        return;
    }
    const PtrAnexo variables = anexo_de(handle);
    const std::size_t cuantas = variables != nullptr ? variables->nombres.size() : 0;
    // A column of step 0 is one value for every point: a constant of the
    // translation, folded in with the constants.
    Entradas entradas;
    entradas.variables = cuantas;
    std::unique_ptr<bool[]> varia(new (std::nothrow) bool[cuantas + 1]);
    std::unique_ptr<double[]> valores(new (std::nothrow) double[cuantas + 1]);
    Programa programa;
    bool hecho = false;
    if (varia != nullptr && valores != nullptr) {
        for (std::size_t i = 0; i < cuantas; ++i) {
            const std::size_t paso = strides != nullptr ? strides[1 + i] : 1;
            varia[i] = paso != 0;
            valores[i] = columns[1 + i][0];
        }
        entradas.varia = varia.get();
        entradas.valores = valores.get();
        hecho = n >= kMinPuntos &&
                traduce_arbol(handle, false, kMaxNodos, programa, entradas) == TRADUCIDO &&
                programa_ejecuta_bloques(programa, columns, strides, ys, n);
        programa_libera(programa);
    }
    if (hecho) {
        return;
    }
    // Few points, a tree the translation does not take, or no memory: the
    // walk at each point, with the values it reads gathered in an array.
    const std::size_t leidos = valores_leidos(handle);
    double propios[16];
    std::unique_ptr<double[]> muchos(leidos > 16 ? new (std::nothrow) double[leidos] : nullptr);
    double *punto = leidos > 16 ? muchos.get() : propios;
    if (punto == nullptr) {
        termina();  // no memory: the way out of every internal fault
    }
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = 0; i < leidos; ++i) {
            const std::size_t paso = strides != nullptr ? strides[1 + i] : 1;
            punto[i] = columns[1 + i][j * paso];
        }
        const std::size_t paso_x = strides != nullptr ? strides[0] : 1;
        ys[j] = arbol_calcula(handle, columns[0][j * paso_x], punto);
    }
}

}  // extern "C"
