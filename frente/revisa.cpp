// The one sequence from a text to what the doors show: the module reads
// and checks, the report and the hints are the front end's own. Memory
// that runs out inside the check's reporter is noted there, never thrown
// through the module.
#include "revisa.h"

#include <cstring>
#include <new>
#include <utility>

#include "formato.h"
#include "informe.h"
#include "pistas.h"

using frente::Falta;
using frente::Lectura;
using frente::Pistas;
using frente::Revision;

// Takes the other's tree and leaves it null, so the moved-from object's destructor releases
// nothing and the tree is freed once.
Revision::Revision(Revision &&otra) noexcept
    : lectura(otra.lectura),
      sano(std::exchange(otra.sano, nullptr)),
      faltas(std::move(otra.faltas)),
      informe(std::move(otra.informe)),
      pistas(std::move(otra.pistas)),
      nulo(otra.nulo) {}

Revision &Revision::operator=(Revision &&otra) noexcept {
    if (this != &otra) {
        // The tree held so far is released before the other's is taken; without this it would
        // leak.
        function_destroy(sano);
        lectura = otra.lectura;
        sano = std::exchange(otra.sano, nullptr);
        faltas = std::move(otra.faltas);
        informe = std::move(otra.informe);
        pistas = std::move(otra.pistas);
        nulo = otra.nulo;
    }
    return *this;
}

Revision::~Revision() { function_destroy(sano); }

// After this the destructor frees nothing, and sana() turns false.
funcion_arbol *Revision::suelta() { return std::exchange(sano, nullptr); }

namespace {

// The check's reporter: the faults, and whether one could not be kept.
struct Anotadas {
    std::vector<Falta> faltas;
    bool sin_memoria = false;
};

// Called by the check once per fault through a void pointer. A failed push_back is caught here and
// only flagged, because the exception must not cross the module's call.
void anota(void *contexto, const char *mensaje, int posicion) {
    auto &anotadas = *static_cast<Anotadas *>(contexto);
    try {
        anotadas.faltas.push_back({mensaje, posicion});
    } catch (const std::bad_alloc &) {
        anotadas.sin_memoria = true;
    }
}

}  // namespace

Revision revisa(const char *texto, std::size_t largo, Pistas pistas, const funcion_nombres *nombres,
                const char *mas_nombres) {
    Revision revision;
    int error = FUNCION_OK;
    funcion_arbol *leido = function_parse_with(texto, largo, nombres, &error);
    // Any other failure to read leaves lectura at its default, sin_memoria.
    if (leido == nullptr) {
        if (error == FUNCION_TOO_LONG) {
            revision.lectura = Lectura::demasiado_larga;
        } else if (error == FUNCION_NUL_BYTE) {
            revision.lectura = Lectura::con_nulo;
            // The module reported a NUL byte, so memchr finds one within largo, and the difference
            // is its offset.
            revision.nulo = static_cast<std::size_t>(
                static_cast<const char *>(std::memchr(texto, '\0', largo)) - texto);
        }
        return revision;
    }
    Anotadas anotadas;
    function_syntax_check_with(leido, anota, &anotadas);
    // A fault list with a gap is not given out: the tree is freed and lectura stays sin_memoria.
    if (anotadas.sin_memoria) {
        function_destroy(leido);
        return revision;
    }
    revision.lectura = Lectura::leida;
    revision.faltas = std::move(anotadas.faltas);
    // The report quotes the text with its first `largo` bytes, not up to a NUL.
    const std::string_view echo(texto, largo);
    for (const Falta &falta : revision.faltas) {
        escribe_informe(revision.informe, falta.mensaje, echo, falta.posicion);
    }
    if (pistas == Pistas::con) {
        revision.pistas = ::pistas(texto, largo, nombres, mas_nombres);
    }
    // Only a tree with no faults is kept; the Revision now owns it.
    if (revision.faltas.empty()) {
        revision.sano = leido;
    } else {
        function_destroy(leido);
    }
    return revision;
}

std::string valores(std::string_view texto, const funcion_arbol *sano) {
    std::string salida = "f(x)=";
    salida += texto;
    salida += '\n';
    char numero[FORMATO_MAX];
    // Five rows, for x = 0, 1, 2, 3 and 4, each number written into the buffer and appended with
    // the length formatea_numero returns.
    for (int i = 0; i <= 4; ++i) {
        salida += "x=";
        salida.append(numero, formatea_numero(i, numero));
        salida += "\nf(x)=";
        salida.append(numero, formatea_numero(function_calculate(i, sano), numero));
        salida += '\n';
    }
    return salida;
}
