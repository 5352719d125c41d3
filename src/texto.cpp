// The text of a tree in the language, the way the reader reads it back:
// binding levels from the operator table, ties grouping from the left (so
// a right operand of its own level needs parentheses, "^" too), a unary
// minus that only stands first or after "(", and no blanks (a blank before
// a sign makes the reader take a signed number). Numbers are written in
// their shortest form that reads back to the same double.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "intervalo.h"
#include "reglas.h"
#include "variables.h"

namespace funcion_interno {

namespace {

// The text so far: its whole length, and the part of it that fits.
struct Escritor {
    char *buffer;
    std::size_t tamano;
    std::size_t largo;
    const Anexo *variables;  // the tree's variables' names, or null
};

void pon(Escritor &e, const char *texto, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i, ++e.largo) {
        if (e.largo + 1 < e.tamano) {
            e.buffer[e.largo] = texto[i];
        }
    }
}

void pon(Escritor &e, const char *texto) { pon(e, texto, std::strlen(texto)); }

// The level at which a node's text binds, as the operator table numbers
// them: 0 for what binds like a number, 4 for what starts with a minus.
int nivel(const arbol *nodo) {
    switch (forma_de(nodo)) {
        case FORMA_NUMERO:
            return std::signbit(nodo->valor) && !std::isnan(nodo->valor) ? 4 : 0;
        case FORMA_UNARIA:
            return nodo->operador == '-' ? 4 : nivel(nodo->derecho);
        case FORMA_BINARIA:
            return fila_operador(nodo->operador)->prioridad;
        default:
            return 0;
    }
}

void pon_numero(Escritor &e, double v) {
    if (std::isnan(v)) {
        pon(e, "(0/0)");
        return;
    }
    if (std::signbit(v)) {
        pon(e, "-");
        v = -v;
    }
    if (std::isinf(v)) {
        pon(e, "1e999");  // read as beyond the largest double: infinity
        return;
    }
    char cifras[32];
#ifdef __EMSCRIPTEN__
    // Emscripten's C library formats in the C locale alone, and 17
    // significant digits read back to the same double.
    const int n = std::snprintf(cifras, sizeof cifras, "%.17g", v);
    pon(e, cifras, static_cast<std::size_t>(n));
#else
    // Locale-independent, and the shortest form that reads back the same.
    const std::to_chars_result r = std::to_chars(cifras, cifras + sizeof cifras, v);
    pon(e, cifras, static_cast<std::size_t>(r.ptr - cifras));
#endif
}

void escribe(Escritor &e, const arbol *nodo);

void escribe_entre(Escritor &e, const arbol *nodo, bool parentesis) {
    if (parentesis) {
        pon(e, "(");
    }
    escribe(e, nodo);
    if (parentesis) {
        pon(e, ")");
    }
}

void escribe(Escritor &e, const arbol *nodo) {
    switch (forma_de(nodo)) {
        case FORMA_NUMERO:
            pon_numero(e, nodo->valor);
            break;
        case FORMA_VARIABLE:
            if (!es_del_anfitrion(nodo)) {
                pon(e, "x");
            } else if (e.variables != nullptr &&
                       numero_de_variable(nodo) < e.variables->nombres.size()) {
                pon(e, e.variables->nombres[numero_de_variable(nodo)].c_str());
            } else {
                pon(e, "?");  // a caller's variable with no name: an unknown function
            }
            break;
        case FORMA_UNARIA:
            // Unary plus leaves its operand's value as it is: not written.
            if (nodo->operador == '-') {
                pon(e, "-");
                escribe_entre(e, nodo->derecho, nivel(nodo->derecho) >= 4);
            } else {
                escribe(e, nodo->derecho);
            }
            break;
        case FORMA_BINARIA: {
            const int propio = fila_operador(nodo->operador)->prioridad;
            escribe_entre(e, nodo->izquierdo, nivel(nodo->izquierdo) > propio);
            const char operador[2] = {nodo->operador, '\0'};
            pon(e, operador);
            escribe_entre(e, nodo->derecho, nivel(nodo->derecho) >= propio);
            break;
        }
        case FORMA_LLAMADA: {
            const char *nombre = nombre_de_rutina(nodo->rutina);
            pon(e, nombre != nullptr ? nombre : "?");
            if (aridad_de(nodo) == 1) {
                escribe_entre(e, nodo->derecho, true);
                break;
            }
            const arbol *args[3];
            const int k = argumentos(nodo, args);
            for (int i = 0; i < k; ++i) {
                pon(e, i == 0 ? "(" : ",");
                escribe(e, args[i]);
            }
            pon(e, ")");
            break;
        }
        case FORMA_INVALIDA:
            break;
    }
}

}  // namespace

}  // namespace funcion_interno

extern "C" size_t function_text(const arbol *handle, char *buffer, size_t size) {
    const funcion_interno::PtrAnexo variables = funcion_interno::anexo_de(handle);
    funcion_interno::Escritor e{buffer, buffer != nullptr ? size : 0, 0, variables.get()};
    if (funcion_interno::arbol_sano(handle)) {
        funcion_interno::escribe(e, handle);
    }
    if (e.tamano > 0) {
        e.buffer[e.largo < e.tamano ? e.largo : e.tamano - 1] = '\0';
    }
    return e.largo;
}
