// The derivative as a tree: the rules of differentiation over the
// language's nodes, each routine's rule taken from its row of the routine
// table. Every node is its own allocation, as in the trees that
// function_parse builds; a builder that fails releases what it was given,
// so nothing is left when memory runs out. Constants are folded with the
// walk's own arithmetic.
#include <math.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "intervalo.h"
#include "reglas.h"
#include "rutinas.h"
#include "variables.h"

namespace funcion_interno {

namespace {

// What a derivation carries: the variable it derives by, and the first
// failure met.
struct Derivacion {
    int error;   // FUNCION_OK, FUNCION_NO_MEMORY or FUNCION_NO_DERIVATIVE
    bool por_x;  // by x, or else by the host's variable `objetivo`
    std::size_t objetivo;
};

arbol *nodo_nuevo(Derivacion &d) {
    arbol *nodo = new (std::nothrow) arbol();
    if (nodo == nullptr && d.error == FUNCION_OK) {
        d.error = FUNCION_NO_MEMORY;
    }
    return nodo;
}

void libera(arbol *nodo) { function_destroy(nodo); }

bool es_numero(const arbol *nodo, double v) { return nodo->tipo == NUMERO && nodo->valor == v; }

arbol *numero(Derivacion &d, double v) {
    arbol *nodo = nodo_nuevo(d);
    if (nodo != nullptr) {
        nodo->tipo = NUMERO;
        nodo->valor = v;
    }
    return nodo;
}

// A node over its children, which it takes; null (and both released) when
// either is null or memory runs out.
arbol *une(Derivacion &d, int32_t tipo, char operador, funcion_rutina rutina, arbol *izquierdo,
           arbol *derecho) {
    arbol *nodo = derecho != nullptr ? nodo_nuevo(d) : nullptr;
    if (nodo == nullptr) {
        libera(izquierdo);
        libera(derecho);
        return nullptr;
    }
    nodo->tipo = tipo;
    nodo->operador = operador;
    nodo->rutina = rutina;
    nodo->izquierdo = izquierdo;
    nodo->derecho = derecho;
    if (tipo == OPERADOR) {
        const FilaOperador *fila = fila_operador(operador);
        nodo->prioridad = fila != nullptr ? fila->prioridad : 0;
    }
    // A node over constants alone becomes its value.
    const bool constante =
        derecho->tipo == NUMERO && (izquierdo == nullptr || izquierdo->tipo == NUMERO);
    if (constante) {
        const double valor = arbol_calcula(nodo, 0.0);
        libera(nodo);
        return numero(d, valor);
    }
    return nodo;
}

arbol *menos(Derivacion &d, arbol *a) {
    if (a != nullptr && forma_de(a) == FORMA_UNARIA && a->operador == '-') {
        arbol *dentro = a->derecho;
        a->derecho = nullptr;
        libera(a);
        return dentro;
    }
    return une(d, OPERADOR, '-', nullptr, nullptr, a);
}

arbol *binario(Derivacion &d, char operador, arbol *l, arbol *r) {
    if (l == nullptr || r == nullptr) {
        libera(l);
        libera(r);
        return nullptr;
    }
    // What is free: no + 0, - 0, * 1, * 0, / 1, ^ 1, ^ 0.
    const auto queda = [](arbol *conservado, arbol *descartado) {
        libera(descartado);
        return conservado;
    };
    switch (operador) {
        case SUMA:
            if (es_numero(l, 0)) {
                return queda(r, l);
            }
            if (es_numero(r, 0)) {
                return queda(l, r);
            }
            break;
        case RESTA:
            if (es_numero(r, 0)) {
                return queda(l, r);
            }
            if (es_numero(l, 0)) {
                libera(l);
                return menos(d, r);
            }
            break;
        case PRODUCTO:
            if (es_numero(l, 0) || es_numero(r, 0)) {
                libera(l);
                libera(r);
                return numero(d, 0.0);
            }
            if (es_numero(l, 1)) {
                return queda(r, l);
            }
            if (es_numero(r, 1)) {
                return queda(l, r);
            }
            if (es_numero(l, -1)) {
                libera(l);
                return menos(d, r);
            }
            if (es_numero(r, -1)) {
                libera(r);
                return menos(d, l);
            }
            break;
        case COCIENTE:
            if (es_numero(r, 1)) {
                return queda(l, r);
            }
            break;
        case POTENCIA:
            if (es_numero(r, 1)) {
                return queda(l, r);
            }
            if (es_numero(r, 0)) {
                libera(l);
                libera(r);
                return numero(d, 1.0);
            }
            break;
        default:
            break;
    }
    return une(d, OPERADOR, operador, nullptr, l, r);
}

arbol *llamada(Derivacion &d, funcion_rutina rutina, arbol *argumento) {
    return une(d, FUNCION, 0, rutina, nullptr, argumento);
}

// A call of a routine of k arguments over them, which it takes: the chain
// of commas, then the call; null (and every argument released) when one is
// null or memory runs out. Never folded: the commas are no operation.
arbol *llamada_varias(Derivacion &d, funcion_rutina rutina, int k, arbol *const (&args)[3]) {
    // The call's node and its commas first, so that a failure leaves every
    // piece loose and released alike.
    arbol *nodos[3] = {};
    bool completos = true;
    for (int i = 0; i < k; ++i) {
        nodos[i] = nodo_nuevo(d);
        completos = completos && nodos[i] != nullptr && args[i] != nullptr;
    }
    if (!completos) {
        for (int i = 0; i < k; ++i) {
            libera(nodos[i]);
            libera(args[i]);
        }
        return nullptr;
    }
    arbol *cadena = args[0];
    for (int i = 1; i < k; ++i) {
        arbol *coma = nodos[i];
        coma->tipo = OPERADOR;
        coma->operador = kComa;
        coma->prioridad = kPrioridadComa;
        coma->izquierdo = cadena;
        coma->derecho = args[i];
        cadena = coma;
    }
    arbol *nodo = nodos[0];
    nodo->tipo = FUNCION;
    nodo->rutina = rutina;
    nodo->variable = static_cast<char>(k);
    nodo->derecho = cadena;
    return nodo;
}

// Whether a variable node is the one derived by.
bool es_objetivo(const Derivacion &d, const arbol *nodo) {
    return es_del_anfitrion(nodo) ? !d.por_x && numero_de_variable(nodo) == d.objetivo : d.por_x;
}

// Whether the subtree holds a variable that `d` derives by (with d null:
// any variable, x or a host's), so that it is not a constant.
bool depende(const Derivacion *d, const arbol *nodo) {
    switch (forma_de(nodo)) {
        case FORMA_VARIABLE:
            return d == nullptr || es_objetivo(*d, nodo);
        case FORMA_BINARIA:
            return depende(d, nodo->izquierdo) || depende(d, nodo->derecho);
        case FORMA_LLAMADA:
            if (aridad_de(nodo) > 1) {
                const arbol *args[3];
                const int k = argumentos(nodo, args);
                bool alguno = false;
                for (int i = 0; i < k; ++i) {
                    alguno = alguno || depende(d, args[i]);
                }
                return alguno;
            }
            return depende(d, nodo->derecho);
        case FORMA_UNARIA:
            return depende(d, nodo->derecho);
        default:
            return false;
    }
}
bool depende(const Derivacion &d, const arbol *nodo) { return depende(&d, nodo); }
bool constante(const arbol *nodo) { return !depende(nullptr, nodo); }

// A copy of the subtree in which each x is a copy of `u` (null: x stays),
// built by the simplifying builders; without x, its value.
arbol *copia(Derivacion &d, const arbol *nodo, const arbol *u) {
    if (u == nullptr && constante(nodo)) {
        return numero(d, arbol_calcula(nodo, 0.0));
    }
    switch (forma_de(nodo)) {
        case FORMA_NUMERO:
            return numero(d, nodo->valor);
        case FORMA_VARIABLE:
            if (u != nullptr) {
                return copia(d, u, nullptr);
            } else {
                // x, or a host's variable with its number.
                arbol *x = nodo_nuevo(d);
                if (x != nullptr) {
                    x->tipo = nodo->tipo;
                    x->variable = es_del_anfitrion(nodo) ? '\0' : 'x';
                    x->valor = es_del_anfitrion(nodo) ? nodo->valor : 0.0;
                }
                return x;
            }
        case FORMA_UNARIA: {
            arbol *a = copia(d, nodo->derecho, u);
            return nodo->operador == '-' ? menos(d, a) : a;
        }
        case FORMA_BINARIA:
            return binario(d, nodo->operador, copia(d, nodo->izquierdo, u),
                           copia(d, nodo->derecho, u));
        case FORMA_LLAMADA:
            if (aridad_de(nodo) > 1) {
                const arbol *args[3];
                const int k = argumentos(nodo, args);
                arbol *copias[3] = {};
                for (int i = 0; i < k; ++i) {
                    copias[i] = copia(d, args[i], u);
                }
                return llamada_varias(d, nodo->rutina, k, copias);
            }
            return llamada(d, nodo->rutina, copia(d, nodo->derecho, u));
        case FORMA_INVALIDA:
            break;
    }
    return nullptr;  // arbol_sano let no other shape through
}

arbol *deriva(Derivacion &d, const arbol *nodo);

// The derivative of a call of several arguments, by the routine's kind:
// min and max take the derivative of the argument they take, where(c, a,
// b) is where(c, a', b'), and the others by their formulas.
arbol *deriva_varias(Derivacion &d, const arbol *nodo, const FilaRutina &fila) {
    const arbol *args[3];
    argumentos(nodo, args);
    const arbol *u = args[0];
    const arbol *v = args[1];
    const auto c = [&d](const arbol *a) { return copia(d, a, nullptr); };
    const funcion_rutina donde_rutina = como_rutina<funcion_rutina>(&donde);
    switch (fila.piezas) {
        case MINIMO_DE:
        case MAXIMO_DE: {
            // min(u, v) is u where v - u > 0; max(u, v) where u - v > 0.
            const bool es_minimo = fila.piezas == MINIMO_DE;
            arbol *const partes[3] = {binario(d, RESTA, c(es_minimo ? v : u), c(es_minimo ? u : v)),
                                      deriva(d, u), deriva(d, v)};
            return llamada_varias(d, donde_rutina, 3, partes);
        }
        case DONDE: {
            arbol *const partes[3] = {c(args[0]), deriva(d, args[1]), deriva(d, args[2])};
            return llamada_varias(d, donde_rutina, 3, partes);
        }
        case HIPOTENUSA: {
            // (u u' + v v') / hypot(u, v)
            arbol *const partes[3] = {c(u), c(v), nullptr};
            return binario(d, COCIENTE,
                           binario(d, SUMA, binario(d, PRODUCTO, c(u), deriva(d, u)),
                                   binario(d, PRODUCTO, c(v), deriva(d, v))),
                           llamada_varias(d, nodo->rutina, 2, partes));
        }
        case ARCOTANGENTE2:
            // atan2(u, v)' = (v u' - u v') / (u u + v v)
            return binario(d, COCIENTE,
                           binario(d, RESTA, binario(d, PRODUCTO, c(v), deriva(d, u)),
                                   binario(d, PRODUCTO, c(u), deriva(d, v))),
                           binario(d, SUMA, binario(d, PRODUCTO, c(u), c(u)),
                                   binario(d, PRODUCTO, c(v), c(v))));
        case RESTO:
            // fmod(u, v)' = u' - trunc(u / v) v'
            return binario(
                d, RESTA, deriva(d, u),
                binario(d, PRODUCTO, llamada(d, &truncado, binario(d, COCIENTE, c(u), c(v))),
                        deriva(d, v)));
        default:
            break;
    }
    if (d.error == FUNCION_OK) {
        d.error = FUNCION_NO_DERIVATIVE;
    }
    return nullptr;
}

// f(u)' = f'(u) * u', f' from the routine's row.
arbol *deriva_llamada(Derivacion &d, const arbol *nodo) {
    const FilaRutina *fila = fila_rutina(nodo->rutina);
    if (fila != nullptr && aridad_de(nodo) > 1) {
        return deriva_varias(d, nodo, *fila);
    }
    if (fila == nullptr || aridad_de(nodo) > 1) {
        if (d.error == FUNCION_OK) {
            d.error = FUNCION_NO_DERIVATIVE;
        }
        return nullptr;
    }
    int error = FUNCION_OK;
    arbol *plantilla = function_parse(fila->derivada, std::strlen(fila->derivada), &error);
    if (plantilla == nullptr) {
        if (d.error == FUNCION_OK) {
            d.error = FUNCION_NO_MEMORY;
        }
        return nullptr;
    }
    arbol *exterior = copia(d, plantilla, nodo->derecho);
    libera(plantilla);
    return binario(d, PRODUCTO, exterior, deriva(d, nodo->derecho));
}

arbol *deriva_potencia(Derivacion &d, const arbol *nodo);

arbol *deriva(Derivacion &d, const arbol *nodo) {
    if (!depende(d, nodo)) {
        return numero(d, 0.0);
    }
    switch (forma_de(nodo)) {
        case FORMA_VARIABLE:
            return numero(d, 1.0);
        case FORMA_UNARIA: {
            arbol *a = deriva(d, nodo->derecho);
            return nodo->operador == '-' ? menos(d, a) : a;
        }
        case FORMA_LLAMADA:
            return deriva_llamada(d, nodo);
        case FORMA_BINARIA:
            break;
        default:
            return nullptr;
    }
    const arbol *u = nodo->izquierdo;
    const arbol *v = nodo->derecho;
    switch (nodo->operador) {
        case SUMA:
        case RESTA:
            return binario(d, nodo->operador, deriva(d, u), deriva(d, v));
        case PRODUCTO:
            return binario(d, SUMA, binario(d, PRODUCTO, deriva(d, u), copia(d, v, nullptr)),
                           binario(d, PRODUCTO, copia(d, u, nullptr), deriva(d, v)));
        case COCIENTE:
            if (!depende(d, v)) {
                return binario(d, COCIENTE, deriva(d, u), copia(d, v, nullptr));
            }
            // (u'v - uv') / v^2
            return binario(
                d, COCIENTE,
                binario(d, RESTA, binario(d, PRODUCTO, deriva(d, u), copia(d, v, nullptr)),
                        binario(d, PRODUCTO, copia(d, u, nullptr), deriva(d, v))),
                binario(d, POTENCIA, copia(d, v, nullptr), numero(d, 2.0)));
        default:  // POTENCIA
            return deriva_potencia(d, nodo);
    }
}

// (u^v)' by what depends on the variable derived by: the exponent alone,
// the base alone, or both.
arbol *deriva_potencia(Derivacion &d, const arbol *nodo) {
    const arbol *u = nodo->izquierdo;
    const arbol *v = nodo->derecho;
    if (!depende(d, v) && !constante(v)) {
        // v * u^(v-1) * u', v holding what is not derived by
        return binario(d, PRODUCTO,
                       binario(d, PRODUCTO, copia(d, v, nullptr),
                               binario(d, POTENCIA, copia(d, u, nullptr),
                                       binario(d, RESTA, copia(d, v, nullptr), numero(d, 1.0)))),
                       deriva(d, u));
    }
    if (!depende(d, v)) {
        const double c = arbol_calcula(v, 0.0);
        if (std::isfinite(c) && std::fabs(c) >= 0x1p53) {
            // c - 1 rounds back to c from 2^53 up: an even exponent for an
            // odd one, and the wrong sign below 0. c * u^c / u * u' instead
            // (undefined at u = 0, where it is 0: a loss of the derivative's
            // value at one point, never of its sign).
            return binario(
                d, PRODUCTO,
                binario(d, PRODUCTO, numero(d, c),
                        binario(d, COCIENTE, copia(d, nodo, nullptr), copia(d, u, nullptr))),
                deriva(d, u));
        }
        // c * u^(c-1) * u', c - 1 by the walk's own subtraction
        return binario(
            d, PRODUCTO,
            binario(d, PRODUCTO, numero(d, c),
                    binario(d, POTENCIA, copia(d, u, nullptr), numero(d, opera<RESTA>(c, 1.0)))),
            deriva(d, u));
    }
    // The natural logarithm, the routine that the reader's "log" names.
    const funcion_rutina logaritmo = &::log;
    if (!depende(d, u)) {
        // u^v * log(u) * v'
        return binario(d, PRODUCTO,
                       binario(d, PRODUCTO, copia(d, nodo, nullptr),
                               llamada(d, logaritmo, copia(d, u, nullptr))),
                       deriva(d, v));
    }
    // u^v * (v' * log(u) + v * u' / u)
    return binario(
        d, PRODUCTO, copia(d, nodo, nullptr),
        binario(d, SUMA,
                binario(d, PRODUCTO, deriva(d, v), llamada(d, logaritmo, copia(d, u, nullptr))),
                binario(d, COCIENTE, binario(d, PRODUCTO, copia(d, v, nullptr), deriva(d, u)),
                        copia(d, u, nullptr))));
}

}  // namespace

}  // namespace funcion_interno

namespace funcion_interno {

namespace {

// The derivative of the tree by x or by the host's variable number
// `objetivo`, registered with the tree's variables; null with the reason.
arbol *derivada_por(const arbol *handle, bool por_x, std::size_t objetivo, int &motivo) {
    motivo = arbol_estado(handle);
    if (motivo != FUNCION_OK) {
        return nullptr;
    }
    Derivacion d{FUNCION_OK, por_x, objetivo};
    arbol *raiz = deriva(d, handle);
    if (raiz == nullptr || d.error != FUNCION_OK) {
        function_destroy(raiz);
        motivo = d.error != FUNCION_OK ? d.error : FUNCION_NO_MEMORY;
        return nullptr;
    }
    if (PtrAnexo variables = anexo_de(handle)) {
        if (!registra_anexo(raiz, std::move(variables))) {
            function_destroy(raiz);
            motivo = FUNCION_NO_MEMORY;
            return nullptr;
        }
    }
    return raiz;
}

}  // namespace

}  // namespace funcion_interno

extern "C" {

arbol *function_derivative(const arbol *handle, int *error) {
    int motivo = FUNCION_OK;
    arbol *raiz = funcion_interno::derivada_por(handle, true, 0, motivo);
    if (error != nullptr) {
        *error = motivo;
    }
    return raiz;
}

arbol *function_derivative_by(const arbol *handle, const char *name, int *error) {
    using namespace funcion_interno;
    int motivo = handle != nullptr ? FUNCION_BAD_NAME : FUNCION_FAULTY;
    arbol *raiz = nullptr;
    const std::string_view nombre = name != nullptr ? name : "";
    if (handle != nullptr && nombre == "x") {
        raiz = derivada_por(handle, true, 0, motivo);
    } else if (const PtrAnexo variables = anexo_de(handle)) {
        for (std::size_t i = 0; i < variables->nombres.size(); ++i) {
            if (variables->nombres[i] == nombre) {
                raiz = derivada_por(handle, false, i, motivo);
                break;
            }
        }
    }
    if (error != nullptr) {
        *error = motivo;
    }
    return raiz;
}

}  // extern "C"
