// The expression module: token reader, tree building, evaluation and
// structure check behind the four function_ operations of funcion.h.
// It never prints and never reads; an internal fault ends the process with
// status 255 through termina(). Not reentrant: one build, check or
// evaluation at a time.
#include "funcion.h"

#include <math.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>

#include "funcion_interno.h"

namespace {

// ---------------------------------------------------------------- tables

// The routines of the name table are the C library's double functions,
// taken by their C names (a function of <math.h>, not an overload set of
// <cmath>). Square root and absolute value are the module's own: there the
// compiler emits the instruction, which saves a call at each evaluation.
double raiz(double v) { return std::sqrt(v); }
double absoluto(double v) { return std::fabs(v); }
constexpr funcion_rutina logaritmo10 = &::log10;
constexpr funcion_rutina logaritmo = &::log;
constexpr funcion_rutina exponencial = &::exp;
constexpr funcion_rutina seno_hiperbolico = &::sinh;
constexpr funcion_rutina coseno_hiperbolico = &::cosh;
constexpr funcion_rutina tangente_hiperbolica = &::tanh;
constexpr funcion_rutina seno = &::sin;
constexpr funcion_rutina coseno = &::cos;
constexpr funcion_rutina tangente = &::tan;

// One row per routine with every form of its name; unused slots are empty.
struct Fila {
    std::string_view nombres[6];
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

// The names of the table grouped by their first character, each group in
// table order: the search looks only at the names that can match, and the
// first match is still the table's. Made on first use, so that a build from
// another unit's static initialisation finds it ready.
struct Candidato {
    std::string_view nombre;
    funcion_rutina rutina;
};

struct IndiceNombres {
    Candidato candidatos[std::size(tabla_nombres) * std::size(tabla_nombres[0].nombres)];
    // The candidates for first character c are candidatos[desde[c]] up to
    // candidatos[desde[c + 1]].
    uint8_t desde[257];
};

const IndiceNombres &indice_nombres() {
    static const IndiceNombres indice = [] {
        IndiceNombres resultado{};
        std::size_t cuenta = 0;
        for (int c = 0; c < 256; ++c) {
            resultado.desde[c] = static_cast<uint8_t>(cuenta);
            for (const Fila &fila : tabla_nombres) {
                for (const std::string_view nombre : fila.nombres) {
                    if (!nombre.empty() && static_cast<unsigned char>(nombre[0]) == c) {
                        resultado.candidatos[cuenta++] = {nombre, fila.rutina};
                    }
                }
            }
        }
        resultado.desde[256] = static_cast<uint8_t>(cuenta);
        return resultado;
    }();
    return indice;
}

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
bool equal(std::string_view nombre) {
    // The first character rules out most names without a call.
    const bool coincide = !nombre.empty() && copia[cursor] == nombre[0] &&
                          std::strncmp(copia + cursor, nombre.data(), nombre.size()) == 0;
    if (coincide) {
        inc = static_cast<int>(nombre.size());
    }
    return coincide;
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
    double v = 0.0;
    if (q - inicio == static_cast<std::ptrdiff_t>(digitos) && digitos <= 15) {
        // Up to 15 digits alone: an integer below 2^53, exact as a double.
        int64_t entero = 0;
        for (const char *d = inicio; d != q; ++d) {
            entero = entero * 10 + (*d - '0');
        }
        v = static_cast<double>(entero);
    } else {
        // from_chars reads the C locale's form whatever locale the program set.
        const auto resultado = std::from_chars(inicio, q, v, std::chars_format::general);
        if (resultado.ec == std::errc::result_out_of_range) {
            v = fuera_de_rango(inicio, q);
        }
    }
    // The sign goes on the value, so " -0" is negative zero.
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

void arbol_destruye(arbol *nodo) {
    if (nodo == nullptr) {
        return;
    }
    arbol_destruye(nodo->izquierdo);
    arbol_destruye(nodo->derecho);
    delete nodo;
}

// ------------------------------------------------------------ evaluation

double arbol_calcula(const arbol *nodo);

inline bool es_hoja(const arbol *nodo) { return nodo->tipo == NUMERO || nodo->tipo == VARIABLE; }

inline double hoja(const arbol *nodo) { return nodo->tipo == NUMERO ? nodo->valor : x; }

// A binary operator applied to its operands' values.
inline double aplica(char operador, double l, double r) {
    switch (operador) {
        case '+':
            return l + r;
        case '-':
            return l - r;
        case '*':
            return l * r;
        case '/':
            return l / r;
        case '^':
            return std::pow(l, r);
        default:
            termina();
    }
}

// The value of an operand. Leaves, and operators between two leaves, are
// most of a tree's nodes: computing them here spares a call for each.
inline double operando(const arbol *nodo) {
    if (es_hoja(nodo)) {
        return hoja(nodo);
    }
    const arbol *izquierdo = nodo->izquierdo;
    const arbol *derecho = nodo->derecho;
    if (nodo->tipo == OPERADOR && izquierdo != nullptr && derecho != nullptr &&
        es_hoja(izquierdo) && es_hoja(derecho)) {
        return aplica(nodo->operador, hoja(izquierdo), hoja(derecho));
    }
    return arbol_calcula(nodo);
}

double arbol_calcula(const arbol *nodo) {
    switch (nodo->tipo) {
        case NUMERO:
            return nodo->valor;
        case VARIABLE:
            return x;
        case OPERADOR: {
            const arbol *izquierdo = nodo->izquierdo;
            const arbol *derecho = nodo->derecho;
            if (derecho == nullptr) {
                termina();
            }
            if (izquierdo == nullptr) {
                // Unary plus and minus; "*", "/" and "^" need a left operand.
                if (nodo->operador == '+') {
                    return operando(derecho);
                }
                if (nodo->operador == '-') {
                    return -operando(derecho);
                }
                termina();
            }
            const double l = operando(izquierdo);
            return aplica(nodo->operador, l, operando(derecho));
        }
        case FUNCION:
            if (nodo->izquierdo != nullptr || nodo->derecho == nullptr || nodo->rutina == nullptr) {
                termina();
            }
            return nodo->rutina(operando(nodo->derecho));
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
    switch (c) {
        case '(':
        case ')':
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
            tipo = 3;
            operador = c;
            ++cursor;
            return;
        default:
            break;
    }
    const std::size_t tomados = escanea_numero(copia + cursor, valor);
    if (tomados > 0) {
        tipo = 1;
        cursor += static_cast<int>(tomados);
        return;
    }
    tipo = 4;
    const IndiceNombres &indice = indice_nombres();
    const auto inicial = static_cast<unsigned char>(c);
    for (int i = indice.desde[inicial]; i < indice.desde[inicial + 1]; ++i) {
        if (equal(indice.candidatos[i].nombre)) {
            rutina = indice.candidatos[i].rutina;
            cursor += inc;
            return;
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
