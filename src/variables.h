// What a tree keeps beside it: a tree read with a table that declares
// variables, or that holds a host's routines of several arguments, is
// registered here with a copy of the variables' names and of those
// routines' messages, which function_variables, function_variable_name, the
// text of a tree, the derivative by a name and the check read. The nodes
// themselves carry only each variable's number and each routine. The
// register is the module's one shared state, behind a lock; evaluation
// never reads it.
#ifndef FUNCION_VARIABLES_H
#define FUNCION_VARIABLES_H

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "funcion.h"

namespace funcion_interno {

// The annex of one table: its variables' names in their order, and the
// message of a call with the wrong count of arguments of each of its
// routines of several arguments; shared, never changed, by every tree read
// with it and by the trees made from those.
struct Anexo {
    std::vector<std::string> nombres;
    std::vector<std::pair<funcion_rutina, std::string>> mensajes;
};
using PtrAnexo = std::shared_ptr<const Anexo>;

// The annex of a table, or null when it needs none or memory runs out
// (`sin_memoria` says which).
PtrAnexo anexo_de_tabla(const funcion_nombres *nombres, bool &sin_memoria);

// The message for a call of `rutina` with the wrong count of arguments:
// the routine table's for the module's own, the annex's for a host's.
const char *mensaje_de_aridad(funcion_rutina rutina, const Anexo *anexo);

// Registers the tree's annex; false when memory runs out.
bool registra_anexo(const arbol *raiz, PtrAnexo anexo);

// The tree's annex, or null for a tree without one.
PtrAnexo anexo_de(const arbol *raiz);

// How many values an evaluation of the tree reads: its variables, or past
// them the greatest number a caller's own node holds, plus one.
std::size_t valores_leidos(const arbol *raiz);

// Forgets the tree, before its root is released.
void olvida_anexo(const arbol *raiz);

}  // namespace funcion_interno

#endif
