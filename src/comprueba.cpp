// The structure check: one walk over a finished tree that hands every fault
// to the caller's reporter, in a fixed order, and changes nothing. The
// reporter travels down the walk, so checks may run on any number of
// threads, of one tree or of several. The walk keeps its pending steps in
// memory, not on the stack: a caller's tree may be of any depth.
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "reglas.h"
#include "variables.h"

namespace {

// One step of the walk: a node to visit, or, with `mensaje`, a fault to
// report at `posicion`.
struct Paso {
    const arbol *nodo;
    const char *mensaje;
    int posicion;
};

// The steps still to take, last first. A caller's tree may be far deeper
// than a text makes one, so the walk keeps them here instead of on the
// stack: the first ones in place, the rest in memory that doubles as it
// fills.
class Pendientes {
  public:
    Pendientes() = default;
    Pendientes(const Pendientes &) = delete;
    Pendientes &operator=(const Pendientes &) = delete;
    ~Pendientes() {
        if (pasos_ != propios_) {
            std::free(pasos_);
        }
    }

    bool vacia() const { return cuantos_ == 0; }
    Paso saca() { return pasos_[--cuantos_]; }

    // False, adding nothing, when memory runs out.
    bool mete(const Paso &paso) {
        if (cuantos_ == capacidad_ && !crece()) {
            return false;
        }
        pasos_[cuantos_++] = paso;
        return true;
    }

  private:
    bool crece() {
        const std::size_t capacidad = 2 * capacidad_;
        void *memoria = std::malloc(capacidad * sizeof(Paso));
        if (memoria == nullptr) {
            return false;
        }
        auto *pasos = static_cast<Paso *>(memoria);
        std::copy(pasos_, pasos_ + cuantos_, pasos);
        if (pasos_ != propios_) {
            std::free(pasos_);
        }
        pasos_ = pasos;
        capacidad_ = capacidad;
        return true;
    }

    static constexpr std::size_t kPropios = 64;
    Paso propios_[kPropios] = {};
    Paso *pasos_ = propios_;
    std::size_t capacidad_ = kPropios;
    std::size_t cuantos_ = 0;
};

// The arguments of a call of several along its chain of commas, counted
// whether or not each comma has both its operands (which the commas' own
// steps report).
int cuenta_argumentos(const arbol *llamada) {
    int cuantos = 1;
    for (const arbol *nodo = llamada->derecho; funcion_interno::es_coma(nodo);
         nodo = nodo->izquierdo) {
        ++cuantos;
    }
    return cuantos;
}

// The steps of one node, in the order in which they are taken; at most four.
// `anexo` holds the messages of the tree's host routines of several
// arguments.
int pasos_de(const arbol *nodo, Paso (&pasos)[4], const funcion_interno::Anexo *anexo) {
    int n = 0;
    const auto informa = [&](const char *mensaje) {
        pasos[n++] = {nullptr, mensaje, nodo->posicion};
    };
    const auto visita = [&](const arbol *hijo) { pasos[n++] = {hijo, nullptr, 0}; };
    switch (nodo->tipo) {
        case VACIO:
            // An empty root holds the end of its text.
            informa("Bad Tree");
            break;
        case NUMERO:
        case VARIABLE:
        case FUNCION_NODO_ANFITRION:
            if (nodo->izquierdo != nullptr) {
                informa("Missing Operator");
                visita(nodo->izquierdo);
            }
            if (nodo->derecho != nullptr) {
                informa("Missing Operator");
                visita(nodo->derecho);
            }
            break;
        case OPERADOR:
            if (nodo->derecho != nullptr) {
                visita(nodo->derecho);
            } else {
                informa("Missing Second Operator");
            }
            if (nodo->izquierdo != nullptr) {
                visita(nodo->izquierdo);
            } else if (!funcion_interno::admite_unario(nodo->operador)) {
                // Without a left operand "+" and "-" are unary; the others are short.
                informa("Missing First Operator");
            }
            break;
        case FUNCION:
            if (nodo->rutina == nullptr) {
                // The spelling "Unknow" is part of the contract: callers and
                // the console's users match the message as it is.
                informa("Unknow Function");
            } else if (funcion_interno::aridad_de(nodo) > 1 &&
                       cuenta_argumentos(nodo) != funcion_interno::aridad_de(nodo)) {
                informa(funcion_interno::mensaje_de_aridad(nodo->rutina, anexo));
            }
            if (nodo->izquierdo != nullptr) {
                // The left subtree is reported as a whole, not checked inside.
                informa("Missing Operator");
            }
            if (nodo->derecho != nullptr) {
                visita(nodo->derecho);
            } else {
                informa("Missing Argument");
            }
            break;
        default:
            break;
    }
    return n;
}

// The walk, for either kind of reporter: `f_error(message, position)`, depth
// first, each node's steps in order. Where memory for the pending steps
// runs out, "Bad Tree" at the node reached ends the walk.
template <typename Informa>
void arbol_comprueba(const arbol *raiz, const Informa &f_error) {
    const funcion_interno::PtrAnexo anexo = funcion_interno::anexo_de(raiz);
    Pendientes pendientes;
    Paso paso{raiz, nullptr, 0};
    for (;;) {
        if (paso.mensaje != nullptr) {
            f_error(paso.mensaje, paso.posicion);
        } else {
            Paso pasos[4];
            const int n = pasos_de(paso.nodo, pasos, anexo.get());
            for (int i = n - 1; i >= 0; --i) {
                if (!pendientes.mete(pasos[i])) {
                    f_error("Bad Tree", paso.nodo->posicion);
                    return;
                }
            }
        }
        if (pendientes.vacia()) {
            return;
        }
        paso = pendientes.saca();
    }
}

}  // namespace

extern "C" {

void function_syntax_check(const arbol *handle, funcion_reporter reporter) {
    arbol_comprueba(handle, reporter);
}

void function_syntax_check_with(const arbol *handle, funcion_reporter_with reporter,
                                void *context) {
    arbol_comprueba(handle, [reporter, context](const char *mensaje, int posicion) {
        reporter(context, mensaje, posicion);
    });
}

}  // extern "C"
