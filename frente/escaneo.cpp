// The hints' scans: the module's check of a repaired text, and the light
// scans that find where a name, a number, a group or an operand ends. The
// module reads every name and number; these only find where to ask it.
#include "escaneo.h"

#include <algorithm>
#include <vector>

namespace escaneo {

// ------------------------------------------------------------ the check

namespace {

void cuenta(void *faltas, const char *, int) { ++*static_cast<int *>(faltas); }

}  // namespace

// The number of faults of `texto` read with `nombres`; -1 when the module
// does not read it.
int faltas_de(const std::string &texto, const funcion_nombres *nombres) {
    funcion_arbol *arbol_texto = function_parse_with(texto.data(), texto.size(), nombres, nullptr);
    if (arbol_texto == nullptr) {
        return -1;
    }
    int faltas = 0;
    function_syntax_check_with(arbol_texto, cuenta, &faltas);
    function_destroy(arbol_texto);
    return faltas;
}

bool es_sano(const std::string &texto, const funcion_nombres *nombres) {
    return faltas_de(texto, nombres) == 0;
}

// ------------------------------------------------------------ a light scan

bool es_digito(char c) { return c >= '0' && c <= '9'; }
bool es_letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool es_de_nombre(char c) { return es_letra(c) || es_digito(c) || c == '_'; }

std::size_t nombre_en(const std::string &texto, std::size_t i, const funcion_nombres *nombres) {
    // Every name begins with a letter, the routines' and a host's alike:
    // elsewhere nothing need be read (a run of '_' would cost a reading for
    // every length at every place).
    if (i >= texto.size() || !es_letra(texto[i])) {
        return 0;
    }
    std::size_t fin = i;
    while (fin < texto.size() && fin - i < FUNCION_MAX_NOMBRE && es_de_nombre(texto[fin])) {
        ++fin;
    }
    for (std::size_t largo = fin - i; largo > 0; --largo) {
        funcion_arbol *pieza = function_parse_with(texto.data() + i, largo, nombres, nullptr);
        const bool nombre = pieza != nullptr && pieza->tipo == FUNCION_NODO_FUNCION &&
                            pieza->rutina != nullptr && pieza->izquierdo == nullptr &&
                            pieza->derecho == nullptr;
        function_destroy(pieza);
        if (nombre) {
            return largo;
        }
    }
    return 0;
}

// The operators of the language; the hints' test holds this to the
// module's operator table.
bool es_operador(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// The end of the number at `i`, or `i` when none starts there, as the
// module reads it: the run of characters that a number may hold (digits,
// a point, an exponent's letter and its sign) is offered to the module
// once, and the number ends where the module's next token begins. The
// run stops at a second point or exponent, so that what is offered stays
// within a number's reach.
std::size_t fin_numero(const std::string &texto, std::size_t i) {
    if (i >= texto.size() || !(es_digito(texto[i]) || texto[i] == '.')) {
        return i;
    }
    std::size_t fin = i;
    bool punto = false;
    bool exponente = false;
    for (; fin < texto.size(); ++fin) {
        const char c = texto[fin];
        const bool signo_de_exponente =
            (c == '+' || c == '-') && (texto[fin - 1] == 'e' || texto[fin - 1] == 'E');
        if (c == '.' && !punto && !exponente) {
            punto = true;
        } else if ((c == 'e' || c == 'E') && !exponente) {
            exponente = true;
        } else if (!es_digito(c) && !signo_de_exponente) {
            break;
        }
    }
    funcion_arbol *pieza = function_parse(texto.data() + i, fin - i, nullptr);
    if (pieza == nullptr) {
        return i;
    }
    // The first token made the node at offset 0; the least offset of any
    // other node is where the next token begins.
    bool numero = false;
    std::size_t siguiente = fin - i;
    std::vector<const funcion_arbol *> pendientes{pieza};
    while (!pendientes.empty()) {
        const funcion_arbol *nodo = pendientes.back();
        pendientes.pop_back();
        if (nodo->posicion == 0) {
            numero = numero || nodo->tipo == FUNCION_NODO_NUMERO;
        } else {
            siguiente = std::min(siguiente, static_cast<std::size_t>(nodo->posicion));
        }
        for (const funcion_arbol *hijo : {nodo->izquierdo, nodo->derecho}) {
            if (hijo != nullptr) {
                pendientes.push_back(hijo);
            }
        }
    }
    function_destroy(pieza);
    return numero ? i + siguiente : i;
}

// The end of the parenthesised group that opens at `i`, or `i` when it
// does not close.
std::size_t fin_grupo(const std::string &texto, std::size_t i) {
    int nivel = 0;
    for (std::size_t j = i; j < texto.size(); ++j) {
        nivel += texto[j] == '(' ? 1 : texto[j] == ')' ? -1 : 0;
        if (nivel == 0) {
            return j + 1;
        }
    }
    return i;
}

// The end of the operand at `i`: a number, x, a call or a group; `i` when
// none starts there.
std::size_t fin_operando(const std::string &texto, std::size_t i, const funcion_nombres *nombres) {
    if (i >= texto.size()) {
        return i;
    }
    if (texto[i] == 'x') {
        return i + 1;
    }
    if (texto[i] == '(') {
        return fin_grupo(texto, i);
    }
    const std::size_t nombre = nombre_en(texto, i, nombres);
    if (nombre > 0) {
        return i + nombre < texto.size() && texto[i + nombre] == '(' ? fin_grupo(texto, i + nombre)
                                                                     : i;
    }
    return fin_numero(texto, i);
}

}  // namespace escaneo
