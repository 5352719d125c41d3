// The tree into the program form: three walks over exactly the nodes that
// the one-point walk evaluates. The first counts them and tells whether
// they all evaluate, the second measures each subtree (the slots it needs,
// its size, whether it is free of x), the third writes the operations,
// the operand needing more slots first. Subtrees without x or a variable
// that varies become constants, computed by the one-point walk itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

#include "programa.h"
#include "rutinas.h"

namespace funcion_interno {

namespace {

// What the second and third walks keep of each node, in the order in which
// the walk finishes them (left, right, node).
struct MedidaNodo {
    uint32_t tamano;   // nodes in its subtree
    uint8_t necesita;  // slots its subtree needs (at most 255 recorded)
    bool sin_x;        // whether x is absent from it
};

struct Medidas {
    MedidaNodo *nodo;
    int nodos;
    const Entradas &entradas;
    // Every variable's value for the subtrees computed once: the fixed
    // ones' values, NaN for the others (which no such subtree reads).
    const double *plenos;
};

// Whether a variable node's value changes from point to point. A number
// past the tree's variables (only a caller's own tree has one) is read as
// given, like the others, wherever values are given.
bool varia(const arbol *nodo, const Entradas &entradas) {
    if (!es_del_anfitrion(nodo)) {
        return true;  // x
    }
    const std::size_t i = numero_de_variable(nodo);
    if (i == kSinVariable) {
        return false;  // no number at all: NaN, as the walk reads it
    }
    if (entradas.todas_varian) {
        return true;
    }
    if (entradas.varia == nullptr) {
        return false;
    }
    return i >= entradas.variables || entradas.varia[i];
}

// First walk: the nodes that evaluation visits, or -1 when one of them
// does not evaluate (with `estricta`, also when the check would report
// one), -2 past `limite` nodes (none when zero), or -3 below
// FUNCION_MAX_PROFUNDIDAD levels, found before going deeper. The depth
// bound keeps this walk and the two after it, and the one-point walk that
// computes the subtrees without x, within an ordinary thread's stack.
long cuenta(const arbol *nodo, bool estricta, long limite, long hechos, int profundidad,
            std::size_t &tope);

// The arguments of a call of several, not their commas: the walks go to
// them. Apart from cuenta, so that its frame, one per level of the tree,
// stays small.
__attribute__((noinline)) long cuenta_argumentos(const arbol *nodo, bool estricta, long limite,
                                                 long hechos, int profundidad, std::size_t &tope) {
    const arbol *args[3];
    const int k = argumentos(nodo, args);
    long total = 1;
    for (int i = 0; i < k; ++i) {
        const long a = cuenta(args[i], estricta, limite, hechos + total, profundidad + 1, tope);
        if (a < 0) {
            return a;
        }
        total += a;
    }
    return total;
}

// `tope` becomes one past the greatest number of a host's variable met.
long cuenta(const arbol *nodo, bool estricta, long limite, long hechos, int profundidad,
            std::size_t &tope) {
    if (limite > 0 && hechos >= limite) {
        return -2;
    }
    if (profundidad > FUNCION_MAX_PROFUNDIDAD) {
        return -3;
    }
    switch (forma_de(nodo)) {
        case FORMA_NUMERO:
        case FORMA_VARIABLE:
            if (es_del_anfitrion(nodo) && numero_de_variable(nodo) != kSinVariable &&
                numero_de_variable(nodo) + 1 > tope) {
                tope = numero_de_variable(nodo) + 1;
            }
            // The walk ignores a leaf's children; the check reports them.
            return estricta && (nodo->izquierdo != nullptr || nodo->derecho != nullptr) ? -1 : 1;
        case FORMA_LLAMADA:
            if (aridad_de(nodo) > 1) {
                return cuenta_argumentos(nodo, estricta, limite, hechos, profundidad, tope);
            }
            [[fallthrough]];
        case FORMA_UNARIA: {
            const long d =
                cuenta(nodo->derecho, estricta, limite, hechos + 1, profundidad + 1, tope);
            return d < 0 ? d : d + 1;
        }
        case FORMA_BINARIA: {
            if (fila_operador(nodo->operador) == nullptr) {
                return -1;
            }
            const long i =
                cuenta(nodo->izquierdo, estricta, limite, hechos + 1, profundidad + 1, tope);
            if (i < 0) {
                return i;
            }
            const long d =
                cuenta(nodo->derecho, estricta, limite, hechos + 1 + i, profundidad + 1, tope);
            return d < 0 ? d : i + d + 1;
        }
        case FORMA_INVALIDA:
            break;
    }
    return -1;
}

struct Medida {
    int indice;  // the node's place in the finishing order
    int necesita;
    bool sin_x;
};

Medida mide(const arbol *nodo, Medidas &medidas);

// The arguments of a call of several, one after another, each held in a
// slot (when it needs one) while the next is computed. Apart from mide, so
// that its frame, one per level of the tree, stays small.
__attribute__((noinline)) void mide_argumentos(const arbol *nodo, Medidas &medidas, int &necesita,
                                               bool &sin_x, uint32_t &tamano) {
    const arbol *args[3];
    const int k = argumentos(nodo, args);
    int ocupadas = 0;
    for (int i = 0; i < k; ++i) {
        const Medida a = mide(args[i], medidas);
        sin_x = sin_x && a.sin_x;
        necesita = ocupadas + a.necesita > necesita ? ocupadas + a.necesita : necesita;
        ocupadas += a.necesita > 0 ? 1 : 0;
        tamano += medidas.nodo[a.indice].tamano;
    }
    necesita = sin_x ? 0 : (necesita > 1 ? necesita : 1);
}

// Second walk, over a tree that the first found sound.
Medida mide(const arbol *nodo, Medidas &medidas) {
    int necesita = 0;
    bool sin_x = true;
    uint32_t tamano = 1;
    const Forma forma = forma_de(nodo);
    if (forma == FORMA_NUMERO || forma == FORMA_VARIABLE) {
        sin_x = forma == FORMA_NUMERO || !varia(nodo, medidas.entradas);
    } else if (forma == FORMA_BINARIA) {
        const Medida i = mide(nodo->izquierdo, medidas);
        const Medida d = mide(nodo->derecho, medidas);
        sin_x = i.sin_x && d.sin_x;
        if (!sin_x) {
            // The operand needing more slots goes first; its result holds
            // one slot while the other is computed.
            const int primero = i.necesita >= d.necesita ? i.necesita : d.necesita;
            const int segundo = i.necesita >= d.necesita ? d.necesita : i.necesita;
            necesita = primero;
            if ((primero > 0 ? 1 : 0) + segundo > necesita) {
                necesita = (primero > 0 ? 1 : 0) + segundo;
            }
            necesita = necesita > 1 ? necesita : 1;
        }
        tamano += medidas.nodo[i.indice].tamano + medidas.nodo[d.indice].tamano;
    } else if (forma == FORMA_LLAMADA && aridad_de(nodo) > 1) {
        mide_argumentos(nodo, medidas, necesita, sin_x, tamano);
    } else {  // FORMA_UNARIA or FORMA_LLAMADA of one argument
        const Medida d = mide(nodo->derecho, medidas);
        sin_x = d.sin_x;
        // Unary plus takes no slot of its own: it passes its operand on.
        const bool en_sitio = forma == FORMA_UNARIA && nodo->operador == '+';
        necesita = sin_x ? 0 : (en_sitio ? d.necesita : (d.necesita > 1 ? d.necesita : 1));
        tamano += medidas.nodo[d.indice].tamano;
    }
    const int indice = medidas.nodos++;
    medidas.nodo[indice] = {tamano, static_cast<uint8_t>(necesita > 255 ? 255 : necesita), sin_x};
    return {indice, necesita, sin_x};
}

Instruccion &emite(Programa &programa, Codigo codigo, uint8_t destino) {
    Instruccion &instruccion = programa.instrucciones[programa.cuantas++];
    instruccion.codigo = codigo;
    instruccion.operacion = SUMA;
    instruccion.destino = destino;
    instruccion.a = {CONSTANTE, 0, 0, 0.0};
    instruccion.b = {CONSTANTE, 0, 0, 0.0};
    instruccion.c = {CONSTANTE, 0, 0, 0.0};
    instruccion.aridad = 0;
    instruccion.rutina = nullptr;
    return instruccion;
}

Operando traduce(const arbol *nodo, int indice, int libre, const Medidas &medidas,
                 Programa &programa);

// A call of several arguments, into slot `libre`: each argument's place in
// the walk's order is the last's just before the call, each other's before
// the subtree of the one after it. Apart from traduce, so that its frame,
// one per level of the tree, stays small.
__attribute__((noinline)) void traduce_argumentos(const arbol *nodo, int ultimo, int libre,
                                                  const Medidas &medidas, Programa &programa) {
    const arbol *args[3];
    const int k = argumentos(nodo, args);
    int indices[3];
    indices[k - 1] = ultimo;
    for (int i = k - 1; i > 0; --i) {
        indices[i - 1] = indices[i] - static_cast<int>(medidas.nodo[indices[i]].tamano);
    }
    Operando ops[3] = {};
    int usadas = 0;
    for (int i = 0; i < k; ++i) {
        ops[i] = traduce(args[i], indices[i], libre + usadas, medidas, programa);
        usadas += ops[i].origen == DE_RANURA ? 1 : 0;
    }
    Instruccion &instruccion = emite(programa, VARIAS, static_cast<uint8_t>(libre));
    instruccion.a = ops[0];
    instruccion.b = ops[1];
    instruccion.c = k == 3 ? ops[2] : Operando{CONSTANTE, 0, 0, 0.0};
    instruccion.aridad = static_cast<uint8_t>(k);
    instruccion.rutina = nodo->rutina;
}

// Third walk: the operations that leave the subtree's value in slot
// `libre` (or name x or a constant, which take no slot), using only slots
// from `libre` on. `indice` is the node's place in the second walk's
// order; its right child comes just before it, and its left child before
// the right child's subtree.
Operando traduce(const arbol *nodo, int indice, int libre, const Medidas &medidas,
                 Programa &programa) {
    if (medidas.nodo[indice].sin_x) {
        return {CONSTANTE, 0, 0, arbol_calcula(nodo, 0.0, medidas.plenos)};
    }
    const Forma forma = forma_de(nodo);
    if (forma == FORMA_VARIABLE) {
        if (es_del_anfitrion(nodo)) {
            programa.lee_variables = true;
            return {DE_VARIABLE, 0, static_cast<uint32_t>(numero_de_variable(nodo)), 0.0};
        }
        return {DE_X, 0, 0, 0.0};
    }
    const int derecho = indice - 1;
    const auto ranura = static_cast<uint8_t>(libre);
    if (libre + 1 > programa.ranuras) {
        programa.ranuras = libre + 1;
    }
    if (forma == FORMA_LLAMADA && aridad_de(nodo) > 1) {
        traduce_argumentos(nodo, derecho, libre, medidas, programa);
        return {DE_RANURA, ranura, 0, 0.0};
    }
    if (forma == FORMA_LLAMADA) {
        const Operando b = traduce(nodo->derecho, derecho, libre, medidas, programa);
        const funcion_rutina rutina = nodo->rutina;
        const Codigo codigo = rutina == &raiz_cuadrada ? RAIZ
                              : rutina == &absoluto    ? ABSOLUTO
                                                       : RUTINA;
        Instruccion &instruccion = emite(programa, codigo, ranura);
        instruccion.b = b;
        instruccion.rutina = rutina;
        return {DE_RANURA, ranura, 0, 0.0};
    }
    if (forma == FORMA_UNARIA) {
        const Operando b = traduce(nodo->derecho, derecho, libre, medidas, programa);
        if (nodo->operador == '+') {
            return b;  // unary plus leaves the value as it is
        }
        emite(programa, OPUESTO, ranura).b = b;
        return {DE_RANURA, ranura, 0, 0.0};
    }
    // FORMA_BINARIA: the first walk let no other shape through.
    const int izquierdo = derecho - static_cast<int>(medidas.nodo[derecho].tamano);
    Operando a{};
    Operando b{};
    if (medidas.nodo[izquierdo].necesita >= medidas.nodo[derecho].necesita) {
        a = traduce(nodo->izquierdo, izquierdo, libre, medidas, programa);
        b = traduce(nodo->derecho, derecho, libre + (a.origen == DE_RANURA ? 1 : 0), medidas,
                    programa);
    } else {
        b = traduce(nodo->derecho, derecho, libre, medidas, programa);
        a = traduce(nodo->izquierdo, izquierdo, libre + (b.origen == DE_RANURA ? 1 : 0), medidas,
                    programa);
    }
    Instruccion &instruccion = emite(programa, BINARIA, ranura);
    instruccion.operacion = static_cast<Operacion>(nodo->operador);
    instruccion.a = a;
    instruccion.b = b;
    return {DE_RANURA, ranura, 0, 0.0};
}

}  // namespace

// The most variables a tree may number past its table's before the
// translation gives up on it (only a caller's own tree can).
constexpr std::size_t kMaxVariablesAjenas = 1 << 16;

Traduccion traduce_arbol(const arbol *raiz, bool estricta, int max_nodos, Programa &programa,
                         const Entradas &entradas) {
    std::size_t tope = 0;
    const long nodos = cuenta(raiz, estricta, max_nodos, 0, 0, tope);
    if (nodos == -1) {
        return NO_EVALUA;
    }
    if (nodos == -3) {
        return PROFUNDO;
    }
    // The walks index nodes with int: a tree of more than INT32_MAX / 2
    // nodes, which only a caller's own tree can be, is refused as too large.
    if (nodos < 0 || nodos > INT32_MAX / 2) {
        return DEMASIADO;
    }
    if (tope > entradas.variables + kMaxVariablesAjenas) {
        return NO_EVALUA;
    }
    const auto n = static_cast<std::size_t>(nodos);
    auto *memoria = new (std::nothrow) MedidaNodo[n];
    auto *instrucciones = new (std::nothrow) Instruccion[n];
    auto *plenos = tope > 0 ? new (std::nothrow) double[tope] : nullptr;
    if (memoria == nullptr || instrucciones == nullptr || (tope > 0 && plenos == nullptr)) {
        delete[] memoria;
        delete[] instrucciones;
        delete[] plenos;
        return SIN_MEMORIA;
    }
    for (std::size_t i = 0; i < tope; ++i) {
        const bool dado = i < entradas.variables && entradas.valores != nullptr;
        plenos[i] = dado ? entradas.valores[i] : NAN;
    }
    Medidas medidas{memoria, 0, entradas, plenos};
    const Medida medida = mide(raiz, medidas);
    if (medida.necesita > kMaxRanuras) {
        delete[] memoria;
        delete[] instrucciones;
        delete[] plenos;
        return DEMASIADO;
    }
    programa.instrucciones = instrucciones;
    programa.cuantas = 0;
    programa.ranuras = 0;
    programa.lee_variables = false;
    programa.resultado = traduce(raiz, medida.indice, 0, medidas, programa);
    delete[] memoria;
    delete[] plenos;
    if (programa.cuantas == 0) {
        delete[] programa.instrucciones;
        programa.instrucciones = nullptr;
    }
    return TRADUCIDO;
}

void programa_libera(Programa &programa) {
    delete[] programa.instrucciones;
    programa = Programa{};
}

}  // namespace funcion_interno
