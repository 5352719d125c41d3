// The expression module: token reader, tree building, evaluation and
// structure check behind the four function_ operations of funcion.h.
// It never prints and never reads; an internal fault ends the process with
// status 255 through termina(). Not reentrant: one build, check or
// evaluation at a time.
#include "funcion.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "funcion_interno.h"

namespace {

// ---------------------------------------------------------------- tables

// The routines of the name table. Functions of the module's own, so that the
// table holds plain double(double) functions whatever overloads <cmath> adds.
double raiz(double v) { return std::sqrt(v); }
double absoluto(double v) { return std::fabs(v); }
double logaritmo10(double v) { return std::log10(v); }
double logaritmo(double v) { return std::log(v); }
double exponencial(double v) { return std::exp(v); }
double seno_hiperbolico(double v) { return std::sinh(v); }
double coseno_hiperbolico(double v) { return std::cosh(v); }
double tangente_hiperbolica(double v) { return std::tanh(v); }
double seno(double v) { return std::sin(v); }
double coseno(double v) { return std::cos(v); }
double tangente(double v) { return std::tan(v); }

// One row per routine with every form of its name; unused slots are null.
struct Fila {
    const char *nombres[6];
    funcion_rutina rutina;
};

// Tried row by row, name by name, and the first prefix match wins; so a row
// whose names are prefixes of another row's comes after it: log10 before
// log, sinh/senh before sin/sen, cosh before cos, tanh before tan.
constexpr Fila tabla_nombres[] = {
    // clang-format off
    {{"sqrt", "Sqrt", "SQRT"}, raiz},
    {{"abs", "Abs", "ABS"}, absoluto},
    {{"log10", "Log10", "LOG10"}, logaritmo10},
    {{"log", "Log", "LOG"}, logaritmo},
    {{"exp", "Exp", "EXP"}, exponencial},
    {{"sinh", "SinH", "SINH", "senh", "SenH", "SENH"}, seno_hiperbolico},
    {{"cosh", "CosH", "COSH"}, coseno_hiperbolico},
    {{"tanh", "TanH", "TANH"}, tangente_hiperbolica},
    {{"sin", "Sin", "SIN", "sen", "Sen", "SEN"}, seno},
    {{"cos", "Cos", "COS"}, coseno},
    {{"tan", "Tan", "TAN"}, tangente},
    // clang-format on
};

// ---------------------------------------------------------- module state

// The reader's copy of the text being read, terminated.
char copia[FUNCION_MAX_TEXTO + 1];
// Offset in copia of the next character to read. The check reads it as the
// position of an empty expression ("Bad Tree").
int cursor = 0;
// Length of the name that equal() last matched.
int inc = 0;
// Parenthesis offset of the build in progress: -10 per "(", +10 per ")".
int32_t prioridad_global = 0;
// Value of the variable during function_calculate; variable nodes read it.
double x = 0.0;
// Reporter of the check in progress.
funcion_reporter f_error = nullptr;

// The one way out on an internal fault: flush what was written, status 255.
[[noreturn]] void termina() {
    std::fflush(nullptr);
    std::exit(255);
}

// ---------------------------------------------------------------- reader

bool es_digito(char c) { return c >= '0' && c <= '9'; }

// True when the text at cursor begins with `nombre`; then inc is its length.
bool equal(const char *nombre) {
    const std::size_t largo = std::strlen(nombre);
    if (std::strncmp(copia + cursor, nombre, largo) != 0) {
        return false;
    }
    inc = static_cast<int>(largo);
    return true;
}

// The value of a decimal text that std::from_chars found out of range: its
// order of magnitude decides between infinity and zero.
double fuera_de_rango(const char *inicio, const char *fin) {
    long orden = 0;  // decimal exponent of the first significant digit, plus one
    bool significativo = false;
    bool fraccion = false;
    const char *p = inicio;
    for (; p != fin && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraccion = true;
        } else if (significativo) {
            orden += fraccion ? 0 : 1;
        } else if (*p != '0') {
            significativo = true;
            orden += fraccion ? 0 : 1;
        } else if (fraccion) {
            --orden;
        }
    }
    long exponente = 0;
    if (p != fin) {
        ++p;
        const bool negativo = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        for (; p != fin && exponente < 100000; ++p) {  // beyond that the sign alone decides
            exponente = exponente * 10 + (*p - '0');
        }
        exponente = negativo ? -exponente : exponente;
    }
    return orden + exponente > 0 ? HUGE_VAL : 0.0;
}

// Scans a number at `p`: blanks and tabs, a sign, digits with an optional
// point, and an exponent only when a digit follows. Returns how many
// characters it took (0: no digit, no number) and sets `valor`.
std::size_t escanea_numero(const char *p, double &valor) {
    const char *q = p;
    while (*q == ' ' || *q == '\t') {
        ++q;
    }
    bool negativo = false;
    if (*q == '+' || *q == '-') {
        negativo = *q == '-';
        ++q;
    }
    const char *inicio = q;
    std::size_t digitos = 0;
    for (; es_digito(*q); ++q) {
        ++digitos;
    }
    if (*q == '.') {
        ++q;
        for (; es_digito(*q); ++q) {
            ++digitos;
        }
    }
    if (digitos == 0) {
        valor = 0.0;
        return 0;
    }
    if (*q == 'e' || *q == 'E') {
        const char *e = q + 1;
        if (*e == '+' || *e == '-') {
            ++e;
        }
        if (es_digito(*e)) {
            for (q = e; es_digito(*q); ++q) {
            }
        }
    }
    // from_chars reads the C locale's form whatever locale the program set.
    double v = 0.0;
    const auto resultado = std::from_chars(inicio, q, v, std::chars_format::general);
    if (resultado.ec == std::errc::result_out_of_range) {
        v = fuera_de_rango(inicio, q);
    }
    valor = negativo ? -v : v;
    return static_cast<std::size_t>(q - p);
}

// ------------------------------------------------------------------ tree

arbol *arbol_crea() {
    // Value-initialised: every field zero or null, so the kind is VACIO.
    return new arbol();
}

int32_t prioridad_de(char operador) {
    switch (operador) {
        case '^':
            return 1;
        case '*':
        case '/':
            return 2;
        case '+':
        case '-':
            return 4;
        default:
            return -1;
    }
}

// Inserts a fresh, childless node along the right-hand edge. A newcomer
// whose level is greater than or equal to a node's takes that node's place
// and the node becomes its left child: ties group from the left. The root's
// storage never moves: when the newcomer goes on top, the old root's
// contents move into a fresh node instead.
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
        arbol *antigua = arbol_crea();
        *antigua = *raiz;
        nodo->izquierdo = antigua;
        *raiz = *nodo;
        delete nodo;
    }
}

void arbol_destruye(arbol *nodo) {
    if (nodo == nullptr) {
        return;
    }
    arbol_destruye(nodo->izquierdo);
    arbol_destruye(nodo->derecho);
    delete nodo;
}

// ------------------------------------------------------------ evaluation

double arbol_calcula(const arbol *nodo) {
    switch (nodo->tipo) {
        case NUMERO:
            return nodo->valor;
        case VARIABLE:
            return x;
        case OPERADOR: {
            if (nodo->derecho == nullptr) {
                termina();
            }
            const arbol *izquierdo = nodo->izquierdo;
            const double derecho = arbol_calcula(nodo->derecho);
            switch (nodo->operador) {
                case '+':
                    return izquierdo != nullptr ? arbol_calcula(izquierdo) + derecho : derecho;
                case '-':
                    return izquierdo != nullptr ? arbol_calcula(izquierdo) - derecho : -derecho;
                default:
                    break;
            }
            // "*", "/" and "^" need both operands.
            if (izquierdo == nullptr) {
                termina();
            }
            switch (nodo->operador) {
                case '*':
                    return arbol_calcula(izquierdo) * derecho;
                case '/':
                    return arbol_calcula(izquierdo) / derecho;
                case '^':
                    return std::pow(arbol_calcula(izquierdo), derecho);
                default:
                    termina();
            }
        }
        case FUNCION:
            if (nodo->izquierdo != nullptr || nodo->derecho == nullptr || nodo->rutina == nullptr) {
                termina();
            }
            return nodo->rutina(arbol_calcula(nodo->derecho));
        default:  // VACIO, or a kind no build makes
            termina();
    }
}

// ----------------------------------------------------------------- check

void arbol_comprueba(const arbol *nodo) {
    switch (nodo->tipo) {
        case VACIO:
            f_error("Bad Tree", cursor);
            break;
        case NUMERO:
        case VARIABLE:
            if (nodo->izquierdo != nullptr) {
                f_error("Missing Operator", nodo->posicion);
                arbol_comprueba(nodo->izquierdo);
            }
            if (nodo->derecho != nullptr) {
                f_error("Missing Operator", nodo->posicion);
                arbol_comprueba(nodo->derecho);
            }
            break;
        case OPERADOR:
            if (nodo->derecho != nullptr) {
                arbol_comprueba(nodo->derecho);
            } else {
                f_error("Missing Second Operator", nodo->posicion);
            }
            if (nodo->izquierdo != nullptr) {
                arbol_comprueba(nodo->izquierdo);
            } else if (nodo->operador != '+' && nodo->operador != '-') {
                // Without a left operand "+" and "-" are unary; the others are short.
                f_error("Missing First Operator", nodo->posicion);
            }
            break;
        case FUNCION:
            if (nodo->rutina == nullptr) {
                f_error("Unknow Function", nodo->posicion);
            }
            if (nodo->izquierdo != nullptr) {
                // The left subtree is reported as a whole, not checked inside.
                f_error("Missing Operator", nodo->posicion);
            }
            if (nodo->derecho != nullptr) {
                arbol_comprueba(nodo->derecho);
            } else {
                f_error("Missing Argument", nodo->posicion);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// ---------------------------------------------------------- reader (open)

namespace funcion_interno {

void parsea(const char *texto, int32_t &tipo, double &valor, char &variable, char &operador,
            funcion_rutina &rutina) {
    if (texto != nullptr) {
        // Measure at most one byte past the limit: the text may be far longer.
        std::size_t largo = 0;
        while (largo <= FUNCION_MAX_TEXTO && texto[largo] != '\0') {
            ++largo;
        }
        if (largo > FUNCION_MAX_TEXTO) {
            termina();
        }
        std::memcpy(copia, texto, largo);
        copia[largo] = '\0';
        cursor = 0;
    }
    if (copia[cursor] == '\0') {
        tipo = 0;
        return;
    }
    const char c = copia[cursor];
    if (std::strchr("()+-*/^", c) != nullptr) {
        tipo = 3;
        operador = c;
        ++cursor;
        return;
    }
    const std::size_t tomados = escanea_numero(copia + cursor, valor);
    if (tomados > 0) {
        tipo = 1;
        cursor += static_cast<int>(tomados);
        return;
    }
    tipo = 4;
    for (const Fila &fila : tabla_nombres) {
        for (const char *nombre : fila.nombres) {
            if (nombre != nullptr && equal(nombre)) {
                rutina = fila.rutina;
                cursor += inc;
                return;
            }
        }
    }
    if (equal("x")) {
        variable = 'x';
        tipo = 2;
        cursor += inc;
        return;
    }
    rutina = nullptr;
    ++cursor;
}

int cursor_del_lector() { return cursor; }

}  // namespace funcion_interno

// ----------------------------------------------------- public operations

extern "C" {

arbol *function_create(const char *text) {
    prioridad_global = 0;
    arbol *raiz = arbol_crea();
    int32_t posicion = 0;
    // The token variables persist across the build's calls, as the reader
    // writes only those that a token concerns.
    int32_t tipo = 0;
    double valor = 0.0;
    char variable = '\0';
    char operador = '\0';
    funcion_rutina rutina = nullptr;
    funcion_interno::parsea(text, tipo, valor, variable, operador, rutina);
    while (tipo != VACIO) {
        if (tipo == OPERADOR && operador == '(') {
            prioridad_global -= 10;
        } else if (tipo == OPERADOR && operador == ')') {
            prioridad_global += 10;
        } else {
            arbol *nodo = arbol_crea();
            nodo->tipo = tipo;
            nodo->valor = valor;
            nodo->variable = variable;
            nodo->operador = operador;
            nodo->rutina = rutina;
            nodo->prioridad = (tipo == OPERADOR ? prioridad_de(operador) : 0) + prioridad_global;
            nodo->posicion = posicion;
            arbol_mete(raiz, nodo);
        }
        posicion = cursor;
        funcion_interno::parsea(nullptr, tipo, valor, variable, operador, rutina);
    }
    return raiz;
}

void function_syntax_check(const arbol *handle, funcion_reporter reporter) {
    f_error = reporter;
    arbol_comprueba(handle);
}

double function_calculate(double valor_x, const arbol *handle) {
    x = valor_x;
    return arbol_calcula(handle);
}

void function_destroy(arbol *handle) { arbol_destruye(handle); }

}  // extern "C"
