// Random names and texts through a host's table of names. The input: one
// byte of flags (bit 0: the module's extra names first), one byte whose
// value modulo 5 is the number of names, then the names and the text, each
// ended by a newline (the text, last, by the end of the input). Even names
// are added as constants, odd ones as routines. Each name is added exactly
// when it is well formed and new; each added constant reads as its value,
// each routine as a call of it; a text without letters reads as without
// the table; a sound tree compiles to the same values as the walk's, and
// its text reads back, with the table, to the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "entrada.h"
#include "funcion.h"

namespace {

void exige(bool condicion) {
    if (!condicion) {
        std::abort();
    }
}

double doble(double x) { return 2 * x; }
double cuadrado(double x) { return x * x; }
double constante(double) { return 7.5; }
double nan_si_negativo(double x) { return x < 0 ? std::nan("") : x; }
constexpr funcion_rutina kRutinas[] = {doble, cuadrado, constante, nan_si_negativo};

bool bien_formado(const std::string &nombre) {
    if (nombre.empty() || nombre.size() > 31 || nombre == "x") {
        return false;
    }
    const auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    if (!letra(nombre[0])) {
        return false;
    }
    for (const char c : nombre) {
        if (!letra(c) && !digito(c) && c != '_') {
            return false;
        }
    }
    return true;
}

const double kXs[] = {0.0, -0.0, 1.0, -2.5, 3.0, 1e300, -1e-300, HUGE_VAL, std::nan("")};

// The text of a sound tree read back with the table: the same values.
void comprueba_texto(const funcion_arbol *raiz, const funcion_nombres *tabla) {
    const std::size_t largo = function_text(raiz, nullptr, 0);
    if (largo > FUNCION_MAX_TEXTO) {
        return;
    }
    std::string texto(largo + 1, '\0');
    exige(function_text(raiz, texto.data(), texto.size()) == largo);
    funcion_arbol *leido = function_parse_with(texto.data(), largo, tabla, nullptr);
    exige(leido != nullptr);
    // A host's routine is written "?", which reads back as faulty.
    if (cuenta_faltas(leido) == 0) {
        for (const double x : kXs) {
            exige(igual(function_calculate(x, raiz), function_calculate(x, leido)));
        }
    }
    function_destroy(leido);
}

// A name the table took: what it is, and what it should read as.
struct Anadido {
    std::string nombre;
    bool es_constante;
    double valor;
    funcion_rutina rutina;
};

// The table's names so far, and those it took from the input.
struct Tabla {
    funcion_nombres *tabla;
    std::set<std::string> tenidos;
    std::vector<Anadido> anadidos;
};

// The module's extra names, when asked for: added first, and then had.
void anade_extras(Tabla &t) {
    exige(function_names_math(t.tabla) == FUNCION_OK);
    for (const char *extra :
         {"asin", "acos", "atan", "asinh", "acosh", "atanh", "cbrt", "floor", "ceil", "round",
          "trunc", "erf", "erfc", "log2", "exp2", "expm1", "log1p", "pi", "e"}) {
        t.tenidos.insert(extra);
    }
}

// Adds up to `nombres` names from the lines of `resto`, each taken exactly
// when it is well formed and new. Returns where the text starts in resto.
std::size_t anade_nombres(Tabla &t, const std::string &resto, std::size_t nombres) {
    std::size_t desde = 0;
    for (std::size_t i = 0; i < nombres; ++i) {
        const std::size_t fin = resto.find('\n', desde);
        if (fin == std::string::npos) {
            break;
        }
        const std::string nombre = resto.substr(desde, fin - desde);
        desde = fin + 1;
        const bool es_constante = i % 2 == 0;
        const double valor = 0.25 + static_cast<double>(i);
        const funcion_rutina rutina = kRutinas[i % 4];
        const int r = es_constante ? function_names_constant(t.tabla, nombre.c_str(), valor)
                                   : function_names_routine(t.tabla, nombre.c_str(), rutina);
        // A NUL within a name ends it, as for any terminated string.
        const std::string leido_c = nombre.substr(0, std::strlen(nombre.c_str()));
        const bool nuevo = bien_formado(leido_c) && t.tenidos.count(leido_c) == 0;
        exige(r == FUNCION_OK || r == FUNCION_BAD_NAME);
        // A well-formed new name may still be one of the language's own.
        exige(r == FUNCION_BAD_NAME || nuevo);
        if (r == FUNCION_OK) {
            t.tenidos.insert(leido_c);
            t.anadidos.push_back({leido_c, es_constante, valor, rutina});
        }
    }
    return desde;
}

// Each added constant reads as its value, each routine as a call of it.
void comprueba_anadidos(const Tabla &t) {
    for (const Anadido &a : t.anadidos) {
        const std::string uso = a.es_constante ? a.nombre : a.nombre + "(x)";
        funcion_arbol *raiz = function_parse_with(uso.data(), uso.size(), t.tabla, nullptr);
        exige(raiz != nullptr && cuenta_faltas(raiz) == 0);
        if (a.es_constante) {
            exige(raiz->tipo == FUNCION_NODO_NUMERO && igual(raiz->valor, a.valor));
        } else {
            exige(raiz->tipo == FUNCION_NODO_FUNCION && raiz->rutina == a.rutina);
        }
        function_destroy(raiz);
    }
}

// The text read with the table: without letters, as without it; sound,
// compiled to the walk's values, and its text read back to them.
void comprueba_texto_leido(const funcion_nombres *tabla, const std::string &texto) {
    int error = -1;
    funcion_arbol *raiz = function_parse_with(texto.data(), texto.size(), tabla, &error);
    if (raiz == nullptr) {
        exige(error == FUNCION_TOO_LONG || error == FUNCION_NUL_BYTE);
        return;
    }
    bool con_letras = false;
    for (const char c : texto) {
        con_letras = con_letras || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    if (!con_letras) {
        funcion_arbol *sin_tabla = function_parse(texto.data(), texto.size(), nullptr);
        exige(mismo_arbol(raiz, sin_tabla));
        function_destroy(sin_tabla);
    }
    if (cuenta_faltas(raiz) == 0) {
        funcion_programa *programa = function_compile(raiz);
        exige(programa != nullptr);
        for (const double x : kXs) {
            exige(igual(function_run(x, programa), function_calculate(x, raiz)));
        }
        function_release(programa);
        comprueba_texto(raiz, tabla);
    }
    function_destroy(raiz);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    if (tamano < 2) {
        return 0;
    }
    Tabla t{function_names_create(), {}, {}};
    exige(t.tabla != nullptr);
    if ((datos[0] & 1) != 0) {
        anade_extras(t);
    }
    const std::string resto(reinterpret_cast<const char *>(datos) + 2, tamano - 2);
    const std::size_t desde = anade_nombres(t, resto, datos[1] % 5);
    comprueba_anadidos(t);
    comprueba_texto_leido(t.tabla, resto.substr(desde < resto.size() ? desde : resto.size()));
    // The trees keep nothing of the table.
    function_names_destroy(t.tabla);
    return 0;
}
