// Any bytes through the host-safe ways in, against the first ones:
// function_parse, and function_parse_with with no table and with an empty
// one, build the tree that function_create builds of the same text, node
// for node, or refuse it with the documented reason; function_syntax_check_with
// reports exactly what function_syntax_check reports, in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The reports of function_syntax_check, gathered through a reporter without
// a context.
std::vector<std::pair<std::string, int>> simples;
void anota(const char *mensaje, int posicion) { simples.emplace_back(mensaje, posicion); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    const char *texto = reinterpret_cast<const char *>(datos);
    int error = -1;
    funcion_arbol *leido = function_parse(texto, tamano, &error);
    const bool con_nul = std::memchr(datos, '\0', tamano) != nullptr;
    if (tamano > FUNCION_MAX_TEXTO) {
        exige(leido == nullptr && error == FUNCION_TOO_LONG);
        return 0;
    }
    if (con_nul) {
        exige(leido == nullptr && error == FUNCION_NUL_BYTE);
        return 0;
    }
    exige(leido != nullptr && error == FUNCION_OK);

    const std::string terminado(texto, tamano);
    funcion_arbol *creado = function_create(terminado.c_str());
    exige(mismo_arbol(leido, creado));

    funcion_arbol *sin_tabla = function_parse_with(texto, tamano, nullptr, nullptr);
    funcion_nombres *vacia = function_names_create();
    funcion_arbol *tabla_vacia = function_parse_with(texto, tamano, vacia, &error);
    exige(error == FUNCION_OK && mismo_arbol(sin_tabla, creado) &&
          mismo_arbol(tabla_vacia, creado));

    simples.clear();
    function_syntax_check(creado, anota);
    std::vector<std::pair<std::string, int>> con_contexto;
    function_syntax_check_with(
        leido,
        [](void *contexto, const char *mensaje, int posicion) {
            static_cast<std::vector<std::pair<std::string, int>> *>(contexto)->emplace_back(
                mensaje, posicion);
        },
        &con_contexto);
    exige(simples == con_contexto);
    for (const auto &informe : simples) {
        exige(informe.second >= 0 && static_cast<std::size_t>(informe.second) <= tamano);
    }

    // A program is made exactly of a tree that the check passes.
    funcion_programa *programa = function_compile(leido);
    exige((programa != nullptr) == simples.empty());
    function_release(programa);

    function_destroy(tabla_vacia);
    function_names_destroy(vacia);
    function_destroy(sin_tabla);
    function_destroy(creado);
    function_destroy(leido);
    return 0;
}
