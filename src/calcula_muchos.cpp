// Evaluation at many points. The tree is translated, once per call, into a
// short program of whole-block operations: each operation runs over a block
// of points in a tight loop (vector instructions for the arithmetic, one
// library call per point for the routines), so the cost of reading the
// tree is paid once per block instead of once per point. Every point goes
// through the same IEEE operations as in the one-point walk, so the results
// are the same bits. Nothing outlives the call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "funcion_interno.h"

namespace funcion_interno {

namespace {

// Points per block: large enough to amortise the dispatch of each
// operation, small enough for the live blocks to stay in the first-level
// cache.
constexpr int kBloque = 256;
// Blocks of intermediate values. Operands are ordered so that the subtree
// needing more blocks goes first (Sethi-Ullman), so a tree of n leaves
// needs at most log2(n) + 1 of them: 16 is more than any 1023-byte text
// needs.
constexpr int kRanuras = 16;
// Nodes of the largest tree translated; a larger tree (only a caller's own
// construction can be one) is evaluated one point at a time.
constexpr int kMaxNodos = 1024;
// Below this many points the translation costs more than it saves.
constexpr std::size_t kMinPuntos = 4;

enum Origen : uint8_t {
    DE_X,       // the block of x values
    DE_RANURA,  // a block of intermediate values
    CONSTANTE,  // one value for every point
};

struct Operando {
    Origen origen;
    uint8_t ranura;    // DE_RANURA: which block
    double constante;  // CONSTANTE: the value
};

enum Codigo : uint8_t {
    BINARIA,   // the operation `operacion` of a and b
    OPUESTO,   // unary minus of b
    RAIZ,      // the module's square root of b, in vector form
    ABSOLUTO,  // the module's absolute value of b, in vector form
    RUTINA     // any other routine, called once per point
};

// Destination of the program's last operation: the caller's output.
constexpr uint8_t kSalida = 0xff;

struct Instruccion {
    Codigo codigo;
    Operacion operacion;  // BINARIA: which
    uint8_t destino;      // a block, or kSalida
    Operando a;           // left operand of a binary operation
    Operando b;           // right operand, or the one operand of a unary one
    funcion_rutina rutina;
};

// The memory of one call, allocated once and of a fixed size.
struct Memoria {
    // Per node, in the order in which the walk finishes them (left, right,
    // node): the blocks its subtree needs, how many nodes it holds, and
    // whether it is free of x.
    uint8_t necesita[kMaxNodos];
    uint16_t tamano[kMaxNodos];
    bool sin_x[kMaxNodos];
    int nodos;
    // Nodes entered so far: the first pass gives up past kMaxNodos before
    // it goes deeper, so that its recursion stays bounded whatever the tree.
    int visitados;

    Instruccion programa[kMaxNodos];
    int instrucciones;

    alignas(64) double ranuras[kRanuras][kBloque];
};

struct Medida {
    int indice;  // the node's place in the finishing order; -1: the tree is too large
    int necesita;
    bool sin_x;
};

// First pass: visits exactly the nodes that the one-point walk evaluates,
// ends the process on the shapes that it would end it on, and records what
// the translation needs to know of each subtree.
Medida mide(const arbol *nodo, Memoria &memoria) {
    if (++memoria.visitados > kMaxNodos) {
        return {-1, 0, false};
    }
    int necesita = 0;
    bool sin_x = true;
    int tamano = 1;
    const Forma forma = forma_de(nodo);
    if (forma == FORMA_NUMERO || forma == FORMA_VARIABLE) {
        // A leaf's children are not evaluated.
        sin_x = forma == FORMA_NUMERO;
    } else if (forma == FORMA_BINARIA) {
        if (fila_operador(nodo->operador) == nullptr) {
            termina();  // no operation: the one-point walk ends there too
        }
        const Medida i = mide(nodo->izquierdo, memoria);
        if (i.indice < 0) {
            return i;
        }
        const Medida d = mide(nodo->derecho, memoria);
        if (d.indice < 0) {
            return d;
        }
        sin_x = i.sin_x && d.sin_x;
        if (!sin_x) {
            // The operand needing more blocks goes first; its result
            // holds one block while the other is computed.
            const int primero = i.necesita >= d.necesita ? i.necesita : d.necesita;
            const int segundo = i.necesita >= d.necesita ? d.necesita : i.necesita;
            necesita = primero;
            if ((primero > 0 ? 1 : 0) + segundo > necesita) {
                necesita = (primero > 0 ? 1 : 0) + segundo;
            }
            necesita = necesita > 1 ? necesita : 1;
        }
        tamano += memoria.tamano[i.indice] + memoria.tamano[d.indice];
    } else if (forma == FORMA_UNARIA || forma == FORMA_LLAMADA) {
        const Medida d = mide(nodo->derecho, memoria);
        if (d.indice < 0) {
            return d;
        }
        sin_x = d.sin_x;
        // Unary plus takes no block of its own: it passes its operand on.
        const bool en_sitio = forma == FORMA_UNARIA && nodo->operador == '+';
        necesita = sin_x ? 0 : (en_sitio ? d.necesita : (d.necesita > 1 ? d.necesita : 1));
        tamano += memoria.tamano[d.indice];
    } else {
        termina();
    }
    const int indice = memoria.nodos++;
    memoria.necesita[indice] = static_cast<uint8_t>(necesita > 255 ? 255 : necesita);
    memoria.tamano[indice] = static_cast<uint16_t>(tamano);
    memoria.sin_x[indice] = sin_x;
    return {indice, necesita, sin_x};
}

Instruccion &emite(Memoria &memoria, Codigo codigo, uint8_t destino) {
    Instruccion &instruccion = memoria.programa[memoria.instrucciones++];
    instruccion.codigo = codigo;
    instruccion.operacion = SUMA;
    instruccion.destino = destino;
    instruccion.a = {CONSTANTE, 0, 0.0};
    instruccion.b = {CONSTANTE, 0, 0.0};
    instruccion.rutina = nullptr;
    return instruccion;
}

// Second pass: the operations that leave the subtree's value in block
// `libre` (or name x or a constant, which take no block), using only blocks
// from `libre` on. `indice` is the node's place in the first pass's order;
// its right child comes just before it, and its left child before the right
// child's subtree.
Operando traduce(const arbol *nodo, int indice, int libre, Memoria &memoria) {
    if (memoria.sin_x[indice]) {
        // A subtree without x is computed once, by the one-point walk.
        return {CONSTANTE, 0, arbol_calcula(nodo, 0.0)};
    }
    const Forma forma = forma_de(nodo);
    if (forma == FORMA_VARIABLE) {
        return {DE_X, 0, 0.0};
    }
    const int derecho = indice - 1;
    const auto ranura = static_cast<uint8_t>(libre);
    if (forma == FORMA_LLAMADA) {
        const Operando b = traduce(nodo->derecho, derecho, libre, memoria);
        const funcion_rutina rutina = nodo->rutina;
        const Codigo codigo = rutina == &raiz_cuadrada ? RAIZ
                              : rutina == &absoluto    ? ABSOLUTO
                                                       : RUTINA;
        Instruccion &instruccion = emite(memoria, codigo, ranura);
        instruccion.b = b;
        instruccion.rutina = rutina;
        return {DE_RANURA, ranura, 0.0};
    }
    if (forma == FORMA_UNARIA) {
        const Operando b = traduce(nodo->derecho, derecho, libre, memoria);
        if (nodo->operador == '+') {
            return b;  // unary plus leaves the value as it is
        }
        emite(memoria, OPUESTO, ranura).b = b;
        return {DE_RANURA, ranura, 0.0};
    }
    // FORMA_BINARIA: the first pass let no other shape through.
    const int izquierdo = derecho - memoria.tamano[derecho];
    Operando a{};
    Operando b{};
    if (memoria.necesita[izquierdo] >= memoria.necesita[derecho]) {
        a = traduce(nodo->izquierdo, izquierdo, libre, memoria);
        b = traduce(nodo->derecho, derecho, libre + (a.origen == DE_RANURA ? 1 : 0), memoria);
    } else {
        b = traduce(nodo->derecho, derecho, libre, memoria);
        a = traduce(nodo->izquierdo, izquierdo, libre + (b.origen == DE_RANURA ? 1 : 0), memoria);
    }
    Instruccion &instruccion = emite(memoria, BINARIA, ranura);
    instruccion.operacion = static_cast<Operacion>(nodo->operador);
    instruccion.a = a;
    instruccion.b = b;
    return {DE_RANURA, ranura, 0.0};
}

// ------------------------------------------------------------ block loops
// Each element depends only on the elements of the same index, and a
// destination is either one of its operands or apart from both: no
// iteration depends on another.
#if defined(__GNUC__) && !defined(__clang__)
#define FUNCION_SIN_DEPENDENCIAS _Pragma("GCC ivdep")
#else
#define FUNCION_SIN_DEPENDENCIAS
#endif

// Inlined into each vector width's copy of the block loops below.
#if defined(__GNUC__)
#define FUNCION_EN_LINEA inline __attribute__((always_inline))
#else
#define FUNCION_EN_LINEA inline
#endif

template <typename Op>
FUNCION_EN_LINEA void binaria(Op op, const Operando &a, const double *pa, const Operando &b,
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
FUNCION_EN_LINEA void unaria(Op op, const double *pb, double *d, int m) {
    FUNCION_SIN_DEPENDENCIAS
    for (int i = 0; i < m; ++i) {
        d[i] = op(pb[i]);
    }
}

// Runs the program over one block of m points: x from `xs`, the result to
// `ys`, which may be the same memory.
FUNCION_EN_LINEA void ejecuta(Memoria &memoria, const double *xs, double *ys, int m) {
    auto bloque = [&](const Operando &o) -> const double * {
        return o.origen == DE_X ? xs : o.origen == DE_RANURA ? memoria.ranuras[o.ranura] : nullptr;
    };
    for (int k = 0; k < memoria.instrucciones; ++k) {
        const Instruccion &in = memoria.programa[k];
        double *d = in.destino == kSalida ? ys : memoria.ranuras[in.destino];
        const double *pa = bloque(in.a);
        const double *pb = bloque(in.b);
        switch (in.codigo) {
            case BINARIA:
                con_operacion(in.operacion, [&](auto o) {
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
using Ejecutor = void (*)(Memoria &, const double *, double *, int);

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target("avx512f"))) void ejecuta_avx512(Memoria &memoria, const double *xs,
                                                       double *ys, int m) {
    ejecuta(memoria, xs, ys, m);
}
__attribute__((target("avx2"))) void ejecuta_avx2(Memoria &memoria, const double *xs, double *ys,
                                                  int m) {
    ejecuta(memoria, xs, ys, m);
}
#endif
void ejecuta_base(Memoria &memoria, const double *xs, double *ys, int m) {
    ejecuta(memoria, xs, ys, m);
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

}  // namespace funcion_interno

extern "C" void function_calculate_many(const double *xs, double *ys, size_t n,
                                        const arbol *handle) {
    using namespace funcion_interno;
    if (n < kMinPuntos) {
        punto_a_punto(xs, ys, n, handle);
        return;
    }
    auto *memoria = new (std::nothrow) Memoria;
    if (memoria == nullptr) {
        punto_a_punto(xs, ys, n, handle);
        return;
    }
    memoria->nodos = 0;
    memoria->visitados = 0;
    memoria->instrucciones = 0;
    const Medida raiz_medida = mide(handle, *memoria);
    if (raiz_medida.indice < 0 || raiz_medida.necesita > kRanuras) {
        delete memoria;
        punto_a_punto(xs, ys, n, handle);
        return;
    }
    const Operando resultado = traduce(handle, raiz_medida.indice, 0, *memoria);
    const Ejecutor ejecutor = elige_ejecutor();
    if (resultado.origen == DE_RANURA) {
        memoria->programa[memoria->instrucciones - 1].destino = kSalida;
    }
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
            ejecutor(*memoria, xs + hecho, ys + hecho, m);
        }
    }
    delete memoria;
}
