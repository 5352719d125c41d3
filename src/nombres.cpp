// The host's table of names: adding a constant or a routine after checking
// its name, the module's extra names (the extra rows of the routine table
// and two constants), and the search that the reader makes at each name of
// a text. The reader only reads a table, so builds on any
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

#include "rutinas.h"

namespace funcion_interno {

namespace {

// ------------------------------------------------------------- tables

// ------------------------------------------------------------- adding

// Whether the table holds `nombre` already.
bool contiene(const funcion_nombres &nombres, std::string_view nombre) {
    for (const Entrada &entrada : nombres.entradas) {
        if (std::string_view(entrada.nombre, entrada.largo) == nombre) {
            return true;
        }
    }
    return false;
}

// Whether a host may add `nombre` to `nombres`: a valid name, not in the
// table yet.
bool nombre_admitido(const funcion_nombres &nombres, std::string_view nombre) {
    return nombre_valido(nombre) && !contiene(nombres, nombre);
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
void anade(funcion_nombres &nombres, std::string_view nombre, funcion_rutina rutina, double valor,
           bool es_variable = false, int aridad = 1) {
    Entrada entrada{};
    std::memcpy(entrada.nombre, nombre.data(), nombre.size());
    entrada.largo = static_cast<uint8_t>(nombre.size());
    entrada.rutina = rutina;
    entrada.valor = rutina == nullptr && !es_variable ? valor : 0.0;
    entrada.es_variable = es_variable;
    entrada.aridad = static_cast<uint8_t>(aridad);
    entrada.indice = es_variable ? nombres.variables++ : 0;
    nombres.entradas.push_back(entrada);
    agrupa(nombres);
}

// Takes out the entry just added, `nombre`, as if it never was.
void quita(funcion_nombres &nombres, std::string_view nombre) {
    std::vector<Entrada> &e = nombres.entradas;
    for (auto i = e.begin(); i != e.end(); ++i) {
        if (std::string_view(i->nombre, i->largo) == nombre) {
            nombres.variables -= i->es_variable ? 1 : 0;
            e.erase(i);
            break;
        }
    }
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

int anade_uno(funcion_nombres *nombres, const char *nombre, funcion_rutina rutina, double valor,
              bool es_variable = false, int aridad = 1) {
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
    anade(*nombres, texto, rutina, valor, es_variable, aridad);
    if (es_variable || aridad > 1) {
        // The annex that trees read with the table keep, made once here
        // rather than at each text read.
        bool sin_memoria = false;
        PtrAnexo anexo = anexo_de_tabla(nombres, sin_memoria);
        if (sin_memoria) {
            quita(*nombres, texto);
            return FUNCION_NO_MEMORY;
        }
        nombres->anexo = std::move(anexo);
    }
    return FUNCION_OK;
}

}  // namespace

namespace {

bool es_letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A letter, a digit or '_': what a host's name is made of.
bool es_de_nombre(char c) { return es_letra(c) || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

bool nombre_valido(std::string_view nombre) {
    if (nombre.empty() || nombre.size() > FUNCION_MAX_NOMBRE || !es_letra(nombre[0])) {
        return false;
    }
    for (const char c : nombre) {
        if (!es_de_nombre(c)) {
            return false;
        }
    }
    return !es_nombre_propio(nombre);
}

// ------------------------------------------------------------- reading

void nombres_de_variables(const funcion_nombres &nombres, std::string_view *salida) {
    for (const Entrada &entrada : nombres.entradas) {
        if (entrada.es_variable) {
            salida[entrada.indice] = std::string_view(entrada.nombre, entrada.largo);
        }
    }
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

int function_names_variable(funcion_nombres *names, const char *name) {
    return funcion_interno::anade_uno(names, name, nullptr, 0.0, true);
}

int function_names_routine2(funcion_nombres *names, const char *name,
                            double (*routine)(double, double)) {
    if (routine == nullptr) {
        return FUNCION_FAULTY;
    }
    return funcion_interno::anade_uno(
        names, name, funcion_interno::como_rutina<funcion_rutina>(routine), 0.0, false, 2);
}

int function_names_routine3(funcion_nombres *names, const char *name,
                            double (*routine)(double, double, double)) {
    if (routine == nullptr) {
        return FUNCION_FAULTY;
    }
    return funcion_interno::anade_uno(
        names, name, funcion_interno::como_rutina<funcion_rutina>(routine), 0.0, false, 3);
}

int function_names_routine(funcion_nombres *names, const char *name, double (*routine)(double)) {
    if (routine == nullptr) {
        return FUNCION_FAULTY;
    }
    return funcion_interno::anade_uno(names, name, routine, 0.0);
}

int function_names_math(funcion_nombres *names) {
    using namespace funcion_interno;
    if (names == nullptr) {
        return FUNCION_FAULTY;
    }
    std::size_t cuantas = std::size(constantes_extra);
    for (const FilaRutina &fila : filas_rutinas()) {
        cuantas += fila.oferta == EXTRA ? 1 : 0;
        if (fila.oferta == EXTRA && contiene(*names, fila.nombres[0])) {
            return FUNCION_BAD_NAME;
        }
    }
    for (const ConstanteExtra &constante : constantes_extra) {
        if (contiene(*names, constante.nombre)) {
            return FUNCION_BAD_NAME;
        }
    }
    if (!reserva(*names, cuantas)) {
        return FUNCION_NO_MEMORY;
    }
    for (const FilaRutina &fila : filas_rutinas()) {
        if (fila.oferta == EXTRA) {
            anade(*names, fila.nombres[0], fila.clave(), 0.0, false, fila.aridad());
        }
    }
    for (const ConstanteExtra &constante : constantes_extra) {
        anade(*names, constante.nombre, nullptr, constante.valor);
    }
    return FUNCION_OK;
}

int function_valid_name(const char *name) {
    return name != nullptr && funcion_interno::nombre_valido(name) ? 1 : 0;
}

void function_names_destroy(funcion_nombres *names) { delete names; }

}  // extern "C"
