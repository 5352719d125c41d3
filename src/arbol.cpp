// The expression tree: function_create inserts one node per token by its
// binding level along the right-hand edge, function_destroy releases the
// nodes. A build keeps its reader and parenthesis offset in locals, so
// builds on different threads never meet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "lector.h"
#include "nombres.h"
#include "reglas.h"
#include "variables.h"

namespace funcion_interno {

void termina() {
    std::fflush(nullptr);
    std::exit(255);
}

}  // namespace funcion_interno

namespace {

// A node with every field zero or null, so of kind VACIO; null when memory
// runs out. No exception leaves the module.
arbol *arbol_crea() { return new (std::nothrow) arbol(); }

// The binding level of an operator character; -1 for any other.
int32_t prioridad_de(char operador) {
    const funcion_interno::FilaOperador *fila = funcion_interno::fila_operador(operador);
    return fila != nullptr ? fila->prioridad : -1;
}

// A node for a token other than the end and the parentheses: the kind, the
// one field that the kind uses, the binding level and the position.
arbol *nodo_de(const funcion_interno::Token &token, int32_t prioridad_global) {
    arbol *nodo = arbol_crea();
    if (nodo == nullptr) {
        return nullptr;
    }
    nodo->tipo = token.tipo;
    switch (token.tipo) {
        case NUMERO:
            nodo->valor = token.valor;
            break;
        case VARIABLE:
            nodo->variable = token.variable;
            break;
        case FUNCION_NODO_ANFITRION:
            nodo->valor = token.valor;  // its number
            break;
        case OPERADOR:
            nodo->operador = token.operador;
            break;
        default:  // FUNCION
            nodo->rutina = token.rutina;
            nodo->variable = static_cast<char>(token.aridad);  // 2 or 3 for several arguments
            break;
    }
    const bool coma = token.tipo == OPERADOR && token.operador == funcion_interno::kComa;
    nodo->prioridad = (token.tipo != OPERADOR ? 0
                       : coma                 ? funcion_interno::kPrioridadComa
                                              : prioridad_de(token.operador)) +
                      prioridad_global;
    nodo->posicion = token.posicion;
    return nodo;
}

// Inserts a fresh, childless node along the right-hand edge. A newcomer
// whose level is greater than or equal to a node's takes that node's place
// and the node becomes its left child: ties group from the left. The root's
// storage never moves: when the newcomer goes on top, the old root's
// contents move down into another node instead.
void arbol_mete(arbol *raiz, arbol *nodo) {
    if (raiz->tipo == VACIO) {
        *raiz = *nodo;
        delete nodo;
        return;
    }
    arbol *padre = nullptr;
    arbol *actual = raiz;
    while (actual != nullptr && nodo->prioridad < actual->prioridad) {
        padre = actual;
        actual = padre->derecho;
    }
    if (actual == nullptr) {
        padre->derecho = nodo;
    } else if (padre != nullptr) {
        nodo->izquierdo = actual;
        padre->derecho = nodo;
    } else {
        // The newcomer's storage takes the old root's contents and becomes
        // the left child; the root takes the newcomer's fields. Same tree as
        // copying the old root into a fresh node, one allocation less.
        const arbol nuevo = *nodo;
        *nodo = *raiz;
        *raiz = nuevo;
        raiz->izquierdo = nodo;
    }
}

// Releases the tree in constant space, whatever its depth: a node with a
// left child is turned right (the child takes its place, the node becomes
// the child's right subtree), so that the node on top never has one and
// goes, its right subtree taking its place.
void arbol_destruye(arbol *nodo) {
    while (nodo != nullptr) {
        arbol *izquierdo = nodo->izquierdo;
        if (izquierdo != nullptr) {
            nodo->izquierdo = izquierdo->derecho;
            izquierdo->derecho = nodo;
            nodo = izquierdo;
        } else {
            arbol *derecho = nodo->derecho;
            delete nodo;
            nodo = derecho;
        }
    }
}

// The calls of several arguments open at the place read, by the offset of
// their parentheses: a comma at the level of the innermost one separates
// its arguments, and becomes the comma operator; anywhere else it stays an
// unrecognised character. Only a host's table holds such routines, so a
// text read without one never meets this.
class Llamadas {
  public:
    // Takes the token (before the build does), turning a separating comma
    // into its operator.
    void sigue(funcion_interno::Token &token, const char *texto, int32_t prioridad_global) {
        const bool abre = token.tipo == OPERADOR && token.operador == '(';
        if (abre && tras_varias_ && cuantas_ < kMax) {
            niveles_[cuantas_++] = prioridad_global - 10;
        } else if (token.tipo == OPERADOR && token.operador == ')' && cuantas_ > 0 &&
                   niveles_[cuantas_ - 1] == prioridad_global) {
            --cuantas_;
        } else if (token.tipo == FUNCION && token.rutina == nullptr && cuantas_ > 0 &&
                   texto[token.posicion] == funcion_interno::kComa &&
                   niveles_[cuantas_ - 1] == prioridad_global) {
            token.tipo = OPERADOR;
            token.operador = funcion_interno::kComa;
        }
        tras_varias_ = token.tipo == FUNCION && token.aridad > 1;
    }

  private:
    // A text holds at most this many parentheses. Left unset: only the
    // first `cuantas_` are ever read, and setting them all would cost each
    // reading as much as a short text's tokens.
    static constexpr int kMax = FUNCION_MAX_TEXTO;
    int32_t niveles_[kMax];  // NOLINT(cppcoreguidelines-pro-type-member-init)
    int cuantas_ = 0;
    bool tras_varias_ = false;  // the token before was a routine of several arguments
};

// The tree of the `largo` bytes at `texto` (at most FUNCION_MAX_TEXTO, no
// NUL among them), read with the host's names `nombres` (or none, when
// null); null, with nothing left allocated, when memory runs out. The tree
// holds the values and routines of the names, never the table.
arbol *arbol_construye(const char *texto, std::size_t largo,
                       const funcion_nombres *nombres = nullptr) {
    funcion_interno::Lector lector;
    funcion_interno::lector_inicia(lector, texto, largo);
    lector.nombres = nombres;
    // Parenthesis offset of this build: -10 per "(", +10 per ")".
    int32_t prioridad_global = 0;
    Llamadas llamadas;
    arbol *raiz = arbol_crea();
    if (raiz == nullptr) {
        return nullptr;
    }
    for (funcion_interno::Token *token = &funcion_interno::siguiente_token(lector);
         token->tipo != VACIO; token = &funcion_interno::siguiente_token(lector)) {
        llamadas.sigue(*token, lector.copia, prioridad_global);
        if (token->tipo == OPERADOR && token->operador == '(') {
            prioridad_global -= 10;
        } else if (token->tipo == OPERADOR && token->operador == ')') {
            prioridad_global += 10;
        } else {
            arbol *nodo = nodo_de(*token, prioridad_global);
            if (nodo == nullptr) {
                arbol_destruye(raiz);
                return nullptr;
            }
            arbol_mete(raiz, nodo);
        }
    }
    if (raiz->tipo == VACIO) {
        // An empty tree keeps the end of its own text, where the check puts
        // its "Bad Tree": the tree, not the most recent build, owns it.
        raiz->posicion = lector.cursor;
    }
    return raiz;
}

// function_parse_with: the tree, or null with the reason in `*error`. Both
// public ways in call this, not each other, so that a shared library's
// function_parse makes no call through its symbol table.
arbol *lee_con_motivo(const char *text, std::size_t length, const funcion_nombres *nombres,
                      int *error) {
    // A null text reads as the empty one.
    const char *texto = text != nullptr ? text : "";
    const std::size_t largo = text != nullptr ? length : 0;
    int motivo = FUNCION_OK;
    arbol *raiz = nullptr;
    if (largo > FUNCION_MAX_TEXTO) {
        motivo = FUNCION_TOO_LONG;
    } else if (std::memchr(texto, '\0', largo) != nullptr) {
        motivo = FUNCION_NUL_BYTE;
    } else {
        raiz = arbol_construye(texto, largo, nombres);
        motivo = raiz != nullptr ? FUNCION_OK : FUNCION_NO_MEMORY;
    }
    // A tree read with variables, or with a host's routines of several
    // arguments, keeps their names and messages beside it.
    if (raiz != nullptr && nombres != nullptr && nombres->anexo != nullptr) {
        if (!funcion_interno::registra_anexo(raiz, nombres->anexo)) {
            arbol_destruye(raiz);
            raiz = nullptr;
            motivo = FUNCION_NO_MEMORY;
        }
    }
    if (error != nullptr) {
        *error = motivo;
    }
    return raiz;
}

}  // namespace

extern "C" {

arbol *function_create(const char *text) {
    // Measure at most one byte past the limit: the text may be far longer.
    std::size_t largo = 0;
    while (text != nullptr && largo <= FUNCION_MAX_TEXTO && text[largo] != '\0') {
        ++largo;
    }
    if (largo > FUNCION_MAX_TEXTO) {
        funcion_interno::termina();
    }
    arbol *raiz = arbol_construye(text, largo);
    if (raiz == nullptr) {
        funcion_interno::termina();  // no memory: the way out of every internal fault
    }
    return raiz;
}

arbol *function_parse(const char *text, size_t length, int *error) {
    return lee_con_motivo(text, length, nullptr, error);
}

arbol *function_parse_with(const char *text, size_t length, const funcion_nombres *names,
                           int *error) {
    return lee_con_motivo(text, length, names, error);
}

void function_destroy(arbol *handle) {
    // Forgotten first: once released, the address may be another tree's.
    funcion_interno::olvida_anexo(handle);
    arbol_destruye(handle);
}

}  // extern "C"
