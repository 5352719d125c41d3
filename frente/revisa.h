// A text through the module as every door shows it: read it, check it,
// report its faults as consola does, give the hints, and for a sound text
// its values at x = 0 to 4. consola, grafica, the page and Python all take
// this one sequence; each only says where the pieces go.
#ifndef FUNCION_REVISA_H
#define FUNCION_REVISA_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "funcion.h"

namespace frente {

// A fault as the check reports it; the message is the module's constant.
struct Falta {
    const char *mensaje;
    int posicion;
};

// Whether the module read the text, and if not, why.
enum class Lectura {
    leida,            // a tree was built (it may still have faults)
    demasiado_larga,  // longer than FUNCION_MAX_TEXTO bytes
    con_nulo,         // a NUL byte within its length
    sin_memoria,      // memory ran out while reading or checking
};

// What a text gives. Owns its tree: moved, never copied.
struct Revision {
    Lectura lectura = Lectura::sin_memoria;
    funcion_arbol *sano = nullptr;    // the tree when read and sound, else null
    std::vector<Falta> faltas;        // every fault, in the order met
    std::string informe;              // consola's report of every fault, three lines each
    std::vector<std::string> pistas;  // "hint: ..." lines, when asked for
    std::size_t nulo = 0;             // with con_nulo: the offset of the first NUL byte

    Revision() = default;
    Revision(Revision &&otra) noexcept;
    Revision &operator=(Revision &&otra) noexcept;
    Revision(const Revision &) = delete;
    Revision &operator=(const Revision &) = delete;
    ~Revision();

    bool sana() const { return sano != nullptr; }
    // The tree, now the caller's to release with function_destroy.
    funcion_arbol *suelta();
};

// Whether the hints are worked out too: they cost several readings of
// repaired texts, which a caller that shows no hints need not pay.
enum class Pistas { con, sin };

}  // namespace frente

// Reads and checks the `largo` bytes at `texto`, with the host's names
// `nombres` beside the language's (none when null; see function_parse_with).
// `mas_nombres` is how the caller's door offers the extra names, for the
// hints (see pistas.h); null where it offers none.
frente::Revision revisa(const char *texto, std::size_t largo,
                        frente::Pistas pistas = frente::Pistas::con,
                        const funcion_nombres *nombres = nullptr,
                        const char *mas_nombres = nullptr);

// What consola prints after a sound text: "f(x)=" and the text, then "x="
// and "f(x)=" with the values at x = 0 to 4 in the number format.
std::string valores(std::string_view texto, const funcion_arbol *sano);

#endif
