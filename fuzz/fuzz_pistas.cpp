// Any text through the hints, read without names and with the module's
// extra names (the first byte's low bit chooses). Every hint is a "hint: "
// line; every text offered after "; write " passes the check read with the
// same names; and the work is linear in the text: the bytes that the hints
// hand to the module's reader, counted through a wrapper around
// function_parse_with (linked with --wrap), stay within a fixed number of
// readings per byte. The hints once took 18.8 s on a run of 1023 letters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "escaneo.h"
#include "funcion.h"
#include "pistas.h"

namespace {

void exige(bool condicion) {
    if (!condicion) {
        std::abort();
    }
}

// Readings, and bytes handed to the reader, since the counts were cleared.
std::size_t lecturas = 0;
std::size_t bytes_leidos = 0;

// Per byte of the text, at most: the readings (the scans for names try
// each place with every length up to a name's 31 bytes; the repairs read
// whole texts a fixed number of times) and the bytes read (the short
// readings at most 31 bytes each). Measured: 62 readings and 980 bytes per
// byte on a run of 1023 letters, the worst text known, and the same per
// byte on a run of 50. A cost quadratic in the text, as a reading of every
// prefix of a long run would be, passes the bound on readings at a text of
// a few hundred bytes.
constexpr std::size_t kLecturasPorByte = 96;
constexpr std::size_t kBytesPorByte = 1536;

funcion_nombres *tabla_extra() {
    static funcion_nombres *tabla = [] {
        funcion_nombres *t = function_names_create();
        exige(t != nullptr && function_names_math(t) == FUNCION_OK);
        return t;
    }();
    return tabla;
}

}  // namespace

extern "C" funcion_arbol *__real_function_parse_with(const char *text, size_t length,
                                                     const funcion_nombres *names, int *error);

extern "C" funcion_arbol *__wrap_function_parse_with(const char *text, size_t length,
                                                     const funcion_nombres *names, int *error) {
    ++lecturas;
    bytes_leidos += length;
    return __real_function_parse_with(text, length, names, error);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    if (tamano == 0) {
        return 0;
    }
    const funcion_nombres *nombres = (datos[0] & 1) != 0 ? tabla_extra() : nullptr;
    const std::string texto(reinterpret_cast<const char *>(datos) + 1, tamano - 1);

    lecturas = 0;
    bytes_leidos = 0;
    const std::vector<std::string> lineas = pistas(texto.data(), texto.size(), nombres);
    exige(lecturas <= kLecturasPorByte * (texto.size() + 1));
    exige(bytes_leidos <= kBytesPorByte * (texto.size() + 1));

    const std::string marca = "; write ";
    for (const std::string &linea : lineas) {
        exige(linea.compare(0, 6, "hint: ") == 0 && linea.find('\n') == std::string::npos);
        const std::size_t escrito = linea.find(marca);
        if (escrito != std::string::npos) {
            exige(escaneo::es_sano(linea.substr(escrito + marca.size()), nombres));
        }
    }
    return 0;
}
