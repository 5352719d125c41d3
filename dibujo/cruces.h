// The crossings of several functions: for each pair f, g, the proven roots
// of f - g in the window.
#ifndef FUNCION_CRUCES_H
#define FUNCION_CRUCES_H

#include <vector>

#include "funcion.h"
#include "grafico.h"

// The crossings of each pair of the sound trees `arboles` (read with the
// names `nombres`, or none) whose y lies in the window, in increasing x:
// the intervals where function_roots proves f - g to have exactly one
// zero, x their midpoint and y f's value there. f - g is read from the
// two trees' texts (function_text), which read back to the same values
// bit for bit; a pair whose difference is too long a text, or that has
// more than kMaxNotables crossings, has none.
std::vector<dibujo::Cruce> cruces_de(const std::vector<const arbol *> &arboles,
                                     const funcion_nombres *nombres, const Ventana &ventana);

#endif
