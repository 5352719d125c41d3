// Several functions in one plot: each sampled alone, then, unless the
// request fixes the y window, all of them sampled again in the one window
// that holds each one's, so that they share their scale.
#ifndef FUNCION_VARIAS_H
#define FUNCION_VARIAS_H

#include <vector>

#include "curva.h"
#include "funcion.h"
#include "muestreo.h"

// The curves of the sound trees `arboles`, in their order, all in one
// window (one curve: exactly what muestrea gives).
std::vector<dibujo::Curva> muestrea_varias(const std::vector<const arbol *> &arboles,
                                           PeticionMuestreo peticion);

#endif
