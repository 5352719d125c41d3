// The names of a tree's variables, kept beside the tree: a tree read with a
// table that declares variables is registered here with a copy of their
// names, which function_variables, function_variable_name, the text of a
// tree and the derivative by a name read. The nodes themselves carry only
// each variable's number. The register is the module's one shared state,
// behind a lock; evaluation never reads it.
#ifndef FUNCION_VARIABLES_H
#define FUNCION_VARIABLES_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "funcion.h"

namespace funcion_interno {

// The names of one table's variables, in their order; shared, never changed,
// by every tree read with it and by the trees made from those.
struct NombresVariables {
    std::vector<std::string> nombres;
};
using Variables = std::shared_ptr<const NombresVariables>;

// The names of the table's variables, or null when it declares none or
// memory runs out (`sin_memoria` says which).
Variables variables_de_tabla(const funcion_nombres *nombres, bool &sin_memoria);

// Registers the tree's variables; false when memory runs out.
bool registra_variables(const arbol *raiz, Variables variables);

// The tree's variables, or null for a tree without them.
Variables variables_de(const arbol *raiz);

// Forgets the tree, before its root is released.
void olvida_variables(const arbol *raiz);

}  // namespace funcion_interno

#endif
