// The host's table of names: adding a constant or a routine after checking
// its name, the module's extra names, and the search that the reader makes
// at each name of a text. The reader only reads a table, so builds on any
// number of threads may share one; adding to it is the host's own step.
#include "nombres.h"

#include <math.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "lector.h"

namespace funcion_interno {

// ------------------------------------------------------ the extra routines

// Each the C library's function of its C name (of <math.h>, not an
// overload set of <cmath>), behind an address of the module's own.
double arcoseno(double v) { return ::asin(v); }
double arcocoseno(double v) { return ::acos(v); }
double arcotangente(double v) { return ::atan(v); }
double arcoseno_hiperbolico(double v) { return ::asinh(v); }
double arcocoseno_hiperbolico(double v) { return ::acosh(v); }
double arcotangente_hiperbolica(double v) { return ::atanh(v); }
double raiz_cubica(double v) { return ::cbrt(v); }
double suelo(double v) { return ::floor(v); }
double techo(double v) { return ::ceil(v); }
double redondeo(double v) { return ::round(v); }
double truncado(double v) { return ::trunc(v); }
double error_gauss(double v) { return ::erf(v); }
double error_gauss_complementario(double v) { return ::erfc(v); }
double logaritmo2(double v) { return ::log2(v); }
double exponencial2(double v) { return ::exp2(v); }
double exponencial_menos_uno(double v) { return ::expm1(v); }
double logaritmo_uno_mas(double v) { return ::log1p(v); }

namespace {

// ------------------------------------------------------------- tables

// What function_names_math adds: a routine, or a constant where `rutina` is
// null.
struct Extra {
    std::string_view nombre;
    funcion_rutina rutina;
    double valor;
};

constexpr Extra tabla_extras[] = {
    // clang-format off
    {"asin", arcoseno, 0},
    {"acos", arcocoseno, 0},
    {"atan", arcotangente, 0},
    {"asinh", arcoseno_hiperbolico, 0},
    {"acosh", arcocoseno_hiperbolico, 0},
    {"atanh", arcotangente_hiperbolica, 0},
    {"cbrt", raiz_cubica, 0},
    {"floor", suelo, 0},
    {"ceil", techo, 0},
    {"round", redondeo, 0},
    {"trunc", truncado, 0},
    {"erf", error_gauss, 0},
    {"erfc", error_gauss_complementario, 0},
    {"log2", logaritmo2, 0},
    {"exp2", exponencial2, 0},
    {"expm1", exponencial_menos_uno, 0},
    {"log1p", logaritmo_uno_mas, 0},
    {"pi", nullptr, 3.14159265358979323846},
    {"e", nullptr, 2.71828182845904523536},
    // clang-format on
};

// ------------------------------------------------------------- adding

bool es_letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool es_digito(char c) { return c >= '0' && c <= '9'; }

// Whether the table holds `nombre` already.
bool contiene(const funcion_nombres &nombres, std::string_view nombre) {
    for (const Entrada &entrada : nombres.entradas) {
        if (std::string_view(entrada.nombre, entrada.largo) == nombre) {
            return true;
        }
    }
    return false;
}

// Whether a host may add `nombre` to `nombres`: a letter, then letters,
// digits or '_', at most kMaxNombre bytes, neither the reader's own nor in
// the table yet.
bool nombre_admitido(const funcion_nombres &nombres, std::string_view nombre) {
    if (nombre.empty() || nombre.size() > kMaxNombre || !es_letra(nombre[0])) {
        return false;
    }
    for (const char c : nombre) {
        if (!es_letra(c) && !es_digito(c) && c != '_') {
            return false;
        }
    }
    return !es_nombre_propio(nombre) && !contiene(nombres, nombre);
}

// The group boundaries of the table's entries, kept sorted by first byte
// (a stable order, so each group keeps the order of addition).
void agrupa(funcion_nombres &nombres) {
    std::vector<Entrada> &e = nombres.entradas;
    // Insertion of the newest entry into its group: the others are sorted.
    for (std::size_t i = e.size(); i > 1 && e[i - 2].nombre[0] > e[i - 1].nombre[0]; --i) {
        std::swap(e[i - 2], e[i - 1]);
    }
    std::size_t i = 0;
    for (int c = 0; c < 256; ++c) {
        nombres.desde[c] = static_cast<uint32_t>(i);
        while (i < e.size() && static_cast<unsigned char>(e[i].nombre[0]) == c) {
            ++i;
        }
    }
    nombres.desde[256] = static_cast<uint32_t>(i);
}

// Appends a checked name; the caller has reserved room for it, so this
// cannot fail.
void anade(funcion_nombres &nombres, std::string_view nombre, funcion_rutina rutina, double valor) {
    Entrada entrada{};
    std::memcpy(entrada.nombre, nombre.data(), nombre.size());
    entrada.largo = static_cast<uint8_t>(nombre.size());
    entrada.rutina = rutina;
    entrada.valor = rutina == nullptr ? valor : 0.0;
    nombres.entradas.push_back(entrada);
    agrupa(nombres);
}

// Room for `mas` more entries, at least doubling the room when it grows,
// so that a host adding names one by one pays a copy now and then, not at
// each; false when memory runs out (the table is unchanged). No exception
// leaves the module.
bool reserva(funcion_nombres &nombres, std::size_t mas) {
    std::vector<Entrada> &entradas = nombres.entradas;
    const std::size_t necesarias = entradas.size() + mas;
    try {
        if (necesarias > entradas.capacity()) {
            entradas.reserve(std::max(necesarias, 2 * entradas.capacity()));
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

int anade_uno(funcion_nombres *nombres, const char *nombre, funcion_rutina rutina, double valor) {
    if (nombres == nullptr) {
        return FUNCION_FAULTY;
    }
    const std::string_view texto = nombre != nullptr ? std::string_view(nombre) : "";
    if (!nombre_admitido(*nombres, texto)) {
        return FUNCION_BAD_NAME;
    }
    if (!reserva(*nombres, 1)) {
        return FUNCION_NO_MEMORY;
    }
    anade(*nombres, texto, rutina, valor);
    return FUNCION_OK;
}

}  // namespace

std::string_view nombre_extra_de_fila(std::size_t fila) {
    return fila < std::size(tabla_extras) ? tabla_extras[fila].nombre : std::string_view();
}

// ------------------------------------------------------------- reading

const char *nombre_extra(funcion_rutina rutina) {
    for (const Extra &extra : tabla_extras) {
        if (rutina != nullptr && extra.rutina == rutina) {
            return extra.nombre.data();
        }
    }
    return nullptr;
}

funcion_rutina rutina_extra(std::size_t fila) {
    std::size_t rutinas = 0;
    for (const Extra &extra : tabla_extras) {
        if (extra.rutina != nullptr && rutinas++ == fila) {
            return extra.rutina;
        }
    }
    return nullptr;
}

const Entrada *busca_nombre(const funcion_nombres &nombres, const char *texto) {
    const auto inicial = static_cast<unsigned char>(texto[0]);
    const Entrada *mejor = nullptr;
    for (uint32_t i = nombres.desde[inicial]; i < nombres.desde[inicial + 1]; ++i) {
        const Entrada &entrada = nombres.entradas[i];
        // strncmp stops at the text's terminator, so a name longer than
        // the rest of the text does not match.
        if ((mejor == nullptr || entrada.largo > mejor->largo) &&
            std::strncmp(texto, entrada.nombre, entrada.largo) == 0) {
            mejor = &entrada;
        }
    }
    return mejor;
}

}  // namespace funcion_interno

extern "C" {

funcion_nombres *function_names_create(void) {
    funcion_nombres *nombres = new (std::nothrow) funcion_nombres();
    return nombres;
}

int function_names_constant(funcion_nombres *names, const char *name, double value) {
    return funcion_interno::anade_uno(names, name, nullptr, value);
}

int function_names_routine(funcion_nombres *names, const char *name, double (*routine)(double)) {
    if (routine == nullptr) {
        return FUNCION_FAULTY;
    }
    return funcion_interno::anade_uno(names, name, routine, 0.0);
}

int function_names_math(funcion_nombres *names) {
    using funcion_interno::tabla_extras;
    if (names == nullptr) {
        return FUNCION_FAULTY;
    }
    for (const funcion_interno::Extra &extra : tabla_extras) {
        if (funcion_interno::contiene(*names, extra.nombre)) {
            return FUNCION_BAD_NAME;
        }
    }
    if (!funcion_interno::reserva(*names, std::size(tabla_extras))) {
        return FUNCION_NO_MEMORY;
    }
    for (const funcion_interno::Extra &extra : tabla_extras) {
        funcion_interno::anade(*names, extra.nombre, extra.rutina, extra.valor);
    }
    return FUNCION_OK;
}

void function_names_destroy(funcion_nombres *names) { delete names; }

}  // extern "C"
